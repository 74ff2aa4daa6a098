/*
 * Implements pixel drawing, copying and PNG conversion for Image. fillRect and blit go through
 * plot, which does the clipping, while crop, mirrored and scaled build new images and leave this
 * one unchanged. Pixels are packed into 32 bits, so encodePng and readPng convert to and from the
 * byte order R, G, B, A that stb works with.
 */
#include "Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tools::content {

Image::Image(int width, int height, std::uint32_t fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {
  if (width < 0 || height < 0) throw std::invalid_argument("negative image size");
}

void Image::plot(int x, int y, std::uint32_t rgba) {
  if (x >= 0 && y >= 0 && x < width_ && y < height_) set(x, y, rgba);
}

// A zero or negative width or height paints nothing.
void Image::fillRect(int x, int y, int w, int h, std::uint32_t rgba) {
  for (int yy = y; yy < y + h; ++yy)
    for (int xx = x; xx < x + w; ++xx) plot(xx, yy, rgba);
}

void Image::blit(const Image& source, int x, int y, bool blend) {
  for (int sy = 0; sy < source.height_; ++sy)
    for (int sx = 0; sx < source.width_; ++sx) {
      std::uint32_t p = source.at(sx, sy);
      // Only alpha 0 is skipped; a half-transparent pixel replaces the destination without mixing.
      if (blend && (p & 0xFF) == 0) continue;
      plot(x + sx, y + sy, p);
    }
}

// The result is w × h even where the area reaches beyond this image; those pixels stay
// transparent.
Image Image::crop(int x, int y, int w, int h) const {
  Image out(w, h);
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx)
      if (x + xx >= 0 && y + yy >= 0 && x + xx < width_ && y + yy < height_)
        out.set(xx, yy, at(x + xx, y + yy));
  return out;
}

Image Image::mirrored() const {
  Image out(width_, height_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) out.set(width_ - 1 - x, y, at(x, y));
  return out;
}

// Integer division picks the source pixel: at factor 3, columns 3 to 5 all read column 1. A factor
// of 1 or less returns a plain copy.
Image Image::scaled(int factor) const {
  if (factor <= 1) return *this;
  Image out(width_ * factor, height_ * factor);
  for (int y = 0; y < out.height_; ++y)
    for (int x = 0; x < out.width_; ++x) out.set(x, y, at(x / factor, y / factor));
  return out;
}

std::vector<std::uint8_t> Image::encodePng() const {
  if (empty()) throw std::runtime_error("cannot encode an empty image");
  std::vector<std::uint8_t> bytes;
  bytes.reserve(pixels_.size() * 4);
  for (std::uint32_t p : pixels_) {
    // Shifting, rather than copying memory, gives the same order on any host byte order.
    bytes.push_back(static_cast<std::uint8_t>(p >> 24));
    bytes.push_back(static_cast<std::uint8_t>(p >> 16));
    bytes.push_back(static_cast<std::uint8_t>(p >> 8));
    bytes.push_back(static_cast<std::uint8_t>(p));
  }
  std::vector<std::uint8_t> png;
  // The encoder may deliver its output in pieces, so each is appended. The lambda captures nothing
  // because stb needs a plain function pointer; the vector arrives through context.
  auto sink = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    auto* first = static_cast<std::uint8_t*>(data);
    out->insert(out->end(), first, first + size);
  };
  if (!stbi_write_png_to_func(sink, &png, width_, height_, 4, bytes.data(), width_ * 4))
    throw std::runtime_error("PNG encoding failed");
  return png;
}

void Image::writePng(const std::string& path) const {
  // Encoding comes before opening, so a failure there leaves an existing file untouched.
  auto png = encodePng();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (!out) throw std::runtime_error(path + ": cannot write the image");
}

Image Image::readPng(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot read the image");
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int w = 0, h = 0, n = 0;
  // The final 4 asks for RGBA whatever the file holds; n receives the file's own channel count.
  unsigned char* pixels = stbi_load_from_memory(data.data(), static_cast<int>(data.size()), &w, &h, &n, 4);
  if (!pixels) throw std::runtime_error(path + ": not a decodable image");
  Image image(w, h);
  for (std::size_t i = 0; i < image.pixels_.size(); ++i) {
    const unsigned char* p = pixels + i * 4;
    image.pixels_[i] =
        (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
  }
  // The buffer belongs to stb and is released with its own function once the pixels are copied.
  stbi_image_free(pixels);
  return image;
}

}  // namespace tools::content
