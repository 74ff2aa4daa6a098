#pragma once
// One HTTP(S) transfer on a libcurl easy handle: the checked address, the
// request body and headers, and what has arrived so far. Owned by the loader
// that started it; driven by HttpClient's multi handle.

#include <curl/curl.h>

#include <string>

#include "platform/net/URLRequest.h"

namespace platform::net {

class HttpTransfer {
 public:
  static constexpr long kConnectTimeoutMs = 10'000;
  static constexpr long kTransferTimeoutMs = 30'000;
  static constexpr long kMaxRedirects = 5;

  // Throws core::ThrownString("Invalid URL: " + url) for another scheme than
  // http or https, or an address that does not parse.
  explicit HttpTransfer(const URLRequest& request);
  ~HttpTransfer();
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;

  // Throws like the constructor unless the address is http or https and
  // parses. Also used by openURL.
  static void checkUrl(const std::string& url);

  CURL* handle() const noexcept { return easy_; }
  // The address as requested (errors name it).
  const std::string& url() const noexcept { return requestUrl_; }

  // Called by HttpClient when libcurl reports the transfer done.
  void finish(CURLcode result);
  bool done() const noexcept { return done_; }
  // True for a network failure or an error status (400 and above).
  bool failed() const;
  // 0 until a status line arrived.
  int status() const;
  std::string errorText() const;

  const std::string& body() const noexcept { return body_; }
  std::string takeBody() noexcept { return std::move(body_); }
  double bytesLoaded() const noexcept { return static_cast<double>(body_.size()); }
  // 0 when the server did not say.
  double bytesTotal() const;

  // Delivery bookkeeping of the loader.
  bool opened = false;
  double reported = 0;

 private:
  static size_t onData(char* data, size_t size, size_t count, void* self);

  CURL* easy_ = nullptr;
  curl_slist* headers_ = nullptr;
  std::string requestUrl_;
  std::string url_;  // with the query of a GET
  std::string postBody_;
  std::string body_;
  CURLcode result_ = CURLE_OK;
  bool done_ = false;
  char errorBuffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace platform::net
