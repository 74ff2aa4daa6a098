/*
 * Keeps five shared scales in one lazily built array and turns them into text and back. The
 * accessors and fromString all go through shared, so two lookups of one scale give the same
 * object. Registration offers the same lookups by name, but its constructor makes a separate
 * object that a search by identity won't match.
 */
#include "graphics/Scale.h"

#include "core/ClassBuilder.h"

namespace com::tessary::graphics {

DD_DEFINE_CLASS(Scale, "com.tessary.graphics.Scale")

namespace {
// Made on first use and never released, so the identity of each instance
// holds for the whole run (no static-destruction order concerns either).
const core::Ref<Scale>& shared(int i) {
  static const core::Ref<Scale>* all = [] {
    static core::Ref<Scale> s[5] = {core::make<Scale>(1.0), core::make<Scale>(1.5), core::make<Scale>(2.0),
                                    core::make<Scale>(3.0), core::make<Scale>(4.0)};
    // The extra count remains when the array's own references are destroyed at exit, so that
    // destruction doesn't free the instances.
    for (auto& r : s) r->addRef();
    return s;
  }();
  return all[i];
}
}  // namespace

const core::Ref<Scale>& Scale::_1X() { return shared(0); }
const core::Ref<Scale>& Scale::_1_5X() { return shared(1); }
const core::Ref<Scale>& Scale::_2X() { return shared(2); }
const core::Ref<Scale>& Scale::_3X() { return shared(3); }
const core::Ref<Scale>& Scale::_4X() { return shared(4); }

std::string Scale::toString() const {
  if (value == 1.0) return "1x";
  if (value == 1.5) return "1.5x";
  if (value == 2.0) return "2x";
  if (value == 3.0) return "3x";
  if (value == 4.0) return "4x";
  return "";
}

const core::Ref<Scale>& Scale::fromString(std::string_view name) {
  for (int i = 0; i < 5; ++i)
    if (shared(i)->toString() == name) return shared(i);
  return _1X();
}

void Scale::registerClass() {
  core::ClassBuilder<Scale>(staticClass())
      .ctor<double>()
      .field("value", &Scale::value)
      .dynamicMethod("toString", [](Scale& s, core::Args) { return core::Dynamic(s.toString()); })
      .staticValue("_1X", [] { return core::Dynamic(_1X()); })
      .staticValue("_1_5X", [] { return core::Dynamic(_1_5X()); })
      .staticValue("_2X", [] { return core::Dynamic(_2X()); })
      .staticValue("_3X", [] { return core::Dynamic(_3X()); })
      .staticValue("_4X", [] { return core::Dynamic(_4X()); })
      .staticFunction("fromString", [](core::Args a) {
        // A non-string is not converted: the number 2 is passed on as empty text, not as "2".
        const core::Dynamic& v = core::arg(a, 0);
        return core::Dynamic(fromString(v.isString() ? v.asString() : std::string()));
      });
}

}  // namespace com::tessary::graphics
