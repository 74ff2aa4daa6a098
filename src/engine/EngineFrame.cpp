// The fixed-step frame loop: each display frame hands over a finished scene
// switch, runs as many 10 ms logic steps as the elapsed time holds, refreshes
// the actors' drawing and draws.
#include <algorithm>

#include "behavior/Script.h"
#include "behavior/TimedTask.h"
#include "box2D/collision/B2AABB.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2World.h"
#include "engine/Engine.h"
#include "engine/Universal.h"
#include "graphics/G.h"
#include "graphics/shaders/PostProcess.h"
#include "graphics/transitions/Transition.h"
#include "input/Input.h"
#include "models/Actor.h"
#include "models/ActorCasts.h"
#include "models/Region.h"
#include "models/actor/Animation.h"
#include "models/scene/Layer.h"
#include "models/scene/Tile.h"
#include "models/scene/TileLayer.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/sys/Timer.h"
#include "utils/motion/TweenManager.h"

namespace com::tessary {

using core::Dynamic;
using core::truncToInt;
using models::Actor;

void Engine::onUpdate(const Dynamic& event) {
  (void)event;
  frame(platform::sys::getTimer());
}

void Engine::frame(double currTime) {
  double elapsed = std::min(currTime - lastTime, 200.0);
  acc += elapsed;
  elapsedTime = elapsed;
  totalElapsedTime += truncToInt(elapsed);

  if (leave) {
    if (leave->isComplete()) {
      leave->deactivate();
      enterScene();
    }
  } else {
    if (enter && enter->isComplete()) {
      enter->deactivate();
      enter->cleanup();
      enter = nullptr;
    }
    if (!sceneInitialized) return;
  }
  postUpdate(currTime);
}

void Engine::postUpdate(double currTime) {
  // No more steps than the 200 ms cap on a frame leaves room for: time owed
  // past that (the time or the step size written by name) is dropped, and a
  // step of no time never runs, for it would never pay off what is owed. Either
  // would otherwise keep this loop going for good.
  if (STEP_SIZE > 0) {
    const int32_t most = 210 / STEP_SIZE + 1;
    for (int32_t n = 0; acc > STEP_SIZE; ++n) {
      if (n == most) {
        acc = STEP_SIZE;
        break;
      }
      update(STEP_SIZE);
      acc -= STEP_SIZE;
      Input::update();
    }
  }
  lastTime = currTime;

  // Dead actors leave before the draw; moved ones get their drawing matrix.
  if (allActors) {
    const core::Ref<core::IntMap> held = allActors;  // kept while listeners may replace it
    for (auto& entry : *held) {
      const core::Ref<Actor> a = entry.second.asRef<Actor>();
      if (!a || (a->physicsMode == 0 && !a->body)) continue;
      if (a->dead || a->dying) {
        removeActor(a.get());
      } else if (a->updateMatrix || a->resetOrigin) {
        a->updateDrawingMatrix();
        a->updateMatrix = a->resetOrigin = false;
      } else if (a->smoothMove && (a->drawX != a->realX || a->drawY != a->realY)) {
        a->updateDrawingMatrix();
      }
    }
  }
  draw();
}

void Engine::update(double elapsed) {
  if (!scene) return;

  utils::motion::TweenManager::update(truncToInt(elapsed));

  // The world's screen box: the view widened by the off-screen tolerances.
  if (!NO_PHYSICS && world) {
    const double lx = (cameraX / SCALE - paddingLeft) / physicsScale;
    const double ly = (cameraY / SCALE - paddingTop) / physicsScale;
    screenBounds_.lowerBound.set(lx, ly);
    screenBounds_.upperBound.set((paddingLeft + screenWidth + paddingRight) / physicsScale + lx,
                                 (paddingTop + screenHeight + paddingBottom) / physicsScale + ly);
    world->setScreenBounds(&screenBounds_);
  }

  // The mouse, in scene pixels: presses, releases, moves and drags.
  {
    int x = truncToInt(Input::mouseX / SCALE);
    int y = truncToInt(Input::mouseY / SCALE);
    if (Input::mousePressed) {
      behavior::Script::mpx = x;
      behavior::Script::mpy = y;
      invokeListeners(whenMousePressedListeners.get());
    }
    if (Input::mouseReleased) {
      behavior::Script::mrx = x;
      behavior::Script::mry = y;
      invokeListeners(whenMouseReleasedListeners.get());
    }
    if (x != mx || y != my) {
      mx = x;
      my = y;
      invokeListeners(whenMouseMovedListeners.get());
      if (Input::mouseDown && !Input::mousePressed) invokeListeners(whenMouseDraggedListeners.get());
    }
  }

  runTasks();

  // Key listeners of the controls pressed or released in this step.
  if (hasKeyPressedListeners && whenKeyPressedListeners) {
    const core::Ref<core::StringMap> held = whenKeyPressedListeners;  // kept while listeners may replace it
    for (auto& entry : *held) {
      const std::string& name = entry.first;
      bool p = Input::pressed(name);
      bool r = Input::released(name);
      if (p || r) {
        Dynamic list = entry.second;
        invokeListeners3(list.as<core::Array>(), Dynamic(p), Dynamic(r));
      }
    }
    keyPollOccurred = true;
  }

  invokeListeners2(whenUpdatedListeners.get(), Dynamic(elapsed));

  // The physics step: 10 ms, three velocity and three position iterations.
  if (!NO_PHYSICS && world) {
    const core::Ref<box2D::dynamics::B2World> w = world;  // a listener may end the scene
    w->step(0.01, 3, 3);
    w->clearForces();
    if (DEBUG_DRAW) w->drawDebugData();
  }

  // Regions report who entered and left them.
  if (regions && regions->size() > 0) {
    const core::Ref<core::IntMap> held = regions;  // kept while listeners may replace it
    for (auto& entry : *held)
      if (const core::Ref<models::Region> r = entry.second.asRef<models::Region>()) r->innerUpdate(elapsed, true);
  }

  // A new step dispatches every pair anew.
  if (disableCollisionList) disableCollisionList->clear();
  if (collisionPairs) collisionPairs->clear();

  models::actor::Animation::updateAll(elapsed);

  // The actor pass: the off-screen test, then recycling of actors that die
  // off screen or the actor's own update.
  if (allActors) {
    const core::Ref<core::IntMap> held = allActors;  // kept while listeners may replace it
    const double left = cameraX / SCALE;
    const double top = cameraY / SCALE;
    for (auto& entry : *held) {
      const core::Ref<Actor> a = models::fastAsRef<Actor>(entry.second);
      if (!a || a->dead || a->recycled) continue;
      const bool bodyActive = a->body && a->body->isActive();
      const bool onScreen = (a->physicsMode != 0 || bodyActive) && a->colX + a->cacheWidth >= left - paddingLeft &&
                            a->colY + a->cacheHeight >= top - paddingTop &&
                            a->colX < paddingRight + (left + screenWidth) &&
                            a->colY < paddingBottom + (top + screenHeight);
      a->isOnScreenCache = onScreen || a->isHUD;
      if (a->physicsMode != 0) {
        if (a->killLeaveScreen && !onScreen)
          recycleActor(a.get());
        else if (onScreen || a->alwaysSimulate || a->isHUD)
          a->innerUpdate(elapsed, false);
      } else if (a->body) {
        if (a->killLeaveScreen && !onScreen)
          recycleActor(a.get());
        else if (bodyActive || a->alwaysSimulate || a->isHUD)
          a->innerUpdate(elapsed, false);
      }
      if (a->dead && disableCollisionList) disableCollisionList->push(entry.second);
    }
  }

  // Actors found dead stop handling collisions.
  keyPollOccurred = false;
  if (disableCollisionList)
    for (const Dynamic& d : disableCollisionList->items())
      if (auto* a = d.as<Actor>()) a->handlesCollisions = false;

  // Animated tiles advance; a changed frame redraws the tile layers.
  if (animatedTiles) {
    const core::Ref<core::Array> held = animatedTiles;
    for (size_t i = 0; i < held->size(); ++i)
      if (auto* t = (*held)[i].as<models::scene::Tile>()) {
        t->update(elapsed);
        tileUpdated = tileUpdated || t->updateSource;
      }
  }

  // The running transition.
  if (leave && leave->isActive())
    leave->update(elapsed);
  else if (enter && enter->isActive())
    enter->update(elapsed);

  // Layers follow the camera.
  if (layers) {
    const core::Ref<core::IntMap> held = layers;  // kept while listeners may replace it
    for (auto& entry : *held)
      if (auto* layer = entry.second.as<RegularLayer>()) layer->updatePosition(cameraX, cameraY, elapsed);
  }

  if (DEBUG_DRAW && !NO_PHYSICS && debugLayer) {
    debugLayer->setX(-cameraX);
    debugLayer->setY(-cameraY);
  }

  // The screen shake moves the scene layers by a random offset each step.
  if (isShaking) {
    shakeTimer -= STEP_SIZE;
    if (shakeTimer > 0) {
      double r1 = random();
      double r2 = random();
      double dx = r1 * (screenWidth * (shakeIntensity * 2)) - screenWidth * shakeIntensity;
      double dy = r2 * (screenHeight * (shakeIntensity * 2)) - screenHeight * shakeIntensity;
      if (master) {
        master->setX(dx * SCALE);
        master->setY(dy * SCALE);
      }
    } else {
      stopShakingScreen();
    }
  }
}

void Engine::runTasks() {
  // Timed tasks: a finished one leaves the list; the walk sees tasks added
  // meanwhile, but only one link deep. A task added by a task that was itself
  // added in this walk waits for the next step: a task that adds its own
  // successor due within a step (a retry next step) would otherwise be due in
  // the same walk again and again, and the step would never end. The same
  // holds for a task met a second time in one walk (one that added itself).
  if (!tasks) return;
  if (++taskWalk_ == 0) taskWalk_ = 1;  // 0 marks a task no walk has seen
  const uint32_t walk = taskWalk_;
  for (const Dynamic& d : tasks->items())
    if (auto* t = d.as<behavior::TimedTask>()) t->walkSeen = walk, t->walkDepth = 0;
  size_t i = 0;
  while (tasks && i < tasks->size()) {
    Dynamic task = (*tasks)[i];
    const core::Ref<behavior::TimedTask> t = task.asRef<behavior::TimedTask>();
    // One not found at the end after the call that added it came in another
    // way (inserted by name, or a new list): it waits too.
    if (t && t->walkSeen != walk) t->walkSeen = walk, t->walkDepth = 2;
    if (t && !t->done && (t->walkDepth > 1 || t->walkRan == walk)) {
      ++i;
      continue;
    }
    bool done = !t || t->done;
    if (!done) {
      t->walkRan = walk;
      t->update(STEP_SIZE);
      done = t->done;
      // The tasks this call added stand at the end, one link deeper.
      for (size_t j = tasks ? tasks->size() : 0; j-- > 0;) {
        auto* added = (*tasks)[j].as<behavior::TimedTask>();
        if (!added) continue;
        if (added->walkSeen == walk) break;
        added->walkSeen = walk;
        added->walkDepth = static_cast<uint8_t>(t->walkDepth + 1);
      }
    }
    if (!done) {
      ++i;
      continue;
    }
    if (tasks) tasks->remove(task);
  }
}

void Engine::draw() {
  // Overlays are cleared and the drawing context points at the transition
  // layer, cleared for this frame.
  if (interactiveLayers)
    for (const Dynamic& d : interactiveLayers->items())
      if (auto* layer = d.as<Layer>()) layer->overlay->graphics().clear();
  if (hudLayer) hudLayer->overlay->graphics().clear();
  if (g) {
    g->graphics = transitionLayer;
    if (transitionLayer) transitionLayer->graphics().clear();
    g->resetGraphicsSettings();
  }
  drawActors();
  // Tile grids redraw when their camera cell changed, or all of them when a
  // tile changed its look.
  if (interactiveLayers) {
    const core::Ref<core::Array> held = interactiveLayers;
    for (const Dynamic& d : held->items()) {
      auto* layer = d.as<Layer>();
      if (!layer || !(layer->cameraMoved || tileUpdated)) continue;
      if (layer->tiles)
        layer->tiles->draw(truncToInt(cameraX * layer->scrollFactorX), truncToInt(cameraY * layer->scrollFactorY));
      layer->cameraMoved = false;
    }
  }
  tileUpdated = false;
  // The scene's drawing listeners draw in screen coordinates on the
  // transition layer.
  if (g) {
    g->graphics = transitionLayer;
    g->translateToScreen();
    g->resetGraphicsSettings();
  }
  invokeListeners4(whenDrawingListeners.get(), Dynamic(g), Dynamic(0), Dynamic(0));
  graphics::G::visitStringCache();
  Transition* running = nullptr;
  if (leave && leave->isActive())
    running = leave.get();
  else if (enter && enter->isActive())
    running = enter.get();
  if (running) running->draw(nullptr);
  // What a transition covering the whole screen hides need not be drawn.
  coverSceneLayers(running && running->coversScreen());
  // Post-processing captures the frame from its first pass.
  if (shaders && !shaders->empty())
    if (auto* first = (*shaders)[0].as<graphics::shaders::PostProcess>()) first->capture();
}

void Engine::coverSceneLayers(bool covered) {
  const int under = root && transitionLayer && transitionLayer->parent() == root.get()
                        ? root->getChildIndex(transitionLayer.get())
                        : -1;
  const auto mark = [&](platform::display::DisplayObject* layer) {
    if (layer)
      layer->setCoveredInFrame(covered && layer->parent() == root.get() &&
                               root->getChildIndex(layer) < under);
  };
  mark(colorLayer.get());
  mark(master.get());
  mark(hudLayer.get());
}

void Engine::focusChanged(bool lost) {
  if (whenFocusChangedListeners) invokeListeners2(whenFocusChangedListeners.get(), Dynamic(lost));
}

void Engine::onFocus(const Dynamic&) {
  if (!inFocus) {
    inFocus = true;
    focusChanged(false);
  }
}

void Engine::onFocusLost(const Dynamic&) {
  if (inFocus) {
    inFocus = false;
    focusChanged(true);
  }
}

}  // namespace com::tessary
