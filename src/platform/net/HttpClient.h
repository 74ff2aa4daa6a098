#pragma once
// Runs every web transfer on one libcurl multi handle, polled without
// blocking from the frame loop's completion phase, where the loaders'
// events are dispatched on the main thread. Holds a reference to each loader
// with a transfer in flight, so a loader nobody else holds still finishes.

#include <functional>

#include "core/Ref.h"

namespace platform::net {

class URLLoader;

class HttpClient {
 public:
  // Runs one dispatch; the application passes its uncaught-error guard.
  using Guard = std::function<void(const std::function<void()>& dispatch)>;

  // The completion phase: moves every transfer on as far as it can without
  // waiting, then dispatches the loaders' events in the order they started.
  static void poll(const Guard& guard = nullptr);
  // Loaders with a transfer in flight.
  static int activeCount();
  // Cancels everything (no events) and frees libcurl's state.
  static void shutdown();

  // For URLLoader.
  static void add(URLLoader& loader);
  static void remove(URLLoader& loader);
};

}  // namespace platform::net
