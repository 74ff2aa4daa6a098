#pragma once
// Whole-file reading and writing of raw bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::io {

std::optional<std::vector<uint8_t>> readFile(const std::string& path);
// The first n bytes (fewer when the file is shorter).
std::optional<std::vector<uint8_t>> readFilePrefix(const std::string& path, size_t n);
// Replaces the file; false when it could not be written completely.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace platform::io
