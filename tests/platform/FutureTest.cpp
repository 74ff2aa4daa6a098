// Futures settle once on the main thread; decoding an image from bytes answers
// one after the caller has returned.

#include <gtest/gtest.h>

#include "PlatformTestEnvironment.h"
#include "core/ThrownString.h"
#include "platform/display/BitmapData.h"
#include "platform/io/ByteArray.h"
#include "platform/sys/Future.h"

using namespace platform;

namespace {

// The first settlement wins. After complete(3), both the second complete and the fail are ignored
// without an error, so the error handler never runs.
TEST(Future, SettlesOnceAndRunsHandlersBeforeAndAfter) {
  auto f = core::make<sys::Future>();
  std::vector<std::string> seen;
  f->onComplete([&](const core::Dynamic& v) { seen.push_back("early " + v.toString()); });
  f->onError([&](const std::string& e) { seen.push_back("error " + e); });
  EXPECT_FALSE(f->isComplete());
  f->complete(core::Dynamic(3));
  f->complete(core::Dynamic(4));
  f->fail("late");
  // A handler added after settling runs at once with the kept value, which is why the log ends
  // with "after 3" and not "after 4".
  f->onComplete([&](const core::Dynamic& v) { seen.push_back("after " + v.toString()); });
  EXPECT_EQ(seen, (std::vector<std::string>{"early 3", "after 3"}));
  EXPECT_TRUE(f->isComplete());
  EXPECT_FALSE(f->isError());
}

TEST(Future, ThenChainsValuesAndPassesErrorsThrough) {
  auto source = core::make<sys::Future>();
  // The handler returns a future of its own, and then() unwraps it: doubled holds 42, not a future
  // holding 42.
  auto doubled = source->then([](const core::Dynamic& v) { return sys::Future::withValue(core::Dynamic(v.toInt() * 2)); });
  // An ordinary ThrownString becomes the error of the chained future and does not leave
  // complete(). The return type is spelled out because a body that only throws would be deduced as
  // void.
  auto thrown = source->then([](const core::Dynamic&) -> core::Ref<sys::Future> { throw core::ThrownString("nope"); });
  source->complete(core::Dynamic(21));
  EXPECT_EQ(doubled->value().toInt(), 42);
  EXPECT_TRUE(thrown->isError());
  EXPECT_EQ(thrown->error(), "nope");

  auto failing = sys::Future::withError("bad bytes");
  // With no value to pass on, the handler is skipped and the error text moves along the chain
  // unchanged.
  auto chained = failing->then([](const core::Dynamic& v) { return sys::Future::withValue(v); });
  EXPECT_TRUE(chained->isError());
  EXPECT_EQ(chained->error(), "bad bytes");

  // A refused data file is no failure of the chain: it leaves the call, to end the game.
  auto loading = core::make<sys::Future>();
  auto refused = loading->then([](const core::Dynamic&) -> core::Ref<sys::Future> {
    throw core::FatalThrownString("data/resources.zrf: cut");
  });
  EXPECT_THROW(loading->complete(core::Dynamic(1)), core::FatalThrownString);
  EXPECT_FALSE(refused->isError());
}

TEST(Future, ImagesDecodeFromBytesInTheNextEventPhase) {
  auto source = display::BitmapData::create(3, 2, true, 0xFF336699);
  // PNG is lossless, so the colour put in above can be compared exactly after decoding.
  auto png = core::make<io::ByteArray>(source->encodePng(source->rect()));
  auto future = display::BitmapData::loadFromBytes(png);
  EXPECT_FALSE(future->isComplete()) << "decoding waits for the caller to return";
  // Bad bytes are reported like good ones, later and through the future: the call does not throw,
  // and one step settles both.
  auto junk = display::BitmapData::loadFromBytes(core::make<io::ByteArray>(std::vector<uint8_t>{1, 2, 3}));
  test::application().step(16);
  ASSERT_TRUE(future->isComplete());
  auto* image = future->value().as<display::BitmapData>();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width(), 3);
  EXPECT_EQ(image->getPixel32(1, 1), 0xFF336699u);
  EXPECT_TRUE(junk->isError());
}

}  // namespace
