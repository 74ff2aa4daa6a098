/*
 * Keeps an image's pixels in a CPU vector and a GPU texture, with two flags telling which copy is
 * newer. Pixel reads pass through syncCpu, which fetches a newer texture first. Pixel writes sit
 * between beginWrite and endWrite, which mark the CPU copy newer and raise the version, or defer
 * the raise while locked. The draw methods hand their work to the current renderer and only log
 * when there is none. After dispose, or once the CPU store is dropped, pixel reads give zero or
 * empty results and writes are skipped.
 */
#include "platform/display/BitmapData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Class.h"
#include "core/ClassBuilder.h"
#include "platform/app/Application.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/io/ByteArray.h"
#include "platform/io/Files.h"
#include "platform/io/ImageCodec.h"
#include "platform/sys/Future.h"
#include "platform/render/Renderer.h"
#include "platform/sys/Log.h"
#include "platform/sys/PlatformError.h"

namespace platform::display {

using sys::PlatformError;

DD_DEFINE_CLASS(BitmapData, "platform.display.BitmapData")
void BitmapData::registerClass() {
  using B = BitmapData;
  core::ClassBuilder<B>(staticClass())
      .computed("width", &B::width)
      .computed("height", &B::height)
      .computed("transparent", &B::transparent)
      .computed("readable", &B::readable)
      .method("getPixel", &B::getPixel)
      .method("getPixel32", &B::getPixel32)
      .method("setPixel", &B::setPixel)
      .method("setPixel32", &B::setPixel32)
      .method("dispose", &B::dispose)
      .method("lock", &B::lock)
      .method("unlock", &B::unlock);
}

namespace {
// Rounds toward zero, so 2.9 gives 2 and -2.9 gives -2; NaN and infinities give 0. The limit of
// 1e9 lets callers add two results, at most 2e9, without overflowing an int.
int trunc(double v) {
  if (!std::isfinite(v)) return 0;
  v = std::trunc(v);
  return v > 1e9 ? 1000000000 : (v < -1e9 ? -1000000000 : static_cast<int>(v));
}
// The area limit is the tighter one for large squares: 8192 × 8192 is exactly 2^26 and passes,
// while 16384 × 16384 passes both side checks and fails on area. Zero sides are accepted and give
// an image without pixels.
bool validSize(int w, int h) {
  return w >= 0 && h >= 0 && w <= 16384 && h <= 16384 && static_cast<int64_t>(w) * h <= (int64_t{1} << 26);
}
render::Renderer* renderer() { return render::Renderer::current(); }
}  // namespace

// Leaves the pixel store empty while readable_ is still true, so each factory must either fill
// width × height pixels or clear readable_ before the image is used.
BitmapData::BitmapData(int w, int h, bool transparent) : width_(w), height_(h), transparent_(transparent) {}

BitmapData::~BitmapData() { texture_.release(); }

void BitmapData::checkSize(int w, int h) {
  if (!validSize(w, h)) throw PlatformError(PlatformError::Kind::InvalidImage, "invalid image size");
}

core::Ref<BitmapData> BitmapData::create(int w, int h, bool transparent, uint32_t fill) {
  checkSize(w, h);
  core::Ref<BitmapData> bd(new BitmapData(w, h, transparent));
  if (!transparent) fill |= 0xFF000000u;
  bd->pixels_.assign(static_cast<size_t>(w) * h, fill);
  return bd;
}

core::Ref<BitmapData> BitmapData::createGpuOnly(int w, int h) {
  checkSize(w, h);
  core::Ref<BitmapData> bd(new BitmapData(w, h, true));
  // Without a CPU store, cpuNewer_ must be false too, or the empty vector would count as newer
  // than the texture.
  bd->readable_ = false;
  bd->cpuNewer_ = false;
  if (auto* r = renderer()) r->clearImageTexture(*bd);
  return bd;
}

core::Ref<BitmapData> BitmapData::fromImageBytes(const std::vector<uint8_t>& bytes) {
  auto img = io::decodeImage(bytes);
  if (!img) return nullptr;
  core::Ref<BitmapData> bd(new BitmapData(img->width, img->height, true));
  // The decoded buffer is moved in, which avoids filling a store first and then copying over it.
  bd->pixels_ = std::move(img->pixels);
  return bd;
}

core::Ref<BitmapData> BitmapData::fromFile(const std::string& path) {
  auto bytes = io::readFile(path);
  if (!bytes) return nullptr;
  return fromImageBytes(*bytes);
}

core::Ref<sys::Future> BitmapData::loadFromBytes(core::Ref<io::ByteArray> bytes) {
  auto future = core::make<sys::Future>();
  // The closure holds references to the future and the byte array, so both outlive the caller. The
  // bytes are read when it runs, not when it is created.
  auto decode = [future, bytes] {
    core::Ref<BitmapData> image = bytes ? fromImageBytes(bytes->bytes()) : nullptr;
    if (image)
      future->complete(core::Dynamic(image));
    else
      future->fail("Image data could not be decoded");
  };
  // Without an application the decoding happens here, so the returned future is already completed
  // or failed.
  if (app::Application* a = app::Application::current())
    a->post(decode);
  else
    decode();
  return future;
}

// Logs once per image, however many operations fail; the wording follows the state at the first
// failure. warned_ is mutable so that const readers can report too.
void BitmapData::warnUnreadable() const {
  if (warned_) return;
  warned_ = true;
  log(LogWarning, disposed_ ? "pixel operation on a disposed image ignored"
                            : "pixel operation on an image without CPU pixels ignored");
}

// Const because reading a pixel may need a read-back first; the store and the flags are mutable
// for that reason. Clearing gpuNewer_ makes later reads use the CPU store directly until the
// texture changes again.
bool BitmapData::syncCpu() const {
  if (disposed_ || !readable_) return false;
  if (gpuNewer_) {
    if (auto* r = renderer()) r->readBackImage(const_cast<BitmapData&>(*this));
    gpuNewer_ = false;
  }
  return true;
}

// Syncing comes before the write because most writers change only some pixels, and the rest must
// already hold the latest contents. On false the caller must return without calling endWrite.
bool BitmapData::beginWrite() {
  if (!syncCpu()) {
    warnUnreadable();
    return false;
  }
  return true;
}

// Marks the CPU copy newer even while locked; only the version change waits for unlock.
void BitmapData::endWrite() {
  cpuNewer_ = true;
  if (locked_)
    changedWhileLocked_ = true;
  else
    ++version_;
}

// Position and size are truncated separately: x = -2.7 with width 5.9 gives columns -2 to 3,
// clipped to 0 to 3. The end values are exclusive. A negative size or a rectangle outside the
// image ends up with equal start and end, so loops and size products see zero rather than a
// negative number.
BitmapData::Span BitmapData::clip(const geom::Rectangle& r) const {
  int x0 = trunc(r.x), y0 = trunc(r.y);
  int x1 = x0 + trunc(r.width), y1 = y0 + trunc(r.height);
  x0 = std::max(x0, 0), y0 = std::max(y0, 0);
  x1 = std::min(x1, width_), y1 = std::min(y1, height_);
  if (x1 < x0) x1 = x0;
  if (y1 < y0) y1 = y0;
  return {x0, y0, x1, y1};
}

uint32_t BitmapData::getPixel32(int x, int y) const {
  // The range check comes first, so a coordinate outside the image gives 0 without a read-back or
  // a warning.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  if (!syncCpu()) {
    warnUnreadable();
    return 0;
  }
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

uint32_t BitmapData::getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFF; }

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  if (!beginWrite()) return;
  // An opaque image keeps 0xFF in the alpha byte of what it stores, whatever the caller passes.
  if (!transparent_) argb |= 0xFF000000u;
  pixels_[static_cast<size_t>(y) * width_ + x] = argb;
  endWrite();
}

void BitmapData::setPixel(int x, int y, uint32_t rgb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  if (!beginWrite()) return;
  uint32_t& p = pixels_[static_cast<size_t>(y) * width_ + x];
  // Keeps the alpha already stored: 0x80112233 set to 0xABCDEF becomes 0x80ABCDEF.
  p = (p & 0xFF000000u) | (rgb & 0xFFFFFF);
  endWrite();
}

void BitmapData::fillRect(const geom::Rectangle& r, uint32_t argb) {
  if (!beginWrite()) return;
  if (!transparent_) argb |= 0xFF000000u;
  Span s = clip(r);
  for (int y = s.y0; y < s.y1; ++y)
    std::fill_n(pixels_.data() + static_cast<size_t>(y) * width_ + s.x0, s.x1 - s.x0, argb);
  // Reached for an empty rectangle as well, so the version can rise without a pixel having
  // changed.
  endWrite();
}

core::Ref<io::ByteArray> BitmapData::getPixels(const geom::Rectangle& r) const {
  auto out = core::make<io::ByteArray>();
  if (!syncCpu()) {
    warnUnreadable();
    return out;
  }
  Span s = clip(r);
  auto& b = out->bytes();
  b.reserve(static_cast<size_t>(s.x1 - s.x0) * (s.y1 - s.y0) * 4);
  for (int y = s.y0; y < s.y1; ++y) {
    const uint32_t* row = pixels_.data() + static_cast<size_t>(y) * width_;
    for (int x = s.x0; x < s.x1; ++x) {
      uint32_t p = row[x];
      // Bytes are taken out by shifting, so the order A, R, G, B does not depend on the machine's
      // byte order.
      b.push_back(static_cast<uint8_t>(p >> 24));
      b.push_back(static_cast<uint8_t>(p >> 16));
      b.push_back(static_cast<uint8_t>(p >> 8));
      b.push_back(static_cast<uint8_t>(p));
    }
  }
  return out;
}

void BitmapData::setPixels(const geom::Rectangle& r, io::ByteArray& bytes) {
  if (!beginWrite()) return;
  Span s = clip(r);
  const auto& b = bytes.bytes();
  bool ranOut = false;
  for (int y = s.y0; y < s.y1 && !ranOut; ++y) {
    uint32_t* row = pixels_.data() + static_cast<size_t>(y) * width_;
    for (int x = s.x0; x < s.x1; ++x) {
      // Checked per pixel, so one to three leftover bytes stay unread and position stops after the
      // last whole pixel.
      if (bytes.bytesAvailable() < 4) {
        ranOut = true;
        break;
      }
      size_t p = bytes.position;
      uint32_t v = uint32_t{b[p]} << 24 | uint32_t{b[p + 1]} << 16 | uint32_t{b[p + 2]} << 8 | b[p + 3];
      bytes.position += 4;
      row[x] = transparent_ ? v : (v | 0xFF000000u);
    }
  }
  // Must come before the throw: the pixels already stored have to be marked as newer and counted
  // in the version.
  endWrite();
  if (ranOut) throw PlatformError::endOfFile();
}

std::vector<uint32_t> BitmapData::getVector(const geom::Rectangle& r) const {
  std::vector<uint32_t> out;
  if (!syncCpu()) {
    warnUnreadable();
    return out;
  }
  Span s = clip(r);
  out.reserve(static_cast<size_t>(s.x1 - s.x0) * (s.y1 - s.y0));
  for (int y = s.y0; y < s.y1; ++y) {
    const uint32_t* row = pixels_.data() + static_cast<size_t>(y) * width_;
    out.insert(out.end(), row + s.x0, row + s.x1);
  }
  return out;
}

void BitmapData::setVector(const geom::Rectangle& r, const std::vector<uint32_t>& v) {
  if (!beginWrite()) return;
  Span s = clip(r);
  size_t i = 0;
  for (int y = s.y0; y < s.y1; ++y) {
    uint32_t* row = pixels_.data() + static_cast<size_t>(y) * width_;
    // Values fill the clipped rectangle, not the requested one. For 4 × 2 pixels and 6 values, the
    // first row and half of the second are written, then 6 < 8 raises the end-of-file error below.
    // Surplus values are ignored.
    for (int x = s.x0; x < s.x1 && i < v.size(); ++x, ++i) row[x] = transparent_ ? v[i] : (v[i] | 0xFF000000u);
  }
  endWrite();
  if (i < static_cast<size_t>(s.x1 - s.x0) * (s.y1 - s.y0)) throw PlatformError::endOfFile();
}

// Locks nest: after two calls, the version is raised only by the second unlock, and only if
// something was written in between.
void BitmapData::lock() { ++locked_; }

void BitmapData::unlock() {
  // An unlock without a lock is ignored, which keeps the counter from going negative.
  if (locked_ == 0) return;
  if (--locked_ == 0 && changedWhileLocked_) {
    changedWhileLocked_ = false;
    ++version_;
  }
}

const std::vector<uint32_t>& BitmapData::data() const {
  // The result is not needed: an image without a readable store returns its empty vector.
  syncCpu();
  return pixels_;
}

std::vector<uint32_t>& BitmapData::mutableData() {
  // The change is recorded before the caller makes it, so writes through a reference kept for
  // later are not tracked; call this again for each batch of writes.
  if (beginWrite()) endWrite();
  return pixels_;
}

void BitmapData::copyPixels(const BitmapData& src, const geom::Rectangle& srcRect, const geom::Point& destPoint,
                            const BitmapData* alphaSrc, const geom::Point* alphaPoint, bool mergeAlpha) {
  if (!src.syncCpu()) {
    src.warnUnreadable();
    return;
  }
  // Both sources are checked before beginWrite, so a failed copy leaves this image and its version
  // untouched.
  if (alphaSrc && !alphaSrc->syncCpu()) {
    alphaSrc->warnUnreadable();
    return;
  }
  if (!beginWrite()) return;
  int rx = trunc(srcRect.x), ry = trunc(srcRect.y);
  int rw = trunc(srcRect.width), rh = trunc(srcRect.height);
  int dx = trunc(destPoint.x), dy = trunc(destPoint.y);
  int ax = alphaPoint ? trunc(alphaPoint->x) : 0, ay = alphaPoint ? trunc(alphaPoint->y) : 0;
  // Source pixels inside both the rectangle and the source image.
  int sx0 = std::max(rx, 0), sy0 = std::max(ry, 0);
  int sx1 = std::min(rx + rw, src.width_), sy1 = std::min(ry + rh, src.height_);
  // Clip to this image.
  sx0 = std::max(sx0, rx - dx), sy0 = std::max(sy0, ry - dy);
  // Source column sx lands on column dx + sx - rx, so it fits while rx - dx <= sx < rx - dx +
  // width_. With rx 10, dx -4 and a width of 100, those are columns 14 to 113.
  sx1 = std::min(sx1, rx - dx + width_), sy1 = std::min(sy1, ry - dy + height_);
  if (sx1 <= sx0 || sy1 <= sy0) {
    endWrite();
    return;
  }
  // An overlapping copy within one image reads from a copy of the source.
  std::vector<uint32_t> tmp;
  const uint32_t* sp = src.pixels_.data();
  // The whole store is copied, even when the two areas do not overlap.
  if (&src == this) {
    tmp = pixels_;
    sp = tmp.data();
  }
  bool srcOpaque = !src.transparent_;
  // Rows can be copied as raw words only between two transparent images. An opaque image on either
  // side needs its alpha set to 255 pixel by pixel.
  bool plain = !alphaSrc && !mergeAlpha && (transparent_ || srcOpaque) && !srcOpaque;
  for (int sy = sy0; sy < sy1; ++sy) {
    const uint32_t* srow = sp + static_cast<size_t>(sy) * src.width_;
    // Offset by dx - rx so that the same index sx serves both rows; only sx0 to sx1 - 1 are used
    // with it.
    uint32_t* drow = pixels_.data() + static_cast<size_t>(dy + sy - ry) * width_ + (dx - rx);
    if (plain) {
      std::memcpy(drow + sx0, srow + sx0, static_cast<size_t>(sx1 - sx0) * 4);
      continue;
    }
    for (int sx = sx0; sx < sx1; ++sx) {
      uint32_t s = srow[sx];
      uint32_t as = srcOpaque ? 255 : (s >> 24);
      if (alphaSrc) {
        // The alpha image is aligned with the unclipped rectangle: source pixel (rx, ry) pairs
        // with (ax, ay) even if clipping skips it. Where the alpha image has no pixel, the
        // destination stays as it is.
        int mx = ax + (sx - rx), my = ay + (sy - ry);
        if (mx < 0 || my < 0 || mx >= alphaSrc->width_ || my >= alphaSrc->height_) continue;
        // The two alphas are multiplied with rounding: 200 and 128 give (25600 + 127) / 255 = 100.
        // An opaque alpha image leaves the source alpha unchanged.
        uint32_t am = alphaSrc->transparent_ ? (alphaSrc->pixels_[static_cast<size_t>(my) * alphaSrc->width_ + mx] >> 24) : 255;
        as = (as * am + 127) / 255;
      }
      uint32_t& d = drow[sx];
      uint32_t out;
      if (!mergeAlpha) {
        out = as << 24 | (s & 0xFFFFFF);
      } else {
        uint32_t ad = transparent_ ? (d >> 24) : 255;
        // Source-over on straight alpha, in units of 255².
        uint32_t na = as * 255 + ad * (255 - as);
        // Both alphas are 0 here, and na is the divisor below.
        if (na == 0) {
          out = 0;
        } else {
          uint32_t wd = ad * (255 - as);
          // Weighted mean of both colours, rounded by na / 2. White at alpha 128 over opaque black
          // gives na = 65025 and (8323200 + 32512) / 65025 = 128. The sum stays below 2^25, well
          // within 32 bits.
          auto ch = [&](int shift) {
            uint32_t cs = (s >> shift) & 255, cd = (d >> shift) & 255;
            return ((cs * as * 255 + cd * wd) + na / 2) / na;
          };
          uint32_t oa = (na + 127) / 255;
          out = oa << 24 | ch(16) << 16 | ch(8) << 8 | ch(0);
        }
      }
      if (!transparent_) out |= 0xFF000000u;
      d = out;
    }
  }
  endWrite();
}

void BitmapData::copyChannel(const BitmapData& src, const geom::Rectangle& srcRect, const geom::Point& destPoint,
                             int srcChannel, int destChannel) {
  // Only a single channel code has a shift; a combination such as Red | Green gives -1, and the
  // call ends before anything is changed.
  auto shiftOf = [](int ch) { return ch == Red ? 16 : ch == Green ? 8 : ch == Blue ? 0 : ch == Alpha ? 24 : -1; };
  int ss = shiftOf(srcChannel), ds = shiftOf(destChannel);
  if (ss < 0 || ds < 0) return;
  if (!src.syncCpu()) {
    src.warnUnreadable();
    return;
  }
  if (!beginWrite()) return;
  std::vector<uint32_t> tmp;
  const uint32_t* sp = src.pixels_.data();
  if (&src == this) {
    tmp = pixels_;
    sp = tmp.data();
  }
  int rx = trunc(srcRect.x), ry = trunc(srcRect.y), rw = trunc(srcRect.width), rh = trunc(srcRect.height);
  int dx = trunc(destPoint.x), dy = trunc(destPoint.y);
  for (int sy = std::max(ry, 0); sy < std::min(ry + rh, src.height_); ++sy) {
    int ty = dy + sy - ry;
    if (ty < 0 || ty >= height_) continue;
    for (int sx = std::max(rx, 0); sx < std::min(rx + rw, src.width_); ++sx) {
      int tx = dx + sx - rx;
      if (tx < 0 || tx >= width_) continue;
      uint32_t v = (sp[static_cast<size_t>(sy) * src.width_ + sx] >> ss) & 255;
      // The alpha byte of an opaque source is not relied on; its alpha is 255 by definition.
      if (ss == 24 && !src.transparent_) v = 255;
      uint32_t& d = pixels_[static_cast<size_t>(ty) * width_ + tx];
      // Clears the target byte, then inserts the value: copying Green of 0x80112233 into Red of
      // 0xFF445566 gives 0xFF225566. On an opaque image the next line undoes any change to alpha.
      d = (d & ~(0xFFu << ds)) | (v << ds);
      if (!transparent_) d |= 0xFF000000u;
    }
  }
  endWrite();
}

int BitmapData::threshold(const BitmapData& src, const geom::Rectangle& srcRect, const geom::Point& destPoint,
                          const std::string& op, uint32_t thr, uint32_t color, uint32_t mask, bool copySource) {
  int code = op == "<" ? 0 : op == "<=" ? 1 : op == ">" ? 2 : op == ">=" ? 3 : op == "==" ? 4 : op == "!=" ? 5 : -1;
  if (code < 0) return 0;
  if (!src.syncCpu()) {
    src.warnUnreadable();
    return 0;
  }
  if (!beginWrite()) return 0;
  std::vector<uint32_t> tmp;
  const uint32_t* sp = src.pixels_.data();
  if (&src == this) {
    tmp = pixels_;
    sp = tmp.data();
  }
  // Threshold and pixel are masked alike and compared as unsigned numbers. With mask 0xFF000000
  // and threshold 0x80000000, "<" selects pixels with alpha below 128, whatever their colour.
  uint32_t t = thr & mask;
  int count = 0;
  int rx = trunc(srcRect.x), ry = trunc(srcRect.y), rw = trunc(srcRect.width), rh = trunc(srcRect.height);
  int dx = trunc(destPoint.x), dy = trunc(destPoint.y);
  for (int sy = std::max(ry, 0); sy < std::min(ry + rh, src.height_); ++sy) {
    int ty = dy + sy - ry;
    for (int sx = std::max(rx, 0); sx < std::min(rx + rw, src.width_); ++sx) {
      uint32_t p = sp[static_cast<size_t>(sy) * src.width_ + sx];
      uint32_t v = p & mask;
      bool pass = code == 0 ? v < t : code == 1 ? v <= t : code == 2 ? v > t : code == 3 ? v >= t : code == 4 ? v == t : v != t;
      // Counted before the destination check, so source pixels that land outside this image are
      // included in the result.
      if (pass) ++count;
      int tx = dx + sx - rx;
      if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
      uint32_t& d = pixels_[static_cast<size_t>(ty) * width_ + tx];
      if (pass)
        d = color;
      else if (copySource)
        d = p;
      if (!transparent_) d |= 0xFF000000u;
    }
  }
  endWrite();
  return count;
}

void BitmapData::applyFilter(const BitmapData& src, const geom::Rectangle& srcRect, const geom::Point& destPoint,
                             const BitmapFilter& filter) {
  auto* cm = dynamic_cast<const ColorMatrixFilter*>(&filter);
  if (!cm) {
    // Shared by all images, so the warning appears once per run.
    static bool warned = false;
    if (!warned) log(LogWarning, "only colour-matrix filters are applied; filter ignored");
    warned = true;
    return;
  }
  if (!src.syncCpu()) {
    src.warnUnreadable();
    return;
  }
  if (!beginWrite()) return;
  std::vector<uint32_t> tmp;
  const uint32_t* sp = src.pixels_.data();
  if (&src == this) {
    tmp = pixels_;
    sp = tmp.data();
  }
  int rx = trunc(srcRect.x), ry = trunc(srcRect.y), rw = trunc(srcRect.width), rh = trunc(srcRect.height);
  int dx = trunc(destPoint.x), dy = trunc(destPoint.y);
  for (int sy = std::max(ry, 0); sy < std::min(ry + rh, src.height_); ++sy) {
    int ty = dy + sy - ry;
    if (ty < 0 || ty >= height_) continue;
    for (int sx = std::max(rx, 0); sx < std::min(rx + rw, src.width_); ++sx) {
      int tx = dx + sx - rx;
      if (tx < 0 || tx >= width_) continue;
      uint32_t p = sp[static_cast<size_t>(sy) * src.width_ + sx];
      // The filter turns alpha 0 into 0 and uses alpha as an input, so an opaque source must
      // present 255.
      if (!src.transparent_) p |= 0xFF000000u;
      uint32_t o = cm->apply(p);
      pixels_[static_cast<size_t>(ty) * width_ + tx] = transparent_ ? o : (o | 0xFF000000u);
    }
  }
  endWrite();
}

core::Ref<BitmapData> BitmapData::clone() const {
  core::Ref<BitmapData> c(new BitmapData(width_, height_, transparent_));
  if (disposed_) {
    c->disposed_ = true;
    c->readable_ = false;
    return c;
  }
  if (readable_) {
    // Brings over a newer texture first, so the copy needs only the CPU pixels. It starts
    // unlocked, with its own version count and no texture.
    syncCpu();
    c->pixels_ = pixels_;
    return c;
  }
  // A GPU-only image is copied on the GPU.
  c->readable_ = false;
  c->cpuNewer_ = false;
  if (auto* r = renderer()) {
    // Clearing comes first because draw blends over what the texture already holds.
    r->clearImageTexture(*c);
    c->draw(*this);
  }
  return c;
}

std::vector<uint8_t> BitmapData::encodePng(const geom::Rectangle& r) const {
  if (!syncCpu()) {
    warnUnreadable();
    return {};
  }
  Span s = clip(r);
  if (s.x1 <= s.x0 || s.y1 <= s.y0) return {};
  // Passes the first pixel of the area and the full image width as stride, so the encoder can step
  // over pixels outside the rectangle without a temporary copy.
  return io::encodePng(s.x1 - s.x0, s.y1 - s.y0, pixels_.data() + static_cast<size_t>(s.y0) * width_ + s.x0, width_);
}

void BitmapData::dispose() {
  disposed_ = true;
  readable_ = false;
  pixels_.clear();
  // clear alone keeps the capacity; this asks for the memory back.
  pixels_.shrink_to_fit();
  texture_.release();
  texture_ = {};
  // Raised directly, even while locked. The size is kept, so width and height still answer after
  // disposal.
  ++version_;
}

void BitmapData::draw(const DisplayObject& source, const geom::Matrix* matrix, const geom::ColorTransform* ct,
                      int blendMode, const geom::Rectangle* clipRect, bool smoothing) {
  if (disposed_) return;
  auto* r = renderer();
  if (!r) {
    log(LogWarning, "drawing into an image needs a renderer; ignored");
    return;
  }
  r->drawToImage(*this, &source, nullptr, matrix, ct, blendMode, clipRect, smoothing);
}

void BitmapData::draw(const BitmapData& source, const geom::Matrix* matrix, const geom::ColorTransform* ct,
                      int blendMode, const geom::Rectangle* clipRect, bool smoothing) {
  if (disposed_ || source.disposed_) return;
  auto* r = renderer();
  if (!r) {
    log(LogWarning, "drawing into an image needs a renderer; ignored");
    return;
  }
  // A texture cannot dependably be sampled while it is being rendered to, so the image is drawn
  // from a clone, which lives until the call returns. Cloning a GPU-only image draws into a
  // different image and so does not recurse.
  if (&source == this) {
    core::Ref<BitmapData> copy = clone();
    r->drawToImage(*this, nullptr, copy.get(), matrix, ct, blendMode, clipRect, smoothing);
    return;
  }
  r->drawToImage(*this, nullptr, &source, matrix, ct, blendMode, clipRect, smoothing);
}

void BitmapData::drawSampled(const DisplayObject& source, int x0, int y0, int step, int cols, int rows) {
  if (disposed_) return;
  auto* r = renderer();
  if (!r) {
    log(LogWarning, "drawing into an image needs a renderer; ignored");
    return;
  }
  r->drawSampled(*this, source, {x0, y0, step, cols, rows});
}

void BitmapData::uploadTexture(bool disposeSoftware) {
  if (disposed_) return;
  if (auto* r = renderer()) r->uploadNow(*this);
  // The CPU pixels are dropped only once a texture exists; without a renderer or after a failed
  // upload they would be the sole copy. Afterwards pixel access is refused.
  if (disposeSoftware && texture_.alive()) {
    readable_ = false;
    pixels_.clear();
    pixels_.shrink_to_fit();
  }
}

void BitmapData::disposeSoftwareBuffer() { uploadTexture(true); }

void BitmapData::clearTexture() {
  if (disposed_) return;
  if (auto* r = renderer()) r->clearImageTexture(*this);
}

}  // namespace platform::display
