#pragma once
// Helpers shared by the two sources of Input (Input.cpp and InputGamepad.cpp);
// not part of Input's interface.

#include <string>

#include "core/Array.h"
#include "core/ListenerList.h"
#include "core/Maps.h"
#include "input/Control.h"
#include "input/Input.h"

// The position a thrown listener text is traced with: the class and the
// handler's name.
#define DD_INPUT_POS(method)                                                         \
  ([]() -> const core::TracePos& {                                                   \
    static const core::TracePos pos{"Input", __LINE__, "com.tessary.Input", method}; \
    return pos;                                                                      \
  }())

namespace com::tessary::input_detail {

// Calls the listeners by the engine's rule; a null list calls nothing.
inline void dispatch(core::Array* list, core::Args values, const core::TracePos& pos) {
  if (list) core::invokeListeners(*list, values, pos);
}

inline Control* controlNamed(const std::string& name) {
  if (!Input::_controlMap) return nullptr;
  const core::Dynamic* c = Input::_controlMap->table().find(name);
  return c ? c->as<Control>() : nullptr;
}

inline bool removeFirst(core::Array* list, const core::Dynamic& value) { return list && list->remove(value); }

// Stores value at index, growing the list with fill as needed.
inline void setGrowing(core::Array& list, int32_t index, const core::Dynamic& value, const core::Dynamic& fill) {
  auto& items = list.items();
  if (static_cast<size_t>(index) >= items.size()) items.resize(static_cast<size_t>(index) + 1, fill);
  items[static_cast<size_t>(index)] = value;
}

// Removes every gamepad registration Input made (InputGamepad.cpp).
void forgetGamepads();

}  // namespace com::tessary::input_detail
