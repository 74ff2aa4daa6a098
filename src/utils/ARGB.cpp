/*
 * Converts colours between four floating-point channels and packed 32-bit integers. The instance
 * methods work on the stored channels, while the static ones take a packed value and return a new
 * one, leaving their argument as it was. Scaling between fractions and bytes is left to RGB; the
 * shifting and masking is done here, mostly through the helpers u and s. Some packing methods mask
 * their bytes and others expect 0..255 from the caller.
 */
#include "utils/ARGB.h"

#include "core/ClassBuilder.h"
#include "utils/NullAccess.h"
#include "utils/RGB.h"

namespace com::tessary::utils {

DD_DEFINE_CLASS(ARGB, "com.tessary.utils.ARGB")

void ARGB::registerClass() {
  // The strings are what callers by name use, so renaming a C++ member does not rename it for
  // them.
  core::ClassBuilder<ARGB>(staticClass())
      .ctor<double, double, double, double>()
      .field("a", &ARGB::a)
      .field("r", &ARGB::r)
      .field("g", &ARGB::g)
      .field("b", &ARGB::b)
      .method("set", &ARGB::set)
      .method("lerp", &ARGB::lerp)
      .method("getA8", &ARGB::getA8)
      .method("getR8", &ARGB::getR8)
      .method("getG8", &ARGB::getG8)
      .method("getB8", &ARGB::getB8)
      .method("get24", &ARGB::get24)
      .method("set24", &ARGB::set24)
      .method("get32", &ARGB::get32)
      .method("set32", &ARGB::set32)
      .method("copy", &ARGB::copy)
      .staticValue("BLACK", [] { return core::Dynamic(BLACK); })
      .staticValue("WHITE", [] { return core::Dynamic(WHITE); })
      .staticValue("RED", [] { return core::Dynamic(RED); })
      .staticValue("GREEN", [] { return core::Dynamic(GREEN); })
      .staticValue("BLUE", [] { return core::Dynamic(BLUE); })
      .staticValue("CYAN", [] { return core::Dynamic(CYAN); })
      .staticValue("MAGENTA", [] { return core::Dynamic(MAGENTA); })
      .staticValue("YELLOW", [] { return core::Dynamic(YELLOW); })
      .staticMethod("setARGBi", &ARGB::setARGBi)
      .staticMethod("setARGBf", &ARGB::setARGBf)
      .staticMethod("toARGB", &ARGB::toARGB)
      .staticMethod("getRGB", &ARGB::getRGB)
      .staticMethod("setRGB", &ARGB::setRGB)
      .staticMethod("getA", &ARGB::getA)
      .staticMethod("getR", &ARGB::getR)
      .staticMethod("getG", &ARGB::getG)
      .staticMethod("getB", &ARGB::getB)
      .staticMethod("getAf", &ARGB::getAf)
      .staticMethod("getRf", &ARGB::getRf)
      .staticMethod("getGf", &ARGB::getGf)
      .staticMethod("getBf", &ARGB::getBf)
      .staticMethod("setA", &ARGB::setA)
      .staticMethod("setR", &ARGB::setR)
      .staticMethod("setG", &ARGB::setG)
      .staticMethod("setB", &ARGB::setB)
      .staticMethod("setAf", &ARGB::setAf)
      .staticMethod("setRf", &ARGB::setRf)
      .staticMethod("setGf", &ARGB::setGf)
      .staticMethod("setBf", &ARGB::setBf);
}

namespace {
// Packing is done unsigned so that the alpha byte can fill the top bits; u and s keep the 32 bits
// as they are. For example, 0xFF000000 becomes -16777216 and converts back unchanged.
uint32_t u(int32_t v) {
  return static_cast<uint32_t>(v);
}
int32_t s(uint32_t v) {
  return static_cast<int32_t>(v);
}
}  // namespace

void ARGB::set(double na, double nr, double ng, double nb) {
  a = na;
  r = nr;
  g = ng;
  b = nb;
}

void ARGB::lerp(ARGB* target, double t, ARGB* out) const {
  const ARGB& to = deref(target);
  ARGB& dest = deref(out);
  // All four results are worked out before the write, so out may be this object or the target. t
  // is not limited to 0..1: from 0.2 to 0.6, t = 0.5 gives 0.4 and t = 2 gives 1.
  const double na = (to.a - a) * t + a;
  const double nr = (to.r - r) * t + r;
  const double ng = (to.g - g) * t + g;
  const double nb = (to.b - b) * t + b;
  dest.set(na, nr, ng, nb);
}

int32_t ARGB::getA8() const {
  return RGB::toByte(a);
}
int32_t ARGB::getR8() const {
  return RGB::toByte(r);
}
int32_t ARGB::getG8() const {
  return RGB::toByte(g);
}
int32_t ARGB::getB8() const {
  return RGB::toByte(b);
}

int32_t ARGB::get24() const {
  // Alpha is left out, so the top byte stays 0 for channel bytes within 0..255.
  return s((u(getR8()) << 16) | (u(getG8()) << 8) | u(getB8()));
}

// Leaves alpha as it was, unlike set32.
void ARGB::set24(int32_t r8, int32_t g8, int32_t b8) {
  r = RGB::fromByte(r8);
  g = RGB::fromByte(g8);
  b = RGB::fromByte(b8);
}

int32_t ARGB::get32() const {
  // Bytes 255, 128, 0 and 64 pack to 0xFF800040, which is negative as a signed value.
  return s((u(getA8()) << 24) | (u(getR8()) << 16) | (u(getG8()) << 8) | u(getB8()));
}

void ARGB::set32(int32_t a8, int32_t r8, int32_t g8, int32_t b8) {
  set(RGB::fromByte(a8), RGB::fromByte(r8), RGB::fromByte(g8), RGB::fromByte(b8));
}

// Overwrites the given object and returns that same reference; no new colour is made.
core::Ref<ARGB> ARGB::copy(core::Ref<ARGB> dest) const {
  deref(dest.get()).set(a, r, g, b);
  return dest;
}

int32_t ARGB::setARGBi(int32_t a, int32_t r, int32_t g, int32_t b) {
  // Each part is cut to its low 8 bits, not clamped: 256 becomes 0 and -1 becomes 255.
  return s(((u(a) & 0xFF) << 24) | ((u(r) & 0xFF) << 16) | ((u(g) & 0xFF) << 8) | (u(b) & 0xFF));
}

int32_t ARGB::setARGBf(double a, double r, double g, double b) {
  // Fractions are clamped on the way to bytes, so the mask in setARGBi has nothing left to cut.
  return setARGBi(RGB::toByteClamped(a), RGB::toByteClamped(r), RGB::toByteClamped(g), RGB::toByteClamped(b));
}

core::Ref<ARGB> ARGB::toARGB(int32_t c) {
  // Alpha comes from the top byte, so a 24-bit colour such as 0x00FF0000 arrives with alpha byte
  // 0.
  return core::make<ARGB>(getAf(c), getRf(c), getGf(c), getBf(c));
}

int32_t ARGB::setRGB(int32_t c, int32_t r, int32_t g, int32_t b) {
  // Components should be within 0..255: with c = 0x80000000, r = 0x100 gives 0x81000000, a changed
  // alpha.
  return s((u(c) & 0xFF000000u) | (u(r) << 16) | (u(g) << 8) | u(b));
}

double ARGB::getAf(int32_t c) {
  // getA shifts unsigned; a plain c >> 24 would carry the sign bit down for opaque colours.
  return RGB::fromByte(getA(c));
}
double ARGB::getRf(int32_t c) {
  // Higher bits are still present after the shift, so this relies on RGB::fromByte reading the low
  // 8 bits, as do getGf and getBf.
  return RGB::fromByte(c >> 16);
}
double ARGB::getGf(int32_t c) {
  return RGB::fromByte(c >> 8);
}
double ARGB::getBf(int32_t c) {
  return RGB::fromByte(c);
}

int32_t ARGB::setA(int32_t c, int32_t byte) {
  // Needs no mask, since the shift by 24 pushes any higher bits out of the 32.
  return s((u(c) & 0xFFFFFFu) | (u(byte) << 24));
}
int32_t ARGB::setR(int32_t c, int32_t byte) {
  return s((u(c) & 0xFF00FFFFu) | ((u(byte) & 0xFF) << 16));
}
int32_t ARGB::setG(int32_t c, int32_t byte) {
  // A byte of 0x1FF would also set the lowest bit of red.
  return s((u(c) & 0xFFFF00FFu) | (u(byte) << 8));
}
int32_t ARGB::setB(int32_t c, int32_t byte) {
  return s((u(c) & 0xFFFFFF00u) | u(byte));
}

int32_t ARGB::setAf(int32_t c, double v) {
  // The shift picks the channel: 24 alpha, 16 red, 8 green, 0 blue.
  return RGB::replaceByte(c, 24, RGB::toByteClamped(v));
}
int32_t ARGB::setRf(int32_t c, double v) {
  return RGB::replaceByte(c, 16, RGB::toByteClamped(v));
}
int32_t ARGB::setGf(int32_t c, double v) {
  return RGB::replaceByte(c, 8, RGB::toByteClamped(v));
}
int32_t ARGB::setBf(int32_t c, double v) {
  return RGB::replaceByte(c, 0, RGB::toByteClamped(v));
}

}  // namespace com::tessary::utils
