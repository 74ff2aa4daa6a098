/*
 * Follows one HttpTransfer at a time and turns its progress into events. load() registers the
 * loader with HttpClient, and deliver() compares the transfer with what was already reported and
 * dispatches the difference. generation_ ties these together: load() and close() change it, and
 * deliver() stops once it differs from the value it started with.
 */
#include "platform/net/URLLoader.h"

#include "core/ClassBuilder.h"
#include "platform/events/ErrorEvent.h"
#include "platform/events/EventNames.h"
#include "platform/events/HTTPStatusEvent.h"
#include "platform/events/ProgressEvent.h"
#include "platform/net/HttpTransfer.h"

namespace platform::net {

DD_DEFINE_CLASS(URLLoader, "platform.net.URLLoader")

void URLLoader::registerClass() {
  core::ClassBuilder<URLLoader>{staticClass()}.parent<events::EventDispatcher>().computed("data", &URLLoader::data);
}

URLLoader::URLLoader(const URLRequest* request) {
  if (request) load(*request);
}

// Defined here because the header only forward-declares HttpTransfer, and the unique_ptr needs the
// complete type to delete it.
URLLoader::~URLLoader() = default;

void URLLoader::load(const URLRequest& request) {
  auto next = std::make_unique<HttpTransfer>(request);  // throws before anything changes
  close();
  transfer_ = std::move(next);
  ++generation_;
  bytesLoaded_ = bytesTotal_ = 0;
  HttpClient::add(*this);
}

void URLLoader::close() {
  ++generation_;  // also silences the last events of a transfer being delivered
  if (!transfer_) return;
  core::Ref<URLLoader> self(this);  // the client may hold the last reference
  HttpClient::remove(*this);
  transfer_.reset();
}

void URLLoader::deliver(const HttpClient::Guard& guard) {
  HttpTransfer* t = transfer_.get();
  if (!t) return;
  core::Ref<URLLoader> self(this);
  const uint64_t gen = generation_;
  // False once a listener closed this loader or started another load.
  auto send = [&](events::Event& e) {
    if (generation_ != gen) return false;
    auto run = [&] { dispatchEvent(e); };
    if (guard) guard(run);
    else run();
    return generation_ == gen;
  };

  if (!t->opened) {
    t->opened = true;
    events::Event open(events::names::OPEN);
    // After a false result t may point to a destroyed transfer, so return without touching it.
    if (!send(open)) return;
  }
  // With 1000 bytes reported and 1500 now arrived, one progress event carries 1500; an unchanged
  // size sends none.
  if (t->bytesLoaded() > t->reported) {
    t->reported = t->bytesLoaded();
    bytesLoaded_ = t->bytesLoaded();
    bytesTotal_ = t->bytesTotal();
    events::ProgressEvent progress(events::names::PROGRESS, bytesLoaded_, bytesTotal_);
    if (!send(progress)) return;
  }
  if (!t->done()) return;

  // The transfer is over: detach it first, so listeners may load again.
  HttpClient::remove(*this);
  std::unique_ptr<HttpTransfer> finished = std::move(transfer_);
  const int status = finished->status();
  const bool failed = finished->failed();
  // Stored before any closing event, so listeners can read it. A failed transfer leaves the
  // previous body in data_.
  if (!failed) data_ = finished->takeBody();
  // Without a status line, as after a refused connection, status is 0 and no httpStatus goes out.
  if (status > 0) {
    events::HTTPStatusEvent e(events::names::HTTP_STATUS, status);
    if (!send(e)) return;
  }
  if (failed) {
    events::IOErrorEvent e(events::names::IO_ERROR, "Error #2032: Stream Error. URL: " + finished->url(), 2032);
    send(e);
  } else {
    events::Event e(events::names::COMPLETE);
    send(e);
  }
}

}  // namespace platform::net
