// The by-name members of the actor registry and recycling, and of the joints,
// regions and terrain regions, added to the engine's table. Arguments of the
// wrong class count as none; left-out trailing arguments take the defaults the
// operations declare.
#include "box2D/collision/shapes/B2Shape.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/joints/B2DistanceJoint.h"
#include "box2D/dynamics/joints/B2Joint.h"
#include "box2D/dynamics/joints/B2LineJoint.h"
#include "box2D/dynamics/joints/B2RevoluteJoint.h"
#include "core/ClassBuilder.h"
#include "engine/Engine.h"
#include "models/Actor.h"
#include "models/Region.h"
#include "models/Terrain.h"
#include "models/actor/ActorType.h"

namespace com::tessary {

// Appends the methods for actors, joints, regions and terrain to the builder that registerClass
// owns, so they share one table with the engine's other members. Braced lists hold the defaults
// for trailing parameters, matched from the last one backwards. They must keep the order and
// number of the parameters in the C++ signatures, and change along with them.
void Engine::registerRegistryMembers(core::ClassBuilder<Engine>& b) {
  using E = Engine;
  using core::Dynamic;
  b.method("getActor", &E::getActor)
      .method("getActorsOfType", &E::getActorsOfType)
      .method("getRecycledActorsOfType", &E::getRecycledActorsOfType)
      .method("removeActor", &E::removeActor)
      .method("recycleActor", &E::recycleActor)
      .method("getRecycledActorOfType", &E::getRecycledActorOfType)
      .method("getRecycledActorOfTypeOnLayer", &E::getRecycledActorOfTypeOnLayer)
      .method("optimizePool", &E::optimizePool)
      .method("createActorInNextScene", &E::createActorInNextScene);

  // The ten defaults of createHingeJoint and createSlidingJoint cover everything after the first
  // body, so a script may pass that body alone: it is then joined to the ground, with a free
  // identifier chosen because of the -1.
  b.method("nextJointID", &E::nextJointID)
      .method("addJoint", &E::addJoint)
      .method("getJoint", &E::getJoint)
      .method("destroyJoint", &E::destroyJoint)
      .method("createStickJoint", &E::createStickJoint, {-1, false, 0.0, 0.0})
      .method("createCustomStickJoint", &E::createCustomStickJoint)
      .method("createHingeJoint", &E::createHingeJoint,
              {Dynamic(), Dynamic(), -1, false, false, false, 0.0, 0.0, 0.0, 0.0})
      .method("createSlidingJoint", &E::createSlidingJoint,
              {Dynamic(), Dynamic(), -1, false, false, false, 0.0, 0.0, 0.0, 0.0});

  // By name, createRegion leaves x and y unshifted unless offset is passed, while the box and
  // circle forms choose the shift themselves.
  b.method("nextRegionID", &E::nextRegionID)
      .method("addRegion", &E::addRegion)
      .method("createRegion", &E::createRegion, {false})
      .method("createBoxRegion", &E::createBoxRegion)
      .method("createCircularRegion", &E::createCircularRegion)
      .method("removeRegion", &E::removeRegion)
      .method("getRegion", &E::getRegion)
      .method("getRegions", &E::getRegions)
      .method("isInRegion", &E::isInRegion);

  // The 1 is the default groupID. For createTerrainRegion it follows the default for offset, so a
  // script that passes a group must pass offset too.
  b.method("nextTerrainRegionID", &E::nextTerrainRegionID)
      .method("addTerrainRegion", &E::addTerrainRegion)
      .method("createTerrainRegion", &E::createTerrainRegion, {false, 1})
      .method("createBoxTerrainRegion", &E::createBoxTerrainRegion, {1})
      .method("createCircularTerrainRegion", &E::createCircularTerrainRegion, {1})
      .method("removeTerrainRegion", &E::removeTerrainRegion)
      .method("getTerrainRegion", &E::getTerrainRegion)
      .method("getTerrainRegions", &E::getTerrainRegions);
}

}  // namespace com::tessary
