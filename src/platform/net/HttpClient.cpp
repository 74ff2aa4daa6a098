#include "platform/net/HttpClient.h"

#include <algorithm>
#include <vector>

#include "platform/app/Application.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/HttpTransfer.h"
#include "platform/net/URLLoader.h"

namespace platform::net {

namespace {

struct State {
  ~State() { HttpClient::shutdown(); }
  CURLM* multi = nullptr;
  std::vector<core::Ref<URLLoader>> loaders;  // in the order they started
  std::vector<core::Ref<URLLoader>> snapshot;
};

State& state() {
  static State s;
  return s;
}

CURLM* multi() {
  State& s = state();
  if (!s.multi) {
    const CurlLibrary& curl = CurlLibrary::get();
    static bool initialised = curl.globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
    s.multi = curl.multiInit();
  }
  return s.multi;
}

// Hooks poll() into the completion phase of the running application (after
// the sound completions), once per application: the token inside the handler
// forgets the registration when the application drops its handlers.
void joinCompletionPhase() {
  static app::Application* joined = nullptr;
  app::Application* app = app::Application::current();
  if (!app || app == joined) return;
  joined = app;
  struct Token {
    app::Application* app;
    ~Token() {
      if (joined == app) joined = nullptr;
    }
  };
  auto token = std::make_shared<Token>(Token{app});
  app->addCompletionHandler(1, [app, token] {
    HttpClient::poll([app](const std::function<void()>& dispatch) { app->guarded(dispatch); });
  });
}

}  // namespace

void HttpClient::add(URLLoader& loader) {
  joinCompletionPhase();
  CURLM* m = multi();
  CurlLibrary::get().multiAddHandle(m, loader.transfer()->handle());
  state().loaders.push_back(core::Ref<URLLoader>(&loader));
}

void HttpClient::remove(URLLoader& loader) {
  State& s = state();
  auto it = std::find(s.loaders.begin(), s.loaders.end(), &loader);
  if (it == s.loaders.end()) return;
  // A loader on the list has a transfer, so the library is loaded.
  CurlLibrary::get().multiRemoveHandle(s.multi, loader.transfer()->handle());
  s.loaders.erase(it);  // the caller holds its own reference meanwhile
}

void HttpClient::poll(const Guard& guard) {
  State& s = state();
  if (s.loaders.empty()) return;
  const CurlLibrary& curl = CurlLibrary::get();
  int running = 0;
  curl.multiPerform(s.multi, &running);
  int queued = 0;
  while (CURLMsg* msg = curl.multiInfoRead(s.multi, &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    HttpTransfer* t = nullptr;
    curl.easyGetinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
    if (t) t->finish(msg->data.result);
  }
  // Listeners may start and cancel loads: walk a copy.
  s.snapshot = s.loaders;
  for (auto& loader : s.snapshot) loader->deliver(guard);
  s.snapshot.clear();
}

int HttpClient::activeCount() { return static_cast<int>(state().loaders.size()); }

void HttpClient::shutdown() {
  State& s = state();
  // Without a multi handle the library was never needed: nothing to free.
  if (!s.multi) return;
  const CurlLibrary& curl = CurlLibrary::get();
  std::vector<core::Ref<URLLoader>> loaders = std::move(s.loaders);
  s.loaders.clear();
  for (auto& l : loaders) {
    curl.multiRemoveHandle(s.multi, l->transfer()->handle());
    l->transfer_.reset();
    ++l->generation_;
  }
  loaders.clear();
  curl.multiCleanup(s.multi);
  s.multi = nullptr;
}

}  // namespace platform::net
