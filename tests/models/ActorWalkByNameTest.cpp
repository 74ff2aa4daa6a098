// Every name the actor registers, read, written or called by name on a placed
// actor of a scene with a world: a name added to the actor without a row here
// fails the table.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/Reflect.h"
#include "core/ThrownString.h"
#include "engine/Engine.h"
#include "models/Actor.h"
#include "models/actor/Collision.h"
#include "models/actor/ActorTweenProperties.h"
#include "models/collision/Hitbox.h"
#include "utils/motion/Easing.h"
#include "utils/motion/TweenFloat2.h"
#include "support/ByNameRows.h"
#include "support/SceneBuilder.h"
#include "ActorListeners.h"

namespace {

using com::tessary::models::Actor;
using core::Dynamic;
using core::make;
using core::Ref;
using K = bynamerows::Kind;

// One actor goes through the whole table, so the rows share its state: what an earlier row writes
// or calls is what a later one finds.
TEST(ActorWalkByName, EveryRegisteredNameHasARowThatWorks) {
  scenebuilder::Scene scene;
  // The names matter: the setAnimation row asks for "walk" and the switchAnimation row for "idle".
  // Two frames give the setCurrentFrame row, which passes 1, a frame to go to.
  scenebuilder::Anim idle{.name = "idle", .width = 16, .height = 16, .frames = 2};
  scenebuilder::Anim walk{.name = "walk", .width = 16, .height = 24, .frames = 2};
  auto type = scene.type(10, 3, scene.sprite({idle, walk}));
  Ref<Actor> a = scene.place(type, 10, 10);
  // This second actor of the same type is the partner for the rows that need another one:
  // collideWith, fillCollisionInfo, follow and followWithOffset.
  Ref<Actor> b = scene.place(type, 30, 10);
  // A polygon's corners come as the actor makes them, in body units about its centre.
  auto polygon = make<core::Array>();
  // Three corners are the fewest a polygon can have. Only the first pair spells out its type; the
  // other two take theirs from it. The corners go in through the actor's own addVertex, so the
  // addPolygonalShape row gets them in the form the actor produces.
  for (auto [x, y] : {std::pair{0.0, 0.0}, {8.0, 0.0}, {8.0, 8.0}}) a->addVertex(polygon.get(), x, y);
  // This list is kept apart from the polygon and starts empty, so the count at the end shows what
  // the addVertex row alone has added.
  auto vertices = make<core::Array>();
  // The collideInto row passes this list as its last argument. What lands in it isn't checked; the
  // row only has to work.
  auto hits = make<core::Array>();
  auto groups = make<core::Array>(std::vector<Dynamic>{Dynamic(3)});
  // The say and shout rows share this empty list, so both messages go out without arguments.
  auto messageArgs = make<core::Array>();
  // An empty list is enough for the setFilter row, which tests the call by name. The filters
  // themselves have their own test in ActorTransformTest.cpp.
  auto filters = make<core::Array>();
  // The set_shape row hands this box to the actor. The same value is also reached as the property
  // "shape" and through get_shape.
  auto box = make<com::tessary::models::collision::Hitbox>(8, 8);
  // The function does nothing, so it has no effect on the actor if a later row happens to run it.
  Ref<core::Function> listener = actortest::fn([](core::Args) {});
  // Several rows share this one record. addCollision and alreadyCollided get it before
  // fillCollisionInfo has been called on it with the second actor; moveCollideX and moveCollideY
  // get it afterwards.
  auto record = make<com::tessary::models::actor::Collision>();
  const char* const A = "com.tessary.models.Actor";
  // Order matters, since the rows work on one live actor: first the fields, then the methods, then
  // the statics, and die and destroy at the very end. A new method's row belongs above those two.
  // The arguments are worked out while the table is being built, before any row runs, so a->layer
  // and a->whenUpdatedListeners stand for the values the actor had then, whatever the field rows
  // do later. The behaviour name "Unknown" is one the test never adds, so those rows take the path
  // for a behaviour that isn't found.
  std::vector<bynamerows::Row> rows = {
      {A, "engine", K::ReadWrite},
      {A, "createTime", K::ReadWrite},
      {A, "ID", K::ReadWrite},
      {A, "groupID", K::ReadWrite},
      {A, "cachedLayer", K::ReadWrite},
      {A, "layer", K::ReadWrite},
      {A, "typeID", K::ReadWrite},
      {A, "type", K::ReadWrite},
      {A, "recycled", K::ReadWrite},
      {A, "paused", K::ReadWrite},
      {A, "isRegion", K::ReadWrite},
      {A, "isTerrainRegion", K::ReadWrite},
      {A, "isTerrain", K::ReadWrite},
      {A, "destroyed", K::ReadWrite},
      {A, "drawActor", K::ReadWrite},
      {A, "isHUD", K::ReadWrite},
      {A, "alwaysSimulate", K::ReadWrite},
      {A, "isCamera", K::ReadWrite},
      {A, "killLeaveScreen", K::ReadWrite},
      {A, "physicsMode", K::ReadWrite},
      {A, "autoScale", K::ReadWrite},
      {A, "dead", K::ReadWrite},
      {A, "dying", K::ReadWrite},
      {A, "fixedRotation", K::ReadWrite},
      {A, "ignoreGravity", K::ReadWrite},
      {A, "defaultGravity", K::ReadWrite},
      {A, "collidable", K::ReadWrite},
      {A, "solid", K::ReadWrite},
      {A, "resetOrigin", K::ReadWrite},
      {A, "realX", K::ReadWrite},
      {A, "realY", K::ReadWrite},
      {A, "realAngle", K::ReadWrite},
      {A, "realScaleX", K::ReadWrite},
      {A, "realScaleY", K::ReadWrite},
      {A, "lastX", K::ReadWrite},
      {A, "lastY", K::ReadWrite},
      {A, "lastAngle", K::ReadWrite},
      {A, "lastScale", K::ReadWrite},
      {A, "colX", K::ReadWrite},
      {A, "colY", K::ReadWrite},
      {A, "xSpeed", K::ReadWrite},
      {A, "ySpeed", K::ReadWrite},
      {A, "rSpeed", K::ReadWrite},
      {A, "continuousCollision", K::ReadWrite},
      {A, "tweenProps", K::ReadWrite},
      {A, "cacheWidth", K::ReadWrite},
      {A, "cacheHeight", K::ReadWrite},
      {A, "currAnimation", K::ReadWrite},
      {A, "currAnimationName", K::ReadWrite},
      {A, "animationMap", K::ReadWrite},
      {A, "bitmapFilters", K::ReadWrite},
      {A, "sprite", K::ReadWrite},
      {A, "shapeMap", K::ReadWrite},
      {A, "originMap", K::ReadWrite},
      {A, "defaultAnim", K::ReadWrite},
      {A, "currOrigin", K::ReadWrite},
      {A, "currOffset", K::ReadWrite},
      {A, "cacheAnchor", K::ReadWrite},
      {A, "transformObj", K::ReadWrite},
      {A, "transformPoint", K::ReadWrite},
      {A, "transformMatrix", K::ReadWrite},
      {A, "updateMatrix", K::ReadWrite},
      {A, "drawMatrix", K::ReadWrite},
      {A, "label", K::ReadWrite},
      {A, "attachedImages", K::ReadWrite},
      {A, "smoothMove", K::ReadWrite},
      {A, "firstMove", K::ReadWrite},
      {A, "snapOnSet", K::ReadWrite},
      {A, "drawX", K::ReadWrite},
      {A, "drawY", K::ReadWrite},
      {A, "moveMultiplier", K::ReadWrite},
      {A, "moveXDistance", K::ReadWrite},
      {A, "moveYDistance", K::ReadWrite},
      {A, "minMove", K::ReadWrite},
      {A, "maxMove", K::ReadWrite},
      {A, "behaviors", K::ReadWrite},
      {A, "registry", K::ReadWrite},
      {A, "allListeners", K::ReadWrite},
      {A, "allListenerReferences", K::ReadWrite},
      {A, "whenCreatedListeners", K::ReadWrite},
      {A, "whenUpdatedListeners", K::ReadWrite},
      {A, "whenDrawingListeners", K::ReadWrite},
      {A, "whenKilledListeners", K::ReadWrite},
      {A, "mouseOverListeners", K::ReadWrite},
      {A, "positionListeners", K::ReadWrite},
      {A, "collisionListeners", K::ReadWrite},
      {A, "positionListenerCount", K::ReadWrite},
      {A, "collisionListenerCount", K::ReadWrite},
      {A, "mouseState", K::ReadWrite},
      {A, "lastScreenState", K::ReadWrite},
      {A, "lastSceneState", K::ReadWrite},
      {A, "isOnScreenCache", K::ReadWrite},
      {A, "body", K::ReadWrite},
      {A, "bodyDef", K::ReadWrite},
      {A, "md", K::ReadWrite},
      {A, "bodyScale", K::ReadWrite},
      {A, "handlesCollisions", K::ReadWrite},
      {A, "contacts", K::ReadWrite},
      {A, "regionContacts", K::ReadWrite},
      {A, "collisions", K::ReadWrite},
      {A, "dummy", K::Read},
      {A, "zero", K::Read},
      {A, "defaultHitbox", K::ReadWrite},
      {A, "defaultMasklist", K::ReadWrite},
      {A, "contactCount", K::ReadWrite},
      {A, "collisionsCount", K::ReadWrite},
      {A, "shape", K::Property},
      {A, "HITBOX", K::ReadWrite},
      {A, "_mask", K::ReadWrite},
      {A, "colMask", K::ReadWrite},
      {A, "_x", K::ReadWrite},
      {A, "_y", K::ReadWrite},
      {A, "_moveX", K::ReadWrite},
      {A, "_moveY", K::ReadWrite},
      {A, "_point", K::ReadWrite},
      {A, "simpleCollisions", K::ReadWrite},
      {A, "collidedList", K::ReadWrite},
      {A, "listChecked", K::ReadWrite},
      {A, "accelerate", K::Call, {Dynamic(0.5), Dynamic(2.0)}},
      {A, "accelerateX", K::Call, {Dynamic(1.0)}},
      {A, "accelerateY", K::Call, {Dynamic(1.0)}},
      {A, "addAnim", K::Call, {Dynamic()}},
      {A, "addAnimation", K::Call, {Dynamic("extra"), Dynamic()}},
      {A, "addBehavior", K::Call},
      {A, "addCircularShape", K::Call, {Dynamic(0.0), Dynamic(0.0), Dynamic(4.0)}},
      {A, "addCollision", K::Call, {Dynamic(record)}},
      {A, "addContact", K::Call},
      {A, "addPolygonalShape", K::Call, {Dynamic(polygon)}},
      {A, "addRectangularShape", K::Call, {Dynamic(0.0), Dynamic(0.0), Dynamic(8.0), Dynamic(8.0)}},
      {A, "addRegionContact", K::Call},
      {A, "addVertex", K::Call, {Dynamic(vertices), Dynamic(4.0), Dynamic(4.0)}},
      {A, "adjustByHeight", K::Call, {Dynamic(true)}},
      {A, "adjustByWidth", K::Call, {Dynamic(true)}},
      {A, "alreadyCollided", K::Call, {Dynamic(record)}},
      {A, "alwaysSimulates", K::Call},
      {A, "anchorToScreen", K::Call},
      {A, "applyImpulse", K::Call, {Dynamic(1.0), Dynamic(0.0), Dynamic(2.0)}},
      {A, "applyImpulseInDirection", K::Call, {Dynamic(90.0), Dynamic(2.0)}},
      {A, "applyTorque", K::Call, {Dynamic(1.0)}},
      {A, "bringForward", K::Call},
      {A, "bringToFront", K::Call},
      {A, "cancelTweens", K::Call},
      {A, "changeAngularVelocity", K::Call, {Dynamic(0.5)}},
      {A, "checkScreenState", K::Call},
      {A, "clearCollidedList", K::Call},
      {A, "clearCollisionInfoList", K::Call},
      {A, "clearFilters", K::Call},
      {A, "collide", K::Call, {Dynamic(3), Dynamic(10.0), Dynamic(10.0)}},
      {A, "collideInto", K::Call, {Dynamic(3), Dynamic(10.0), Dynamic(10.0), Dynamic(hits)}},
      {A, "collideTypes", K::Call, {Dynamic(groups), Dynamic(10.0), Dynamic(10.0)}},
      {A, "collideWith", K::Call, {Dynamic(b), Dynamic(10.0), Dynamic(10.0)}},
      {A, "createFixture", K::Call, {Dynamic(Actor::createBox(4, 4))}},
      {A, "defaultShapeChanged", K::Call},
      {A, "disableActorDrawing", K::Call},
      {A, "disableBehavior", K::Call, {Dynamic("Unknown")}},
      {A, "disableRotation", K::Call},
      {A, "disposeRemovedCollisionInfo", K::Call},
      {A, "drawImage", K::Call},
      {A, "drawsImage", K::Call},
      {A, "enableActorDrawing", K::Call},
      {A, "enableAllBehaviors", K::Call},
      {A, "enableBehavior", K::Call, {Dynamic("Unknown")}},
      {A, "enableRotation", K::Call},
      {A, "enableSmoothMotion", K::Call},
      {A, "fadeTo", K::Call, {Dynamic(0.5), Dynamic(0.1)}},
      {A, "fillCollisionInfo", K::Call, {Dynamic(record), Dynamic(b), Dynamic(1.0), Dynamic(0.0)}},
      {A, "follow", K::Call, {Dynamic(b)}},
      {A, "followWithOffset", K::Call, {Dynamic(b), Dynamic(2), Dynamic(3)}},
      {A, "get_shape", K::Call},
      {A, "getActorValue", K::Call, {Dynamic("score")}},
      {A, "getAllCollisionInfo", K::Call, {Dynamic(1.0), Dynamic(0.0)}},
      {A, "getAngle", K::Call},
      {A, "getAngleInDegrees", K::Call},
      {A, "getAngularDamping", K::Call},
      {A, "getAngularMass", K::Call},
      {A, "getAngularVelocity", K::Call},
      {A, "getAnimation", K::Call},
      {A, "getBody", K::Call},
      {A, "getBounciness", K::Call},
      {A, "getCurrentFrame", K::Call},
      {A, "getCurrentImage", K::Call},
      {A, "getFriction", K::Call},
      {A, "getGroup", K::Call},
      {A, "getGroupID", K::Call},
      {A, "getHeight", K::Call},
      {A, "getID", K::Call},
      {A, "getIsRegion", K::Call},
      {A, "getIsTerrainRegion", K::Call},
      {A, "getLastCollidedActor", K::Call},
      {A, "getLastCreatedFixture", K::Call},
      {A, "getLayer", K::Call},
      {A, "getLayerID", K::Call},
      {A, "getLayerName", K::Call},
      {A, "getLayerOrder", K::Call},
      {A, "getLinearDamping", K::Call},
      {A, "getMass", K::Call},
      {A, "getName", K::Call},
      {A, "getNumFrames", K::Call},
      {A, "getPhysicsHeight", K::Call},
      {A, "getPhysicsWidth", K::Call},
      {A, "getScreenX", K::Call},
      {A, "getScreenY", K::Call},
      {A, "getType", K::Call},
      {A, "getValue", K::Call, {Dynamic("Unknown"), Dynamic("speed")}},
      {A, "getWidth", K::Call},
      {A, "getX", K::Call, {Dynamic(false)}},
      {A, "getXCenter", K::Call},
      {A, "getXVelocity", K::Call},
      {A, "getY", K::Call, {Dynamic(false)}},
      {A, "getYCenter", K::Call},
      {A, "getYVelocity", K::Call},
      {A, "getZIndex", K::Call},
      {A, "growTo", K::Call, {Dynamic(2.0), Dynamic(2.0), Dynamic(0.1)}},
      {A, "handleCollisions", K::Call},
      {A, "handleCollisionsSimple", K::Call},
      {A, "hasActorValue", K::Call, {Dynamic("score")}},
      {A, "hasBehavior", K::Call, {Dynamic("Unknown")}},
      {A, "ignoresGravity", K::Call},
      {A, "initBody", K::Call, {Dynamic(3), Dynamic(false), Dynamic(false), Dynamic(false), Dynamic(true), Dynamic()}},
      {A, "initFromBody", K::Call, {Dynamic(scenebuilder::Scene::bodyDef(2))}},
      {A, "initScripts", K::Call},
      {A, "innerUpdate", K::Call, {Dynamic(16.0), Dynamic(true)}},
      {A, "internalUpdate", K::Call, {Dynamic(true), Dynamic(16.0)}},
      {A, "isAlive", K::Call},
      {A, "isAnchoredToScreen", K::Call},
      {A, "isAnimationPlaying", K::Call},
      {A, "isBehaviorEnabled", K::Call, {Dynamic("Unknown")}},
      {A, "isDying", K::Call},
      {A, "isInScene", K::Call},
      {A, "isMouseDown", K::Call},
      {A, "isMouseHover", K::Call},
      {A, "isMouseOver", K::Call},
      {A, "isMousePressed", K::Call},
      {A, "isMouseReleased", K::Call},
      {A, "isOnScreen", K::Call},
      {A, "isPausable", K::Call},
      {A, "isPaused", K::Call},
      {A, "killSelfAfterLeavingScreen", K::Call},
      {A, "makeAlwaysSimulate", K::Call, {Dynamic(false)}},
      {A, "makeSometimesSimulate", K::Call, {Dynamic(false)}},
      {A, "moveActorBy", K::Call, {Dynamic(1.0), Dynamic(1.0)}},
      {A, "moveActorTo", K::Call, {Dynamic(12.0), Dynamic(12.0)}},
      {A, "moveActorTowards", K::Call, {Dynamic(20.0), Dynamic(20.0), Dynamic(1.0)}},
      {A, "moveBy", K::Call, {Dynamic(1.0), Dynamic(1.0), Dynamic(0.1)}},
      {A, "moveCollideX", K::Call, {Dynamic(record), Dynamic(1.0)}},
      {A, "moveCollideY", K::Call, {Dynamic(record), Dynamic(1.0)}},
      {A, "moveDown", K::Call},
      {A, "moveTo", K::Call, {Dynamic(20.0), Dynamic(20.0), Dynamic(0.1)}},
      {A, "moveToBottom", K::Call},
      {A, "moveToLayer", K::Call, {Dynamic(a->layer)}},
      {A, "moveToTop", K::Call},
      {A, "moveUp", K::Call},
      {A, "pause", K::Call},
      {A, "push", K::Call, {Dynamic(1.0), Dynamic(0.0), Dynamic(2.0)}},
      {A, "pushInDirection", K::Call, {Dynamic(90.0), Dynamic(1.0)}},
      {A, "registerListener", K::Call, {Dynamic(a->whenUpdatedListeners), Dynamic(listener)}},
      {A, "reloadAnimationGraphics", K::Call, {Dynamic(0)}},
      {A, "removeAllListeners", K::Call},
      {A, "removeAttachedImages", K::Call},
      {A, "removeContact", K::Call},
      {A, "removeRegionContact", K::Call},
      {A, "resetBlendMode", K::Call},
      {A, "resetListeners", K::Call},
      {A, "resetReal", K::Call, {Dynamic(10.0), Dynamic(10.0)}},
      {A, "rotate", K::Call, {Dynamic(0.1)}},
      {A, "say", K::Call, {Dynamic("Unknown"), Dynamic("hello"), Dynamic(messageArgs)}},
      {A, "scaleBody", K::Call, {Dynamic(1.0), Dynamic(1.0)}},
      {A, "sendBackward", K::Call},
      {A, "sendToBack", K::Call},
      {A, "set_shape", K::Call, {Dynamic(box)}},
      {A, "setActorValue", K::Call, {Dynamic("score"), Dynamic(5)}},
      {A, "setAngle", K::Call, {Dynamic(0.5)}},
      {A, "setAngularDamping", K::Call, {Dynamic(0.2)}},
      {A, "setAngularMass", K::Call, {Dynamic(1.0)}},
      {A, "setAngularVelocity", K::Call, {Dynamic(0.1)}},
      {A, "setAnimation", K::Call, {Dynamic("walk")}},
      {A, "setBlendMode", K::Call, {Dynamic("add")}},
      {A, "setBounciness", K::Call, {Dynamic(0.5)}},
      {A, "setCurrentFrame", K::Call, {Dynamic(1)}},
      {A, "setFilter", K::Call, {Dynamic(filters)}},
      {A, "setFriction", K::Call, {Dynamic(0.3)}},
      {A, "setIgnoreGravity", K::Call, {Dynamic(true)}},
      {A, "setLinearDamping", K::Call, {Dynamic(0.1)}},
      {A, "setLocation", K::Call, {Dynamic(11.0), Dynamic(11.0)}},
      {A, "setMass", K::Call, {Dynamic(2.0)}},
      {A, "setOriginPoint", K::Call, {Dynamic(1), Dynamic(1)}},
      {A, "setScreenX", K::Call, {Dynamic(5.0)}},
      {A, "setScreenY", K::Call, {Dynamic(5.0)}},
      {A, "setValue", K::Call, {Dynamic("Unknown"), Dynamic("speed"), Dynamic(1)}},
      {A, "setVelocity", K::Call, {Dynamic(90.0), Dynamic(2.0)}},
      {A, "setX", K::Call, {Dynamic(15.0)}},
      {A, "setXCenter", K::Call, {Dynamic(20.0)}},
      {A, "setXVelocity", K::Call, {Dynamic(1.0)}},
      {A, "setXY", K::Call, {Dynamic(14.0), Dynamic(14.0)}},
      {A, "setY", K::Call, {Dynamic(15.0)}},
      {A, "setYCenter", K::Call, {Dynamic(20.0)}},
      {A, "setYVelocity", K::Call, {Dynamic(1.0)}},
      {A, "setZIndex", K::Call, {Dynamic(0)}},
      {A, "shout", K::Call, {Dynamic("hello"), Dynamic(messageArgs)}},
      {A, "spinBy", K::Call, {Dynamic(10.0), Dynamic(0.1)}},
      {A, "spinTo", K::Call, {Dynamic(45.0), Dynamic(0.1)}},
      {A, "switchAnimation", K::Call, {Dynamic("idle"), Dynamic(true)}},
      {A, "switchToDefaultAnimation", K::Call},
      {A, "toString", K::Call},
      {A, "unanchorFromScreen", K::Call},
      {A, "unpause", K::Call},
      {A, "update", K::Call, {Dynamic(16.0)}},
      {A, "updateBodyScale", K::Call},
      {A, "updateChildrenPositions", K::Call},
      {A, "updateDrawingMatrix", K::Call, {Dynamic(true)}},
      {A, "updateTweenAlpha", K::Call},
      {A, "updateTweenAngle", K::Call},
      {A, "updateTweenScaleXY", K::Call},
      {A, "updateTweenXY", K::Call},
      {A, "resetStatics", K::StaticCall},
      {A, "GROUP_OFFSET", K::Listed},
      {A, "recycledAnimation", K::StaticRead},
      {A, "lastCollided", K::StaticReadWrite, {Dynamic(a)}},
      {A, "createBox", K::StaticCall, {Dynamic(4.0), Dynamic(2.0)}},
      {A, "manifold", K::StaticRead},
      {A, "scaleShape", K::StaticCall, {Dynamic(Actor::createBox(4, 4)), Dynamic(), Dynamic(2.0)}},
      // These end the actor's life, so they come last.
      {A, "die", K::Call},
      {A, "destroy", K::Call},
  };
  // The walk asks here for the object to use with a row's class. Classes are told apart by the
  // address of their class object, so rows for a further class would need their own branch here.
  auto instanceOf = [&](const core::Class& cls) -> Ref<core::Object> {
    // Both sides have to be written as Ref<Object>, because the two branches of a conditional need
    // a common type. A class other than the actor's gets a null reference.
    return &cls == &Actor::staticClass() ? Ref<core::Object>(a) : Ref<core::Object>();
  };
  // The walk hands back its failures as a collection and they are printed together, so one run can
  // name several broken rows.
  const auto failures = bynamerows::walk(rows, instanceOf);
  EXPECT_TRUE(failures.empty()) << bynamerows::lines(failures);
  // The row's call appended to the very list the test holds, so an array passed by name is shared
  // and not copied. A second call would make the count 2.
  EXPECT_EQ(vertices->size(), 1u);
  // The test still holds its reference, so the actor can be read after destroy. The flag also
  // shows that the walk got through to the rows at the end.
  EXPECT_TRUE(a->destroyed);
}

// A few effects of names reached by name on the actor itself.
TEST(ActorWalkByName, PositionAndListenersWrittenByNameReachTheActor) {
  scenebuilder::Scene scene;
  Ref<Actor> a = scene.place(scene.type(10, 3, scene.sprite(16, 16)), 10, 10);
  // The arguments are taken by value into a named vector, which stays alive until the method has
  // returned. The result comes back as a Dynamic, which the caller converts.
  auto call = [&](const char* name, std::vector<Dynamic> args) { return core::callMethod(*a, name, core::Args(args)); };
  call("setXY", {Dynamic(40.0), Dynamic(25.0)});
  // The write goes in by name and is read back through the C++ method, then by name as well, so
  // both ways must reach the same position. Passing false asks for the value without rounding.
  EXPECT_EQ(a->getX(false), 40);
  EXPECT_EQ(a->getY(false), 25);
  EXPECT_EQ(call("getX", {Dynamic(false)}).toFloat(), 40);
  // A listener recorded by name leaves its list with the actor's listeners.
  Ref<core::Function> listener = actortest::fn([](core::Args) {});
  // Two steps are needed: the push puts the listener into the list, and registerListener records
  // which list it is in, so that removeAllListeners can find it there.
  a->whenUpdatedListeners->push(Dynamic(listener));
  // The count is compared with this starting value and not with a fixed number, so references the
  // actor already holds don't disturb the check.
  const size_t recorded = a->allListenerReferences->size();
  call("registerListener", {Dynamic(a->whenUpdatedListeners), Dynamic(listener)});
  EXPECT_EQ(a->allListenerReferences->size(), recorded + 1);
  call("removeAllListeners", {});
  EXPECT_TRUE(a->whenUpdatedListeners->empty());
  // The field is set by name and read through a method called by name, so both must work on the
  // same stored flag.
  core::setField(*a, "paused", Dynamic(true));
  EXPECT_TRUE(call("isPaused", {}).toBool());
}

// A display object named as the transform object by name and dropped by the
// script still takes the actor's matrix at the next drawing step.
TEST(ActorWalkByName, ATransformObjectNamedByNameOutlivesTheScriptsHold) {
  scenebuilder::Scene scene;
  Ref<Actor> a = scene.place(scene.type(10, 3, scene.sprite(16, 16)), 10, 10);
  // The sprite is made inside the call and the test keeps no reference to it. Once this statement
  // ends, only the actor can keep it alive.
  core::setField(*a, "transformObj", Dynamic(core::make<platform::display::Sprite>()));
  a->updateDrawingMatrix(true);
  // This is a plain pointer that owns nothing. It is good only while the field still holds the
  // sprite, so it must not be used after the field is written again below.
  auto* named = core::getField(*a, "transformObj").as<platform::display::DisplayObject>();
  // The lines below read through the pointer, so the test has to stop here if the field holds no
  // display object.
  ASSERT_NE(named, nullptr);
  // A different object shows that the write by name was taken and that the field no longer names
  // the actor.
  EXPECT_NE(named, a.get());
  EXPECT_EQ(named->matrix().tx, a->transformMatrix.tx);
  // Now the actor is named as its own transform object. This also takes the field's hold off the
  // sprite, and two steps of the scene must then run and leave the field as it is.
  core::setField(*a, "transformObj", Dynamic(a));
  scene.step(2);
  EXPECT_EQ(core::getField(*a, "transformObj").asObject(), a.get());
}

// The tween set's four slots take a tween of their own class only: pause,
// cancel and the actor's moves read them without a test. A tween a script
// keeps calls back into nothing once its actor is gone.
TEST(ActorWalkByName, TheTweenSetStaysSoundWhateverAScriptWritesOrKeeps) {
  scenebuilder::Scene scene;
  Ref<Actor> a = scene.place(scene.type(10, 3, scene.sprite(16, 16)), 10, 10);
  // The reference reaches into the actor's own tween set, so it may be used only while the actor
  // keeps that set.
  auto& props = *a->tweenProps;
  for (const char* slot : {"xy", "angle", "alpha", "realScaleXY"}) {
    // This copy of the slot's value is what each attempt below is compared with, by identity and
    // not by content.
    const Dynamic before = core::getField(props, slot);
    // The four strangers are null, a number, a text and an object of an unrelated class. The null
    // matters as much as the rest, because an empty slot would break code that reads it without a
    // test.
    for (const Dynamic& stranger : {Dynamic(), Dynamic(3), Dynamic("text"), Dynamic(a)}) {
      // A refused write may either throw or pass without effect, and both are accepted. What
      // counts is that the slot still holds its old tween. An exception of another type would fail
      // the test.
      try {
        core::setField(props, slot, stranger);
      } catch (const core::ThrownString&) {
      }
      EXPECT_EQ(core::getField(props, slot).asObject(), before.asObject()) << slot << " <- " << stranger.toString();
    }
  }
  // After the refused writes the four moves run at the same time, one for each slot, to show that
  // the tweens still work. Each lasts 0.05 seconds, which is 50 ms.
  a->moveTo(30, 40, 0.05);
  a->fadeTo(0.5, 0.05);
  a->growTo(2, 2, 0.05);
  a->spinTo(90, 0.05);
  // Ten steps are enough to finish the 50 ms, so the checks compare with the end values exactly
  // and allow no tolerance.
  scene.step(10);
  EXPECT_EQ(a->getX(false), 30);
  EXPECT_EQ(a->alpha(), 0.5);
  // Nothing is compared after these three calls. They go through the slots the loop tried to
  // overwrite, and the test asks only that they run without failing.
  props.pause();
  props.unpause();
  props.cancel();

  // This actor is created with only an engine and is not placed in the scene as the others are, so
  // that dropping the reference below can end its life.
  Actor::Args args;
  args.engine = &scene.engine();
  Ref<Actor> gone = Actor::create(args);
  // The test takes its own hold on the tween, as a script might, so the tween can outlast the
  // actor and the set it came from.
  Ref<com::tessary::utils::motion::TweenFloat2> kept = gone->tweenProps->xy;
  // The actor has to go before the tween starts, so that the whole run, its end included, happens
  // without an owner.
  gone = nullptr;
  // The values run from 0 to 10 over 50 ms. Starting the tween must already work without the
  // actor.
  kept->tween(0, 10, 0, 10, com::tessary::utils::motion::Easing::linear, 50);
  scene.step(10);
  // The tween is still updated to its end without its actor: it reports that it has finished, and
  // its first value stands exactly at 10.
  EXPECT_TRUE(kept->finished);
  EXPECT_EQ(kept->value1, 10);
}

}  // namespace
