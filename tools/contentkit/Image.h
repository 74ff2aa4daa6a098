#pragma once
// An RGBA image in memory (pixels 0xRRGGBBAA, row-major, top row first) with
// the few operations the content tools need: blits, mirroring, nearest-neighbour
// scaling, PNG encoding and decoding. Owns its pixels.

#include <cstdint>
#include <string>
#include <vector>

namespace tools::content {

class Image {
 public:
  Image() = default;
  Image(int width, int height, std::uint32_t fill = 0);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  const std::vector<std::uint32_t>& pixels() const { return pixels_; }

  std::uint32_t at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  void set(int x, int y, std::uint32_t rgba) { pixels_[static_cast<std::size_t>(y) * width_ + x] = rgba; }
  // Sets a pixel when it lies inside; outside pixels are ignored.
  void plot(int x, int y, std::uint32_t rgba);
  void fillRect(int x, int y, int w, int h, std::uint32_t rgba);

  // Copies source onto this image at (x, y); with `blend`, fully transparent
  // source pixels leave the destination unchanged, otherwise they replace it.
  void blit(const Image& source, int x, int y, bool blend = false);
  Image crop(int x, int y, int w, int h) const;
  Image mirrored() const;
  // Every pixel becomes a factor × factor block.
  Image scaled(int factor) const;

  std::vector<std::uint8_t> encodePng() const;
  // Writes the PNG file; throws std::runtime_error when the file cannot be written.
  void writePng(const std::string& path) const;
  // Decodes a PNG file into RGBA; throws std::runtime_error on a missing or bad file.
  static Image readPng(const std::string& path);

  bool operator==(const Image& other) const = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace tools::content
