#pragma once
// The template actors are made from: sprite, group, physics body definition,
// physics mode and the behaviours every actor of the type gets. A resource
// whose graphics are its sprite's. Owns its body definition and behaviour
// values; refers to its sprite by identifier only.

#include <cstdint>
#include <string>

#include "box2D/dynamics/B2BodyDef.h"
#include "core/Maps.h"
#include "models/Resource.h"

namespace com::tessary::models::actor {

class ActorType : public Resource {
  DD_OBJECT(ActorType)

 public:
  ActorType(int32_t ID, int32_t atlasID, std::string name, int32_t groupID, int32_t spriteID,
            core::Ref<core::StringMap> behaviorValues, core::Ref<box2D::dynamics::B2BodyDef> bodyDef,
            int32_t physicsMode, bool autoScale, bool pausable, bool ignoreGravity);

  int32_t groupID;
  int32_t spriteID;
  // Behaviour identifier in decimal to BehaviorInstance.
  core::Ref<core::StringMap> behaviorValues;
  core::Ref<box2D::dynamics::B2BodyDef> bodyDef;
  int32_t physicsMode;
  bool autoScale;
  bool pausable;
  bool ignoreGravity;

  std::string toString() const override { return name; }
  // Load or release the sprite, built through the data loader if need be.
  void loadGraphics() override;
  void unloadGraphics() override;

 private:
  Resource* sprite() const;
};

}  // namespace com::tessary::models::actor
