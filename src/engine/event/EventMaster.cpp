/*
 * Collects outside events in a table of lists keyed by meta type. The public add methods all go
 * through append, which puts the event at the end of its type's list, and clear empties the lists
 * once they are no longer needed.
 */
#include "engine/event/EventMaster.h"

#include "core/ClassBuilder.h"
#include "engine/event/TessaryEvent.h"

namespace com::tessary::event {

DD_DEFINE_CLASS(EventMaster, "com.tessary.event.EventMaster")

EventMaster::EventMaster() : eventTable(core::make<core::IntMap>()) {
  // Each type needs its list from the start, because append never creates one and drops events
  // whose type has none.
  for (int32_t t : {TYPE_ADS, TYPE_GAMECENTER, TYPE_KEYBOARD}) eventTable->set(t, core::Dynamic(core::make<core::Array>()));
}

void EventMaster::append(int32_t metaType, const core::Ref<TessaryEvent>& e) {
  // The table is a field scripts may write, null included: a queue without
  // one takes nothing, as one without the type's list does.
  if (!eventTable) return;
  if (auto* list = eventTable->get(metaType).as<core::Array>()) list->push(core::Dynamic(e));
}

void EventMaster::clear() {
  if (!eventTable) return;
  // Empties the arrays in place, so the table keeps its keys and append goes on working. Values
  // that are not arrays are left alone.
  for (auto& [type, list] : *eventTable)
    if (auto* a = list.as<core::Array>()) a->clear();
}

void EventMaster::registerClass() {
  core::ClassBuilder<EventMaster>(staticClass())
      .ctor<>()
      .field("eventTable", &EventMaster::eventTable)
      .method("addAdEvent", &EventMaster::addAdEvent)
      .method("addGameCenterEvent", &EventMaster::addGameCenterEvent)
      .method("addKeyboardEvent", &EventMaster::addKeyboardEvent)
      .method("clear", &EventMaster::clear)
      .staticValue("TYPE_ADS", [] { return core::Dynamic(TYPE_ADS); })
      .staticValue("TYPE_GAMECENTER", [] { return core::Dynamic(TYPE_GAMECENTER); })
      .staticValue("TYPE_KEYBOARD", [] { return core::Dynamic(TYPE_KEYBOARD); });
}

}  // namespace com::tessary::event
