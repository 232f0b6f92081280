// What the fuzz targets share: a scratch folder for the files they read and write, and a check
// that stops the run with a message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// A fresh folder in memory-backed storage when there is some, removed at exit.
const std::string& scratch_folder();
void write_bytes(const std::string& path, const std::uint8_t* data, std::size_t size);
// Aborts with the message when the condition does not hold, so libFuzzer keeps the input.
void require(bool condition, const char* what);

} // namespace fuzz
