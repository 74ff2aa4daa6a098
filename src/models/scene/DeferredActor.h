#pragma once
// One actor a script asked to create when the next scene starts: its type,
// position in pixels and layer. Held in the engine's queue until that load.

#include <cstdint>

#include "core/Ref.h"

namespace com::tessary::models::actor {
class ActorType;
}

namespace com::tessary::models::scene {

class DeferredActor : public core::Object {
  DD_OBJECT(DeferredActor)

 public:
  DeferredActor(core::Ref<actor::ActorType> type, double x, double y, int32_t layer);
  ~DeferredActor() override;

  core::Ref<actor::ActorType> type;
  double x;
  double y;
  int32_t layer;
};

}  // namespace com::tessary::models::scene
