#pragma once
// What a callback set on a tween holds of the object it calls back into. The
// tween keeps its callbacks, and a script can keep the tween or a callback
// (both are reachable by name) beyond that object; a reference from the
// callback would close a cycle (owner -> tween -> callback -> owner). So the
// owner makes one link, points it at itself and clears it when it goes
// (`detach`), and its callbacks hold the link: called after that, they do
// nothing.
//
//   link_ = core::make<OwnerLink<Owner>>(this);           // in the constructor
//   tween->doOnUpdate(linkedCallback(link_, &Owner::apply));
//   link_->detach();                                      // in the destructor

#include "core/Function.h"

namespace com::tessary::utils::motion {

template <class T>
class OwnerLink : public core::Object {
 public:
  explicit OwnerLink(T* owner) noexcept : owner_(owner) {}
  // The owner, or null once it has gone.
  T* get() const noexcept { return owner_; }
  void detach() noexcept { owner_ = nullptr; }

 private:
  T* owner_;
};

// A callback that calls the owner's method while the owner lives and does
// nothing afterwards.
template <class T>
core::Ref<core::Function> linkedCallback(const core::Ref<OwnerLink<T>>& link, void (T::*method)()) {
  return core::Function::make([link, method](core::Args) {
    if (T* owner = link->get()) (owner->*method)();
    return core::Dynamic();
  });
}

}  // namespace com::tessary::utils::motion
