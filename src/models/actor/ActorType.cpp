/*
 * Stores the settings shared by the actors of a type and forwards graphics loading to the sprite
 * named by spriteID. The sprite is looked up in the resource table on each call and never held,
 * and both graphics methods do nothing when the lookup gives none.
 */
#include "models/actor/ActorType.h"

#include "core/ClassBuilder.h"
#include "engine/Data.h"
#include "utils/LazyIntMap.h"

namespace com::tessary::models::actor {

DD_DEFINE_CLASS(ActorType, "com.tessary.models.actor.ActorType")

void ActorType::registerClass() {
  core::ClassBuilder<ActorType>(staticClass())
      .parent<Resource>()
      .field("groupID", &ActorType::groupID)
      .field("spriteID", &ActorType::spriteID)
      .field("behaviorValues", &ActorType::behaviorValues)
      .field("bodyDef", &ActorType::bodyDef)
      .field("physicsMode", &ActorType::physicsMode)
      .field("autoScale", &ActorType::autoScale)
      .field("pausable", &ActorType::pausable)
      .field("ignoreGravity", &ActorType::ignoreGravity);
}

ActorType::ActorType(int32_t ID, int32_t atlasID, std::string name, int32_t groupID, int32_t spriteID,
                     core::Ref<core::StringMap> behaviorValues, core::Ref<box2D::dynamics::B2BodyDef> bodyDef,
                     int32_t physicsMode, bool autoScale, bool pausable, bool ignoreGravity)
    : Resource(ID, std::move(name), atlasID),
      groupID(groupID),
      spriteID(spriteID),
      behaviorValues(std::move(behaviorValues)),
      bodyDef(std::move(bodyDef)),
      physicsMode(physicsMode),
      autoScale(autoScale),
      pausable(pausable),
      ignoreGravity(ignoreGravity) {}

// Null when the entry is no Resource, which is why callers test the result.
Resource* ActorType::sprite() const { return Data::get().resources->get(spriteID).as<Resource>(); }

void ActorType::loadGraphics() {
  if (Resource* s = sprite()) s->loadGraphics();
}

void ActorType::unloadGraphics() {
  // Types with the same spriteID reach the same table entry, so unloading through one also affects
  // the others.
  if (Resource* s = sprite()) s->unloadGraphics();
}

}  // namespace com::tessary::models::actor
