#pragma once
// Loads one address over HTTP(S) without blocking the frame: events "open",
// "progress", "httpStatus", then exactly one of "complete" (status 200-299,
// the body in data()/bytes()) or "ioError" (network failure or an error
// status), all dispatched on the main thread in the completion phase. Owns
// its transfer; keeps itself alive (through HttpClient) while it runs.
//
//   auto loader = core::make<net::URLLoader>();
//   loader->addEventListener("complete", [&](events::Event&) { use(loader->data()); });
//   loader->load(net::URLRequest("http://127.0.0.1:8080/score"));

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/events/EventDispatcher.h"
#include "platform/net/HttpClient.h"
#include "platform/net/URLRequest.h"

namespace platform::net {

class HttpTransfer;

class URLLoader : public events::EventDispatcher {
  DD_OBJECT(URLLoader)

 public:
  enum class DataFormat { Text, Binary };

  // With a request it starts loading at once, as load() (and throws like it).
  explicit URLLoader(const URLRequest* request = nullptr);
  ~URLLoader() override;

  // Starts a transfer, cancelling a running one first. Throws
  // core::ThrownString("Invalid URL: " + url) for another scheme than http or
  // https, or an address that does not parse.
  void load(const URLRequest& request);
  // Cancels an unfinished transfer; no event of it is dispatched afterwards.
  void close();
  bool loading() const noexcept { return transfer_ != nullptr; }

  DataFormat dataFormat = DataFormat::Text;
  // The body of the last completed transfer.
  const std::string& data() const noexcept { return data_; }
  std::vector<uint8_t> bytes() const { return {data_.begin(), data_.end()}; }
  double bytesLoaded() const noexcept { return bytesLoaded_; }
  double bytesTotal() const noexcept { return bytesTotal_; }

 private:
  friend class HttpClient;
  HttpTransfer* transfer() const noexcept { return transfer_.get(); }
  // Dispatches what has happened to the transfer since the last call.
  void deliver(const HttpClient::Guard& guard);

  std::unique_ptr<HttpTransfer> transfer_;
  uint64_t generation_ = 0;  // changes with every load and close
  std::string data_;
  double bytesLoaded_ = 0, bytesTotal_ = 0;
};

}  // namespace platform::net
