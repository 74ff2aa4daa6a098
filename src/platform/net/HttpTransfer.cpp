/*
 * Turns one request into a configured libcurl easy handle and collects the response. The
 * constructor checks the address, puts the data in the body or the query string and sets the
 * options. HttpClient then drives the handle, with onData() gathering the body, until finish()
 * records the result that failed() and errorText() judge together with the HTTP status.
 */
#include "platform/net/HttpTransfer.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "core/ThrownString.h"
#include "platform/net/CurlLibrary.h"
#include "platform/sys/Log.h"

namespace platform::net {

namespace {

struct UrlDeleter {
  void operator()(CURLU* u) const { CurlLibrary::get().urlCleanup(u); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

[[noreturn]] void invalid(const std::string& url) { throw core::ThrownString("Invalid URL: " + url); }

// The parsed address, refused unless it is http or https with a host.
UrlHandle parse(const std::string& url) {
  const CurlLibrary& curl = CurlLibrary::get();
  UrlHandle u(curl.url());
  if (!u || curl.urlSet(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) invalid(url);
  char* scheme = nullptr;
  char* host = nullptr;
  bool ok = curl.urlGet(u.get(), CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl.urlGet(u.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK && host && *host;
  std::string s = ok ? scheme : "";
  // Freed before invalid() can throw, or they would leak; either may still be null, which
  // curl_free ignores.
  curl.free(scheme);
  curl.free(host);
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  if (!ok || (s != "http" && s != "https")) invalid(url);
  return u;
}

// A header name or value may not carry a line break (it would forge headers).
bool headerSafe(const std::string& s) { return s.find_first_of("\r\n") == std::string::npos; }

}  // namespace

void HttpTransfer::checkUrl(const std::string& url) { parse(url); }

HttpTransfer::HttpTransfer(const URLRequest& request) : requestUrl_(request.url), url_(request.url) {
  // Checked before easy_ exists, because a constructor that throws does not run its own
  // destructor.
  parse(request.url);
  std::string method = request.method;
  std::transform(method.begin(), method.end(), method.begin(), [](unsigned char c) { return std::toupper(c); });
  bool post = method == "POST";

  std::string text;
  // Byte data leaves text empty, so it is sent only with POST.
  if (auto* s = std::get_if<std::string>(&request.data)) text = *s;
  else if (auto* v = std::get_if<URLVariables>(&request.data)) text = v->toString();
  if (post) {
    if (auto* b = std::get_if<std::vector<uint8_t>>(&request.data)) postBody_.assign(b->begin(), b->end());
    else postBody_ = std::move(text);
  } else if (!text.empty()) {
    // Appended to the text as given (the parser would re-case its escapes).
    size_t hash = url_.find('#');
    // The fragment has to stay last: "/p?x=2#top" with data "a=1" becomes "/p?x=2&a=1#top".
    // Without a '#', min() below keeps the whole address.
    std::string fragment = hash == std::string::npos ? "" : url_.substr(hash);
    url_.resize(std::min(hash, url_.size()));
    url_ += (url_.find('?') == std::string::npos ? "?" : "&") + text + fragment;
    parse(url_);
  }

  const CurlLibrary& curl = CurlLibrary::get();
  easy_ = curl.easyInit();
  curl.easySetopt(easy_, CURLOPT_URL, url_.c_str());
  // HttpClient::poll() gets from a finished handle back to this object through this pointer, so
  // the object must stay at its address while the handle lives.
  curl.easySetopt(easy_, CURLOPT_PRIVATE, this);
  curl.easySetopt(easy_, CURLOPT_NOSIGNAL, 1L);
  curl.easySetopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirect targets do not pass through parse(), so the limit is set for them too.
  curl.easySetopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl.easySetopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
  curl.easySetopt(easy_, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl.easySetopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
  curl.easySetopt(easy_, CURLOPT_TIMEOUT_MS, kTransferTimeoutMs);
  curl.easySetopt(easy_, CURLOPT_ACCEPT_ENCODING, "");
  curl.easySetopt(easy_, CURLOPT_WRITEFUNCTION, &HttpTransfer::onData);
  curl.easySetopt(easy_, CURLOPT_WRITEDATA, this);
  curl.easySetopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
  if (post) {
    curl.easySetopt(easy_, CURLOPT_POST, 1L);
    // The explicit size lets the body contain zero bytes. libcurl keeps the pointer to the body
    // without copying it, so postBody_ must stay unchanged during the transfer.
    curl.easySetopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody_.size()));
    curl.easySetopt(easy_, CURLOPT_POSTFIELDS, postBody_.c_str());
    if (headerSafe(request.contentType))
      headers_ = curl.slistAppend(headers_, ("Content-Type: " + request.contentType).c_str());
  }
  for (const auto& [name, value] : request.requestHeaders) {
    // A colon would end the name early. A refused header is left out and the request still goes
    // ahead.
    if (name.empty() || !headerSafe(name) || !headerSafe(value) || name.find(':') != std::string::npos) {
      platform::log(LogWarning, "web: request header \"" + name + "\" refused");
      continue;
    }
    headers_ = curl.slistAppend(headers_, (name + ": " + value).c_str());
  }
  if (headers_) curl.easySetopt(easy_, CURLOPT_HTTPHEADER, headers_);
}

// A transfer exists only once its constructor loaded the library.
HttpTransfer::~HttpTransfer() {
  const CurlLibrary& curl = CurlLibrary::get();
  // The handle still points at the header list, so it is cleaned up first.
  if (easy_) curl.easyCleanup(easy_);
  if (headers_) curl.slistFreeAll(headers_);
}

size_t HttpTransfer::onData(char* data, size_t size, size_t count, void* self) {
  static_cast<HttpTransfer*>(self)->body_.append(data, size * count);
  // Returning any other count would make libcurl abort the transfer.
  return size * count;
}

void HttpTransfer::finish(CURLcode result) {
  result_ = result;
  done_ = true;
}

int HttpTransfer::status() const {
  long code = 0;
  CurlLibrary::get().easyGetinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
  return static_cast<int>(code);
}

bool HttpTransfer::failed() const {
  int s = status();
  // With no response the status is 0, which fails here too.
  return result_ != CURLE_OK || s < 200 || s > 299;
}

std::string HttpTransfer::errorText() const {
  // libcurl does not fill the buffer for every error; the code's general text stands in.
  if (result_ != CURLE_OK) return errorBuffer_[0] ? errorBuffer_ : CurlLibrary::get().easyStrerror(result_);
  return "HTTP status " + std::to_string(status());
}

double HttpTransfer::bytesTotal() const {
  curl_off_t length = -1;
  // libcurl gives -1 for an unknown length, reported here as 0.
  CurlLibrary::get().easyGetinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  return length > 0 ? static_cast<double>(length) : 0;
}

}  // namespace platform::net
