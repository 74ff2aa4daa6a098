#pragma once
// A parameterless notification list as scripts see it by name: a handle over a
// Signal<> that lives inside another object, which the handle keeps alive.
// `add` takes a function value and gives the listener's number, `remove`
// takes that number, `dispatch` fires the list.

#include "core/Object.h"
#include "core/Ref.h"
#include "platform/events/Signal.h"

namespace platform::events {

class SignalObject : public core::Object {
  DD_OBJECT(SignalObject)
 public:
  SignalObject(Signal<>* signal, core::Ref<core::Object> owner) : signal_(signal), owner_(std::move(owner)) {}

  template <class O>
  static core::Ref<SignalObject> into(const O& owner, Signal<>* signal) {
    return core::make<SignalObject>(signal, core::Ref<core::Object>(const_cast<O*>(&owner)));
  }

  Signal<>& signal() const noexcept { return *signal_; }

 private:
  Signal<>* signal_;
  core::Ref<core::Object> owner_;
};

}  // namespace platform::events
