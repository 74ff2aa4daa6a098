// The actor's animations: one display object, collision shapes and origin per
// animation of its sprite; switching swaps the display child, takes over the
// frame size and origin and replaces the collision shapes when they differ.
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2BodyDef.h"
#include "engine/Engine.h"
#include "graphics/BitmapAnimation.h"
#include "graphics/BitmapWrapper.h"
#include "graphics/fonts/Label.h"
#include "models/Actor.h"
#include "models/PhysicsMode.h"
#include "models/actor/Animation.h"
#include "models/actor/Sprite.h"
#include "models/collision/Hitbox.h"
#include "models/collision/Masklist.h"

namespace com::tessary::models {

using core::Dynamic;
using core::make;
using core::Ref;
using graphics::BitmapAnimation;

// Registers one animation of the sprite under its name in up to three maps: collision shapes,
// display object and origin, which switchAnimation later looks up by that same name. Without
// shapes for the current mode the shapeMap gets no entry, but the other two are still filled.
void Actor::addAnim(actor::Animation* model) {
  if (!model) return;
  const std::string& name = model->animName;
  core::IntMap* shapes = (physicsMode == PhysicsMode::NORMAL_PHYSICS ? model->physicsShapes : model->simpleShapes).get();
  if (shapes) {
    if (physicsMode == PhysicsMode::NORMAL_PHYSICS) {
      auto defs = make<core::Array>();
      for (auto& entry : *shapes) defs->push(entry.second);
      shapeMap->set(name, Dynamic(defs));
    } else if (physicsMode == PhysicsMode::SIMPLE_PHYSICS) {
      std::vector<Ref<collision::Mask>> clones;
      for (auto& entry : *shapes)
        if (auto* h = entry.second.as<collision::Hitbox>()) {
          // A mask has a single parent, so the actor takes its own clone and leaves the model's
          // hitbox untouched for other users of the model.
          Ref<collision::Hitbox> c = h->clone();
          c->assignTo(this);
          clones.emplace_back(c);
        }
      shapeMap->set(name, Dynamic(make<collision::Masklist>(clones, this)));
    } else {
      shapeMap->set(name, Dynamic(make<collision::Masklist>(std::vector<Ref<collision::Mask>>{}, this)));
    }
  }
  animationMap->set(name, Dynamic(make<BitmapAnimation>(Ref<actor::Animation>(model))));
  originMap->set(name, Dynamic(make<utils::PointObject>(model->originX, model->originY)));
}

// Only the display object is registered here. Switching to a name without an origin entry keeps
// the current origin, and in simple mode a name without a shape entry keeps the current mask.
void Actor::addAnimation(const std::string& name, const Ref<BitmapAnimation>& animation) {
  if (animationMap) animationMap->set(name, Dynamic(animation));
}

void Actor::switchAnimation(const std::string& name, bool shapeChanged) {
  if (!animationMap) return;
  // Asking for the animation already shown does nothing, so scripts can repeat the call each step;
  // shapeChanged forces the switch through even then.
  if (!shapeChanged && name == currAnimationName) return;
  Ref<BitmapAnimation> next = animationMap->get(name).asRef<BitmapAnimation>();
  if (!next) return;
  if (currAnimation && currAnimation->parent() == this) removeChild(currAnimation.get());

  const bool normal = physicsMode == PhysicsMode::NORMAL_PHYSICS;
  bool changed = shapeChanged;
  // The comparison needs the outgoing name, so it must run before currAnimationName is
  // overwritten.
  if (normal && body && !shapeChanged) changed = shapesDiffer(currAnimationName, name);

  currAnimationName = name;
  currAnimation = next;
  next->set_filter(bitmapFilters);
  next->setVisible(drawActor);
  addChild(next);

  auto* origin = originMap ? originMap->get(name).as<utils::PointObject>() : nullptr;
  // Frame sizes are divided by the engine scale: at a scale of 2, a frame 64 wide gives a width of
  // 32.
  const double w = next->width() / Engine::SCALE, h = next->height() / Engine::SCALE;

  if (changed && normal && body) {
    // The new size is passed along because cacheWidth and cacheHeight still hold the old
    // animation's size at this point.
    rebuildFixtures(name, origin, w, h);
  } else if (physicsMode == PhysicsMode::SIMPLE_PHYSICS) {
    if (auto* list = shapeMap ? shapeMap->get(name).as<collision::Mask>() : nullptr) {
      set_shape(list);
      HITBOX = _mask;
    }
  }

  cacheWidth = w;
  cacheHeight = h;
  if (body) body->size.set(Engine::toPhysicalUnits(w), Engine::toPhysicalUnits(h));
  if (normal) {
    realX = getX(false);
    realY = getY(false);
    updateBodyScale();
  }
  if (origin) setOriginPoint(core::truncToInt(origin->x), core::truncToInt(origin->y));
  updateChildrenPositions();
  updateMatrix = true;
  next->reset();
}

// The name may already be current, so the result of defaultShapeChanged decides whether the switch
// is forced. The rewind to frame 0 happens even when switchAnimation returned early.
void Actor::switchToDefaultAnimation() {
  if (defaultAnim.isNull()) return;
  switchAnimation(defaultAnim.toString(), defaultShapeChanged());
  if (currAnimation) currAnimation->setFrame(0);
}

bool Actor::isAnimationPlaying() const { return currAnimation && !currAnimation->isFinished(); }
int32_t Actor::getCurrentFrame() const { return currAnimation ? currAnimation->getCurrentFrame() : 0; }
void Actor::setCurrentFrame(int32_t frame) {
  if (currAnimation) currAnimation->setFrame(frame);
}
int32_t Actor::getNumFrames() const { return currAnimation ? currAnimation->getNumFrames() : 0; }

// An animID of -1 refreshes each animation of the sprite that this actor has registered; another
// value refreshes just that one. Children are repositioned only if the shown animation may have
// changed.
void Actor::reloadAnimationGraphics(int32_t animID) {
  if (!sprite || !sprite->animations || !animationMap) return;
  if (animID == -1) {
    for (auto& entry : *sprite->animations)
      if (auto* model = entry.second.as<actor::Animation>())
        if (auto* a = animationMap->get(model->animName).as<BitmapAnimation>()) a->framesUpdated();
  } else {
    actor::Animation* model = sprite->animation(animID);
    auto* a = model ? animationMap->get(model->animName).as<BitmapAnimation>() : nullptr;
    if (!a) return;
    a->framesUpdated();
    if (a != currAnimation.get()) return;
  }
  updateChildrenPositions();
}

void Actor::updateChildrenPositions() {
  if (!currAnimation || !cacheAnchor) return;
  const double px = -currAnimation->x(), py = -currAnimation->y();
  // The anchor is the negated position of the animation: one placed at (-16, -8) gives (16, 8). If
  // it has not moved, the images and the label already sit correctly.
  if (px == cacheAnchor->x && py == cacheAnchor->y) return;
  cacheAnchor->setTo(px, py);
  if (attachedImages)
    for (const Dynamic& d : attachedImages->items())
      if (auto* image = d.as<graphics::BitmapWrapper>()) image->updatePosition();
  if (label) label->updatePosition();
}

}  // namespace com::tessary::models
