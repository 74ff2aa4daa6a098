#include "core/ListenerList.h"

#include <stdexcept>
#include <vector>

#include "core/ClassBuilder.h"
#include "core/ThrownString.h"

namespace core {

DD_DEFINE_CLASS(ListenerList, "core.ListenerList")

void ListenerList::registerClass() { ClassBuilder<ListenerList>(staticClass()).parent<Array>().ctor<>(); }

void ListenerList::invoke(Args values, const TracePos& dispatcher) { invokeListeners(*this, values, dispatcher); }

void invokeListeners(Array& list, Args values, const TracePos& dispatcher) {
  // Arguments: the dispatch's values, then the list. Small dispatches stay on
  // the stack.
  constexpr size_t kInline = 6;
  Dynamic inlineArgs[kInline];
  std::vector<Dynamic> heapArgs;
  Dynamic* args = inlineArgs;
  size_t n = values.size() + 1;
  if (n > kInline) {
    heapArgs.resize(n);
    args = heapArgs.data();
  }
  for (size_t k = 0; k < values.size(); ++k) args[k] = values[k];
  args[values.size()] = Dynamic(static_cast<const Object*>(&list));
  Args call(args, n);

  size_t i = 0;
  while (i < list.size()) {
    Dynamic listener = list[i];  // keeps it alive while it runs
    auto* fn = listener.as<Function>();
    // A null entry counts as a listener that throws "Null Function Pointer".
    if (!fn && listener.isNull()) {
      trace("Null Function Pointer", dispatcher);
      ++i;
      continue;
    }
    if (!fn) throw std::logic_error("listener list holds a value that is not a function: " + listener.toString());
    try {
      fn->call(call);
    } catch (const FatalThrownString&) {
      throw;  // traced and passed over, it would leave the listener half done
    } catch (const ThrownString& e) {
      trace(e.text(), dispatcher);
      ++i;
      continue;
    }
    if (list.indexOf(listener) >= 0) ++i;
  }
}

}  // namespace core
