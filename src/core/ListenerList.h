#pragma once
// A list of listeners (function values) and the one rule by which every
// listener list of the system is called:
//
// - listeners are called by position, with the dispatch's values followed by
//   the list itself as the last argument; the length is read again before
//   every call, so a listener appended during the dispatch is called in it;
// - after a normal return the position advances only if the listener just
//   called is still in the list (searched from the first entry), so a listener
//   may remove itself and the one behind it is not skipped;
// - a listener that throws core::ThrownString is traced with the dispatching
//   position, the position advances and the dispatch goes on; a null entry
//   is traced as "Null Function Pointer" the same way;
// - any other exception, a core::FatalThrownString included, stops the
//   dispatch and propagates.
//
// Dispatch is re-entrant; each call keeps its own position. The list is a
// core::Array, so scripts can add and remove entries by name as on any list.

#include "core/Array.h"
#include "core/Trace.h"

namespace core {

class ListenerList : public Array {
  DD_OBJECT(ListenerList)
 public:
  void add(Ref<Function> listener) { push(Dynamic(listener)); }
  // Removes the first entry equal to the listener (bound methods compare by
  // object and method).
  bool removeListener(const Ref<Function>& listener) { return remove(Dynamic(listener)); }
  bool has(const Ref<Function>& listener) const { return contains(Dynamic(listener)); }

  // Calls the listeners with values then this list.
  void invoke(Args values, const TracePos& dispatcher);
};

// The same rule over any array of listeners.
void invokeListeners(Array& list, Args values, const TracePos& dispatcher);

}  // namespace core
