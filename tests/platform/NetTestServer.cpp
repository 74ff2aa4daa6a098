/*
 * Accepts loopback connections on one thread and answers each on a thread of its own, so a held
 * response does not stall the others. A worker reads and parses the request, records it, asks the
 * handler for a response, waits if that is held, then sends it. Workers and tests share the
 * request list and the release flag under one mutex. Shutdown sets the stop flag, wakes the held
 * workers and joins the threads before the sockets are closed.
 */
#include "NetTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace net_test {

namespace {

using Clock = std::chrono::steady_clock;

// A socket bound to an ephemeral loopback port. Without address reuse, so no
// other socket can share the port while it is open.
int loopbackSocket(int* port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port; getsockname then reads back which one it chose.
  addr.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) throw std::runtime_error("bind failed");
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  *port = ntohs(addr.sin_port);
  return fd;
}

// Reads until the predicate holds, the peer closes, or two seconds pass.
bool readMore(int fd, std::string& buf) {
  // One call makes one wait and takes at most 4096 bytes, so callers loop until they have enough.
  // The two seconds start afresh with each call.
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, 2000) <= 0) return false;
  char chunk[4096];
  ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
  if (n <= 0) return false;
  buf.append(chunk, static_cast<size_t>(n));
  return true;
}

std::string lower(std::string s) {
  // tolower is undefined for negative values, which a plain char can hold, hence the cast to
  // unsigned char.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

const char* reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

}  // namespace

// Names match without regard to case and the first match wins. A header that is absent and one
// with an empty value both give an empty string.
std::string Request::header(const std::string& name) const {
  for (const auto& [k, v] : headers)
    if (lower(k) == lower(name)) return v;
  return "";
}

TestServer::TestServer(Handler handler, int maxRequests, int lifetimeMs, int holdMs)
    : handler_(std::move(handler)), maxRequests_(maxRequests), lifetimeMs_(lifetimeMs), holdMs_(holdMs) {
  // Requests to this server must never go through a proxy the environment names.
  setenv("no_proxy", "127.0.0.1,localhost", 1);
  setenv("NO_PROXY", "127.0.0.1,localhost", 1);
  // The socket is listening before the constructor returns, so a client may connect at once and
  // wait in the backlog until the acceptor gets to it.
  listenFd_ = loopbackSocket(&port_);
  ::listen(listenFd_, 16);
  refusingFd_ = loopbackSocket(&refusingPort_);
  // Started last, because the thread uses the members set above.
  acceptor_ = std::thread([this] { run(); });
}

TestServer::~TestServer() {
  // Set before release(), so that a held worker that wakes sees it and leaves without answering.
  stop_ = true;
  release();
  // Only the acceptor adds to workers_, so once it has ended the list can be walked without a
  // lock.
  acceptor_.join();
  for (auto& w : workers_) w.join();
  ::close(listenFd_);
  ::close(refusingFd_);
}

std::string TestServer::url(const std::string& pathAndQuery) const {
  return "http://127.0.0.1:" + std::to_string(port_) + pathAndQuery;
}

void TestServer::release() {
  std::lock_guard<std::mutex> l(lock_);
  // The flag stays set: a held response that comes after the release goes out without waiting.
  isReleased_ = true;
  released_.notify_all();
}

std::vector<Request> TestServer::requests() const {
  std::lock_guard<std::mutex> l(lock_);
  return requests_;
}

void TestServer::run() {
  auto deadline = Clock::now() + std::chrono::milliseconds(lifetimeMs_);
  int served = 0;
  while (!stop_ && served < maxRequests_ && Clock::now() < deadline) {
    pollfd p{listenFd_, POLLIN, 0};
    // The short wait lets the loop look at the stop flag, the request limit and the deadline about
    // every 50 ms, even when nobody connects.
    if (::poll(&p, 1, 50) <= 0) continue;
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    ++served;
    workers_.emplace_back([this, fd] {
      serve(fd);
      ::close(fd);
    });
  }
}

void TestServer::serve(int fd) {
  std::string buf;
  size_t headerEnd;
  while ((headerEnd = buf.find("\r\n\r\n")) == std::string::npos)
    if (!readMore(fd, buf)) return;

  Request req;
  std::string head = buf.substr(0, headerEnd);
  size_t lineEnd = head.find("\r\n");
  std::string requestLine = head.substr(0, lineEnd);
  // For "GET /query?x=1 HTTP/1.1" the spaces are at 3 and 14, so the target is the 10 characters
  // "/query?x=1", split below into path "/query" and query "x=1".
  size_t sp1 = requestLine.find(' '), sp2 = requestLine.rfind(' ');
  req.method = requestLine.substr(0, sp1);
  req.target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
  size_t q = req.target.find('?');
  req.path = req.target.substr(0, q);
  if (q != std::string::npos) req.query = req.target.substr(q + 1);
  size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
  while (pos < head.size()) {
    size_t e = head.find("\r\n", pos);
    // The last header line has no line break after it, since head stops before the blank line; it
    // runs to the end of head.
    if (e == std::string::npos) e = head.size();
    std::string line = head.substr(pos, e - pos);
    size_t colon = line.find(':');
    if (colon != std::string::npos) {
      size_t v = line.find_first_not_of(' ', colon + 1);
      req.headers.emplace_back(line.substr(0, colon), v == std::string::npos ? "" : line.substr(v));
    }
    pos = e + 2;
  }
  size_t length = req.header("Content-Length").empty() ? 0 : std::stoul(req.header("Content-Length"));
  // Part of the body may have come with the headers; the loop reads the rest up to Content-Length.
  req.body = buf.substr(headerEnd + 4);
  while (req.body.size() < length)
    if (!readMore(fd, req.body)) return;

  {
    // Recorded before the handler runs and before any hold, so a test can see a request that is
    // still waiting. The lock is dropped before the handler is called, so a handler may itself use
    // requests().
    std::lock_guard<std::mutex> l(lock_);
    requests_.push_back(req);
  }
  Response res = handler_(req);
  if (res.hold) {
    std::unique_lock<std::mutex> l(lock_);
    // Ends at the release or after holdMs_; when the time runs out the answer is still sent.
    released_.wait_for(l, std::chrono::milliseconds(holdMs_), [this] { return isReleased_; });
    if (stop_) return;
  }
  std::string out = "HTTP/1.1 " + std::to_string(res.status) + " " + reason(res.status) + "\r\n";
  out += "Content-Length: " + std::to_string(res.body.size()) + "\r\nConnection: close\r\n";
  for (const auto& [k, v] : res.headers) out += k + ": " + v + "\r\n";
  out += "\r\n" + res.body;
  size_t sent = 0;
  while (sent < out.size()) {
    // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a connection closed
    // by the client into an error return instead of a SIGPIPE that would end the test program.
    ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

}  // namespace net_test
