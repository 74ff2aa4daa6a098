// Sound completions and web events reach engine code through the frame loop:
// in the completion phase, before "enterFrame", each dispatch guarded.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "PlatformTestEnvironment.h"
#include "MediaOggWriter.h"
#include "NetTestServer.h"
#include "platform/app/LoaderInfo.h"
#include "platform/events/EventNames.h"
#include "platform/media/Mixer.h"
#include "platform/media/Sound.h"
#include "platform/net/HttpClient.h"
#include "platform/net/URLLoader.h"

using namespace platform;

namespace {

// Keeps one list of arrivals in which enterFrame marks each frame, so a test can tell on which
// side of it another event fell. The mixer is in manual mode, so a sound advances by render calls
// and not by the time a step takes.
class FrameLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    media::Mixer::setManual(true);
    enterFrame_ = test::stage().addEventListener(events::names::ENTER_FRAME,
                                                 [this](events::Event&) { order.push_back("enterFrame"); });
  }
  void TearDown() override {
    // The listener captures this, and the stage is not the fixture's own, so it has to be removed
    // before the fixture goes.
    test::stage().removeEventListener(enterFrame_);
    media::Mixer::shutdown();
    net::HttpClient::shutdown();
  }
  std::vector<std::string> order;

 private:
  events::ListenerId enterFrame_ = 0;
};

// Encoded at 44100 Hz, where the tests count one rendered frame per sound frame: 441 frames are 10
// ms.
core::Ref<media::Sound> shortSound(int frames) {
  return media::Sound::fromBytes(media_test::encodeOgg(44100, 1, frames, [](int64_t, float* o) { o[0] = 0.1f; }));
}

TEST_F(FrameLoopTest, SoundCompleteIsDispatchedBeforeEnterFrameOfTheFrameItEnds) {
  auto s = shortSound(441);
  ASSERT_TRUE(s);
  auto ch = s->play();
  ch->addEventListener("soundComplete", [this](events::Event&) { order.push_back("soundComplete"); });
  std::vector<float> out(2 * 440);
  // 440 of the 441 frames leave one unplayed, so the first step must bring enterFrame alone. The
  // single frame rendered later ends the sound.
  media::Mixer::render(out.data(), 440);
  test::application().step(16);
  EXPECT_EQ(order, (std::vector<std::string>{"enterFrame"}));
  order.clear();
  media::Mixer::render(out.data(), 1);
  test::application().step(16);
  EXPECT_EQ(order, (std::vector<std::string>{"soundComplete", "enterFrame"}));
}

TEST_F(FrameLoopTest, AThrowingListenerIsReportedAndTheOtherCompletionsStillArrive) {
  auto s = shortSound(441);
  ASSERT_TRUE(s);
  auto a = s->play(), b = s->play();
  // Both sounds end in the same render, so their completions fall into one phase, where this
  // exception must not cost b its event.
  a->addEventListener("soundComplete", [](events::Event&) { throw std::runtime_error("listener failed"); });
  b->addEventListener("soundComplete", [this](events::Event&) { order.push_back("b"); });
  std::vector<std::string> reported;
  auto& errors = test::application().rootLoaderInfo().uncaughtErrorEvents();
  auto id = errors.addEventListener("uncaughtError", [&](events::Event& e) {
    reported.push_back("uncaughtError");
    // Marks the error as handled, so step returns normally and goes on to enterFrame. The next
    // test leaves this out and the exception comes out of step.
    e.preventDefault();
  });
  std::vector<float> out(2 * 441);
  media::Mixer::render(out.data(), 441);
  test::application().step(16);
  // The listener refers to locals of this test while the error events belong to the application,
  // so it must not stay registered.
  errors.removeEventListener(id);
  EXPECT_EQ(reported, (std::vector<std::string>{"uncaughtError"}));
  EXPECT_EQ(order, (std::vector<std::string>{"b", "enterFrame"}));
}

TEST_F(FrameLoopTest, AnUnpreventedErrorIsReportedOnceAndLeavesTheFrame) {
  auto s = shortSound(441);
  ASSERT_TRUE(s);
  auto ch = s->play();
  ch->addEventListener("soundComplete", [](events::Event&) { throw std::runtime_error("listener failed"); });
  int reported = 0;
  auto& errors = test::application().rootLoaderInfo().uncaughtErrorEvents();
  auto id = errors.addEventListener("uncaughtError", [&](events::Event&) { ++reported; });
  std::vector<float> out(2 * 441);
  media::Mixer::render(out.data(), 441);
  // The exception keeps its type on the way out. EXPECT_THROW does not end the test when it fails,
  // so the listener is removed in either case.
  EXPECT_THROW(test::application().step(16), std::runtime_error);
  errors.removeEventListener(id);
  EXPECT_EQ(reported, 1) << "the completion's own guard and the frame loop's guard report it once between them";
}

TEST_F(FrameLoopTest, WebEventsArriveFromFramesWithoutBlockingThem) {
  net_test::TestServer server([](const net_test::Request&) { return net_test::Response{200, "ok", {}, false}; });
  auto loader = core::make<net::URLLoader>();
  loader->addEventListener("complete", [this](events::Event&) { order.push_back("complete"); });
  loader->load(net::URLRequest(server.url("/")));
  // The reply comes over a real connection in real time, so the loop runs until the event arrives;
  // the five seconds only bound a failing run.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::find(order.begin(), order.end(), "complete") == order.end() &&
         std::chrono::steady_clock::now() < until) {
    test::application().step(16);
    // Leaves time for the exchange between frames instead of spinning through them.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_GE(order.size(), 2u);
  auto it = std::find(order.begin(), order.end(), "complete");
  ASSERT_NE(it, order.end());
  // Reading the entry after complete relies on the delivering step going on to its own enterFrame
  // before the loop can end.
  EXPECT_EQ(*(it + 1), "enterFrame") << "delivered in the completion phase";
  EXPECT_EQ(loader->data(), "ok");
}

}  // namespace
