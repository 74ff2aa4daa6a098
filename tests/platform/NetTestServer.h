#pragma once
// Test helper: a tiny HTTP/1.1 server on 127.0.0.1 (an ephemeral port), one
// request per connection. Bounded: it serves at most `maxRequests` requests
// and stops by itself after `lifetimeMs`; a held response waits at most
// `holdMs` for release().

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace net_test {

struct Request {
  std::string method, target, path, query, body;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string header(const std::string& name) const;
};

struct Response {
  int status = 200;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  bool hold = false;  // wait for release() before answering
};

class TestServer {
 public:
  using Handler = std::function<Response(const Request&)>;

  explicit TestServer(Handler handler, int maxRequests = 64, int lifetimeMs = 20000, int holdMs = 5000);
  ~TestServer();

  int port() const { return port_; }
  std::string url(const std::string& pathAndQuery) const;
  void release();
  std::vector<Request> requests() const;

  // A loopback port that refuses connections: bound (so no one else takes it
  // meanwhile) but not listening, for the server's lifetime.
  int refusingPort() const { return refusingPort_; }

 private:
  void run();
  void serve(int fd);

  Handler handler_;
  int maxRequests_, lifetimeMs_, holdMs_;
  int listenFd_ = -1;
  int port_ = 0;
  int refusingFd_ = -1;
  int refusingPort_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex lock_;
  std::condition_variable released_;
  bool isReleased_ = false;
  std::vector<Request> requests_;
  std::vector<std::thread> workers_;
  std::thread acceptor_;
};

}  // namespace net_test
