// The actor's statics, its construction in the fixed order (fields, body or
// masks, animations, position, then the layer and the behaviours) and its
// text form.
#include "models/Actor.h"

#include <cmath>

#include "behavior/BehaviorManager.h"
#include "box2D/collision/shapes/B2PolygonShape.h"
#include "box2D/collision/shapes/B2Shape.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2BodyDef.h"
#include "box2D/dynamics/B2World.h"
#include "engine/Engine.h"
#include "graphics/BitmapAnimation.h"
#include "graphics/fonts/Label.h"
#include "models/GameModel.h"
#include "models/PhysicsMode.h"
#include "models/actor/ActorTweenProperties.h"
#include "models/actor/ActorType.h"
#include "models/actor/Animation.h"
#include "models/actor/Collision.h"
#include "models/actor/Sprite.h"
#include "models/collision/Hitbox.h"
#include "models/collision/Mask.h"
#include "models/collision/Masklist.h"
#include "models/scene/Layer.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "utils/Utils.h"

namespace com::tessary::models {

using box2D::dynamics::B2Body;
using core::Dynamic;
using core::make;
using core::Ref;

// Made by the first actor constructed and then shared by all: one 1 by 1 frame with no sprite and
// no shapes, added to every actor beside its own animations.
Ref<actor::Animation> Actor::recycledAnimation;
Ref<Actor> Actor::lastCollided;
Ref<box2D::common::ValueRef<box2D::collision::B2WorldManifold>> Actor::manifold =
    make<box2D::common::ValueRef<box2D::collision::B2WorldManifold>>();

// Clears the collision results left in the statics. The blank animation is kept, as it refers to
// no sprite or actor.
void Actor::resetStatics() {
  lastCollided = nullptr;
  manifold = make<box2D::common::ValueRef<box2D::collision::B2WorldManifold>>();
}

namespace {

// A Hitbox passes too, being a kind of Mask.
bool isMask(const Dynamic& shape) { return shape.as<collision::Mask>() != nullptr; }

// A shape argument counts when it is a physics shape, an array of them or a mask.
bool shapeGiven(const Dynamic& shape) {
  return shape.as<box2D::collision::shapes::B2Shape>() || shape.as<core::Array>() || isMask(shape);
}

}  // namespace

// Builds the actor but neither puts it in a layer nor attaches behaviours; place does that
// afterwards. The order matters throughout: the mode is settled before body or mask is chosen, and
// the shape before the position.
Actor::Actor(Kind kind, const Args& a) : kind_(kind) {
  // A normal actor runs simple when the game has no physics.
  physicsMode = a.physicsMode;
  // Later branches test the member, not a.physicsMode, so the change has to be made before them.
  if (physicsMode == PhysicsMode::NORMAL_PHYSICS && Engine::NO_PHYSICS) physicsMode = PhysicsMode::SIMPLE_PHYSICS;
  autoScale = a.autoScale;
  ignoreGravity = a.ignoreGravity;
  defaultGravity = a.ignoreGravity;
  solid = !a.isSensor;

  dummy = B2Vec2();
  zero = B2Vec2();
  _point = utils::Utils::point;

  // Every actor starts with a mask; a region without physics
  // gets a non-solid hitbox of its size, which also stands for the shape.
  Dynamic shapeArg = a.shape;
  HITBOX = make<collision::Mask>();
  set_shape(HITBOX.get());
  // Replacing shapeArg as well makes the later code see a mask: no default box is created, no body
  // is built, and the region counts as terrain. A width of 64.9 is cut to 64.
  if (kind == Kind::Region && Engine::NO_PHYSICS) {
    HITBOX = make<collision::Hitbox>(core::truncToInt(a.width), core::truncToInt(a.height), 0, 0, false,
                                     GameModel::REGIONS_GROUP_ID);
    set_shape(HITBOX.get());
    shapeArg = Dynamic(HITBOX);
  }

  DisplayObject::setX(0);
  DisplayObject::setY(0);
  setRotation(0);
  lastScale = make<utils::PointObject>(1, 1);

  tweenProps = make<actor::ActorTweenProperties>();
  tweenCallbacks();

  currOrigin = make<utils::PointObject>(0, 0);
  currOffset = make<utils::PointObject>(0, 0);
  transformPoint = make<utils::PointObject>(0, 0);
  bodyScale = make<utils::PointObject>(1, 1);
  registry = make<core::StringMap>();
  attachedImages = make<core::Array>();
  allListeners = make<core::IntMap>();
  allListenerReferences = make<core::Array>();
  for (Ref<core::Array>* l : {&whenCreatedListeners, &whenUpdatedListeners, &whenDrawingListeners,
                              &whenKilledListeners, &mouseOverListeners, &positionListeners, &collisionListeners})
    *l = make<core::Array>();
  setName("Unknown");

  ID = a.ID;
  groupID = a.groupID;
  type = a.actorType;
  typeID = type ? type->ID : -1;
  engine = a.engine;
  collidedList = make<core::Array>();
  newContactTables();
  handlesCollisions = true;
  behaviors = make<behavior::BehaviorManager>();
  currAnimationName.clear();
  animationMap = make<core::StringMap>();
  // Masks among these values may have this actor as parent, which the destructor undoes.
  shapeMap = make<core::StringMap>();
  originMap = make<core::StringMap>();
  sprite = a.sprite;

  // Every animation of the sprite; the default one names defaultAnim.
  if (sprite && sprite->animations) {
    for (auto& entry : *sprite->animations) {
      auto* model = entry.second.as<actor::Animation>();
      if (!model) continue;
      addAnim(model);
      // Without a match defaultAnim is not set here, and an actor with no default animation skips
      // the switch further down.
      if (model->animID == sprite->defaultAnimation) defaultAnim = Dynamic(model->animName);
    }
  }

  // The shared blank animation.
  if (!recycledAnimation)
    recycledAnimation = actor::Animation::create(-1, "recyclingDefault", nullptr, nullptr, nullptr, false, false, 1,
                                                 1, 0, 0, make<core::Array>(std::vector<Dynamic>{Dynamic(10)}), 1, 1,
                                                 1);
  addAnim(recycledAnimation.get());

  // The collision shape and the body.
  if (physicsMode != PhysicsMode::NORMAL_PHYSICS || !a.bodyDef) {
    if (!shapeGiven(shapeArg))
      shapeArg = Dynamic(createBox(a.width, a.height));
    // A definition gets into this branch only when the mode is not normal physics, so no body is
    // made from it here; just its bullet flag is carried over.
    if (a.bodyDef) continuousCollision = a.bodyDef->bullet;
    // Tested before the physics mode, so an actor given a mask gets no body even under normal
    // physics.
    if (auto* mask = shapeArg.as<collision::Mask>()) {
      set_shape(mask);
      isTerrain = true;
    } else if (physicsMode == PhysicsMode::NORMAL_PHYSICS) {
      // A region is made a sensor whatever isSensor says, and only plain actors may rotate.
      initBody(groupID, a.isSensor || kind == Kind::Region, a.isStationary, a.isKinematic,
               a.canRotate && kind == Kind::Plain, shapeArg);
    }
  } else {
    // Reached only under normal physics with a definition; the shape argument plays no part here.
    bodyFromDefinition(a.bodyDef);
  }

  cacheAnchor = make<utils::PointObject>(0, 0);

  // The default animation at its first frame.
  if (!defaultAnim.isNull()) {
    switchAnimation(defaultAnim.toString(), defaultShapeChanged());
    setCurrentFrame(0);
  }

  // The position.
  if (sprite) {
    setLocation(a.x, a.y);
  } else if (isMask(shapeArg)) {
    // With no sprite there is nothing to display, so a transparent pixel at (width, height) gives
    // the object an extent before its size is set.
    auto pixel = make<platform::display::Bitmap>(platform::display::BitmapData::create(1, 1, true, 0));
    pixel->DisplayObject::setX(a.width);
    pixel->DisplayObject::setY(a.height);
    addChild(pixel);
    setWidth(a.width);
    setHeight(a.height);
    // halfWidth and halfHeight work from these cached sizes, and placeBox from those.
    cacheWidth = a.width;
    cacheHeight = a.height;
  } else if (physicsMode == PhysicsMode::NORMAL_PHYSICS && body) {
    // Body positions are in physics units, so the pixel coordinates are converted first; dummy is
    // only a scratch vector.
    dummy.x = Engine::toPhysicalUnits(a.x);
    dummy.y = Engine::toPhysicalUnits(a.y);
    body->setPosition(dummy);
  }
}

// The Ref takes hold of the actor before place runs, so the engine receives a fully constructed,
// owned object.
Ref<Actor> Actor::create(const Args& args) {
  Ref<Actor> actor(new Actor(Kind::Plain, args));
  actor->place(args);
  return actor;
}

// The layer comes before the behaviours, so these are set up on an actor already in its layer. A
// layerID of -1, an unknown layer or one that is not a scene::Layer leaves the actor where it is;
// without an engine both steps are skipped.
void Actor::place(const Args& a) {
  // The type's behaviours when the placement gives none.
  Ref<core::StringMap> values = a.behaviorValues;
  if (!values && type) values = type->behaviorValues;
  if (a.layerID != -1 && engine)
    if (auto* l = dynamic_cast<scene::Layer*>(engine->getLayerById(a.layerID))) engine->moveActorToLayer(this, l);
  // Attached, started later by initScripts.
  if (engine) engine->initBehaviors(behaviors.get(), values.get(), this, engine, false);
}

// Cuts every link by which something that outlives the actor could still reach it: tweens, body,
// definition and masks.
Actor::~Actor() {
  // The tweens stop, and a tween a script still holds calls back into nothing.
  if (tweenLink_) tweenLink_->detach();
  if (tweenProps) tweenProps->cancel();
  if (body) {
    // The destroyed flag prevents a second destroyBody on the same body. The user data is cleared
    // in either case, because others may still hold the body.
    if (box2D::dynamics::B2World* w = body->getWorld(); w && !destroyed) w->destroyBody(body.get());
    body->setUserData(nullptr);
  }
  // Cleared only while it still names this actor, since a definition may since have been given to
  // another. The masks below get the same test on their parent.
  if (bodyDef && bodyDef->userData == this) bodyDef->userData = nullptr;
  for (collision::Mask* m : {_mask.get(), HITBOX.get()})
    if (m && m->parent == this) m->assignTo(nullptr);
  if (shapeMap)
    for (auto& entry : *shapeMap)
      if (auto* m = entry.second.as<collision::Mask>(); m && m->parent == this) m->assignTo(nullptr);
  // Writes the field directly, so the loop does not alter the list it is walking; the list is
  // emptied afterwards.
  for (collision::Mask* m : maskChildren_) m->parent = nullptr;
  maskChildren_.clear();
}

std::string Actor::toString() const {
  if (name().empty()) return "Unknown Actor " + std::to_string(ID);
  return "[Actor " + std::to_string(ID) + "," + name() + "]";
}

// Rounds down to whole pixels: a width of 33 gives 16.
int32_t Actor::halfWidth() const { return core::truncToInt(std::floor(cacheWidth / 2)); }
int32_t Actor::halfHeight() const { return core::truncToInt(std::floor(cacheHeight / 2)); }

// Derives the collision box's top-left corner from the actor's centre and current offset. With
// realX 100, width 33 and offset 2, colX is 100 - 16 - 2 = 82. A missing offset counts as 0. The
// result is stored, so it must be called again after the position, size or offset changes.
void Actor::placeBox() {
  colX = realX - halfWidth() - (currOffset ? currOffset->x : 0);
  colY = realY - halfHeight() - (currOffset ? currOffset->y : 0);
}

}  // namespace com::tessary::models
