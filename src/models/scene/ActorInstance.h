#pragma once
// One actor to create: its placement in the scene (or a run-time request),
// scale, layer, drawing order and behaviour values. Created complete and not
// changed afterwards. Holds its behaviour values and refers to its actor type,
// which the data loader owns.

#include <cstdint>

#include "core/Maps.h"
#include "core/Ref.h"

namespace com::tessary::models::actor {
class ActorType;
}

namespace com::tessary::models::scene {

class ActorInstance : public core::Object {
  DD_OBJECT(ActorInstance)

 public:
  // The element identifier of actors that no scene placement names.
  static constexpr int32_t RUNTIME_ID = 100000000;

  // Resolves actorType from actorID; a missing resource, or one of another
  // kind, gives null.
  ActorInstance(int32_t elementID, int32_t x, int32_t y, double scaleX, double scaleY, int32_t layerID,
                int32_t orderInLayer, int32_t angle, int32_t groupID, int32_t actorID,
                core::Ref<core::StringMap> behaviorValues, bool isCustomized);
  ~ActorInstance() override;

  int32_t elementID;
  int32_t x;
  int32_t y;
  double scaleX;
  double scaleY;
  int32_t layerID;
  int32_t orderInLayer;
  int32_t angle;
  int32_t groupID;
  int32_t actorID;
  bool isCustomized;
  // Behaviour identifier in decimal to BehaviorInstance; null unless
  // customised.
  core::Ref<core::StringMap> behaviorValues;
  core::Ref<actor::ActorType> actorType;
};

}  // namespace com::tessary::models::scene
