// Event dispatch rules, signals and swipes; asset lookups under a root with
// and without a manifest and the image cache; byte arrays and geometry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "PlatformTestEnvironment.h"
#include "core/ThrownString.h"
#include "platform/assets/Assets.h"
#include "platform/assets/EmbeddedResource.h"
#include "platform/display/Sprite.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventNames.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/Signal.h"
#include "platform/events/SwipeEvent.h"
#include "platform/events/SwipeRecognizer.h"
#include "platform/geom/Matrix.h"
#include "platform/io/ByteArray.h"
#include "platform/sys/PlatformError.h"
#include "platform/sys/Log.h"
#include "platform/sys/Random.h"
#include "platform/sys/Timer.h"

namespace platform::test {
namespace {

using core::make;

// The first dispatch must log p2, then p0 first: priority beats registration order, and neither
// the listener added at priority 5 nor the removed second one shows up.
TEST(Events, PriorityOrderFixedListAndStop) {
  auto d = make<events::EventDispatcher>();
  std::vector<std::string> log;
  // The lambdas capture these by reference. late gets its value only while the first dispatch
  // runs, and the removal checks at the end of the test need it.
  events::ListenerId late = 0, second = 0;
  d->addEventListener("x", [&](events::Event&) { log.push_back("p0 first"); });
  second = d->addEventListener("x", [&](events::Event&) { log.push_back("p0 second"); });
  d->addEventListener(
      "x",
      [&](events::Event&) {
        log.push_back("p2");
        // Added during the dispatch: not called by it. Removed: skipped.
        late = d->addEventListener("x", [&](events::Event&) { log.push_back("late"); }, false, 5);
        d->removeEventListener(second);
      },
      false, 2);
  events::Event e("x");
  EXPECT_TRUE(d->dispatchEvent(e));
  EXPECT_EQ(log, (std::vector<std::string>{"p2", "p0 first"}));
  EXPECT_EQ(e.target, d.get());
  log.clear();
  // Priority 3 puts this after late (5) and before p2 (2). The second dispatch therefore logs
  // late, then stopper, and the stop keeps p2 from running again and adding yet another listener.
  d->addEventListener("x", [&](events::Event& ev) {
    log.push_back("stopper");
    ev.stopImmediatePropagation();
    ev.preventDefault();
  }, false, 3);
  events::Event e2("x");
  // Nothing cancelled the first event, so its dispatch returned true; this one was cancelled on
  // the way and returns false.
  EXPECT_FALSE(d->dispatchEvent(e2));
  EXPECT_EQ(log.back(), "stopper");
  // An id is used up by its first removal. Removing it again does nothing and says so with false.
  EXPECT_TRUE(d->removeEventListener(late));
  EXPECT_FALSE(d->removeEventListener(late));
  d->removeAllEventListeners("x");
  EXPECT_FALSE(d->hasEventListener("x"));
}

TEST(Events, SignalsAndSwipes) {
  events::Signal<int> sig;
  int sum = 0;
  events::SignalId b = 0;
  sig.add([&](int v) {
    sum += v;
    // b is still 0 when this lambda is made and gets its id further down, which the capture by
    // reference allows. The sum ends at 2 and not at 2 + 200, so a handler removed during a
    // dispatch is skipped by that same dispatch.
    sig.remove(b);
  });
  b = sig.add([&](int v) { sum += 100 * v; });
  sig.dispatch(2);
  EXPECT_EQ(sum, 2);
  EXPECT_EQ(sig.size(), 1u);

  // Time now moves when the test moves it, so a gesture lasts exactly c.ms however slowly the test
  // runs.
  sys::setManualClock(true);
  auto target = make<display::Sprite>();
  std::vector<std::pair<double, double>> swipes;
  target->addEventListener(events::names::SWIPE, [&](events::Event& e) {
    // The cast is unchecked: it holds because the recognizer is what dispatches SWIPE on this
    // target, and it passes a SwipeEvent.
    auto& s = static_cast<events::SwipeEvent&>(e);
    swipes.emplace_back(s.offsetX, s.offsetY);
  });
  // Input and output are separate objects: the mouse events below go to the stage, while the swipe
  // comes out on the target.
  events::SwipeRecognizer rec(*target, stage());
  auto mouse = [&](const char* type, double x, double y) {
    events::MouseEvent m(type);
    m.stageX = x, m.stageY = y;
    stage().dispatchEvent(m);
  };
  struct Case {
    double dx, dy;
    int ms;
    std::pair<double, double> expected;  // (0, 0): none
  };
  // The larger axis decides and the answer is a unit step: (60, 10) gives right and (-5, -50)
  // gives up. A move of 30 is too short, 80 in 600 ms is too slow, and the tie (40, 40) goes to
  // the horizontal.
  const Case cases[] = {{60, 10, 100, {1, 0}}, {-5, -50, 100, {0, -1}}, {30, 0, 100, {0, 0}}, {80, 0, 600, {0, 0}},
                        {40, 40, 100, {1, 0}}};
  for (const Case& c : cases) {
    swipes.clear();
    mouse(events::names::MOUSE_DOWN, 100, 100);
    sys::advanceTime(c.ms);
    mouse(events::names::MOUSE_UP, 100 + c.dx, 100 + c.dy);
    if (c.expected == std::pair<double, double>{0, 0})
      EXPECT_TRUE(swipes.empty()) << c.dx << "," << c.dy;
    else
      EXPECT_EQ(swipes, (std::vector<std::pair<double, double>>{c.expected})) << c.dx << "," << c.dy;
  }
  // The drag of 200 that follows is longer than those that counted above, so an empty list shows
  // that the recognizer no longer listens to the stage.
  rec.detach();
  swipes.clear();
  mouse(events::names::MOUSE_DOWN, 0, 0);
  mouse(events::names::MOUSE_UP, 200, 0);
  EXPECT_TRUE(swipes.empty());
}

class AssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The variable wins over the root set on the next line, so a value inherited from the shell
    // would send the lookups elsewhere.
    unsetenv("PLATFORM_ASSET_ROOT");
    assets::setRootPath(DD_PLATFORM_TEST_DATA);
  }
  void TearDown() override {
    // The library set by a test outlives its fixture. Pointing it at a manifest that cannot be
    // read drops the listing, so it does not limit the next test.
    assets::setLibraryPath("default", "/nonexistent/manifest.json");
    assets::setRootPath("");
  }
};

TEST_F(AssetsTest, LookupsCacheAndMissingAssets) {
  auto a = assets::getBitmapData("assets/graphics/red-2x2.png");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->getPixel32(0, 0), 0xFFFF0000u);
  // Pixels read as alpha, red, green, blue. Half-transparent white keeps its full colour values,
  // so the result is not multiplied by alpha, which would give 0x80808080.
  EXPECT_EQ(a->getPixel32(1, 1), 0x80FFFFFFu);
  EXPECT_EQ(assets::getBitmapData("assets/graphics/red-2x2.png"), a);  // cached: shared
  // Passing false goes round the cache: the result is a different object whose data compares
  // equal.
  auto fresh = assets::getBitmapData("assets/graphics/red-2x2.png", false);
  EXPECT_NE(fresh, a);
  EXPECT_EQ(fresh->data(), a->data());
  EXPECT_EQ(assets::getText("assets/data/hello.txt"), std::optional<std::string>("hello\n"));
  // The raw file has 9 bytes while its text above has 6, so getBytes must not be used to predict
  // the length of getText, nor the other way round.
  EXPECT_EQ(assets::getBytes("assets/data/hello.txt")->length(), 9u);
  EXPECT_TRUE(assets::exists("assets/graphics/red-2x2.png", assets::AssetType::Image));
  EXPECT_FALSE(assets::exists("assets/graphics/red-2x2.png", assets::AssetType::Sound));

  // Missing, undecodable and escaping ids are all "not there".
  for (const char* id : {"assets/graphics/none.png", "assets/graphics/broken.png", "assets/../assets/data/hello.txt",
                         "/etc/passwd", "assets\\data\\hello.txt"}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(assets::getBitmapData(id), nullptr);
    // The require form turns the same miss into an exception whose text repeats the id exactly as
    // asked. ADD_FAILURE is reached only if nothing was thrown.
    try {
      assets::requireBitmapData(id);
      ADD_FAILURE();
    } catch (const core::ThrownString& e) {
      EXPECT_EQ(e.text(), std::string("There is no image asset with the id \"") + id + "\"");
    }
  }
  EXPECT_EQ(assets::getPath("assets/../assets/data/hello.txt"), "");
  // A missing asset is logged once through the layer's diagnostics.
  static int warnings;
  // The sink captures nothing and can use the counter only because it is static. A static keeps
  // its value between repetitions, hence the reset.
  warnings = 0;
  sys::setLogSink([](int level, const std::string&) { warnings += level == LogWarning; });
  static int run = 0;  // a fresh id on every repetition of the test
  const std::string once = "assets/graphics/once-" + std::to_string(run++) + ".png";
  assets::getBitmapData(once);
  assets::getBitmapData(once);
  sys::setLogSink(nullptr);
  EXPECT_EQ(warnings, 1);
  EXPECT_FALSE(assets::getText("assets/data/none.txt"));

  // The environment variable overrides the root.
  setenv("PLATFORM_ASSET_ROOT", "/nonexistent", 1);
  // The image is in the cache from the start of this test, so the lookup has to bypass it;
  // otherwise it could succeed without looking at the root.
  EXPECT_EQ(assets::getBitmapData("assets/graphics/red-2x2.png", false), nullptr);
  unsetenv("PLATFORM_ASSET_ROOT");
}

TEST_F(AssetsTest, ManifestListsExactlyThePackagedIds) {
  auto dir = std::filesystem::temp_directory_path() / "dd-platform-manifest";
  std::filesystem::create_directories(dir);
  auto path = (dir / "default.json").string();
  // The temporary stream closes at the end of the statement, so the file is complete before
  // setLibraryPath reads it.
  std::ofstream(path) << R"({"name":"default","assets":[{"id":"assets/data/hello.txt","type":"TEXT","size":9,"cache":false}]})";
  assets::setLibraryPath("default", path);
  ASSERT_TRUE(assets::getLibrary("default"));
  EXPECT_TRUE(assets::exists("assets/data/hello.txt", assets::AssetType::Text));
  EXPECT_FALSE(assets::exists("assets/graphics/red-2x2.png"));  // on disk but not packaged
  std::ofstream(path) << "not json";
  // Setting the same path again reads the file anew. Bad JSON leaves no library at all, and
  // lookups go back to what is on disk, so the unlisted image exists again.
  assets::setLibraryPath("default", path);
  EXPECT_FALSE(assets::getLibrary("default"));
  EXPECT_TRUE(assets::exists("assets/graphics/red-2x2.png"));
  EXPECT_EQ(assets::embedded("config_game_config_json"), nullptr);
}

TEST(ByteArrayAndGeometry, ReadsWritesAndEndOfFile) {
  io::ByteArray b;
  b.writeShort(-2);
  b.writeInt(0x01020304);
  b.writeDouble(0.5);
  b.writeUTFBytes("hi");
  b.position = 0;
  EXPECT_EQ(b.readShort(), -2);
  EXPECT_EQ(b.readUnsignedInt(), 0x01020304u);
  EXPECT_EQ(b.readDouble(), 0.5);
  EXPECT_EQ(b.readUTFBytes(2), "hi");
  // The reads so far took 2 + 4 + 8 + 2 = 16 bytes, which is everything written. A read that fails
  // must leave the position there, not partly advanced.
  size_t pos = b.position;
  try {
    b.readInt();
    ADD_FAILURE();
  } catch (const sys::PlatformError& e) {
    EXPECT_EQ(e.errorID, 2030);
  }
  EXPECT_EQ(b.position, pos);
  b.position = 0;
  // The short -2 was written high byte first as FF FE. Read with the low byte first, the same two
  // bytes give 0xFEFF.
  b.endian = io::Endian::Little;
  EXPECT_EQ(b.readUnsignedShort(), 0xFEFF);

  geom::Matrix m;
  // Each call acts after those already in the matrix. The scale therefore doubles the translation
  // too: (1 + 10) * 2 = 22, where the opposite order would give 1 * 2 + 10 = 12.
  m.translate(10, 0);
  m.scale(2, 2);
  m.rotate(std::numbers::pi / 2);
  geom::Point p = m.transformPoint({1, 0});  // (1,0) -> (11,0) -> (22,0) -> (0,22)
  EXPECT_NEAR(p.x, 0, 1e-9);
  EXPECT_NEAR(p.y, 22, 1e-9);
  geom::Matrix inv = m;
  inv.invert();
  geom::Point q = inv.transformPoint(p);
  EXPECT_NEAR(q.x, 1, 1e-9);
  EXPECT_NEAR(q.y, 0, 1e-9);
  geom::Point n(3, 4);
  // A negative length turns the point round: (3, 4) has length 5, so the factor is -10 / 5 = -2.
  n.normalize(-10);
  EXPECT_EQ(n, geom::Point(-6, -8));
  EXPECT_EQ(geom::Point(1, 0.5).toString(), "(x=1, y=0.5)");
  // Rectangles that do not meet give the empty rectangle at the origin, not one with a negative
  // size.
  EXPECT_EQ(geom::Rectangle(0, 0, 4, 4).intersection({5, 5, 1, 1}), geom::Rectangle());
  EXPECT_TRUE(geom::Rectangle(0, 0, 4, 4).contains(0, 3.9));
  // The left and top edges belong to the rectangle, the right and bottom ones do not: x = 0 is
  // inside and x = 4 is outside.
  EXPECT_FALSE(geom::Rectangle(0, 0, 4, 4).contains(4, 0));
  sys::seedRandom(7);
  double r1 = sys::random();
  // The same seed restarts the same sequence, so the first number after it must be equal.
  sys::seedRandom(7);
  EXPECT_EQ(sys::random(), r1);
  EXPECT_LT(r1, 1.0);
}

}  // namespace
}  // namespace platform::test
