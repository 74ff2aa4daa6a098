/*
 * Turns pixel art included as text into packed glyph records while compiling, then draws those
 * records into an image strip at run time to make the font stored as "default". pack() walks the
 * art once and notes where each record starts; the compile-time checks read single records through
 * those offsets. fontData is a run-time copy that can be changed, which is why
 * generateAndStoreDefaultFont() parses it again with its own bounds checks. The strip and the
 * letters must keep the same order, because the loader names the solid blocks by position.
 */
#include "graphics/fonts/DefaultFontGenerator.h"

#include <array>
#include <string_view>

#include "core/ClassBuilder.h"
#include "graphics/fonts/BitmapFont.h"
#include "platform/display/BitmapData.h"

namespace com::tessary::graphics::fonts {

DD_DEFINE_CLASS(DefaultFontGenerator, "com.tessary.graphics.fonts.DefaultFontGenerator")

namespace {

// The glyphs as pixel art (DefaultFontGlyphs.inc), packed and checked while
// the program is compiled: a glyph of the wrong size, out of order or with a
// pixel in its gap column stops the build.
constexpr std::string_view kArt =
#include "graphics/fonts/DefaultFontGlyphs.inc"
    ;

constexpr int kRecords = 96;
constexpr size_t kPackedSize = 2867;

// Result of pack(): record g lies from offset[g] up to offset[g + 1], so the table has one entry
// more than there are records. size also counts characters that no longer fit in text.
struct Packed {
  std::array<char, kPackedSize + 64> text{};
  size_t size = 0;
  int records = 0;
  std::array<size_t, kRecords + 1> offset{};
  bool wellFormed = true;
};

// Matches lines such as "[A] 5x6". The letter may be any character, a bracket included, since only
// the fixed positions around it are tested; pack() checks the digits.
constexpr bool isHeader(std::string_view line) {
  return line.size() >= 7 && line[0] == '[' && line[2] == ']' && line[3] == ' ' && line[5] == 'x';
}

constexpr Packed pack() {
  Packed p;
  auto put = [&p](char c) {
    if (p.size < p.text.size()) p.text[p.size] = c;
    else p.wellFormed = false;
    ++p.size;
  };
  size_t pos = 0;
  auto nextLine = [&]() {
    size_t end = kArt.find('\n', pos);
    if (end == std::string_view::npos) end = kArt.size();
    std::string_view line = kArt.substr(pos, end - pos);
    // At the end of the art pos stays at its size, so asking for a missing row yields an empty
    // line, which fails the row width test.
    pos = end < kArt.size() ? end + 1 : end;
    return line;
  };
  while (pos < kArt.size()) {
    std::string_view line = nextLine();
    if (!isHeader(line)) {
      // Notes may only come before the first record.
      if (p.records > 0 && !line.empty()) p.wellFormed = false;
      continue;
    }
    const int w = line[4] - '0', h = line[6] - '0';
    // The count is tested before offset is written: 96 records fill entries 0 to 95 and leave
    // entry 96 for the closing offset.
    if (w < 0 || w > 9 || h < 0 || h > 9 || p.records >= kRecords) {
      p.wellFormed = false;
      break;
    }
    p.offset[p.records++] = p.size;
    put(line[1]);
    put(line[4]);
    put(line[6]);
    for (int r = 0; r < h; ++r) {
      std::string_view row = nextLine();
      if (static_cast<int>(row.size()) != w) p.wellFormed = false;
      for (int c = 0; c < w && c < static_cast<int>(row.size()); ++c) {
        if (row[c] != '#' && row[c] != '.') p.wellFormed = false;
        put(row[c] == '#' ? '1' : '0');
      }
    }
  }
  p.offset[p.records] = p.size;
  return p;
}

constexpr Packed kPacked = pack();

constexpr std::string_view record(int g) {
  return std::string_view(kPacked.text.data() + kPacked.offset[g], kPacked.offset[g + 1] - kPacked.offset[g]);
}

// The letter of each record: codes 32..91, the right brace, codes 93..95,
// the apostrophe, codes 97..126 and the backslash.
constexpr char expectedLetter(int g) {
  if (g < 60) return static_cast<char>(32 + g);
  if (g == 60) return '}';
  if (g < 64) return static_cast<char>(93 + g - 61);
  if (g == 64) return '\'';
  if (g < 95) return static_cast<char>(97 + g - 65);
  return '\\';
}

constexpr bool in(std::string_view set, char c) { return set.find(c) != std::string_view::npos; }

// Width and height of each letter's glyph, packed as 10 × width + height.
constexpr int expectedSize(char c) {
  if (in("!'.:;Iil|", c)) return 26;
  if (in(" (),[]", c)) return 36;
  if (c == 'j') return 37;
  if (in("\"*+-<=>LT}^_cfrt{\\", c)) return 46;
  if (in("gpqy", c)) return 57;
  if (in("#%&/@MWmw", c)) return 66;
  return 56;  // the digits, capitals, most small letters, $ ? ~
}

constexpr bool lettersAndSizes() {
  for (int g = 0; g < kRecords; ++g) {
    std::string_view r = record(g);
    if (r.size() < 3 || r[0] != expectedLetter(g)) return false;
    if ((r[1] - '0') * 10 + (r[2] - '0') != expectedSize(r[0])) return false;
  }
  return true;
}

// Pixel (x, y) of a record is character 3 + y × w + x; for '!' with w = 2 the column tested is
// characters 4, 6, 8 and so on.
constexpr bool gapColumnsEmpty() {
  for (int g = 0; g < kRecords; ++g) {
    std::string_view r = record(g);
    if (r[0] == '_') continue;
    const int w = r[1] - '0', h = r[2] - '0';
    for (int y = 0; y < h; ++y)
      if (r[3 + y * w + (w - 1)] != '0') return false;
  }
  return true;
}

constexpr bool spaceEmpty() { return record(0).substr(3).find('1') == std::string_view::npos; }

constexpr bool samePixels(int a, int b) { return record(a).substr(1) == record(b).substr(1); }

static_assert(kPacked.wellFormed, "every glyph block is a header and its rows of '#' and '.'");
static_assert(kPacked.records == kRecords, "the font has 96 glyph records");
static_assert(kPacked.size == kPackedSize, "the packed text is 2,867 characters");
static_assert(lettersAndSizes(), "the records follow the letter order, each at its size");
// Two columns by six rows give 12 pixels after the three header characters: rows 10, 10, 10, 00,
// 10, 00.
static_assert(record(1) == "!26101010001000", "the exclamation mark is the given record");
static_assert(record(3) == "#66010100111110010100111110010100000000", "the number sign is the given record");
static_assert(spaceEmpty(), "the space has no pixel");
static_assert(gapColumnsEmpty(), "every glyph but the underscore keeps its right-most column empty");
static_assert(record(95) == "\\46111010101010101011100000", "the backslash is the hollow 3 x 5 box");
// Both pairs also share their letter, so the letters handed to the loader name the right brace and
// the apostrophe twice.
static_assert(samePixels(60, 93) && samePixels(64, 7), "records 60 and 64 repeat the right brace and the apostrophe");

int digit(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

}  // namespace

// Built from data and size, so the unused zeros at the array's end stay out.
std::string DefaultFontGenerator::fontData(kPacked.text.data(), kPacked.size);

void DefaultFontGenerator::generateAndStoreDefaultFont() {
  // Pixel (0, 0) is never drawn on, since rows and columns start at 1, and so keeps the grey that
  // the loader takes as background.
  auto image = platform::display::BitmapData::create(700, 9, true, 0xFF888888u);
  std::string letters;
  const std::string& data = fontData;
  size_t p = 0;
  int g = 0;
  while (p < data.size()) {
    letters.push_back(data[p]);
    // A size that is no digit counts as 0: such a record draws nothing, and
    // the records after it are read on.
    const int w = p + 1 < data.size() ? digit(data[p + 1]) : -1;
    const int h = p + 2 < data.size() ? digit(data[p + 2]) : -1;
    const int width = w < 0 ? 0 : w;
    const int height = h < 0 ? 0 : h;
    size_t k = p + 3;
    for (int r = 1; r <= height; ++r)
      for (int c = 1; c <= width; ++c, ++k) {
        if (k >= data.size()) break;
        // Each record has a cell of seven columns: record 33, 'A', is 5 wide and covers x = 232 to
        // 236, which leaves grey before the next glyph at 239. The last record ends at 7 × 95 + 4
        // = 669, inside the 700 columns.
        const int x = 7 * g + c;
        // Unset pixels are written as transparent 0 rather than left grey, so a glyph's empty
        // pixels, its gap column and the whole space differ from the background and belong to the
        // solid block.
        if (x < image->width() && r < image->height()) image->setPixel32(x, r, data[k] == '1' ? 0xFFFFFFFFu : 0u);
      }
    // Moves on by the declared size even if the text ended early, and by at least 3, so the loop
    // also ends on broken data.
    p += 3 + static_cast<size_t>(width * height);
    ++g;
  }
  auto font = core::make<BitmapFont>();
  font->loadPixelizer(image, letters);
  BitmapFont::store("default", font);
}

void DefaultFontGenerator::registerClass() {
  core::ClassBuilder<DefaultFontGenerator>(staticClass())
      .staticField("fontData", &fontData)
      .staticMethod("generateAndStoreDefaultFont", &generateAndStoreDefaultFont);
}

}  // namespace com::tessary::graphics::fonts
