#include "platform/io/Files.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

namespace platform::io {

namespace {
// The file's size when it is a regular file.
std::optional<size_t> regularFileSize(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<size_t>(st.st_size);
}
}  // namespace

std::optional<std::vector<uint8_t>> readFilePrefix(const std::string& path, size_t n) {
  const std::optional<size_t> size = regularFileSize(path);
  if (!size) return std::nullopt;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  std::vector<uint8_t> out;
  // Room for the whole read at once, so a large file is not copied over again
  // as it grows; a file that changes meanwhile still reads to its end.
  out.reserve(std::min(*size, n));
  uint8_t buf[65536];
  while (out.size() < n) {
    size_t want = std::min(sizeof buf, n - out.size());
    size_t got = std::fread(buf, 1, want, f);
    out.insert(out.end(), buf, buf + got);
    if (got < want) break;
  }
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return std::nullopt;
  return out;
}

std::optional<std::vector<uint8_t>> readFile(const std::string& path) { return readFilePrefix(path, SIZE_MAX); }

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = (std::fclose(f) == 0) && ok;
  return ok;
}

}  // namespace platform::io
