// The actor reached by name: its fields in declaration order (the contact
// owner's among them), the shape property, every method with its defaults,
// and its statics. Names it does not know go on to the display base.
#include "behavior/Behavior.h"
#include "box2D/collision/shapes/B2PolygonShape.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2BodyDef.h"
#include "box2D/dynamics/B2Fixture.h"
#include "box2D/dynamics/contacts/B2Contact.h"
#include "core/ClassBuilder.h"
#include "engine/Engine.h"
#include "graphics/BitmapAnimation.h"
#include "graphics/G.h"
#include "graphics/fonts/Label.h"
#include "behavior/BehaviorManager.h"
#include "models/Actor.h"
#include "models/actor/ActorTweenProperties.h"
#include "models/actor/ActorType.h"
#include "models/actor/Animation.h"
#include "models/actor/Collision.h"
#include "models/actor/Group.h"
#include "models/actor/Sprite.h"
#include "models/collision/Hitbox.h"
#include "models/collision/Masklist.h"
#include "models/scene/Layer.h"
#include "platform/display/BitmapData.h"

namespace com::tessary::models {

using box2D::common::ValueRef;
using box2D::dynamics::ContactOwner;
using core::Dynamic;
using core::Ref;

// The quoted name is the one the class goes by at run time. It is spelled with dots and is
// separate from the C++ namespace, so renaming one does not change the other.
DD_DEFINE_CLASS(Actor, "com.tessary.models.Actor")

namespace {

// A flag that a caller left out or passed as null takes its default.
bool flag(core::Args a, size_t i, bool byDefault) {
  // Read through core::arg and not a[i], because a caller may pass fewer arguments than the method
  // has.
  const Dynamic& v = core::arg(a, i);
  // Null is not the same as false here. With a default of true, a missing or null argument gives
  // true and an explicit false gives false. The rotate entry below reads its inRadians this way,
  // so rotate(2, null) turns by 2 radians, not 2 degrees.
  return v.isNull() ? byDefault : v.toBool();
}

// The getters for dummy and zero receive a const actor, but the ValueRef they return points into
// it and has to keep it alive, which takes a counted reference to a non-const one. What a script
// gets is therefore the live vector, not a copy: writing to it changes the actor, and for dummy
// the next push or impulse overwrites it.
Ref<Actor> selfRef(const Actor& a) { return Ref<Actor>(const_cast<Actor*>(&a)); }

std::vector<int32_t> groupsOf(const Dynamic& v) {
  std::vector<int32_t> out;
  // A value that is not an array, null included, gives an empty list and not an error. Order and
  // duplicates are kept, so an array of 3, 3, 7 comes out as 3, 3, 7, with each entry turned into
  // an int.
  if (auto* list = v.as<core::Array>())
    for (const Dynamic& d : list->items()) out.push_back(d.toInt());
  return out;
}

// A contact owner's field as a field of the actor.
template <class M>
M Actor::*owner(M ContactOwner::*member) {
  // In C++ the type of a member pointer names the class that declares the member, so even
  // &Actor::ID would be a pointer into ContactOwner. The cast turns it into a pointer into Actor,
  // which is what the other fields hand to the builder. It compiles as long as ContactOwner is an
  // accessible, unambiguous and non-virtual base of Actor.
  return static_cast<M Actor::*>(member);
}

// Maps a script's positional arguments, 0 to 19, onto the named fields of Args. The positions are
// the contract with callers: a new argument belongs at the end, since one put in the middle would
// shift those after it without any error.
Actor::Args argsOf(core::Args a) {
  Actor::Args r;
  r.engine = core::arg(a, 0).as<Engine>();
  r.ID = core::arg(a, 1).toInt();
  r.groupID = core::arg(a, 2).toInt();
  r.x = core::arg(a, 3).toFloat();
  r.y = core::arg(a, 4).toFloat();
  // The size has to be tested before a[5] is read. Missing and null both become -1, the value
  // getLayerID also gives for no layer, while an explicit 0 is kept as layer ID 0.
  r.layerID = a.size() > 5 && !a[5].isNull() ? a[5].toInt() : -1;
  // Width and height fall back to 32 each on their own: a caller who passes a width of 50 and no
  // height gets 50 by 32. An explicit 0 stays 0.
  r.width = a.size() > 6 && !a[6].isNull() ? a[6].toFloat() : 32;
  r.height = a.size() > 7 && !a[7].isNull() ? a[7].toFloat() : 32;
  // The object arguments are checked casts, so one of another class arrives as null, just like one
  // that was left out.
  r.sprite = core::arg(a, 8).asRef<actor::Sprite>();
  r.behaviorValues = core::arg(a, 9).asRef<core::StringMap>();
  r.actorType = core::arg(a, 10).asRef<actor::ActorType>();
  r.bodyDef = core::arg(a, 11).asRef<box2D::dynamics::B2BodyDef>();
  r.isSensor = flag(a, 12, false);
  r.isStationary = flag(a, 13, false);
  r.isKinematic = flag(a, 14, false);
  r.canRotate = flag(a, 15, false);
  // Passed on unconverted as a Dynamic, so whoever reads Args has to find out what kind of value
  // it is.
  r.shape = core::arg(a, 16);
  // The one flag here whose default is true: to switch it off a caller must pass false, as null
  // leaves it on.
  r.autoScale = flag(a, 17, true);
  r.ignoreGravity = flag(a, 18, false);
  // Taken as it comes, with no range check at this point. The methods of the actor compare it with
  // NORMAL_PHYSICS first and treat other values as a mode without a body.
  r.physicsMode = core::arg(a, 19).toInt();
  return r;
}

}  // namespace

// Builds the table through which scripts reach the actor. The quoted names are what scripts use,
// so they must stay when a C++ member is renamed, and a new member stays out of reach until it has
// an entry. The values in braces are defaults for the last parameters, matched from the end:
// moveTo with 1.0 and null means a duration of one second and no easing given, while x and y have
// none. Methods whose arguments or results need converting by hand are entered as a dynamicMethod
// with a lambda.
void Actor::registerClass() {
  using A = Actor;
  core::ClassBuilder<A> c(staticClass());
  // Construction by name goes through argsOf and then create, so a script fills the same Args as
  // C++ code would. The result is handed out as a counted reference to the object base, which
  // keeps the new actor alive until the caller has taken it.
  c.parent<platform::display::Sprite>()
      .constructor([](core::Args a) { return Ref<core::Object>(create(argsOf(a))); })
      // ---- fields, in declaration order ----
      .field("engine", &A::engine)
      .field("createTime", &A::createTime)
      .field("ID", owner(&ContactOwner::ID))
      .field("groupID", &A::groupID)
      .field("cachedLayer", &A::cachedLayer)
      .field("layer", &A::layer)
      .field("typeID", &A::typeID)
      .field("type", &A::type)
      .field("recycled", owner(&ContactOwner::recycled))
      .field("paused", &A::paused)
      .field("isRegion", &A::isRegion)
      .field("isTerrainRegion", &A::isTerrainRegion)
      .field("isTerrain", &A::isTerrain)
      .field("destroyed", &A::destroyed)
      .field("drawActor", &A::drawActor)
      .field("isHUD", &A::isHUD)
      .field("alwaysSimulate", &A::alwaysSimulate)
      .field("isCamera", &A::isCamera)
      .field("killLeaveScreen", &A::killLeaveScreen)
      .field("physicsMode", &A::physicsMode)
      .field("autoScale", &A::autoScale)
      .field("dead", &A::dead)
      .field("dying", &A::dying)
      .field("fixedRotation", &A::fixedRotation)
      .field("ignoreGravity", &A::ignoreGravity)
      .field("defaultGravity", &A::defaultGravity)
      .field("collidable", &A::collidable)
      .field("solid", &A::solid)
      .field("resetOrigin", &A::resetOrigin)
      .field("realX", &A::realX)
      .field("realY", &A::realY)
      .field("realAngle", &A::realAngle)
      .field("realScaleX", &A::realScaleX)
      .field("realScaleY", &A::realScaleY)
      .field("lastX", &A::lastX)
      .field("lastY", &A::lastY)
      .field("lastAngle", &A::lastAngle)
      .field("lastScale", &A::lastScale)
      .field("colX", &A::colX)
      .field("colY", &A::colY)
      .field("xSpeed", &A::xSpeed)
      .field("ySpeed", &A::ySpeed)
      .field("rSpeed", &A::rSpeed)
      .field("continuousCollision", &A::continuousCollision)
      .field("tweenProps", &A::tweenProps)
      .field("cacheWidth", &A::cacheWidth)
      .field("cacheHeight", &A::cacheHeight)
      .field("currAnimation", &A::currAnimation)
      .field("currAnimationName", &A::currAnimationName)
      .field("animationMap", &A::animationMap)
      .field("bitmapFilters", &A::bitmapFilters)
      .field("sprite", &A::sprite)
      .field("shapeMap", &A::shapeMap)
      .field("originMap", &A::originMap)
      .field("defaultAnim", &A::defaultAnim)
      .field("currOrigin", &A::currOrigin)
      .field("currOffset", &A::currOffset)
      .field("cacheAnchor", &A::cacheAnchor)
      .computed(
          "transformObj", [](const A& a) { return a.transformObj; },
          [](A& a, platform::display::DisplayObject* o) {
            // The plain pointer is switched first. Replacing the hold on the next line may free
            // the old object, and by then transformObj no longer points to it.
            a.transformObj = o;
            // transformObj itself does not own anything, so this second field keeps a foreign
            // object alive for as long as it is in use. The actor is left out: a counted reference
            // to itself would keep its own count above zero, and it would not be freed. When the
            // same object is set again, the new reference is taken before the old one is dropped,
            // so it survives.
            a.transformHold_ = core::Ref<platform::display::DisplayObject>(o == &a ? nullptr : o);
          })
      .field("transformPoint", &A::transformPoint)
      .valueField("transformMatrix", &A::transformMatrix)
      .field("updateMatrix", &A::updateMatrix)
      .valueField("drawMatrix", &A::drawMatrix)
      .field("label", &A::label)
      .field("attachedImages", &A::attachedImages)
      .field("smoothMove", &A::smoothMove)
      .field("firstMove", &A::firstMove)
      .field("snapOnSet", &A::snapOnSet)
      .field("drawX", &A::drawX)
      .field("drawY", &A::drawY)
      .field("moveMultiplier", &A::moveMultiplier)
      .field("moveXDistance", &A::moveXDistance)
      .field("moveYDistance", &A::moveYDistance)
      .field("minMove", &A::minMove)
      .field("maxMove", &A::maxMove)
      .field("behaviors", &A::behaviors)
      .field("registry", &A::registry)
      .field("allListeners", &A::allListeners)
      .field("allListenerReferences", &A::allListenerReferences)
      .field("whenCreatedListeners", &A::whenCreatedListeners)
      .field("whenUpdatedListeners", &A::whenUpdatedListeners)
      .field("whenDrawingListeners", &A::whenDrawingListeners)
      .field("whenKilledListeners", &A::whenKilledListeners)
      .field("mouseOverListeners", &A::mouseOverListeners)
      .field("positionListeners", &A::positionListeners)
      .field("collisionListeners", &A::collisionListeners)
      .field("positionListenerCount", &A::positionListenerCount)
      .field("collisionListenerCount", &A::collisionListenerCount)
      .field("mouseState", &A::mouseState)
      .field("lastScreenState", &A::lastScreenState)
      .field("lastSceneState", &A::lastSceneState)
      .field("isOnScreenCache", &A::isOnScreenCache)
      .field("body", &A::body)
      .field("bodyDef", &A::bodyDef)
      .field("md", &A::md)
      .field("bodyScale", &A::bodyScale)
      .field("handlesCollisions", &A::handlesCollisions)
      .field("contacts", owner(&ContactOwner::contacts))
      .field("regionContacts", owner(&ContactOwner::regionContacts))
      .field("collisions", owner(&ContactOwner::collisions))
      .computed("dummy", [](const A& a) { return Dynamic(ValueRef<B2Vec2>::into(selfRef(a), &selfRef(a)->dummy)); })
      .computed("zero", [](const A& a) { return Dynamic(ValueRef<B2Vec2>::into(selfRef(a), &selfRef(a)->zero)); })
      .field("defaultHitbox", &A::defaultHitbox)
      .field("defaultMasklist", &A::defaultMasklist)
      .field("contactCount", owner(&ContactOwner::contactCount))
      .field("collisionsCount", owner(&ContactOwner::collisionsCount))
      .property("shape", &A::get_shape, &A::set_shape)
      .field("HITBOX", &A::HITBOX)
      .field("_mask", &A::_mask)
      .field("colMask", &A::colMask)
      .field("_x", &A::_x)
      .field("_y", &A::_y)
      .field("_moveX", &A::_moveX)
      .field("_moveY", &A::_moveY)
      .field("_point", &A::_point)
      .field("simpleCollisions", &A::simpleCollisions)
      .field("collidedList", &A::collidedList)
      .field("listChecked", &A::listChecked);

  // ---- methods ----
  c.method("accelerate", &A::accelerate)
      .method("accelerateX", &A::accelerateX)
      .method("accelerateY", &A::accelerateY)
      .method("addAnim", &A::addAnim)
      .method("addAnimation", &A::addAnimation)
      .method("addBehavior", &A::addBehavior)
      .method("addCircularShape", &A::addCircularShape)
      .method("addCollision", &A::addCollision)
      .method("addContact", &A::addContact)
      .method("addPolygonalShape", &A::addPolygonalShape)
      .method("addRectangularShape", &A::addRectangularShape)
      .method("addRegionContact", &A::addRegionContact)
      .method("addVertex", &A::addVertex)
      .method("adjustByHeight", &A::adjustByHeight, {false})
      .method("adjustByWidth", &A::adjustByWidth, {false})
      .method("alreadyCollided", &A::alreadyCollided)
      .method("alwaysSimulates", &A::alwaysSimulates)
      .method("anchorToScreen", &A::anchorToScreen)
      .method("applyImpulse", &A::applyImpulse)
      .method("applyImpulseInDirection", &A::applyImpulseInDirection)
      .method("applyTorque", &A::applyTorque)
      .method("bringForward", &A::bringForward)
      .method("bringToFront", &A::bringToFront)
      .method("cancelTweens", &A::cancelTweens)
      .method("changeAngularVelocity", &A::changeAngularVelocity)
      .method("checkScreenState", &A::checkScreenState)
      .method("clearCollidedList", &A::clearCollidedList)
      .method("clearCollisionInfoList", &A::clearCollisionInfoList)
      .method("clearFilters", &A::clearFilters)
      .method("collide", &A::collide)
      .method("collideInto", &A::collideInto)
      .dynamicMethod("collideTypes",
                     [](A& a, core::Args x) {
                       // Wrapped by hand because the C++ method wants a vector of ints while a
                       // script passes an array. groupsOf copies it, so changes the method might
                       // make to the vector do not reach the script's array. Arguments 1 and 2 are
                       // the position to test at.
                       Actor* hit = a.collideTypes(groupsOf(core::arg(x, 0)), core::arg(x, 1).toFloat(),
                                                   core::arg(x, 2).toFloat());
                       // The cast to the object base states which kind of value the Dynamic is to
                       // hold, instead of leaving the choice among its constructors to the
                       // compiler.
                       return Dynamic(static_cast<const core::Object*>(hit));
                     })
      .method("collideWith", &A::collideWith)
      .method("createFixture", &A::createFixture)
      .method("defaultShapeChanged", &A::defaultShapeChanged)
      .method("destroy", &A::destroy)
      .method("die", &A::die)
      .method("disableActorDrawing", &A::disableActorDrawing)
      .method("disableBehavior", &A::disableBehavior)
      .method("disableRotation", &A::disableRotation)
      .method("disposeRemovedCollisionInfo", &A::disposeRemovedCollisionInfo)
      .method("drawImage", &A::drawImage)
      .method("drawsImage", &A::drawsImage)
      .method("enableActorDrawing", &A::enableActorDrawing)
      .method("enableAllBehaviors", &A::enableAllBehaviors)
      .method("enableBehavior", &A::enableBehavior)
      .method("enableRotation", &A::enableRotation)
      .method("enableSmoothMotion", &A::enableSmoothMotion)
      .method("fadeTo", &A::fadeTo, {1.0, Dynamic()})
      .method("fillCollisionInfo", &A::fillCollisionInfo)
      .method("follow", &A::follow)
      .method("followWithOffset", &A::followWithOffset)
      .method("get_shape", &A::get_shape)
      .method("getActorValue", &A::getActorValue)
      .method("getAllCollisionInfo", &A::getAllCollisionInfo)
      .method("getAngle", &A::getAngle)
      .method("getAngleInDegrees", &A::getAngleInDegrees)
      .method("getAngularDamping", &A::getAngularDamping)
      .method("getAngularMass", &A::getAngularMass)
      .method("getAngularVelocity", &A::getAngularVelocity)
      .method("getAnimation", &A::getAnimation)
      .method("getBody", &A::getBody)
      .method("getBounciness", &A::getBounciness)
      .method("getCurrentFrame", &A::getCurrentFrame)
      .method("getCurrentImage", &A::getCurrentImage)
      .method("getFriction", &A::getFriction)
      .method("getGroup", &A::getGroup)
      .method("getGroupID", &A::getGroupID)
      .method("getHeight", &A::getHeight)
      .method("getID", &A::getID)
      .method("getIsRegion", &A::getIsRegion)
      .method("getIsTerrainRegion", &A::getIsTerrainRegion)
      .method("getLastCollidedActor", &A::getLastCollidedActor)
      .method("getLastCreatedFixture", &A::getLastCreatedFixture)
      .method("getLayer", &A::getLayer)
      .method("getLayerID", &A::getLayerID)
      .method("getLayerName", &A::getLayerName)
      .method("getLayerOrder", &A::getLayerOrder)
      .method("getLinearDamping", &A::getLinearDamping)
      .method("getMass", &A::getMass)
      .method("getName", &A::getName)
      .method("getNumFrames", &A::getNumFrames)
      .method("getPhysicsHeight", &A::getPhysicsHeight)
      .method("getPhysicsWidth", &A::getPhysicsWidth)
      .method("getScreenX", &A::getScreenX)
      .method("getScreenY", &A::getScreenY)
      .method("getType", &A::getType)
      .method("getValue", &A::getValue)
      .method("getWidth", &A::getWidth)
      .method("getX", &A::getX, {true})
      .method("getXCenter", &A::getXCenter)
      .method("getXVelocity", &A::getXVelocity)
      .method("getY", &A::getY, {true})
      .method("getYCenter", &A::getYCenter)
      .method("getYVelocity", &A::getYVelocity)
      .method("getZIndex", &A::getZIndex)
      .method("growTo", &A::growTo, {1.0, 1.0, 1.0, Dynamic()})
      .method("handleCollisions", &A::handleCollisions)
      .method("handleCollisionsSimple", &A::handleCollisionsSimple)
      .method("hasActorValue", &A::hasActorValue)
      .method("hasBehavior", &A::hasBehavior)
      .method("ignoresGravity", &A::ignoresGravity)
      .method("initBody", &A::initBody)
      .method("initFromBody", &A::initFromBody)
      .method("initScripts", &A::initScripts)
      .method("innerUpdate", &A::innerUpdate)
      .method("internalUpdate", &A::internalUpdate)
      .method("isAlive", &A::isAlive)
      .method("isAnchoredToScreen", &A::isAnchoredToScreen)
      .method("isAnimationPlaying", &A::isAnimationPlaying)
      .method("isBehaviorEnabled", &A::isBehaviorEnabled)
      .method("isDying", &A::isDying)
      .method("isInScene", &A::isInScene)
      .method("isMouseDown", &A::isMouseDown)
      .method("isMouseHover", &A::isMouseHover)
      .method("isMouseOver", &A::isMouseOver)
      .method("isMousePressed", &A::isMousePressed)
      .method("isMouseReleased", &A::isMouseReleased)
      .method("isOnScreen", &A::isOnScreen)
      .method("isPausable", &A::isPausable)
      .method("isPaused", &A::isPaused)
      .method("killSelfAfterLeavingScreen", &A::killSelfAfterLeavingScreen)
      .method("makeAlwaysSimulate", &A::makeAlwaysSimulate, {true})
      .method("makeSometimesSimulate", &A::makeSometimesSimulate, {true})
      .method("moveActorBy", &A::moveActorBy, {true, false})
      .method("moveActorTo", &A::moveActorTo, {true, false})
      .method("moveActorTowards", &A::moveActorTowards, {true, false})
      .method("moveBy", &A::moveBy, {1.0, Dynamic()})
      .method("moveCollideX", &A::moveCollideX)
      .method("moveCollideY", &A::moveCollideY)
      .method("moveDown", &A::moveDown)
      .method("moveTo", &A::moveTo, {1.0, Dynamic()})
      .method("moveToBottom", &A::moveToBottom)
      .method("moveToLayer", &A::moveToLayer)
      .method("moveToTop", &A::moveToTop)
      .method("moveUp", &A::moveUp)
      .method("pause", &A::pause)
      .method("push", &A::push)
      .method("pushInDirection", &A::pushInDirection)
      .method("registerListener", &A::registerListener)
      .method("reloadAnimationGraphics", &A::reloadAnimationGraphics)
      .method("removeAllListeners", &A::removeAllListeners)
      .method("removeAttachedImages", &A::removeAttachedImages)
      .method("removeContact", &A::removeContact)
      .method("removeRegionContact", &A::removeRegionContact)
      .method("resetBlendMode", &A::resetBlendMode)
      .method("resetListeners", &A::resetListeners)
      .method("resetReal", &A::resetReal)
      .dynamicMethod("rotate",
                     [](A& a, core::Args x) { return a.rotate(core::arg(x, 0).toFloat(), flag(x, 1, true)), Dynamic(); })
      .method("say", &A::say)
      .method("scaleBody", &A::scaleBody)
      .method("sendBackward", &A::sendBackward)
      .method("sendToBack", &A::sendToBack)
      .method("set_shape", &A::set_shape)
      .method("setActorValue", &A::setActorValue)
      .dynamicMethod("setAngle",
                     [](A& a, core::Args x) { return a.setAngle(core::arg(x, 0).toFloat(), flag(x, 1, true)), Dynamic(); })
      .method("setAngularDamping", &A::setAngularDamping)
      .method("setAngularMass", &A::setAngularMass)
      .method("setAngularVelocity", &A::setAngularVelocity)
      .method("setAnimation", &A::setAnimation)
      .method("setBlendMode", &A::setBlendMode)
      .method("setBounciness", &A::setBounciness)
      .method("setCurrentFrame", &A::setCurrentFrame)
      .method("setFilter", &A::setFilter)
      .method("setFriction", &A::setFriction)
      .method("setIgnoreGravity", &A::setIgnoreGravity, {false})
      .method("setLinearDamping", &A::setLinearDamping)
      .method("setLocation", &A::setLocation)
      .method("setMass", &A::setMass)
      .method("setOriginPoint", &A::setOriginPoint)
      .method("setScreenX", &A::setScreenX)
      .method("setScreenY", &A::setScreenY)
      .method("setValue", &A::setValue)
      .method("setVelocity", &A::setVelocity)
      .method("setX", &A::setX, {false, false})
      .method("setXCenter", &A::setXCenter)
      .method("setXVelocity", &A::setXVelocity)
      .method("setXY", &A::setXY, {false, false})
      .method("setY", &A::setY, {false, false})
      .method("setYCenter", &A::setYCenter)
      .method("setYVelocity", &A::setYVelocity)
      .method("setZIndex", &A::setZIndex)
      .method("shout", &A::shout)
      .method("spinBy", &A::spinBy, {1.0, Dynamic()})
      .method("spinTo", &A::spinTo, {1.0, Dynamic()})
      .method("switchAnimation", &A::switchAnimation, {false})
      .method("switchToDefaultAnimation", &A::switchToDefaultAnimation)
      .dynamicMethod("toString", [](A& a, core::Args) { return Dynamic(a.toString()); })
      .method("unanchorFromScreen", &A::unanchorFromScreen)
      .method("unpause", &A::unpause)
      .method("update", &A::update)
      .method("updateBodyScale", &A::updateBodyScale)
      .method("updateChildrenPositions", &A::updateChildrenPositions)
      .method("updateDrawingMatrix", &A::updateDrawingMatrix, {false})
      .method("updateTweenAlpha", &A::updateTweenAlpha)
      .method("updateTweenAngle", &A::updateTweenAngle)
      .method("updateTweenScaleXY", &A::updateTweenScaleXY)
      .method("updateTweenXY", &A::updateTweenXY);

  // ---- statics ----
  c.staticMethod("resetStatics", &A::resetStatics)
      .listedStatic("GROUP_OFFSET")
      .staticField("recycledAnimation", &recycledAnimation)
      .staticField("lastCollided", &lastCollided)
      .staticFunction("createBox",
                      [](core::Args a) { return Dynamic(createBox(core::arg(a, 0).toFloat(), core::arg(a, 1).toFloat())); })
      .staticField("manifold", &manifold)
      .staticFunction("scaleShape", [](core::Args a) {
        // The centre is optional. It is accepted as a ValueRef, the same wrapper the dummy and
        // zero entries return, so a script can pass one of those vectors directly. Anything else,
        // null included, falls back to a default B2Vec2.
        auto* centre = core::arg(a, 1).as<ValueRef<B2Vec2>>();
        // Because one branch of the choice is a temporary, the result is a copy in both cases.
        // scaleShape therefore cannot change the script's own vector through this argument. The
        // shape is not copied: it is passed as a pointer to the object the script holds.
        scaleShape(core::arg(a, 0).as<box2D::collision::shapes::B2Shape>(), centre ? centre->value() : B2Vec2(),
                   core::arg(a, 2).toFloat());
        // The wrapper has to return a value although scaleShape yields nothing, so scripts get
        // null. The rotate and setAngle entries do the same with a comma and an empty Dynamic.
        return Dynamic();
      });
}

}  // namespace com::tessary::models
