/*
 * Stores the description of one actor to create and looks up its type once, during construction.
 * The type must therefore be loaded before the instance is made: one built earlier keeps a null
 * actorType. Writing actorID by name later does not repeat the lookup.
 */
#include "models/scene/ActorInstance.h"

#include "core/ClassBuilder.h"
#include "engine/Data.h"
#include "models/actor/ActorType.h"

namespace com::tessary::models::scene {

DD_DEFINE_CLASS(ActorInstance, "com.tessary.models.scene.ActorInstance")

void ActorInstance::registerClass() {
  // The template types follow the constructor's parameters one by one, so a change to either list
  // has to be made in both.
  core::ClassBuilder<ActorInstance>(staticClass())
      .ctor<int32_t, int32_t, int32_t, double, double, int32_t, int32_t, int32_t, int32_t, int32_t,
            core::Ref<core::StringMap>, bool>()
      .field("elementID", &ActorInstance::elementID)
      .field("x", &ActorInstance::x)
      .field("y", &ActorInstance::y)
      .field("scaleX", &ActorInstance::scaleX)
      .field("scaleY", &ActorInstance::scaleY)
      .field("layerID", &ActorInstance::layerID)
      .field("orderInLayer", &ActorInstance::orderInLayer)
      .field("angle", &ActorInstance::angle)
      .field("groupID", &ActorInstance::groupID)
      .field("actorID", &ActorInstance::actorID)
      .field("isCustomized", &ActorInstance::isCustomized)
      .field("behaviorValues", &ActorInstance::behaviorValues)
      .field("actorType", &ActorInstance::actorType);
}

// The parameters hide the members of the same name, so the lookup in the last initialiser reads
// the actorID argument. The cast turns a resource of another kind into null.
ActorInstance::ActorInstance(int32_t elementID, int32_t x, int32_t y, double scaleX, double scaleY,
                             int32_t layerID, int32_t orderInLayer, int32_t angle, int32_t groupID,
                             int32_t actorID, core::Ref<core::StringMap> behaviorValues, bool isCustomized)
    : elementID(elementID),
      x(x),
      y(y),
      scaleX(scaleX),
      scaleY(scaleY),
      layerID(layerID),
      orderInLayer(orderInLayer),
      angle(angle),
      groupID(groupID),
      actorID(actorID),
      isCustomized(isCustomized),
      behaviorValues(std::move(behaviorValues)),
      actorType(dynamic_cast<actor::ActorType*>(Data::get().resource(actorID))) {}

// Defined here, where ActorType is a complete type; the header only declares it, and destroying
// the reference may need the full class.
ActorInstance::~ActorInstance() = default;

}  // namespace com::tessary::models::scene
