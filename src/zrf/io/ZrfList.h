#pragma once
// A cursor over a list of records: one element object, owned, re-pointed at
// each element in turn. The element is valid until the next getNextObject.
//
//   auto& shapes = game.getShapes();
//   for (int32_t i = 0; i < shapes.length(); ++i) {
//     auto& shape = shapes.getNext<ZrfCollisionShape>();
//     ...copy what is needed before the next step...
//   }

#include <type_traits>

#include "core/Ref.h"
#include "zrf/io/ZrfListBase.h"

namespace zrf::io {

class ZrfList final : public ZrfListBase {
  DD_OBJECT(ZrfList)

 public:
  ZrfList(ZrfIO& store, const core::ZrfType* type, ::core::Ref<core::ZrfObject> element);

  // Points the element object at elementAddress, advances, returns it.
  core::ZrfObject& getNextObject() {
    // Record objects never override setAddress: no virtual call per element.
    if (elementIsList_)
      obj->setAddress(static_cast<int32_t>(elementAddress));
    else
      obj->core::ZrfObject::setAddress(static_cast<int32_t>(elementAddress));
    advance();
    return *obj;
  }
  // getNextObject as the element class that the caller made the list with.
  // A record class never overrides setAddress, so a walk over records makes
  // no test for list elements either.
  template <class T>
  T& getNext() {
    if constexpr (std::is_base_of_v<core::ZrfObject, T> && !std::is_same_v<T, core::ZrfObject> &&
                  !std::is_base_of_v<ZrfListBase, T>) {
      obj->core::ZrfObject::setAddress(static_cast<int32_t>(elementAddress));
      advance();
      return static_cast<T&>(*obj);
    } else {
      return static_cast<T&>(getNextObject());
    }
  }
  core::ZrfObject& getElement() const noexcept { return *obj; }
  // True when the elements read as T (an empty list reads as any): what a
  // caller handed a list of unknown kind tests before getNext<T>.
  template <class T>
  bool elementsAre() const noexcept {
    return length() == 0 || dynamic_cast<const T*>(obj.get()) != nullptr;
  }

 private:
  ::core::Ref<core::ZrfObject> obj;
  bool elementIsList_;
};

}  // namespace zrf::io
