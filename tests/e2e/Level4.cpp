#include "Level4.h"

#include <cstdlib>

#include "behavior/Script.h"
#include "engine/Engine.h"
#include "graphics/transitions/Transition.h"
#include "graphics/G.h"
#include "models/Actor.h"
#include "models/actor/Collision.h"
#include "models/scene/Layer.h"
#include "platform/display/Graphics.h"

namespace playthrough {

using com::tessary::Engine;
using com::tessary::models::Actor;
using com::tessary::models::actor::Collision;

namespace {
Options levelOptions() {
  Options o;
  o.check = false;
  return o;
}
}  // namespace

Level4::Level4() : run(levelOptions()) {}

void Level4::enter() {
  run.release(SDLK_RIGHT);
  // The engine takes a switch only while no transition runs.
  run.until([] { return !Engine::engine->isTransitioning(); }, 10000);
  Engine& e = *Engine::engine;
  // A new game's lives and time, as the title sets them, whatever was played
  // before.
  e.gameAttributes->set("life", core::Dynamic(5.0));
  e.gameAttributes->set("TIMER", core::Dynamic(180.0));
  e.gameAttributes->set("provenienza", core::Dynamic("3"));
  e.switchScene(com::tessary::behavior::Script::getIDForScene("4"), nullptr, nullptr);
  run.until([&] { return run.sceneName() == "4" && !Engine::engine->isTransitioning(); }, 5000);
  run.press(SDLK_RIGHT);
  run.frames(500);
}

std::vector<std::function<void()>> Level4::listenerCalls() {
  std::vector<std::function<void()>> calls;
  Engine& e = *Engine::engine;
  auto addAll = [&](const core::Ref<core::Array>& list, std::function<void(core::Function&, core::Array*)> call) {
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i)
      if (core::Ref<core::Function> fn = (*list)[i].asRef<core::Function>())
        calls.push_back([fn, l = list.get(), call] { call(*fn, l); });
  };
  auto updated = [](core::Function& fn, core::Array* list) {
    const core::Dynamic args[] = {core::Dynamic(10), core::Dynamic(list)};
    fn.call(args);
  };
  core::Ref<com::tessary::graphics::G> g = core::cast<com::tessary::graphics::G>(e.g);
  // Each drawing call starts on the emptied layers of a new frame, as the
  // frame loop's drawing pass does: the drawings of one frame are not kept.
  auto drawing = [g, &e](core::Function& fn, core::Array* list) {
    if (e.interactiveLayers)
      for (const core::Dynamic& d : e.interactiveLayers->items())
        if (auto* layer = d.as<com::tessary::models::scene::Layer>()) layer->overlay->graphics().clear();
    if (e.hudLayer) e.hudLayer->overlay->graphics().clear();
    if (e.transitionLayer) e.transitionLayer->graphics().clear();
    const core::Dynamic args[] = {core::Dynamic(g), core::Dynamic(0), core::Dynamic(0), core::Dynamic(list)};
    fn.call(args);
  };
  addAll(e.whenUpdatedListeners, updated);
  addAll(e.whenDrawingListeners, drawing);
  Actor* player = run.player();
  for (auto& [id, value] : *e.allActors) {
    Actor* a = value.as<Actor>();
    if (!a) continue;
    addAll(a->whenUpdatedListeners, updated);
    addAll(a->whenDrawingListeners, drawing);
    // A contact with the player, or with the creature for the player's own.
    auto record = core::make<Collision>();
    record->points = core::make<core::Array>();
    record->otherActor = core::Ref<Actor>(a == player ? nullptr : player);
    auto collided = [record](core::Function& fn, core::Array* list) {
      const core::Dynamic args[] = {core::Dynamic(record), core::Dynamic(list)};
      fn.call(args);
    };
    if (a != player) addAll(a->collisionListeners, collided);
  }
  return calls;
}

}  // namespace playthrough
