// Scene switching: the request with its transitions, the change itself and
// the tear-down of the scene being left.
#include "core/Trace.h"
#include "engine/Engine.h"
#include "engine/seams/Seams.h"
#include "graphics/transitions/Transition.h"

namespace com::tessary {

void Engine::switchScene(int32_t sceneID, Ref<Transition> leaving, Ref<Transition> entering) {
  if (enter && enter->isActive()) return;
  if (leave && leave->isActive()) return;
  DD_TRACE("Switching to scene " + std::to_string(sceneID));
  // A transition object may be used again: a finished leaving one restarts.
  if (leaving && leaving->isComplete()) leaving->reset();
  if (!leaving || leaving->duration == 0) leaving = core::make<Transition>(0);
  if (!entering || entering->duration == 0) entering = core::make<Transition>(1.0);
  leave = std::move(leaving);
  enter = std::move(entering);
  if (!leave->isComplete()) leave->start();
  sceneToEnter = sceneID;
}

void Engine::enterScene() {
  if (enter && !enter->isComplete()) enter->start();
  // The leaving cover is cleaned up even when the entering transition is
  // already complete, or it would stay on the screen.
  if (leave) leave->cleanup();
  leave = nullptr;
  sceneInitialized = false;
  cleanup();
  loadScene(sceneToEnter);
  sceneInitialized = true;
}

bool Engine::isTransitioning() const {
  return (enter && enter->isActive()) || (leave && leave->isActive());
}

bool Engine::isTransitioningOut() const {
  return leave && leave->isActive();
}

void Engine::cleanup() {
  seams::sceneDisplay().cleanup(*this);
}

}  // namespace com::tessary
