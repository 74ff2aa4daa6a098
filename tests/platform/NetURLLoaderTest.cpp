// Web requests against a loopback server started by each test: GET, POST
// form bodies, error statuses, refused connections, cancelling, and the
// address rules. Every wait is bounded.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "core/ThrownString.h"
#include "NetTestServer.h"
#include "platform/events/ErrorEvent.h"
#include "platform/events/HTTPStatusEvent.h"
#include "platform/events/ProgressEvent.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpTransfer.h"
#include "platform/net/URLLoader.h"
#include "platform/net/URLVariables.h"

using namespace platform::net;
using net_test::Request;
using net_test::Response;
using net_test::TestServer;

namespace {

// Records every event of a loader as "type" or "type:detail".
struct LoaderRecorder {
  // The listeners capture this, so the recorder must stay in place for as long as its loader can
  // send events.
  explicit LoaderRecorder(URLLoader& loader) {
    for (const char* type : {"open", "progress", "httpStatus", "complete", "ioError"}) {
      loader.addEventListener(type, [this](platform::events::Event& e) {
        std::string entry = e.type;
        // A status event becomes "httpStatus:200" and an I/O error "ioError:2032"; other events
        // keep their bare type.
        if (auto* s = dynamic_cast<platform::events::HTTPStatusEvent*>(&e)) entry += ":" + std::to_string(s->status);
        if (auto* io = dynamic_cast<platform::events::IOErrorEvent*>(&e)) entry += ":" + std::to_string(io->errorID);
        events.push_back(entry);
      });
    }
  }
  bool finished() const {
    // Looks at the last entry only. The error is matched by its start because its number has been
    // appended to it.
    return !events.empty() && (events.back() == "complete" || events.back().starts_with("ioError"));
  }
  // The events without the progress reports, whose count depends on timing.
  std::vector<std::string> milestones() const {
    std::vector<std::string> out;
    for (const auto& e : events)
      if (e != "progress") out.push_back(e);
    return out;
  }
  std::vector<std::string> events;
};

// Polls like the frame loop's completion phase until done() or five seconds.
template <class Done>
bool pumpUntil(Done done, int timeoutMs = 5000) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // The condition is tested before the clock, so a result produced by the last poll still counts.
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    HttpClient::poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The condition never holds, so the client is polled for the whole time. Used to show that
// something does not happen.
void pumpFor(int ms) {
  pumpUntil([] { return false; }, ms);
}

// Several routes send back what they received, so a test can check the request through the
// loader's data. /slow is held until release(), /redirect leads to /hello and /loop leads to
// itself.
Response route(const Request& r) {
  if (r.path == "/hello") return {200, "hello world", {}, false};
  if (r.path == "/echo") return {200, r.method + "|" + r.header("Content-Type") + "|" + r.body, {}, false};
  if (r.path == "/query") return {200, r.query, {}, false};
  if (r.path == "/headers") return {200, r.header("X-Token") + "|" + r.header("X-Evil"), {}, false};
  if (r.path == "/missing") return {404, "no such page", {}, false};
  if (r.path == "/broken") return {500, "", {}, false};
  if (r.path == "/big") return {200, std::string(1 << 20, 'x'), {}, false};
  if (r.path == "/slow") return {200, "late", {}, true};
  if (r.path == "/redirect") return {302, "", {{"Location", "/hello"}}, false};
  if (r.path == "/loop") return {302, "", {{"Location", "/loop"}}, false};
  return {404, "", {}, false};
}

class URLLoaderTest : public ::testing::Test {
 protected:
  // Runs while the server member still exists, so the client is shut down before the server goes.
  // The count check keeps a transfer left over from one test from reaching the next.
  void TearDown() override {
    HttpClient::shutdown();
    EXPECT_EQ(HttpClient::activeCount(), 0);
  }
  TestServer server{route};
};

TEST_F(URLLoaderTest, GetDeliversOpenStatusAndCompleteWithTheBody) {
  auto loader = core::make<URLLoader>();
  LoaderRecorder rec(*loader);
  loader->load(URLRequest(server.url("/hello")));
  // load() only starts the transfer; even "open" has to wait for a poll.
  EXPECT_TRUE(rec.events.empty()) << "events come only from the completion phase";
  ASSERT_TRUE(pumpUntil([&] { return rec.finished(); }));
  EXPECT_EQ(rec.milestones(), (std::vector<std::string>{"open", "httpStatus:200", "complete"}));
  EXPECT_EQ(loader->data(), "hello world");
  EXPECT_FALSE(loader->loading());
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].method, "GET");
}

TEST_F(URLLoaderTest, LargeBodyReportsProgressUpToItsLength) {
  auto loader = core::make<URLLoader>();
  LoaderRecorder rec(*loader);
  double lastLoaded = 0, total = 0;
  loader->addEventListener("progress", [&](platform::events::Event& e) {
    auto& p = dynamic_cast<platform::events::ProgressEvent&>(e);
    // Each report must exceed the one before, so repeated or empty reports fail; starting from 0
    // applies that to the first report as well.
    EXPECT_GT(p.bytesLoaded, lastLoaded);
    lastLoaded = p.bytesLoaded;
    total = p.bytesTotal;
  });
  loader->load(URLRequest(server.url("/big")));
  ASSERT_TRUE(pumpUntil([&] { return rec.finished(); }));
  EXPECT_EQ(rec.events.back(), "complete");
  // 1 << 20 is 1048576, the length of the /big body. The last report must reach it, and the
  // announced total must agree.
  EXPECT_EQ(lastLoaded, 1 << 20);
  EXPECT_EQ(total, 1 << 20);
  EXPECT_EQ(loader->bytes().size(), 1u << 20);
}

// The same variables are sent by both methods. In the GET they follow the existing x=1 after an
// "&"; in the POST they form the body. The note "a b&c=d" must travel as "a+b%26c%3Dd", or its "&"
// and "=" would read as separators.
TEST_F(URLLoaderTest, VariablesBecomeTheQueryOfAGetAndTheBodyOfAPost) {
  URLVariables vars("name=J%C3%B6rg&score=10");
  vars.set("note", "a b&c=d");

  URLRequest get(server.url("/query?x=1"));
  get.data = vars;
  // Given a request, the constructor starts loading at once. The recorder attached on the next
  // line misses nothing, as events are delivered only while polling.
  auto g = core::make<URLLoader>(&get);
  LoaderRecorder grec(*g);

  URLRequest post(server.url("/echo"));
  post.method = "POST";
  post.data = vars;
  auto p = core::make<URLLoader>(&post);
  LoaderRecorder prec(*p);

  // A POST without data still has to announce the form content type, with nothing after the last
  // separator.
  URLRequest empty(server.url("/echo"));
  empty.method = "POST";
  auto e = core::make<URLLoader>(&empty);
  LoaderRecorder erec(*e);

  ASSERT_TRUE(pumpUntil([&] { return grec.finished() && prec.finished() && erec.finished(); }));
  EXPECT_EQ(g->data(), "x=1&name=J%C3%B6rg&score=10&note=a+b%26c%3Dd");
  EXPECT_EQ(p->data(), "POST|application/x-www-form-urlencoded|name=J%C3%B6rg&score=10&note=a+b%26c%3Dd");
  EXPECT_EQ(e->data(), "POST|application/x-www-form-urlencoded|");
}

TEST_F(URLLoaderTest, ErrorStatusGivesHttpStatusThenIoError) {
  // One answer has a body and the other has none; both must give the same order of events and
  // leave the data empty.
  for (const char* path : {"/missing", "/broken"}) {
    SCOPED_TRACE(path);
    auto loader = core::make<URLLoader>();
    LoaderRecorder rec(*loader);
    loader->load(URLRequest(server.url(path)));
    ASSERT_TRUE(pumpUntil([&] { return rec.finished(); }));
    std::string status = std::string("httpStatus:") + (path == std::string("/missing") ? "404" : "500");
    EXPECT_EQ(rec.milestones(), (std::vector<std::string>{"open", status, "ioError:2032"}));
    EXPECT_EQ(loader->data(), "") << "an error body is not data";
  }
}

TEST_F(URLLoaderTest, RefusedConnectionGivesIoErrorWithoutStatus) {
  auto loader = core::make<URLLoader>();
  LoaderRecorder rec(*loader);
  std::string text;
  loader->addEventListener("ioError", [&](platform::events::Event& e) {
    text = dynamic_cast<platform::events::IOErrorEvent&>(e).text;
  });
  // This port is bound but not listening, so the connection is refused. With no response there is
  // no status to report, yet "open" still comes before the error.
  std::string url = "http://127.0.0.1:" + std::to_string(server.refusingPort()) + "/x";
  loader->load(URLRequest(url));
  ASSERT_TRUE(pumpUntil([&] { return rec.finished(); }));
  EXPECT_EQ(rec.milestones(), (std::vector<std::string>{"open", "ioError:2032"}));
  EXPECT_EQ(text, "Error #2032: Stream Error. URL: " + url);
}

// Both loaders run at the same time, so a redirect loop in one must not disturb the other, which
// follows a single redirect to /hello.
TEST_F(URLLoaderTest, RedirectsAreFollowedAtMostFiveTimes) {
  auto ok = core::make<URLLoader>();
  LoaderRecorder okRec(*ok);
  ok->load(URLRequest(server.url("/redirect")));
  auto loop = core::make<URLLoader>();
  LoaderRecorder loopRec(*loop);
  loop->load(URLRequest(server.url("/loop")));
  ASSERT_TRUE(pumpUntil([&] { return okRec.finished() && loopRec.finished(); }));
  EXPECT_EQ(okRec.events.back(), "complete");
  EXPECT_EQ(ok->data(), "hello world");
  EXPECT_EQ(loopRec.events.back(), "ioError:2032");
  size_t loops = 0;
  // The comparison adds 1 for each request to /loop and 0 for the rest, leaving out those of the
  // other loader.
  for (const auto& r : server.requests()) loops += r.path == "/loop";
  EXPECT_EQ(loops, 6u);  // the first request and five redirects
}

TEST_F(URLLoaderTest, SlowResponseNeverBlocksTheFrameAndCloseCancelsIt) {
  auto loader = core::make<URLLoader>();
  LoaderRecorder rec(*loader);
  loader->load(URLRequest(server.url("/slow")));
  // The server holds its answer; frames go on regardless.
  int frames = 0;
  // Waits until the request has reached the server and the condition has been tested more than 20
  // times, which shows that polling returns while the answer is held back.
  ASSERT_TRUE(pumpUntil([&] {
    ++frames;
    return server.requests().size() == 1 && frames > 20;
  }));
  EXPECT_EQ(rec.events, (std::vector<std::string>{"open"}));
  // Closed before the release, so the answer becomes available only after the cancel; the 300 ms
  // of polling give it time to arrive, and no event may follow.
  loader->close();
  EXPECT_FALSE(loader->loading());
  server.release();
  pumpFor(300);
  EXPECT_EQ(rec.events, (std::vector<std::string>{"open"}));
  EXPECT_EQ(HttpClient::activeCount(), 0);
}

TEST_F(URLLoaderTest, LoaderKeepsItselfAliveUntilItsTransferEnds) {
  int completed = 0;
  std::string body;
  {
    URLRequest req(server.url("/hello"));
    auto loader = core::make<URLLoader>(&req);
    URLLoader* raw = loader.get();
    // The body is copied inside the listener, because the loader may be gone once its transfer has
    // ended. The listener holds a raw pointer so that it adds no reference of its own.
    loader->addEventListener("complete", [&completed, &body, raw](platform::events::Event&) {
      ++completed;
      body = raw->data();
    });
  }
  // The local reference has gone out of scope by now, yet the transfer still counts as active.
  EXPECT_EQ(HttpClient::activeCount(), 1);
  ASSERT_TRUE(pumpUntil([&] { return completed == 1; }));
  EXPECT_EQ(body, "hello world");
  EXPECT_EQ(HttpClient::activeCount(), 0);
}

TEST_F(URLLoaderTest, ListenersMayCloseOrLoadAgain) {
  // Closing from "httpStatus" drops the "complete" of that transfer.
  auto a = core::make<URLLoader>();
  LoaderRecorder aRec(*a);
  // The recorder was attached first, so it notes the status before this listener closes the loader
  // in the middle of the delivery.
  a->addEventListener("httpStatus", [&](platform::events::Event&) { a->close(); });
  a->load(URLRequest(server.url("/hello")));

  // Loading again from "complete" starts a fresh transfer on the same loader.
  auto b = core::make<URLLoader>();
  LoaderRecorder bRec(*b);
  int loads = 0;
  b->addEventListener("complete", [&](platform::events::Event&) {
    // Only the first completion loads again; without the count each "complete" would start another
    // transfer. The second address answers "second", which tells its result from the "hello world"
    // of the first.
    if (++loads == 1) b->load(URLRequest(server.url("/query?second")));
  });
  b->load(URLRequest(server.url("/hello")));

  // The first transfer need not end before the other two: wait for its status too, then long
  // enough for a "complete" that should not come.
  ASSERT_TRUE(pumpUntil([&] { return loads == 2 && aRec.milestones().size() >= 2; }));
  pumpFor(50);
  EXPECT_EQ(aRec.milestones(), (std::vector<std::string>{"open", "httpStatus:200"}));
  EXPECT_EQ(b->data(), "second");
}

// The list mixes other schemes, text that is no address, a missing host, a space in the host and a
// line break. Each must be refused by an exception from the call itself, not by a later ioError
// event.
TEST_F(URLLoaderTest, OnlyHttpAndHttpsAddressesAreLoaded) {
  for (std::string url : {"ftp://127.0.0.1/x", "file:///etc/passwd", "javascript:alert(1)", "not a url", "", "http://",
                          "http://exa mple.com/", "gopher://127.0.0.1/", "http://127.0.0.1/\r\nX: y"}) {
    SCOPED_TRACE(url);
    auto loader = core::make<URLLoader>();
    try {
      loader->load(URLRequest(url));
      ADD_FAILURE() << "accepted";
    } catch (const core::ThrownString& e) {
      // The message repeats the address exactly as given, even when it is empty or contains a line
      // break.
      EXPECT_EQ(e.text(), "Invalid URL: " + url);
    }
    EXPECT_FALSE(loader->loading());
    URLRequest req(url);
    // The constructor that takes a request starts a load too, so it has to refuse the same
    // addresses.
    EXPECT_THROW(URLLoader{&req}, core::ThrownString);
  }
  EXPECT_EQ(HttpClient::activeCount(), 0);
  // An empty request list shows that the addresses naming the loopback host did not reach this
  // server either.
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(URLLoaderTest, RequestHeadersAreSentButCannotForgeOthers) {
  URLRequest req(server.url("/headers"));
  // One entry hides a line break in its value and another in its name, each trying to add an
  // X-Evil header. The route answers with X-Token, a bar and X-Evil, so "abc|" means that the
  // proper header arrived and no forged one did.
  req.requestHeaders = {{"X-Token", "abc"}, {"X-Other", "1\r\nX-Evil: yes"}, {"X-Evil: yes\r\nX-B", "2"}};
  auto loader = core::make<URLLoader>(&req);
  LoaderRecorder rec(*loader);
  ASSERT_TRUE(pumpUntil([&] { return rec.finished(); }));
  EXPECT_EQ(loader->data(), "abc|");
}

// Each source holds one pair and is checked in both directions: decoded by name, then encoded
// again. A value starts after the first "=", so "a=b=c" gives "b=c"; a stray "%" stands for itself
// and is written as "%25"; empty pieces between "&" signs are skipped.
TEST(URLVariablesTest, DecodesAndEncodesFormText) {
  struct Case {
    std::string source, name, value, encoded;
  } cases[] = {
      {"a=b", "a", "b", "a=b"},
      {"a=1+2", "a", "1 2", "a=1+2"},
      {"k%C3%A9y=v%26w", "k\xc3\xa9y", "v&w", "k%C3%A9y=v%26w"},
      {"a=b=c", "a", "b=c", "a=b%3Dc"},
      {"flag", "flag", "", "flag="},
      {"p=100%", "p", "100%", "p=100%25"},
      {"&&x=1&&", "x", "1", "x=1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    URLVariables v(c.source);
    ASSERT_EQ(v.entries().size(), 1u);
    ASSERT_TRUE(v.get(c.name));
    EXPECT_EQ(*v.get(c.name), c.value);
    EXPECT_EQ(v.toString(), c.encoded);
  }
  // A repeated name keeps its first position but takes the last value, so z stays ahead of a and
  // becomes 3.
  URLVariables order("z=1&a=2&z=3");
  EXPECT_EQ(order.toString(), "z=3&a=2");
}

}  // namespace

// The program does not link libcurl: a fresh process (the death test's)
// maps it only when it parses its first web address.
TEST(WebLibrary, IsLoadedByTheFirstWebAddressOnly) {
  // In this style the child runs the test program again from the start instead of continuing a
  // fork, so it does not inherit a libcurl that earlier tests have mapped.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // RTLD_NOLOAD returns a handle only when the library is already mapped, so asking does not load
  // it.
  const auto loaded = [] { return dlopen("libcurl.so.4", RTLD_LAZY | RTLD_NOLOAD) != nullptr; };
  // The exit code tells the outcomes apart: 2 if the library was there before the address was
  // checked, 3 if it was still absent afterwards, 0 if the check brought it in. _Exit leaves at
  // once, without running destructors or exit handlers.
  EXPECT_EXIT(
      {
        const bool before = loaded();
        HttpTransfer::checkUrl("https://example.com/a?b=c");
        std::_Exit(before ? 2 : loaded() ? 0 : 3);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_THROW(HttpTransfer::checkUrl("ftp://example.com/"), core::ThrownString);
}
