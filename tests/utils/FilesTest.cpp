/*
 * These tests cover loading and saving files on disk and reading resources built into the program.
 * The file tests work in a temporary directory of their own, made in SetUp() and deleted in
 * TearDown(). They fix how a failure is reported: loading gives empty or null results, while
 * saving an image raises and leaves the old file as it was. The resource tests compare the
 * embedded content with the files it was built from.
 */
#include <gtest/gtest.h>

#include "utils/UtilsTestSupport.h"

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/Reflect.h"
#include "platform/display/BitmapData.h"
#include "platform/io/ByteArray.h"
#include "utils/ChildProcess.h"
#include "utils/Utils.h"

using namespace com::tessary::utils;
namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    utils_test::registerClasses();
    // mkdtemp() writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/dd-utils-files-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  // The stream is a temporary that closes at the end of the statement, so the bytes are in the
  // file before the test reads it.
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  // A file that cannot be opened also reads as an empty string, so comparing with non-empty text
  // proves that the file exists too.
  static std::string read(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path dir_;
};

// Bytes and text come back empty but usable, so callers need no null check for them. An image
// comes back null, both when the file is missing and when its content cannot be decoded.
TEST_F(FilesTest, MissingOrEmptyFilesGiveEmptyResults) {
  write("empty.bin", "");
  auto missing = Utils::loadBytes(path("nope.bin"));
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->length(), 0u);
  auto empty = Utils::loadBytes(path("empty.bin"));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->length(), 0u);
  EXPECT_EQ(Utils::loadText(path("nope.txt")), "");
  EXPECT_EQ(Utils::loadBitmapData(path("nope.png")), nullptr);
  write("junk.png", "not an image");
  EXPECT_EQ(Utils::loadBitmapData(path("junk.png")), nullptr);
}

TEST_F(FilesTest, TextIsReadAsItsBytesEvenWhenNotValidUtf8) {
  // The bytes c3 a9 are a valid UTF-8 letter, while ff and fe never occur in UTF-8; neither may be
  // replaced or dropped.
  const std::string bytes = "caf\xc3\xa9 \xff\xfe";
  write("t.txt", bytes);
  EXPECT_EQ(Utils::loadText(path("t.txt")), bytes);
  EXPECT_EQ(Utils::loadBytes(path("t.txt"))->bytes().size(), bytes.size());
}

TEST_F(FilesTest, SavedImagesLoadBackPixelForPixel) {
  auto image = platform::display::BitmapData::create(3, 2, true, 0x00000000);
  image->setPixel32(0, 0, 0xFF112233);
  image->setPixel32(2, 1, 0x80FFFFFF);
  // A file already stands at the target, so the save has to replace it and not only create it.
  write("shot.png", "previous");
  Utils::saveImage(image, path("shot.png"));
  auto back = Utils::loadBitmapData(path("shot.png"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), 3);
  EXPECT_EQ(back->getPixel32(0, 0), 0xFF112233u);
  EXPECT_EQ(back->getPixel32(2, 1), 0x80FFFFFFu);
  // The temporary name next to the target must be gone once the save is done.
  EXPECT_FALSE(fs::exists(path("shot.png.tmp")));
}

TEST_F(FilesTest, AFailedImageSaveKeepsTheOldFileAndRaises) {
  write("shot.png", "previous");
  EXPECT_THROW(Utils::saveImage(platform::display::BitmapData::create(2, 2), path("no/such/dir/shot.png")),
               std::exception);
  // The file size limit holds for a whole process and could not be raised again by an ordinary
  // user, so it is set in a child. The child's result is 0 only when the save raised.
  EXPECT_EQ(utils_test::runInChild([this] {
              // By default this signal ends the process when the limit is passed; ignored, the
              // write fails with an error that the save can report.
              std::signal(SIGXFSZ, SIG_IGN);
              auto image = platform::display::BitmapData::create(256, 256, true, 0);
              // The pixels are scrambled so that the image compresses badly and its file is sure
              // to pass 256 bytes. The shift leaves 24 bits, so alpha stays 0xFF.
              for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 256; ++x)
                  image->setPixel32(x, y, 0xFF000000u | (x * 7919u + y * 104729u) * 2654435761u >> 8);
              rlimit limit{256, 256};
              // The separate code 10 tells a limit that could not be set from a save that wrongly
              // succeeded, which gives 1.
              if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
              try {
                Utils::saveImage(image, path("shot.png"));
              } catch (const std::exception&) {
                return 0;
              }
              return 1;
            }),
            0);
  // The child has ended by now and used the same directory, so its effect on the files can be
  // checked from here.
  EXPECT_EQ(read(path("shot.png")), "previous");
  EXPECT_FALSE(fs::exists(path("shot.png.tmp")));
}

}  // namespace

namespace {

TEST(EmbeddedResources, AreFoundByTheirExactFlatName) {
  std::ifstream in(DD_UTILS_TEST_CONFIG, std::ios::binary);
  const std::string shipped((std::istreambuf_iterator<char>(in)), {});
  // An empty file would make the comparisons below pass without showing anything.
  ASSERT_FALSE(shipped.empty());
  std::optional<std::string> text = Utils::getConfigText("config/game-config.json");
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, shipped);
  auto bytes = Utils::getConfigBytes("config/game-config.json");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->length(), shipped.size());
  // Names are matched by exact case, in the directory as well as in the extension.
  EXPECT_FALSE(Utils::getConfigText("Config/game-config.json"));
  EXPECT_EQ(Utils::getConfigBytes("config/game-config.JSON"), nullptr);
  EXPECT_FALSE(Utils::getConfigText("config/preloadPaths.txt"));
  utils_test::registerClasses();
  const core::Dynamic path[] = {"Config/game-config.json"};
  // An absent text arrives as null when the method is called by name.
  EXPECT_TRUE(core::callStatic(Utils::staticClass(), "getConfigText", path).isNull());
}

}  // namespace

#ifdef DD_UTILS_TEST_IMAGE
#include "platform/display/Bitmap.h"
#include "platform/sys/Future.h"

namespace {

// Built only when the build names an image file. The embedded image is compared with that file by
// its width and its middle pixel.
TEST(EmbeddedResources, AnEmbeddedImageArrivesAsABitmapThroughAFuture) {
  auto expected = platform::display::BitmapData::fromFile(DD_UTILS_TEST_IMAGE);
  ASSERT_TRUE(expected);
  auto future = Utils::getConfigBitmap("graphics/font.png");
  ASSERT_TRUE(future->isComplete());  // no application runs here: decoded at once
  auto* bitmap = future->value().as<platform::display::Bitmap>();
  ASSERT_NE(bitmap, nullptr);
  ASSERT_TRUE(bitmap->bitmapData());
  EXPECT_EQ(bitmap->bitmapData()->width(), expected->width());
  EXPECT_EQ(bitmap->bitmapData()->getPixel32(expected->width() / 2, expected->height() / 2),
            expected->getPixel32(expected->width() / 2, expected->height() / 2));

  // A missing name and a resource that is no image both come back as a failed future, so callers
  // must check it and not wait for an exception.
  EXPECT_TRUE(Utils::getConfigBitmap("graphics/missing.png")->isError());
  EXPECT_TRUE(Utils::getConfigBitmap("config/game-config.json")->isError()) << "text is not an image";
}

}  // namespace
#endif
