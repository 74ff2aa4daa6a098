#pragma once
// The queue of events posted by outside services, one list per meta type,
// oldest first. The lists are made once and only emptied, never replaced.

#include <cstdint>

#include "core/Maps.h"
#include "core/Ref.h"

namespace com::tessary::event {

class TessaryEvent;

class EventMaster : public core::Object {
  DD_OBJECT(EventMaster)
 public:
  EventMaster();

  static constexpr int32_t TYPE_ADS = 1;
  static constexpr int32_t TYPE_GAMECENTER = 3;
  static constexpr int32_t TYPE_KEYBOARD = 4;

  // Meta type to core::Array of TessaryEvent.
  core::Ref<core::IntMap> eventTable;

  void addAdEvent(core::Ref<TessaryEvent> e) { append(TYPE_ADS, e); }
  void addGameCenterEvent(core::Ref<TessaryEvent> e) { append(TYPE_GAMECENTER, e); }
  void addKeyboardEvent(core::Ref<TessaryEvent> e) { append(TYPE_KEYBOARD, e); }
  void clear();

 private:
  void append(int32_t metaType, const core::Ref<TessaryEvent>& e);
};

}  // namespace com::tessary::event
