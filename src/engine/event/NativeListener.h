#pragma once
// A script's listener for one kind of outside-service event: it watches the
// queue's list of its meta type and calls its function for every matching
// event. Holds its function; refers to the queue only while checking.

#include <cstdint>

#include "core/Function.h"

namespace com::tessary::event {

class EventMaster;

class NativeListener : public core::Object {
  DD_OBJECT(NativeListener)
 public:
  NativeListener(int32_t metaType, int32_t type, core::Ref<core::Function> fn)
      : metaType(metaType), type(type), fn(std::move(fn)) {}

  int32_t metaType = 0;
  int32_t type = 0;
  core::Ref<core::Function> fn;

  // Calls fn for each queued event of this type, in order: without arguments
  // for ads, with the event's text otherwise. The events stay queued.
  void checkEvents(EventMaster* queue);
};

}  // namespace com::tessary::event
