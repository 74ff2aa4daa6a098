/*
 * Filters the event queue down to one listener's events. checkEvents looks up the list under
 * metaType, keeps the entries whose type matches, and calls fn synchronously for each; a missing
 * queue, table, function or list ends the check quietly.
 */
#include "engine/event/NativeListener.h"

#include "core/ClassBuilder.h"
#include "engine/event/EventMaster.h"
#include "engine/event/TessaryEvent.h"

namespace com::tessary::event {

DD_DEFINE_CLASS(NativeListener, "com.tessary.event.NativeListener")

void NativeListener::checkEvents(EventMaster* queue) {
  if (!queue || !queue->eventTable || !fn) return;
  core::Dynamic listValue = queue->eventTable->get(metaType);
  auto* list = listValue.as<core::Array>();
  if (!list) return;
  // By index: a listener may post further events while it runs.
  for (size_t i = 0; i < list->size(); ++i) {
    auto* e = (*list)[i].as<TessaryEvent>();
    if (!e || e->type != type) continue;
    if (metaType == EventMaster::TYPE_ADS)
      (*fn)();
    else
      (*fn)(e->data1);
  }
}

void NativeListener::registerClass() {
  core::ClassBuilder<NativeListener>(staticClass())
      .ctor<int32_t, int32_t, core::Ref<core::Function>>()
      .field("metaType", &NativeListener::metaType)
      .field("type", &NativeListener::type)
      .field("fn", &NativeListener::fn)
      .method("checkEvents", &NativeListener::checkEvents);
}

}  // namespace com::tessary::event
