/*
 * Copies text from left to right, keeping each well-formed UTF-8 sequence whole and writing other
 * bytes from 0x80 up as the Latin-1 character of that value. Bytes below 0x20 and 0x7F, line
 * breaks included, become spaces. No byte is dropped without a replacement.
 */
#include "files/printable_text.h"

#include <cstdint>

namespace {

// The caller passes a single byte, so 0xE9 comes out as C3 A9.
void put_utf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

std::string printable_text(const std::string& text) {
    std::string out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = s[i];
        // Continuation bytes wanted; C0, C1 and F5 upwards can begin no valid sequence and get 0.
        const int extra = b >= 0xF0 && b <= 0xF4  ? 3
                          : b >= 0xE0 && b < 0xF0 ? 2
                          : b >= 0xC2 && b < 0xE0 ? 1
                                                  : 0;
        if (extra > 0 && i + static_cast<std::size_t>(extra) < n) {
            // The mask keeps the lead byte's payload: E2 82 AC gives 0x2, 0x82, then 0x20AC.
            std::uint32_t c = b & (0x3F >> extra);
            bool ok = true;
            for (int k = 1; ok && k <= extra; ++k) {
                if ((s[i + k] & 0xC0) != 0x80) ok = false;
                c = c << 6 | (s[i + k] & 0x3F);
            }
            // Overlong forms, surrogates and values beyond Unicode are no text.
            const std::uint32_t least[4] = {0, 0x80, 0x800, 0x10000};
            if (ok && c >= least[extra] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF)) {
                out.append(text, i, static_cast<std::size_t>(extra) + 1);
                i += static_cast<std::size_t>(extra) + 1;
                continue;
            }
        }
        // Only this byte is used up, so the next is tried afresh as a lead.
        if (b < 0x20 || b == 0x7F)
            out += ' ';
        else
            put_utf8(out, b);
        ++i;
    }
    return out;
}
