/*
 * Converts a colour between three floating-point channels and packed 24-bit integers, and exposes
 * both forms to scripts. Instance methods work on the channels of one object, while the static
 * ones take and return plain integers and touch no instance. Rounding is done in one place,
 * toByte; toByteClamped adds the limits that setRGBf relies on.
 */
#include "utils/RGB.h"

#include "core/ClassBuilder.h"
#include "utils/NullAccess.h"

namespace com::tessary::utils {

DD_DEFINE_CLASS(RGB, "com.tessary.utils.RGB")

void RGB::registerClass() {
  core::ClassBuilder<RGB>(staticClass())
      .ctor<double, double, double>()
      .field("r", &RGB::r)
      .field("g", &RGB::g)
      .field("b", &RGB::b)
      .method("set", &RGB::set)
      .method("lerp", &RGB::lerp)
      .method("getR8", &RGB::getR8)
      .method("getG8", &RGB::getG8)
      .method("getB8", &RGB::getB8)
      .method("get24", &RGB::get24)
      .method("set24", &RGB::set24)
      .method("copy", &RGB::copy)
      .staticValue("BLACK", [] { return core::Dynamic(BLACK); })
      .staticValue("WHITE", [] { return core::Dynamic(WHITE); })
      .staticValue("RED", [] { return core::Dynamic(RED); })
      .staticValue("GREEN", [] { return core::Dynamic(GREEN); })
      .staticValue("BLUE", [] { return core::Dynamic(BLUE); })
      .staticValue("CYAN", [] { return core::Dynamic(CYAN); })
      .staticValue("MAGENTA", [] { return core::Dynamic(MAGENTA); })
      .staticValue("YELLOW", [] { return core::Dynamic(YELLOW); })
      .staticMethod("setRGBi", &RGB::setRGBi)
      .staticMethod("setRGBf", &RGB::setRGBf)
      .staticMethod("getR", &RGB::getR)
      .staticMethod("getG", &RGB::getG)
      .staticMethod("getB", &RGB::getB)
      .staticMethod("getRf", &RGB::getRf)
      .staticMethod("getGf", &RGB::getGf)
      .staticMethod("getBf", &RGB::getBf)
      .staticMethod("setR", &RGB::setR)
      .staticMethod("setG", &RGB::setG)
      .staticMethod("setB", &RGB::setB)
      .staticMethod("setRf", &RGB::setRf)
      .staticMethod("setGf", &RGB::setGf)
      .staticMethod("setBf", &RGB::setBf);
}

void RGB::set(double nr, double ng, double nb) {
  r = nr;
  g = ng;
  b = nb;
}

void RGB::lerp(RGB* target, RGB* out, double t) const {
  // Read everything first: out may be this colour or the target.
  const RGB& to = deref(target);
  RGB& dest = deref(out);
  const double nr = (to.r - r) * t + r;
  const double ng = (to.g - g) * t + g;
  const double nb = (to.b - b) * t + b;
  dest.set(nr, ng, nb);
}

int32_t RGB::get24() const {
  // Channels 1, 0.5 and 0 become the bytes 255, 128 and 0 and pack to 0xFF8000. No byte is masked,
  // so the channels must lie in 0..1 for the fields to stay apart.
  return static_cast<int32_t>((static_cast<uint32_t>(getR8()) << 16) | (static_cast<uint32_t>(getG8()) << 8) |
                              static_cast<uint32_t>(getB8()));
}

void RGB::set24(int32_t r8, int32_t g8, int32_t b8) {
  set(fromByte(r8), fromByte(g8), fromByte(b8));
}

core::Ref<RGB> RGB::copy(core::Ref<RGB> dest) const {
  // Overwrites the object passed in and hands the same reference back; no new colour is made.
  deref(dest.get()).set(r, g, b);
  return dest;
}

int32_t RGB::setRGBi(int32_t r, int32_t g, int32_t b) {
  // Each component is cut to its low 8 bits, so 256 packs as 0 and not as 255. Callers that want
  // limiting go through setRGBf.
  return static_cast<int32_t>(((static_cast<uint32_t>(r) & 0xFF) << 16) |
                              ((static_cast<uint32_t>(g) & 0xFF) << 8) | (static_cast<uint32_t>(b) & 0xFF));
}

int32_t RGB::setRGBf(double r, double g, double b) {
  return setRGBi(toByteClamped(r), toByteClamped(g), toByteClamped(b));
}

int32_t RGB::toByte(double channel) {
  const double p = channel * 255.0;
  // Truncation drops the fraction, so half a unit is added away from zero first: 0.5 gives 127.5,
  // then 128, and -0.5 gives -128. NaN fails both tests and falls through to 0.
  if (p > 0) return core::truncToInt(p + 0.5);
  if (p < 0) return core::truncToInt(p - 0.5);
  return 0;
}

int32_t RGB::toByteClamped(double channel) {
  // The limits are tested before the conversion, so huge or infinite channels never reach the
  // integer step.
  if (channel < 0) return 0;
  if (channel > 1) return 255;
  return toByte(channel);  // NaN gives 0 here
}

int32_t RGB::replaceByte(int32_t c, int shift, int32_t byte) {
  // Clears one byte, then fills it: c 0x112233 with shift 8 and byte 0x1FF gives 0x11FF33, as only
  // the low 8 bits of the new byte count.
  const uint32_t mask = 0xFFu << shift;
  return static_cast<int32_t>((static_cast<uint32_t>(c) & ~mask) |
                              ((static_cast<uint32_t>(byte) & 0xFF) << shift));
}

}  // namespace com::tessary::utils
