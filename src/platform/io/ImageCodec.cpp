/*
 * Converts between encoded image bytes and 0xAARRGGBB pixels by way of stb, which works on R, G,
 * B, A byte order, so both directions reorder the channels.
 */
#include "platform/io/ImageCodec.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

#include <climits>

namespace platform::io {

std::optional<DecodedImage> decodeImage(const uint8_t* bytes, size_t size) {
  // stb takes the length as an int, so a larger size would be cut by the casts below.
  if (!bytes || size == 0 || size > INT_MAX) return std::nullopt;
  int w = 0, h = 0, comp = 0;
  // Reject oversized images before allocating their pixels.
  if (!stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &comp)) return std::nullopt;
  // Both limits matter: 16384 x 4096 is exactly 2^26 pixels and passes, while 16384 x 4097 fails
  // on the count alone.
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384 || static_cast<int64_t>(w) * h > (int64_t{1} << 26))
    return std::nullopt;
  // The final 4 makes stb deliver four channels whatever the image holds, so p[3] below exists
  // even for a grey or RGB source.
  unsigned char* data = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &comp, 4);
  if (!data) return std::nullopt;
  DecodedImage img;
  img.width = w;
  img.height = h;
  img.pixels.resize(static_cast<size_t>(w) * h);
  const unsigned char* p = data;
  for (auto& px : img.pixels) {
    px = uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    p += 4;
  }
  stbi_image_free(data);
  return img;
}

std::vector<uint8_t> encodePng(int width, int height, const uint32_t* argb, int stride) {
  std::vector<uint8_t> out;
  if (width <= 0 || height <= 0) return out;
  std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
  unsigned char* d = rgba.data();
  for (int y = 0; y < height; ++y) {
    // The stride counts pixels, not bytes, and may exceed width; the padding is skipped.
    const uint32_t* row = argb + static_cast<size_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      uint32_t p = row[x];
      *d++ = static_cast<unsigned char>(p >> 16);
      *d++ = static_cast<unsigned char>(p >> 8);
      *d++ = static_cast<unsigned char>(p);
      *d++ = static_cast<unsigned char>(p >> 24);
    }
  }
  auto sink = [](void* ctx, void* data, int n) {
    auto* v = static_cast<std::vector<uint8_t>*>(ctx);
    v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + n);
  };
  // Rows in rgba are packed, hence width * 4 bytes.
  if (!stbi_write_png_to_func(sink, &out, width, height, 4, rgba.data(), width * 4)) out.clear();
  return out;
}

}  // namespace platform::io
