/*
 * Exposes the handle's list to scripts by name, each method reaching the Signal through signal().
 * Listener numbers cross to scripts as doubles and are cast back to SignalId, so the result of add
 * can go straight to remove.
 */
#include "platform/events/SignalObject.h"

#include "core/ClassBuilder.h"
#include "core/Function.h"

namespace platform::events {

DD_DEFINE_CLASS(SignalObject, "platform.events.Signal")

void SignalObject::registerClass() {
  using S = SignalObject;
  core::ClassBuilder<S>(staticClass())
      .dynamicMethod("add",
                     [](S& s, core::Args a) {
                       // Anything but a function adds nothing.
                       auto fn = core::arg(a, 0).asRef<core::Function>();
                       if (!fn) return core::Dynamic();
                       // The listener calls fn with no arguments and drops its result.
                       return core::Dynamic(static_cast<double>(s.signal().add([fn] { fn->call({}); })));
                     })
      .dynamicMethod("remove",
                     [](S& s, core::Args a) {
                       // Ids count up from 1, so 0 matches no listener.
                       return core::Dynamic(s.signal().remove(static_cast<SignalId>(core::arg(a, 0).toFloat())));
                     })
      .dynamicMethod("dispatch", [](S& s, core::Args) {
        s.signal().dispatch();
        return core::Dynamic();
      });
}

}  // namespace platform::events
