// Images in text form ("width;height;" and the base64 of the pixel bytes A,
// R, G, B, rows top to bottom) and the base64 codec itself. Sizes and data
// are checked before any image exists, so a saved text cannot ask for an
// image the platform would refuse or read past its data.
#include <array>

#include "behavior/Script.h"
#include "core/ClassBuilder.h"
#include "core/ThrownString.h"
#include "platform/display/BitmapData.h"
#include "platform/io/ByteArray.h"
#include "platform/sys/PlatformError.h"

namespace com::tessary::behavior {

using platform::display::BitmapData;

namespace {

// Encoder and decoder both read this one string, so they cannot drift apart.
const std::string& alphabet() { return Script::BASE_64_ENCODINGS; }

// Character to its 6-bit value, 0xFF for a character outside the alphabet.
const std::array<uint8_t, 256>& decodeTable() {
  // Built on the first decode and kept for the rest of the run.
  static const std::array<uint8_t, 256> table = [] {
    std::array<uint8_t, 256> t{};
    t.fill(0xFF);
    // The cast to unsigned char matters: where char is signed, a byte above 127 would otherwise
    // give a negative index.
    for (size_t i = 0; i < alphabet().size(); ++i) t[static_cast<unsigned char>(alphabet()[i])] = static_cast<uint8_t>(i);
    return t;
  }();
  return table;
}

// Appends to out, so a caller can put a header there first. Bytes 77, 97, 110 form 24 bits that
// split into the alphabet indices 19, 22, 5 and 46.
void encodeBase64(const uint8_t* p, size_t n, std::string& out) {
  const char* kAlphabet = alphabet().data();
  // Four characters for each group of three bytes, a started group counting in full: 4 bytes need
  // 8 characters.
  out.reserve(out.size() + (n + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= n; i += 3) {
    uint32_t v = (uint32_t(p[i]) << 16) | (uint32_t(p[i + 1]) << 8) | p[i + 2];
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  // One byte left: its 8 bits fill two characters, the low 4 bits of the second being zero, and
  // two padding characters complete the group.
  if (n - i == 1) {
    uint32_t v = uint32_t(p[i]) << 16;
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += Script::BASE_64_PADDING;
    out += Script::BASE_64_PADDING;
  } else if (n - i == 2) {
    // Two bytes left: 16 bits fill three characters, with 2 zero bits at the end, and one padding
    // character follows.
    uint32_t v = (uint32_t(p[i]) << 16) | (uint32_t(p[i + 1]) << 8);
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += Script::BASE_64_PADDING;
  }
}

std::vector<uint8_t> decodeBase64(std::string_view text) {
  // Padding carries no bits and is cut off before the table lookup.
  if (text.size() >= 2 && text[text.size() - 2] == '=')
    text.remove_suffix(2);
  else if (!text.empty() && text.back() == '=')
    text.remove_suffix(1);
  const std::array<uint8_t, 256>& decode = decodeTable();
  std::vector<uint8_t> out;
  out.reserve(text.size() * 3 / 4);
  uint32_t bits = 0;
  int count = 0;
  for (unsigned char c : text) {
    uint8_t v = decode[c];
    if (v == 0xFF) throw core::ThrownString("BaseCode : invalid encoded char");
    // Bits gather at the low end, and count says how many are still unwritten. Indices 19 and 22
    // make 12 bits: the upper 8 give byte 77 and 4 wait for the next character. Older bits shift
    // out of the top harmlessly.
    bits = (bits << 6) | v;
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<uint8_t>(bits >> count));
    }
  }
  // Fewer than 8 leftover bits are dropped; they are the encoder's zero fill.
  return out;
}

// The field at a zero-based index between semicolons, or an empty view when there are too few. The
// view points into the caller's text, which must outlive it.
std::string_view part(std::string_view text, int index) {
  for (int i = 0; i < index; ++i) {
    size_t semi = text.find(';');
    if (semi == std::string_view::npos) return {};
    text.remove_prefix(semi + 1);
  }
  return text.substr(0, text.find(';'));
}

int32_t sizeFrom(std::string_view text) { return core::parseInt(text).toInt(); }

}  // namespace

core::Dynamic Script::imageToText(const Image& image) {
  if (!image) return Dynamic();
  const std::vector<uint32_t>& pixels = image->data();
  // Bytes are taken out by shifting, so the text is the same whatever the machine's byte order.
  std::vector<uint8_t> bytes(pixels.size() * 4);
  uint8_t* b = bytes.data();
  for (uint32_t p : pixels) {
    *b++ = static_cast<uint8_t>(p >> 24);
    *b++ = static_cast<uint8_t>(p >> 16);
    *b++ = static_cast<uint8_t>(p >> 8);
    *b++ = static_cast<uint8_t>(p);
  }
  std::string text = std::to_string(image->width()) + ";" + std::to_string(image->height()) + ";";
  // The base64 goes straight behind the header: a 2 by 1 image gives "2;1;" and 12 characters for
  // its 8 bytes.
  encodeBase64(bytes.data(), bytes.size(), text);
  return Dynamic(std::move(text));
}

Script::Image Script::imageFromText(const Dynamic& text) {
  if (text.isNull()) return nullptr;
  // A named copy, because the parts below are views into it.
  const std::string source = text.toString();
  const int32_t width = sizeFrom(part(source, 0)), height = sizeFrom(part(source, 1));
  const std::vector<uint8_t> bytes = decodeBase64(part(source, 2));
  BitmapData::checkSize(width, height);
  // Multiplied in 64 bits, so large sizes cannot wrap around: 2 by 2 needs 16 bytes. Surplus bytes
  // are ignored.
  if (bytes.size() < static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4)
    throw platform::sys::PlatformError::endOfFile();
  Image image = BitmapData::create(width, height, true, 0);
  std::vector<uint32_t>& pixels = image->mutableData();
  const uint8_t* b = bytes.data();
  for (uint32_t& p : pixels) {
    p = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
    b += 4;
  }
  return image;
}

// Null bytes give an empty string.
std::string Script::toBase64(const core::Ref<platform::io::ByteArray>& bytes) {
  std::string out;
  if (bytes) encodeBase64(bytes->bytes().data(), bytes->length(), out);
  return out;
}

// A character outside the alphabet throws, as it does in imageFromText.
core::Ref<platform::io::ByteArray> Script::fromBase64(const std::string& text) {
  return core::make<platform::io::ByteArray>(decodeBase64(text));
}

void script::registerImageText(core::ClassBuilder<Script>& b) {
  using S = Script;
  b.staticMethod("imageToText", &S::imageToText)
      .staticMethod("imageFromText", &S::imageFromText)
      .staticMethod("toBase64", &S::toBase64)
      .staticMethod("fromBase64", &S::fromBase64);
}

}  // namespace com::tessary::behavior
