// The actor's logic step: the mouse-over states, the collision records of
// its contacts, its motion, its simple-mode records, its updated listeners
// and the screen and scene test.
#include "engine/Engine.h"
#include "graphics/fonts/Label.h"
#include "input/Input.h"
#include "models/Actor.h"
#include "models/PhysicsMode.h"

namespace com::tessary::models {

using core::Dynamic;
using core::Ref;

// The actor's own count is checked first, then the engine's table. That table holds types and
// groups together, with GROUP_OFFSET added to the group keys.
bool Actor::listensForCollisions() const {
  if (collisionListenerCount > 0) return true;
  if (!engine || !engine->collisionListeners || engine->collisionListeners->size() == 0) return false;
  return engine->collisionListeners->exists(typeID) || engine->collisionListeners->exists(groupID + GROUP_OFFSET);
}

bool Actor::listensForPosition() const {
  if (positionListenerCount > 0) return true;
  if (!engine || !engine->typeGroupPositionListeners || engine->typeGroupPositionListeners->size() == 0) return false;
  return engine->typeGroupPositionListeners->exists(typeID) ||
         engine->typeGroupPositionListeners->exists(groupID + GROUP_OFFSET);
}

// Order matters: normal physics handles its contacts before the motion, simple physics after it,
// since there the motion produces the records. Marked records are disposed of only once the
// listeners have seen them.
void Actor::innerUpdate(double elapsed, bool hudCheck) {
  if (paused || isCamera || dying || dead || destroyed) return;
  if (hudCheck && (isHUD || alwaysSimulate)) return;
  const Ref<Actor> self(this);  // a listener may remove the actor
  if (mouseOverListeners && !mouseOverListeners->empty()) mouseStateMachine();
  if (physicsMode == PhysicsMode::NORMAL_PHYSICS && listensForCollisions()) handleCollisions();
  internalUpdate(true, elapsed);
  if (physicsMode == PhysicsMode::SIMPLE_PHYSICS) {
    if (listensForCollisions()) handleCollisionsSimple();
    disposeRemovedCollisionInfo();
  }
  if (physicsMode != PhysicsMode::MINIMAL_PHYSICS) {
    // The local reference keeps the list alive if a listener replaces the member.
    Ref<core::Array> listeners = whenUpdatedListeners;
    Engine::invokeListeners2(listeners.get(), Dynamic(elapsed));
  }
  if (listensForPosition()) checkScreenState();
  if (label) label->setAlpha(alpha());
}

// The state is stored before the call, so listeners already read the new value.
void Actor::callMouseListeners(int32_t state) {
  mouseState = state;
  Ref<core::Array> listeners = mouseOverListeners;
  Engine::invokeListeners2(listeners.get(), Dynamic(state));
}

void Actor::mouseStateMachine() {
  if (isMouseOver()) {
    // Entering reports 1; staying sets 2 silently. A press on the entering step reports 1 and then
    // 3, and a release adds 5 after either.
    if (mouseState <= 0)
      callMouseListeners(1);
    else
      mouseState = 2;
    if (Input::mousePressed)
      callMouseListeners(3);
    else if (Input::mouseDown)
      callMouseListeners(4);
    if (Input::mouseReleased) callMouseListeners(5);
  } else if (mouseState > 0) {
    // Leaving reports -1 once; the next step away settles silently at 0.
    callMouseListeners(-1);
  } else if (mouseState == -1) {
    mouseState = 0;
  }
}

// Compares with the previous call to find crossings. The lists are invoked on each call, even when
// all four flags are false.
void Actor::checkScreenState() {
  const bool onScreen = isOnScreen();
  // Being on screen counts as being in the scene, so an actor in the padding beyond the scene's
  // edge does not report leaving it.
  const bool inScene = onScreen || isInScene();
  const bool enteredScreen = onScreen && !lastScreenState, exitedScreen = !onScreen && lastScreenState;
  const bool enteredScene = inScene && !lastSceneState, exitedScene = !inScene && lastSceneState;
  const Ref<Actor> self(this);
  Ref<core::Array> own = positionListeners;
  Engine::invokeListeners5(own.get(), Dynamic(enteredScreen), Dynamic(exitedScreen), Dynamic(enteredScene),
                           Dynamic(exitedScene));
  if (engine && engine->typeGroupPositionListeners) {
    Ref<core::IntMap> table = engine->typeGroupPositionListeners;
    for (int32_t key : {groupID + GROUP_OFFSET, typeID}) {
      Ref<core::Array> list = table->get(key).asRef<core::Array>();
      Engine::invokeListeners6(list.get(), Dynamic(self), Dynamic(enteredScreen), Dynamic(exitedScreen),
                               Dynamic(enteredScene), Dynamic(exitedScene));
    }
  }
  // Stored only after the listeners have run, so until then both members hold the previous state.
  lastScreenState = onScreen;
  lastSceneState = inScene;
}

}  // namespace com::tessary::models
