/*
 * Gives scripts by-name access to the contact identifier: each access goes through a ValueRef
 * handle to the members declared in the header. The key can be written by two routes, one that
 * unpacks it into the four features and one that touches only the stored number. Both routes share
 * the same conversions in and out.
 */
#include "box2D/collision/B2ContactID.h"

#include "box2D/common/ByName.h"

namespace box2D::collision {

namespace {
// The key reads as an unsigned 32-bit number.
core::Dynamic keyValue(uint32_t key) {
  // With the top bit set (a flip byte of 128 or more) the key no longer fits a signed 32-bit
  // integer, so 0x80000000 goes out as 2147483648.0 rather than as a negative number.
  if (key > 0x7FFFFFFFu) return core::Dynamic(static_cast<double>(key));
  return core::Dynamic(static_cast<int32_t>(key));
}
uint32_t keyArg(const core::Dynamic& v) { return static_cast<uint32_t>(v.toInt()); }
}  // namespace

namespace {
using HB2ContactID = common::ValueRef<B2ContactID>;
}  // namespace

// Created on the first call, so registration does not depend on the order in which static objects
// are initialized.
core::Class& B2ContactID::staticClass() {
  static core::Class c{"box2D.collision.B2ContactID"};
  return c;
}

void B2ContactID::registerClass() {
  using H = HB2ContactID;
  using common::ByName;
  using D = core::Dynamic;
  using A = core::Args;
  core::ClassBuilder<H> b(staticClass());
  b.constructor([](A) -> core::Ref<core::Object> { return core::make<H>(); });
  ByName::member(b, "indexA", &B2ContactID::indexA);
  ByName::member(b, "indexB", &B2ContactID::indexB);
  ByName::member(b, "typeA", &B2ContactID::typeA);
  ByName::member(b, "typeB", &B2ContactID::typeB);
  // No setter is given: the Features member points back to its identifier and has to stay with it.
  b.computed("features", [](const H& h) { return ByName::view(h, h->features); })
      .property("key", [](const H& h) { return keyValue(h->get_key()); },
                [](H& h, D v) { h->set_key(keyArg(v)); })
      // The stored key itself: a write here leaves the features as they were.
      .computed("_key", [](const H& h) { return keyValue(h->_key); }, [](H& h, D v) { h->_key = keyArg(v); })
      .dynamicMethod("get_key", [](H& h, A) { return keyValue(h->get_key()); })
      .dynamicMethod("set_key", [](H& h, A a) { return keyValue(h->set_key(keyArg(core::arg(a, 0)))); })
      .dynamicMethod("set", [](H& h, A a) {
        // Rebuilds the features from the key bytes, so a source feature of 300 arrives as 44 (300
        // & 0xFF), whereas plain assignment keeps 300.
        h->set(ByName::value<B2ContactID>(a, 0));
        return D();
      })
      .dynamicMethod("copy", [](H& h, A) { return ByName::wrap(h->copy()); })
      .staticValue("VERTEX", [] { return D(VERTEX); })
      .staticValue("FACE", [] { return D(FACE); });
}

}  // namespace box2D::collision
