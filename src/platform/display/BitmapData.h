#pragma once
// An image of width × height ARGB pixels (not premultiplied, rows top to
// bottom) with an optional CPU pixel store and an optional GPU texture. Owns
// both; whichever copy is newer is brought over lazily before the other is
// used, and an older copy never overwrites a newer one.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Object.h"
#include "core/Ref.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/render/Texture.h"

namespace platform::io {
class ByteArray;
}
namespace platform::render {
class Renderer;
}
namespace platform::sys {
class Future;
}

namespace platform::display {

class DisplayObject;
class BitmapFilter;

enum BitmapDataChannel : int { Red = 1, Green = 2, Blue = 4, Alpha = 8 };

class BitmapData : public core::Object {
  DD_OBJECT(BitmapData)
 public:
  // Every pixel = fill (alpha forced to 0xFF when not transparent). A negative
  // size, a side above 16384 or more than 2^26 pixels raise InvalidImage.
  static core::Ref<BitmapData> create(int w, int h, bool transparent = true, uint32_t fill = 0xFFFFFFFF);
  // Raises the InvalidImage error of create for a size it refuses, without
  // allocating anything.
  static void checkSize(int w, int h);
  // Only a GPU texture, cleared to transparent; not readable.
  static core::Ref<BitmapData> createGpuOnly(int w, int h);
  // A transparent image decoded from PNG (or other decodable) bytes; null on failure.
  static core::Ref<BitmapData> fromImageBytes(const std::vector<uint8_t>& bytes);
  static core::Ref<BitmapData> fromFile(const std::string& path);
  // Decodes the bytes after the caller returns (in the next event phase of the
  // running application, or at once without one): a future of the transparent
  // image, or an error when the bytes are missing or not an image.
  static core::Ref<sys::Future> loadFromBytes(core::Ref<io::ByteArray> bytes);

  ~BitmapData() override;

  int width() const { return width_; }
  int height() const { return height_; }
  geom::Rectangle rect() const { return {0, 0, double(width_), double(height_)}; }
  bool transparent() const { return transparent_; }
  bool readable() const { return readable_; }
  bool disposed() const { return disposed_; }
  // Raised by every pixel change, CPU or GPU.
  uint64_t version() const { return version_; }

  uint32_t getPixel(int x, int y) const;
  uint32_t getPixel32(int x, int y) const;
  void setPixel(int x, int y, uint32_t rgb);
  void setPixel32(int x, int y, uint32_t argb);
  void fillRect(const geom::Rectangle& r, uint32_t argb);
  // Bytes A, R, G, B per pixel of the clipped rectangle, rows top to bottom.
  core::Ref<io::ByteArray> getPixels(const geom::Rectangle& r) const;
  // Reads 4 bytes per pixel from bytes.position; error 2030 when they run out
  // (the pixels written so far stay).
  void setPixels(const geom::Rectangle& r, io::ByteArray& bytes);
  std::vector<uint32_t> getVector(const geom::Rectangle& r) const;
  void setVector(const geom::Rectangle& r, const std::vector<uint32_t>& v);
  // While locked, CPU writes do not raise version(); unlock raises it once.
  void lock();
  void unlock();
  // Row-major CPU store, stride = width (empty when not readable).
  const std::vector<uint32_t>& data() const;
  std::vector<uint32_t>& mutableData();

  void copyPixels(const BitmapData& src, const geom::Rectangle& srcRect, const geom::Point& destPoint,
                  const BitmapData* alphaSrc = nullptr, const geom::Point* alphaPoint = nullptr,
                  bool mergeAlpha = false);
  void copyChannel(const BitmapData& src, const geom::Rectangle& srcRect, const geom::Point& destPoint,
                   int srcChannel, int destChannel);
  // op one of "<" "<=" ">" ">=" "==" "!="; returns how many pixels passed.
  int threshold(const BitmapData& src, const geom::Rectangle& srcRect, const geom::Point& destPoint,
                const std::string& op, uint32_t threshold, uint32_t color = 0, uint32_t mask = 0xFFFFFFFF,
                bool copySource = false);
  void applyFilter(const BitmapData& src, const geom::Rectangle& srcRect, const geom::Point& destPoint,
                   const BitmapFilter& filter);
  core::Ref<BitmapData> clone() const;
  std::vector<uint8_t> encodePng(const geom::Rectangle& r) const;
  // Frees pixels and texture; later reads give 0, writes do nothing.
  void dispose();

  // Renders a display subtree (without the source's own transform, alpha,
  // colour transform, blend mode, filters, visibility or scroll rectangle) or
  // an image into this image on the GPU, over the existing pixels.
  void draw(const DisplayObject& source, const geom::Matrix* matrix = nullptr,
            const geom::ColorTransform* colorTransform = nullptr, int blendMode = 10,
            const geom::Rectangle* clipRect = nullptr, bool smoothing = false);
  void draw(const BitmapData& source, const geom::Matrix* matrix = nullptr,
            const geom::ColorTransform* colorTransform = nullptr, int blendMode = 10,
            const geom::Rectangle* clipRect = nullptr, bool smoothing = false);

  // The subtree drawn as draw(source) draws it, at one pixel per cell of a
  // grid of step × step pixels: pixel (i, j), for i < cols and j < rows, gets
  // the colour draw(source) would give pixel (x0 + i·step, y0 + j·step); the
  // pixels past the grid keep theirs.
  void drawSampled(const DisplayObject& source, int x0, int y0, int step, int cols, int rows);

  // Uploads now; with disposeSoftware the CPU store is dropped afterwards.
  void uploadTexture(bool disposeSoftware);
  void disposeSoftwareBuffer();
  // Re-allocates the texture with transparent contents.
  void clearTexture();

 private:
  friend class render::Renderer;
  BitmapData(int w, int h, bool transparent);

  // Brings the CPU store up to date from a newer texture; false when there is
  // no readable store.
  bool syncCpu() const;
  // Called before a CPU write: syncs, then marks the CPU store newer.
  bool beginWrite();
  void endWrite();
  void warnUnreadable() const;
  struct Span {
    int x0, y0, x1, y1;
  };
  Span clip(const geom::Rectangle& r) const;

  int width_ = 0, height_ = 0;
  bool transparent_ = true;
  bool readable_ = true;
  bool disposed_ = false;
  int locked_ = 0;
  bool changedWhileLocked_ = false;
  mutable bool warned_ = false;
  uint64_t version_ = 1;
  mutable std::vector<uint32_t> pixels_;
  // Which copy is newer than the other.
  mutable bool cpuNewer_ = true;
  mutable bool gpuNewer_ = false;
  render::Texture texture_;
};

}  // namespace platform::display
