/*
 * Passes loading and unloading on to the animations of one sprite, and after a reload refreshes
 * the live actors that show it. The sprite has no size of its own: width and height are read from
 * the default animation at each call, so changing defaultAnimation changes them too.
 */
#include "models/actor/Sprite.h"

#include "core/ClassBuilder.h"
#include "engine/Engine.h"
#include "models/Actor.h"
#include "models/actor/Animation.h"

namespace com::tessary::models::actor {

DD_DEFINE_CLASS(Sprite, "com.tessary.models.actor.Sprite")

void Sprite::registerClass() {
  core::ClassBuilder<Sprite>(staticClass())
      .parent<Resource>()
      .field("defaultAnimation", &Sprite::defaultAnimation)
      // The map itself; a write that is no map leaves it as it was, since the
      // actors look their animations up in it and the atlases walk it.
      .keptField("animations", &Sprite::animations)
      .field("readableImages", &Sprite::readableImages)
      .computed("width", &Sprite::get_width)
      .computed("height", &Sprite::get_height)
      .method("get_width", &Sprite::get_width)
      .method("get_height", &Sprite::get_height);
}

Sprite::Sprite(int32_t ID, int32_t atlasID, std::string name, int32_t defaultAnimation, bool readableImages)
    : Resource(ID, std::move(name), atlasID),
      defaultAnimation(defaultAnimation),
      animations(core::make<core::IntMap>()),
      readableImages(readableImages) {}

// Callers must test for null, which is what an ID without an Animation behind it gives.
Animation* Sprite::animation(int32_t id) const { return animations->get(id).as<Animation>(); }

int32_t Sprite::get_width() const {
  const Animation* a = animation(defaultAnimation);
  return a ? a->frameWidth : 0;
}

int32_t Sprite::get_height() const {
  const Animation* a = animation(defaultAnimation);
  return a ? a->frameHeight : 0;
}

void Sprite::loadGraphics() {
  for (auto& entry : *animations)
    if (auto* a = entry.second.as<Animation>()) a->loadGraphics();
}

void Sprite::unloadGraphics() {
  for (auto& entry : *animations)
    if (auto* a = entry.second.as<Animation>()) a->unloadGraphics();
}

void Sprite::reloadGraphics(int32_t subID) {
  if (subID == -1) {
    unloadGraphics();
    loadGraphics();
  } else if (Animation* a = animation(subID)) {
    // An unknown subID reloads nothing, yet the loop below still runs and hands that subID to the
    // actors.
    a->unloadGraphics();
    a->loadGraphics();
  }
  // The actors showing this sprite take the new frames.
  Engine* engine = Engine::engine.get();
  if (!engine || !engine->allActors) return;
  // The local reference keeps this map alive through the loop, even if the engine's field is
  // pointed at another one meanwhile.
  const core::Ref<core::IntMap> held = engine->allActors;
  // Entries that are no Actor are skipped, as are dead and recycled actors and those without a
  // type.
  for (auto& entry : *held)
    if (auto* actor = entry.second.as<Actor>())
      if (!actor->dead && !actor->recycled && actor->type && actor->type->spriteID == ID)
        actor->reloadAnimationGraphics(subID);
}

}  // namespace com::tessary::models::actor
