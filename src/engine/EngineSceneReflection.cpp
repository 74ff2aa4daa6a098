// The by-name members of scene switching, layer management, game attributes,
// groups and unit conversion, added to the engine's table.
#include "box2D/common/ValueRef.h"
#include "box2D/common/math/B2Vec2.h"
#include "core/ClassBuilder.h"
#include "engine/Engine.h"
#include "graphics/transitions/Transition.h"
#include "models/Actor.h"
#include "models/actor/ActorType.h"
#include "models/actor/Group.h"
#include "models/scene/ActorInstance.h"
#include "models/scene/Layer.h"

namespace com::tessary {

using core::Dynamic;

// Binds members directly where the table can convert the arguments itself. A lambda stands in
// where they are taken apart by hand, as for references, layers and optional numbers. The strings
// are the names callers look up, so changing one breaks them even though the code still compiles.
void Engine::registerSceneMembers(core::ClassBuilder<Engine>& b) {
  using E = Engine;
  using RL = models::scene::layers::RegularLayer;
  // Gives null for an argument that is not a regular layer, and the engine method receives that
  // null.
  auto layerArg = [](core::Args a, size_t i) { return core::arg(a, i).as<RL>(); };
  // A y factor left out takes the x factor.
  auto optional = [](core::Args a, size_t i) {
    // Missing and null both count as left out, but zero is a value: (2, 0.5) lets y follow x at
    // 0.5, while (2, 0.5, 0) sets y to 0.
    return i < a.size() && !a[i].isNull() ? std::optional<double>(a[i].toFloat()) : std::nullopt;
  };
  b.dynamicMethod("switchScene",
                  [](E& e, core::Args a) {
                    // An argument that is not a transition counts as none.
                    e.switchScene(core::arg(a, 0).toInt(), core::arg(a, 1).asRef<Transition>(),
                                  core::arg(a, 2).asRef<Transition>());
                    // The member has no result, so by-name callers get a null value.
                    return Dynamic();
                  })
      .method("enterScene", &E::enterScene)
      .method("isTransitioningOut", &E::isTransitioningOut)
      .method("cleanup", &E::cleanup)
      .method("getLayerById", &E::getLayerById, {true})
      .method("getLayerByName", &E::getLayerByName, {true})
      .method("getLayerByOrder", &E::getLayerByOrder)
      .method("getLayer", &E::getLayer)
      .deprecated("getLayer", "Use getLayerById or getLayerByName")
      .method("getTopLayer", &E::getTopLayer)
      .method("getMiddleLayer", &E::getMiddleLayer)
      .method("getBottomLayer", &E::getBottomLayer)
      .method("getNumberOfActorsWithinLayer", &E::getNumberOfActorsWithinLayer)
      .method("getNumberOfLayers", &E::getNumberOfLayers)
      .method("getOrderOfLayer", &E::getOrderOfLayer)
      .method("moveLayerToOrder", &E::moveLayerToOrder)
      .method("refreshLayers", &E::refreshLayers)
      .method("getNextLayerID", &E::getNextLayerID)
      .dynamicMethod("insertLayer",
                     [](E& e, core::Args a) {
                       // Taken as a counted reference, so the layer stays alive during the call
                       // even if the caller holds no other reference.
                       e.insertLayer(core::arg(a, 0).asRef<RL>(), core::arg(a, 1).toInt());
                       return Dynamic();
                     })
      .method("removeLayer", &E::removeLayer)
      .method("moveActorToLayer", &E::moveActorToLayer)
      .method("removeActorFromLayer", &E::removeActorFromLayer)
      .method("sendToBack", &E::sendToBack)
      .method("bringToFront", &E::bringToFront)
      .method("sendBackward", &E::sendBackward)
      .method("bringForward", &E::bringForward)
      .method("initPhysics", &E::initPhysics)
      .method("loadTerrain", &E::loadTerrain)
      .method("initLayers", &E::initLayers)
      .method("loadRegions", &E::loadRegions)
      .method("loadTerrainRegions", &E::loadTerrainRegions)
      .method("loadActors", &E::loadActors)
      .method("loadCamera", &E::loadCamera)
      .method("loadJoints", &E::loadJoints)
      .method("loadDeferredActors", &E::loadDeferredActors)
      .method("initActorScripts", &E::initActorScripts)
      .method("createActor", &E::createActor)
      .method("createActorOfType", &E::createActorOfType)
      .method("getValue", &E::getValue)
      .method("setValue", &E::setValue)
      .dynamicMethod("say",
                     [](E& e, core::Args a) {
                       // Unlike the void members, this hands the result of the call back to the
                       // caller. An argument that is not an array arrives as a null reference.
                       return e.say(core::arg(a, 0).toString(), core::arg(a, 1).toString(),
                                    core::arg(a, 2).asRef<core::Array>());
                     })
      .dynamicMethod("shout",
                     [](E& e, core::Args a) {
                       return e.shout(core::arg(a, 0).toString(), core::arg(a, 1).asRef<core::Array>());
                     })
      .method("setGameAttribute", &E::setGameAttribute)
      .method("getGameAttribute", &E::getGameAttribute)
      .method("getGroup", &E::getGroup)
      .method("getGroupByName", &E::getGroupByName)
      .method("enableGlobalSleeping", &E::enableGlobalSleeping)
      .method("disableGlobalSleeping", &E::disableGlobalSleeping)
      .method("setOffscreenTolerance", &E::setOffscreenTolerance)
      .dynamicMethod("setScrollFactor",
                     [optional](E& e, core::Args a) {
                       // Takes the layer as a number, where setLayerScrollFactor below takes the
                       // layer object. The helper is captured by value because the table keeps
                       // this lambda after registerSceneMembers has returned, when a reference to
                       // a local would dangle.
                       e.setScrollFactor(core::arg(a, 0).toInt(), core::arg(a, 1).toFloat(), optional(a, 2));
                       return Dynamic();
                     })
      .dynamicMethod("setLayerScrollFactor", [layerArg, optional](E& e, core::Args a) {
        e.setLayerScrollFactor(layerArg(a, 0), core::arg(a, 1).toFloat(), optional(a, 2));
        return Dynamic();
      });
}

// Shared body for the by-name unit conversions: the caller picks the conversion by function
// pointer. The vector is changed in place, so a script that still needs the old values must copy
// them first.
Dynamic Engine::convertVectorByName(core::Args a,
                                    box2D::common::math::B2Vec2& (*convert)(box2D::common::math::B2Vec2&)) {
  auto* v = core::arg(a, 0).as<box2D::common::ValueRef<box2D::common::math::B2Vec2>>();
  // An argument that is not a wrapped vector is left untouched and gives null.
  if (!v) return Dynamic();
  // The returned reference is ignored; the result counts only as far as `convert` writes it into
  // the vector it was given.
  convert(v->value());
  // Returns the argument itself, not a new vector, so the result and the caller's own variable
  // refer to the same converted object.
  return core::arg(a, 0);
}

}  // namespace com::tessary
