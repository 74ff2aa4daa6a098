// Images in text form and the base64 codec, exact on the CPU store: round
// trips, the sizes and short data refused before any image exists, bad
// characters.

#include "ScriptFixture.h"
#include "core/ThrownString.h"
#include "platform/display/BitmapData.h"
#include "platform/io/ByteArray.h"
#include "platform/sys/PlatformError.h"

namespace scripttest {
namespace {

using core::Dynamic;
using platform::display::BitmapData;
using platform::io::ByteArray;
using platform::sys::PlatformError;

// Turns images into text and back, and tests the base64 functions underneath. The text is the
// width, the height and then the pixels in base64, with a semicolon after each number. Reading
// parses the two numbers, checks the size, then checks that enough bytes follow. A failure at each
// stage has its own error, and the tests tell the stages apart by it.
class ImageTextTest : public ScriptTest {};

core::Ref<ByteArray> bytes(std::vector<uint8_t> b) { return core::make<ByteArray>(std::move(b)); }

TEST_F(ImageTextTest, AnImageAndItsTextFormConvertIntoEachOther) {
  auto red = BitmapData::create(1, 1, true, 0xFFFF0000);
  // The pixel is written as four bytes, alpha first: FF FF 00 00. The first three become //8A, and
  // the last one becomes AA with two signs of padding.
  EXPECT_EQ(Script::imageToText(red).toString(), "1;1;//8AAA==");
  auto back = Script::imageFromText(Dynamic("1;1;//8AAA=="));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), 1);
  EXPECT_EQ(back->getPixel32(0, 0), 0xFFFF0000u);

  auto image = BitmapData::create(3, 2, true, 0);
  const uint32_t colours[] = {0x00000000, 0x80123456, 0xFFFFFFFF, 0x01020304, 0x7F00FF00, 0xFEDCBA98};
  for (int i = 0; i < 6; ++i) image->setPixel32(i % 3, i / 3, colours[i]);
  std::string text = Script::imageToText(image).toString();
  EXPECT_EQ(text.rfind("3;2;", 0), 0u);
  EXPECT_EQ(text.size(), 4 + 32u);  // 24 bytes in 32 characters
  auto copy = Script::imageFromText(Dynamic(text));
  ASSERT_TRUE(copy);
  // The colours include very low and zero alpha, so a store or codec that multiplied colour by
  // alpha would lose bits and fail this comparison.
  EXPECT_EQ(copy->data(), image->data());

  auto wide = BitmapData::create(2, 1, true, 0xFF00FF00);
  std::string two = Script::imageToText(wide).toString();
  EXPECT_EQ(two.size(), std::string("2;1;").size() + 12) << "8 bytes in 12 characters";
  EXPECT_TRUE(Script::imageToText(nullptr).isNull());
  EXPECT_FALSE(Script::imageFromText(Dynamic()));
}

TEST_F(ImageTextTest, SizesThePlatformRefusesAndShortDataAllocateNothing) {
  // Two negative sides have a positive product, so each side must be checked by itself. 16385 is
  // one past the longest side accepted below, and 8193 * 8193 = 67,125,249 pixels is just over the
  // 16384 * 4096 = 67,108,864 that pass the size check.
  for (const char* text : {"-2;-2;AAAA", "100000;100000;AAAA", "16385;1;AAAA", "8193;8193;AAAA"}) {
    try {
      Script::imageFromText(Dynamic(text));
      ADD_FAILURE() << text;
    } catch (const PlatformError& e) {
      EXPECT_EQ(e.kind, PlatformError::Kind::InvalidImage) << text;
    }
  }
  // These sizes are accepted but the data is too short: AAAA holds 3 bytes, while 2 x 1 pixels
  // need 8. In the last text 0x10 is read as 16, which needs 64 bytes; read as 0 it would give an
  // empty image and no error.
  for (const char* text : {"2;1;AAAA", "16384;4096;AAAA", "1;1;", "0x10;1;AAAA"}) {
    try {
      Script::imageFromText(Dynamic(text));
      ADD_FAILURE() << text;
    } catch (const PlatformError& e) {
      EXPECT_EQ(e.errorID, 2030) << text;
      EXPECT_STREQ(e.what(), "End of file was encountered.");
    }
  }
  // Missing parts and parts without digits count as 0: an empty image.
  for (const char* text : {"", "x;y;", ";"}) {
    auto empty = Script::imageFromText(Dynamic(text));
    ASSERT_TRUE(empty) << text;
    EXPECT_EQ(empty->width() * empty->height(), 0) << text;
  }
  // Extra bytes are ignored; a leading blank, a sign and hexadecimal are read.
  auto image = Script::imageFromText(Dynamic(" +0x1;1;//8AAAAAAAA="));
  // The data decodes to 8 bytes, of which a single pixel uses the first 4.
  ASSERT_TRUE(image);
  EXPECT_EQ(image->getPixel32(0, 0), 0xFFFF0000u);
}

TEST_F(ImageTextTest, Base64PadsAndRefusesCharactersOutsideItsAlphabet) {
  struct Case {
    std::vector<uint8_t> in;
    std::string out;
  } cases[] = {{{}, ""}, {{0xFB}, "+w=="}, {{0xFB, 0xFF}, "+/8="}, {{0xFB, 0xFF, 0x00}, "+/8A"},
               {{'M', 'a', 'n', 'y'}, "TWFueQ=="}};
  for (const auto& c : cases) {
    EXPECT_EQ(Script::toBase64(bytes(c.in)), c.out);
    EXPECT_EQ(Script::fromBase64(c.out)->bytes(), c.in) << c.out;
  }
  EXPECT_EQ(Script::toBase64(nullptr), "");
  // Five characters carry 30 bits, which is three bytes and 6 bits left over, and those are
  // dropped without an error. Missing padding is accepted as well.
  EXPECT_EQ(Script::fromBase64("TWFue")->bytes(), (std::vector<uint8_t>{'M', 'a', 'n'})) << "whole bytes only";
  // Refused are a symbol, a blank, padding before the end and the two characters of the URL
  // variant of base64.
  for (const char* bad : {"TW!u", "TW Fu", "T=Wu", "-_"}) {
    try {
      Script::fromBase64(bad);
      ADD_FAILURE() << bad;
    } catch (const core::ThrownString& e) {
      EXPECT_EQ(e.text(), "BaseCode : invalid encoded char");
    }
  }
  // An error in the base64 part comes through imageFromText as the codec's own ThrownString, not
  // as a PlatformError.
  EXPECT_THROW(Script::imageFromText(Dynamic("1;1;//8A*A==")), core::ThrownString);
}

}  // namespace
}  // namespace scripttest
