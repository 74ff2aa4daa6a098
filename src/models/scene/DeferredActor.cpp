/*
 * Carries one actor request as plain data: the constructor takes over the type reference and
 * stores position and layer unchecked.
 */
#include "models/scene/DeferredActor.h"

#include "core/ClassBuilder.h"
#include "models/actor/ActorType.h"

namespace com::tessary::models::scene {

DD_DEFINE_CLASS(DeferredActor, "com.tessary.models.scene.DeferredActor")

void DeferredActor::registerClass() {
  core::ClassBuilder<DeferredActor>(staticClass())
      .ctor<core::Ref<actor::ActorType>, double, double, int32_t>()
      .field("type", &DeferredActor::type)
      .field("x", &DeferredActor::x)
      .field("y", &DeferredActor::y)
      .field("layer", &DeferredActor::layer);
}

DeferredActor::DeferredActor(core::Ref<actor::ActorType> type, double x, double y, int32_t layer)
    : type(std::move(type)), x(x), y(y), layer(layer) {}

// Defined where ActorType is complete, since the header only declares it and the member reference
// is released here.
DeferredActor::~DeferredActor() = default;

}  // namespace com::tessary::models::scene
