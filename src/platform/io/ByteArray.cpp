/*
 * Reads and writes typed values in a growable byte buffer at a shared cursor, position. Numeric
 * reads go through readUnsigned and numeric writes through writeUnsigned, which apply the current
 * endian setting; writes end in writeRaw, which grows the buffer. Reads check the available bytes
 * first and throw an end-of-file error before moving the cursor, so a failed read leaves it where
 * it was.
 */
#include "platform/io/ByteArray.h"

#include <cstring>

#include "core/Class.h"
#include "core/ClassBuilder.h"
#include "platform/sys/PlatformError.h"

namespace platform::io {

DD_DEFINE_CLASS(ByteArray, "platform.io.ByteArray")
void ByteArray::registerClass() {
  core::ClassBuilder<ByteArray>(staticClass())
      .ctor<>()
      .computed("length", [](const ByteArray& b) { return static_cast<int>(b.length()); })
      .computed("bytesAvailable", [](const ByteArray& b) { return static_cast<int>(b.bytesAvailable()); })
      .computed(
          "position", [](const ByteArray& b) { return static_cast<int>(b.position); },
          [](ByteArray& b, int p) { b.position = p < 0 ? 0 : static_cast<size_t>(p); })
      .method("readUnsignedByte", &ByteArray::readUnsignedByte)
      .method("readInt", &ByteArray::readInt)
      .method("writeByte", &ByteArray::writeByte)
      .method("writeInt", &ByteArray::writeInt);
}

void ByteArray::setLength(size_t n) {
  // Growing appends zero bytes; shrinking drops the tail, and the cursor is then pulled back to
  // the new end.
  bytes_.resize(n);
  if (position > n) position = n;
}

void ByteArray::clear() {
  bytes_.clear();
  position = 0;
}

void ByteArray::need(size_t n) const {
  if (bytesAvailable() < n) throw sys::PlatformError::endOfFile();
}

// Gathers n bytes, at most 8, most significant first. Bytes 01 02 read as 258 in big-endian order
// and as 513 in little-endian order.
uint64_t ByteArray::readUnsigned(int n) {
  need(static_cast<size_t>(n));
  uint64_t v = 0;
  if (endian == Endian::Big) {
    for (int i = 0; i < n; ++i) v = v << 8 | bytes_[position + i];
  } else {
    for (int i = n - 1; i >= 0; --i) v = v << 8 | bytes_[position + i];
  }
  position += n;
  return v;
}

// The buffer limits n to 8. The shift picks the byte for each place: for n = 2, big-endian order
// shifts by 8 and then 0, little-endian by 0 and then 8.
void ByteArray::writeUnsigned(uint64_t v, int n) {
  uint8_t buf[8];
  for (int i = 0; i < n; ++i) {
    int shift = endian == Endian::Big ? (n - 1 - i) * 8 : i * 8;
    buf[i] = static_cast<uint8_t>(v >> shift);
  }
  writeRaw(buf, n);
}

// The cast to a signed type restores the sign: byte FF reads as -1 here and as 255 below.
int8_t ByteArray::readByte() { return static_cast<int8_t>(readUnsigned(1)); }
uint8_t ByteArray::readUnsignedByte() { return static_cast<uint8_t>(readUnsigned(1)); }
int16_t ByteArray::readShort() { return static_cast<int16_t>(readUnsigned(2)); }
uint16_t ByteArray::readUnsignedShort() { return static_cast<uint16_t>(readUnsigned(2)); }
int32_t ByteArray::readInt() { return static_cast<int32_t>(readUnsigned(4)); }
uint32_t ByteArray::readUnsignedInt() { return static_cast<uint32_t>(readUnsigned(4)); }
float ByteArray::readFloat() {
  uint32_t u = static_cast<uint32_t>(readUnsigned(4));
  float f;
  // Copies the bit pattern, since a cast would convert the integer's value.
  std::memcpy(&f, &u, 4);
  return f;
}
double ByteArray::readDouble() {
  uint64_t u = readUnsigned(8);
  double d;
  std::memcpy(&d, &u, 8);
  return d;
}
bool ByteArray::readBoolean() { return readUnsigned(1) != 0; }

std::string ByteArray::readUTFBytes(size_t n) {
  need(n);
  std::string s(reinterpret_cast<const char*>(bytes_.data() + position), n);
  // The cursor passes all n bytes, even when the text is cut at a NUL.
  position += n;
  // The text ends at the first NUL, as a C string would.
  if (auto z = s.find('\0'); z != std::string::npos) s.resize(z);
  return s;
}

void ByteArray::readBytes(ByteArray& dest, size_t offset, size_t n) {
  // A count of 0 means everything that remains.
  if (n == 0) n = bytesAvailable();
  need(n);
  // dest grows when needed but never shrinks, and its cursor stays put unless dest is this array.
  if (dest.bytes_.size() < offset + n) dest.bytes_.resize(offset + n);
  if (n) std::memmove(dest.bytes_.data() + offset, bytes_.data() + position, n);
  position += n;
}

void ByteArray::writeRaw(const uint8_t* data, size_t n) {
  // A cursor beyond the end leaves a zero-filled gap before the new data.
  if (bytes_.size() < position + n) bytes_.resize(position + n);
  if (n) std::memmove(bytes_.data() + position, data, n);
  position += n;
}

// Only the low 8 bits are kept: 300 is written as 44.
void ByteArray::writeByte(int v) { writeUnsigned(static_cast<uint8_t>(v), 1); }
void ByteArray::writeShort(int v) { writeUnsigned(static_cast<uint16_t>(v), 2); }
void ByteArray::writeInt(int32_t v) { writeUnsigned(static_cast<uint32_t>(v), 4); }
void ByteArray::writeUnsignedInt(uint32_t v) { writeUnsigned(v, 4); }
void ByteArray::writeFloat(float v) {
  uint32_t u;
  std::memcpy(&u, &v, 4);
  writeUnsigned(u, 4);
}
void ByteArray::writeDouble(double v) {
  uint64_t u;
  std::memcpy(&u, &v, 8);
  writeUnsigned(u, 8);
}
void ByteArray::writeBoolean(bool v) { writeUnsigned(v ? 1 : 0, 1); }
void ByteArray::writeUTFBytes(const std::string& s) {
  // Neither a length nor a terminator is written, so a reader must know the byte count.
  writeRaw(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}
void ByteArray::writeBytes(const ByteArray& src, size_t offset, size_t n) {
  if (offset > src.length()) return;
  // A count of 0, or one reaching past the end, is cut to what src holds after offset.
  if (n == 0 || offset + n > src.length()) n = src.length() - offset;
  // Copy first: src may be this array.
  std::vector<uint8_t> tmp(src.bytes_.begin() + offset, src.bytes_.begin() + offset + n);
  writeRaw(tmp.data(), tmp.size());
}

}  // namespace platform::io
