// Loading an image from an address: decoded on arrival, an error for a
// failed transfer or bytes that are not an image, nothing after close.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "NetTestServer.h"
#include "platform/display/BitmapData.h"
#include "platform/io/ImageCodec.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Loader.h"

using namespace platform::net;

namespace {

// The four pixels all differ, so a mix-up of position or channels would show in the values read
// back.
std::string pngBody() {
  const uint32_t pixels[4] = {0xFFFF0000, 0x8000FF00, 0xFF0000FF, 0x00000000};
  std::vector<uint8_t> png = platform::io::encodePng(2, 2, pixels, 2);
  return {png.begin(), png.end()};
}

// The last field of a response is its hold flag: only /slow.png waits for release(). An unlisted
// path, such as /missing.png, gets a 404.
net_test::Response imageRoute(const net_test::Request& r) {
  if (r.path == "/image.png") return {200, pngBody(), {}, false};
  if (r.path == "/text") return {200, "not an image", {}, false};
  if (r.path == "/slow.png") return {200, pngBody(), {}, true};
  return {404, "", {}, false};
}

// The listeners capture this, so an Outcome has to stay at one address and outlive the last event
// its loader can send.
struct Outcome {
  explicit Outcome(Loader& l) {
    l.contentLoaderInfo().addEventListener("complete", [this](platform::events::Event&) { events.push_back("complete"); });
    l.contentLoaderInfo().addEventListener("ioError", [this](platform::events::Event&) { events.push_back("ioError"); });
  }
  std::vector<std::string> events;
};

// Returns silently when the time runs out; the caller's assertions then report what did not
// happen. done() is tested between polls, so it never interrupts a poll halfway.
void pumpImagesFor(int ms, const std::function<bool()>& done) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done() && std::chrono::steady_clock::now() < until) {
    HttpClient::poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

TEST(ImageLoader, DecodesTheImageOrReportsAnError) {
  net_test::TestServer server(imageRoute);
  struct Case {
    // The text body arrives with status 200 but fails to decode, while the missing path fails by
    // its status; both must end as ioError.
    std::string path, event;
  } cases[] = {{"/image.png", "complete"}, {"/text", "ioError"}, {"/missing.png", "ioError"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Declared outside the inner block because events arrive after the local loader reference is
    // gone. The optional lets emplace build the Outcome in place, without a move that would leave
    // its listeners with a stale this.
    std::optional<Outcome> outcome;
    core::Ref<platform::display::Bitmap> content;
    {
      auto loader = core::make<Loader>();  // dropped at once: it keeps itself alive
      outcome.emplace(*loader);
      // A raw pointer, since a counted reference held by the listener could itself keep the loader
      // alive and hide what this case is meant to show.
      Loader* raw = loader.get();
      loader->contentLoaderInfo().addEventListener(
          "complete", [&content, raw](platform::events::Event&) { content = raw->content(); });
      loader->load(URLRequest(server.url(c.path)));
    }
    pumpImagesFor(5000, [&] { return !outcome->events.empty(); });
    // Comparing the whole list also catches a second event or one of the wrong kind.
    EXPECT_EQ(outcome->events, std::vector<std::string>{c.event});
    if (c.event == "complete") {
      ASSERT_TRUE(content);
      const auto& image = content->bitmapData();
      ASSERT_EQ(image->width(), 2);
      EXPECT_EQ(image->getPixel32(0, 0), 0xFFFF0000u);
      EXPECT_EQ(image->getPixel32(1, 0), 0x8000FF00u);
    }
  }
  HttpClient::shutdown();
}

TEST(ImageLoader, CloseCancelsWithoutEvents) {
  net_test::TestServer server(imageRoute);
  auto loader = core::make<Loader>();
  Outcome outcome(*loader);
  loader->load(URLRequest(server.url("/slow.png")));
  // The server records a request before it holds the answer, so once it is listed here the
  // transfer is under way and still unanswered.
  pumpImagesFor(200, [&] { return server.requests().size() == 1; });
  loader->close();
  server.release();
  // The condition never holds, so the full 300 ms pass, giving a late event from the closed
  // transfer time to show up.
  pumpImagesFor(300, [] { return false; });
  EXPECT_TRUE(outcome.events.empty());
  EXPECT_FALSE(loader->content());
  HttpClient::shutdown();
}

}  // namespace
