#pragma once
// A growable byte buffer with a read/write position and an endianness (big by
// default). Reads past the end raise error 2030 and leave the position as is.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Object.h"

namespace platform::io {

enum class Endian { Big, Little };

class ByteArray : public core::Object {
  DD_OBJECT(ByteArray)
 public:
  ByteArray() = default;
  explicit ByteArray(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  Endian endian = Endian::Big;
  size_t position = 0;

  size_t length() const { return bytes_.size(); }
  void setLength(size_t n);
  size_t bytesAvailable() const { return position < bytes_.size() ? bytes_.size() - position : 0; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::vector<uint8_t>& bytes() { return bytes_; }
  void clear();

  int8_t readByte();
  uint8_t readUnsignedByte();
  int16_t readShort();
  uint16_t readUnsignedShort();
  int32_t readInt();
  uint32_t readUnsignedInt();
  float readFloat();
  double readDouble();
  bool readBoolean();
  std::string readUTFBytes(size_t n);
  // Reads n bytes (all remaining when 0) into dest at offset, growing dest.
  void readBytes(ByteArray& dest, size_t offset = 0, size_t n = 0);

  void writeByte(int v);
  void writeShort(int v);
  void writeInt(int32_t v);
  void writeUnsignedInt(uint32_t v);
  void writeFloat(float v);
  void writeDouble(double v);
  void writeBoolean(bool v);
  void writeUTFBytes(const std::string& s);
  // Writes n bytes of src from offset (all from offset when 0).
  void writeBytes(const ByteArray& src, size_t offset = 0, size_t n = 0);
  void writeRaw(const uint8_t* data, size_t n);

 private:
  void need(size_t n) const;
  uint64_t readUnsigned(int n);
  void writeUnsigned(uint64_t v, int n);

  std::vector<uint8_t> bytes_;
};

}  // namespace platform::io
