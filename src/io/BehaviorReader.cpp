/*
 * Builds a Behavior and its Attribute definitions from one definition record, through typed calls
 * or by name. readBehavior copies the plain fields, then walks the attribute list and calls
 * readAttribute for each entry. readAttribute leaves the shaping of the default value to
 * AttributeValues. The attached-event flag is read once and handed down, because it decides
 * whether the attributes are hidden.
 */
#include "io/BehaviorReader.h"

#include "core/ClassBuilder.h"
#include "io/AttributeValues.h"
#include "io/zrf/snippet/ZrfAttributeDef.h"
#include "io/zrf/snippet/ZrfSnippetDef.h"
#include "zrf/io/ZrfList.h"

namespace com::tessary::io {

namespace {
core::Class behaviorReaderClass{"com.tessary.io.BehaviorReader"};
}

core::Class& BehaviorReader::staticClass() noexcept { return behaviorReaderClass; }

void BehaviorReader::registerClass() {
  // A record of another kind reads nothing.
  core::ClassBuilder<BehaviorReader>(behaviorReaderClass)
      .staticFunction("readBehavior",
                      [](core::Args a) {
                        auto* r = core::arg(a, 0).as<zrf::snippet::ZrfSnippetDef>();
                        return r ? core::Dynamic(readBehavior(*r)) : core::Dynamic();
                      })
      .staticFunction("readAttribute", [](core::Args a) {
        auto* r = core::arg(a, 0).as<zrf::snippet::ZrfAttributeDef>();
        return r ? core::Dynamic(readAttribute(*r, core::arg(a, 1).toBool())) : core::Dynamic();
      });
}

core::Ref<behavior::Behavior> BehaviorReader::readBehavior(zrf::snippet::ZrfSnippetDef& record) {
  const int32_t id = record.getId();
  std::string name = record.getName();
  std::string classname = record.getClassname();
  const bool isEvent = record.getAttachedEvent();
  std::string type = record.getType();
  auto attributes = core::make<core::StringMap>();
  auto& list = record.getAttributes();
  for (int32_t i = 0, n = list.length(); i < n; ++i) {
    auto& def = list.getNext<zrf::snippet::ZrfAttributeDef>();
    // Attributes are keyed by decimal identifier, the same form AttributeValues uses for stored
    // values, so attribute 4 is under "4" in both maps.
    attributes->set(std::to_string(def.getId()), core::Dynamic(readAttribute(def, isEvent)));
  }
  return core::make<behavior::Behavior>(nullptr, nullptr, id, std::move(name), std::move(classname), true,
                                        true, attributes, std::move(type), isEvent);
}

core::Ref<behavior::Attribute> BehaviorReader::readAttribute(const zrf::snippet::ZrfAttributeDef& record, bool isEvent) {
  std::string type = record.getType();
  // The event flag outranks the record: an attribute stored as visible is still hidden when its
  // behaviour is an attached event.
  const bool hidden = isEvent || record.getHidden();
  // The type text is still needed here to choose the conversion; the next statement moves it into
  // the Attribute, so this step has to come first.
  core::Dynamic value = AttributeValues::readAttributeDef(type, record);
  return core::make<behavior::Attribute>(record.getId(), record.getName(), record.getFullname(), std::move(value),
                                         std::move(type), core::Dynamic(), hidden);
}

}  // namespace com::tessary::io
