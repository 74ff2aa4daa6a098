#include "behavior/Behavior.h"

#include "core/ClassBuilder.h"

namespace com::tessary::behavior {

DD_DEFINE_CLASS(Behavior, "com.tessary.behavior.Behavior")

void Behavior::registerClass() {
  core::ClassBuilder<Behavior>(staticClass())
      .field("parent", &Behavior::parent)
      .field("engine", &Behavior::engine)
      .field("enabled", &Behavior::enabled)
      .field("drawable", &Behavior::drawable)
      .field("isEvent", &Behavior::isEvent)
      .field("ID", &Behavior::ID)
      .field("name", &Behavior::name)
      .field("type", &Behavior::type)
      .field("classname", &Behavior::classname)
      .field("attributes", &Behavior::attributes);
}

Behavior::Behavior(core::Dynamic parent, core::Dynamic engine, int32_t ID, std::string name, std::string classname,
                   bool enabled, bool drawable, core::Ref<core::StringMap> attributes, std::string type, bool isEvent)
    : parent(std::move(parent)),
      engine(std::move(engine)),
      enabled(enabled),
      drawable(drawable),
      isEvent(isEvent),
      ID(ID),
      name(std::move(name)),
      type(std::move(type)),
      classname(std::move(classname)),
      attributes(std::move(attributes)) {}

}  // namespace com::tessary::behavior
