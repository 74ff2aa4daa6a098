#pragma once
// Image decoding (PNG and the other formats the decoder reads, 8 bits per
// channel) and PNG encoding. Pixels are 0xAARRGGBB, not premultiplied, rows
// top to bottom.

#include <cstdint>
#include <optional>
#include <vector>

namespace platform::io {

struct DecodedImage {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

// Null when the bytes are not a decodable image or the image exceeds the
// layer's size limits (a side above 16384 or more than 2^26 pixels).
std::optional<DecodedImage> decodeImage(const uint8_t* bytes, size_t size);
inline std::optional<DecodedImage> decodeImage(const std::vector<uint8_t>& b) { return decodeImage(b.data(), b.size()); }
// PNG bytes of the image; empty when encoding failed.
std::vector<uint8_t> encodePng(int width, int height, const uint32_t* argb, int stride);

}  // namespace platform::io
