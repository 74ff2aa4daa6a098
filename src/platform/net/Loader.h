#pragma once
// Loads an image from an address: "complete" on contentLoaderInfo() once the
// image has arrived and decoded (content() then shows it), "ioError" when the
// transfer fails or the bytes are not a decodable image. Owns its transfer
// (a URLLoader), the event target and the decoded bitmap; keeps itself alive
// while a transfer runs, so a caller need not hold it.

#include "core/Object.h"
#include "core/Ref.h"
#include "platform/display/Bitmap.h"
#include "platform/events/EventDispatcher.h"
#include "platform/net/URLRequest.h"

namespace platform::net {

class URLLoader;

class Loader : public core::Object {
  DD_OBJECT(Loader)

 public:
  Loader();
  ~Loader() override;

  // Starts loading, cancelling a running load. Throws like URLLoader::load.
  void load(const URLRequest& request);
  // Cancels an unfinished load; no event of it follows.
  void close();

  events::EventDispatcher& contentLoaderInfo() { return *info_; }
  // The decoded image (readable, transparent); null before "complete".
  const core::Ref<display::Bitmap>& content() const noexcept { return content_; }

 private:
  void finished(bool transferOk);

  core::Ref<URLLoader> loader_;
  core::Ref<events::EventDispatcher> info_;
  core::Ref<display::Bitmap> content_;
  core::Ref<Loader> keepAlive_;  // set while a load runs
};

}  // namespace platform::net
