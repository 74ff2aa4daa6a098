#pragma once
// Turns a behaviour definition record into a Behavior with its attribute
// definitions and their defaults. Copies every value out of the record: the
// caller re-points the same cursor for the next definition. No state.

#include "behavior/Attribute.h"
#include "behavior/Behavior.h"
#include "core/Class.h"

namespace com::tessary::io::zrf::snippet {
class ZrfSnippetDef;
class ZrfAttributeDef;
}  // namespace com::tessary::io::zrf::snippet

namespace com::tessary::io {

class BehaviorReader {
 public:
  // The class by name: static operations only, no instances.
  static core::Class& staticClass() noexcept;
  static void registerClass();

  static core::Ref<behavior::Behavior> readBehavior(zrf::snippet::ZrfSnippetDef& record);
  // Every attribute of an attached event is hidden.
  static core::Ref<behavior::Attribute> readAttribute(const zrf::snippet::ZrfAttributeDef& record, bool isEvent);
};

}  // namespace com::tessary::io
