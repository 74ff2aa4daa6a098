// Web calls against the loopback test server, with a recording URL opener:
// completion callbacks and the default handler, refused addresses, the share
// link and the font renderer's escapes.

#include <algorithm>
#include <chrono>
#include <thread>

#include "ScriptFixture.h"
#include "core/Reflect.h"
#include "core/ThrownString.h"
#include "platform/events/EventObject.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpTransfer.h"
#include "platform/net/URLLoader.h"
#include "platform/net/UrlOpener.h"
#include "platform/NetTestServer.h"

namespace scripttest {
namespace {

using core::Dynamic;
using platform::net::HttpClient;

// Sends web calls to a local server and watches what comes back through callbacks, traces and the
// list of opened addresses. This function is the server's whole behavior: /echo returns method and
// body together so one string proves both, /slow is held until the test calls release(), and
// /tofile redirects to a file address. Callbacks arrive while HttpClient is polled, so a test must
// pump before it looks at the results.
net_test::Response route(const net_test::Request& r) {
  if (r.path == "/hello") return {200, "hello world", {}, false};
  if (r.path == "/echo") return {200, r.method + "|" + r.body, {}, false};
  if (r.path == "/slow") return {200, "late", {}, true};
  if (r.path == "/tofile") return {302, "", {{"Location", "file:///etc/passwd"}}, false};
  return {404, "", {}, false};
}

class WebCallsTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    recordOpenedUrls();
  }
  void TearDown() override {
    // Ends the client's work while the fixture still exists, because the recorder callbacks write
    // into its members.
    HttpClient::shutdown();
    ScriptTest::TearDown();
  }
  // Polls as the frame loop's completion phase does, until done() or 5 s.
  template <class Done>
  static bool pumpUntil(Done done, int timeoutMs = 5000) {
    // The steady clock keeps the time limit right even if the system time is changed during the
    // wait.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The condition is tested before the first poll, so one that already holds returns at once
    // without delivering anything.
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      HttpClient::poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // A callback that keeps the body its event's loader holds, read by name.
  core::Ref<core::Function> recorder() {
    // Captures the fixture by pointer, so the function must not be called once the test object is
    // gone.
    return core::Function::make([this](core::Args a) {
      Dynamic target = core::getField(core::arg(a, 0), "target");
      bodies.push_back(core::getField(target, "data").toString());
      return Dynamic();
    });
  }

  // GoogleTest builds a new fixture for each test, so each has its own server and an empty bodies
  // list.
  net_test::TestServer server{route};
  std::vector<std::string> bodies;
};

TEST_F(WebCallsTest, RequestsCallBackWithTheirLoaderAndTheDefaultHandlerTracesTheBody) {
  Script::visitURL(server.url("/hello"), recorder());
  Script::postToURL(server.url("/echo"), "a=1&b=x%20y", recorder());
  ASSERT_TRUE(pumpUntil([&] { return bodies.size() == 2; }));
  // "POST" sorts before "hello" because uppercase letters have lower byte values. The %20 sent
  // comes back as +, so the variables are decoded and encoded again as a form on the way.
  std::sort(bodies.begin(), bodies.end());  // the two may finish in either order
  EXPECT_EQ(bodies[0], "POST|a=1&b=x+y");
  EXPECT_EQ(bodies[1], "hello world");

  // With a null callback the default handler takes the body and traces it after "Visited URL: ".
  Script::visitURL(server.url("/hello"), nullptr);
  ASSERT_TRUE(pumpUntil([&] { return traces.has("Visited URL: hello world"); }));
  Script::postToURL(server.url("/echo"), "", nullptr);
  ASSERT_TRUE(pumpUntil([&] { return traces.has("Visited URL: POST|"); })) << "no variables: an empty body";
}

TEST_F(WebCallsTest, APostStillOnItsWayAfter500MsOfGameTimeNeverCallsBack) {
  std::vector<std::string> posted, got;
  // The function stores a reference to the vector, so the vector must outlive any call to it.
  auto keep = [](std::vector<std::string>& into) {
    return core::Function::make([&into](core::Args a) {
      into.push_back(core::getField(core::getField(core::arg(a, 0), "target"), "data").toString());
      return Dynamic();
    });
  };
  Script::postToURL(server.url("/slow"), "a=1", keep(posted));
  Script::visitURL(server.url("/slow"), keep(got));
  // Fifty steps make up the 500 ms, 10 ms each. After 49 the one task is still there, and it
  // belongs to the POST, as the GET adds none.
  steps(49);
  ASSERT_EQ(engine->tasks->size(), 1u) << "the closing task waits";
  steps(1);
  EXPECT_EQ(engine->tasks->size(), 0u);
  server.release();
  ASSERT_TRUE(pumpUntil([&] { return got.size() == 1; })) << "a GET has no such limit";
  // A callback that wrongly fired would come late, so the pause and the extra poll give it time to
  // show before posted is checked.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  HttpClient::poll();
  EXPECT_EQ(got, std::vector<std::string>{"late"});
  EXPECT_TRUE(posted.empty());
}

TEST_F(WebCallsTest, AddressesOtherThanHttpReachNothing) {
  EXPECT_THROW(platform::net::HttpTransfer::checkUrl("http://a b/"), core::ThrownString);
  for (const char* address : {"file:///etc/passwd", "javascript:x", "http://a b/", "ftp://example.org/"}) {
    // Clearing the traces makes the count of 3 stand for this address alone, one refusal from each
    // of the three calls.
    traces.lines.clear();
    Script::openURLInBrowser(address);
    Script::visitURL(address, recorder());
    Script::postToURL(address, "a=1", recorder());
    EXPECT_EQ(count("Cannot open URL."), 3) << address;
  }
  // The first address is plain HTTP and passes the check; only its redirect leads to a file. The
  // second request shows that the client still works after that failure.
  Script::visitURL(server.url("/tofile"), recorder());
  Script::visitURL(server.url("/hello"), recorder());
  ASSERT_TRUE(pumpUntil([&] { return bodies.size() == 1; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  HttpClient::poll();
  EXPECT_EQ(bodies, std::vector<std::string>{"hello world"}) << "the redirect to a file address failed";
  EXPECT_TRUE(opened.empty());
}

TEST_F(WebCallsTest, TheShareLinkIsPercentEncodedIntoTheFixedAddress) {
  // The two parts are joined by a space before encoding, giving %20, and the slash becomes %2F.
  Script::simpleTweet("Hi there", "x.y/z");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], std::string(Script::SHARE_BASE) + "/home?status=Hi%20there%20x.y%2Fz");
  EXPECT_EQ(opened[0].rfind("https://", 0), 0u);
  // The joining space stays even when the second part is empty, hence the %20 at the end. The
  // accented letter is encoded as its two UTF-8 bytes, and ~ is escaped while !*'()-._ are not.
  Script::simpleTweet("Café!*'()-._~", "");
  EXPECT_EQ(opened[1], std::string(Script::SHARE_BASE) + "/home?status=Caf%C3%A9!*'()-._%7E%20");
  Script::openURLInBrowser("https://example.org/page");
  EXPECT_EQ(opened[2], "https://example.org/page");
}

TEST_F(WebCallsTest, PseudoUnicodeEscapes) {
  // An escape has exactly four hex digits, so U+00E9 becomes ~x00E9, while U+1F600 does not fit
  // and becomes ~xFFFD. Malformed UTF-8, such as a cut-off lead byte, a stray continuation byte or
  // an overlong form, passes through byte for byte.
  struct Case {
    std::string in, out;
  } cases[] = {
      {"Café", "Caf~x00E9"},
      {"\u20AC5", "~x20AC5"},
      {"plain ~ text", "plain ~ text"},
      {"\U0001F600!", "~xFFFD!"},
      {"bad \xC3", "bad \xC3"},
      {"bad \x80 lead", "bad \x80 lead"},
      {"overlong \xC0\xAF", "overlong \xC0\xAF"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Script::convertToPseudoUnicode(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace scripttest
