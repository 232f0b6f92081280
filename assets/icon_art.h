// The application icon as PNG files at the hicolor sizes, made by tools/make_icon.py.
#pragma once

#include <cstddef>

struct IconPng {
    int size; // width and height in pixels
    const unsigned char* bytes;
    std::size_t length;
};

constexpr int ICON_COUNT = 6; // 16, 32, 48, 64, 128 and 256 pixels
extern const IconPng ICON_PNGS[ICON_COUNT];
