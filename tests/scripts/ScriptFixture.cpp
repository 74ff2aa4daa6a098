/*
 * Sets up a scene in which game scripts run under test control. Construction builds the scene,
 * clears the input and fills the game attributes; scripts are then attached, and controls changed
 * between steps. Attributes live in the scene's engine, while controls are static state shared by
 * the whole process, hence the reset for each fixture.
 */
#include "ScriptFixture.h"

#include "behavior/BehaviorManager.h"
#include "core/Maps.h"
#include "core/Reflect.h"
#include "engine/Engine.h"
#include "input/Input.h"

namespace scripts_test {

using com::tessary::Engine;
using com::tessary::behavior::Behavior;
using com::tessary::behavior::BehaviorManager;
using com::tessary::behavior::Script;

Fixture::Fixture(scenebuilder::Options options) : scene(std::move(options)) {
  // No control is left held or defined by an earlier fixture.
  com::tessary::Input::resetStatics();
  // Needs the scene's engine, which the initializer list has already built.
  newGame();
}

Fixture::~Fixture() = default;

// The order matters: initScript makes the script, the values are written into its fields, and only
// then does init run, so it can read them. A disabled script gets its values but no init, and
// scriptInit is not set here.
core::Ref<Script> Fixture::attachByName(com::tessary::models::Actor* actor, const std::string& name,
                                        const std::string& classname, Values values, bool enabled) {
  Engine& e = scene.engine();
  core::Object* parent = actor ? static_cast<core::Object*>(actor) : static_cast<core::Object*>(&e);
  auto behavior = core::make<Behavior>(parent, &e, nextBehavior_++, name, classname, enabled, false,
                                       core::make<core::StringMap>(), actor ? "actor" : "scene", false);
  BehaviorManager* manager = actor ? actor->behaviors.get() : e.behaviors.get();
  if (manager) manager->add(behavior);
  behavior->initScript(true);
  core::Ref<Script> script = behavior->script;
  // Tests use display names; the script's own map turns each into the field name to write.
  for (const auto& [display, value] : values) core::setField(*script, core::Name(script->toInternalName(display)), value);
  if (enabled) {
    script->init();
    script->scriptInit = true;
  }
  return script;
}

// The array and maps are made anew on each call, so entries from earlier play do not carry over.
void Fixture::newGame() {
  setAttribute("life", core::Dynamic(5));
  setAttribute("score", core::Dynamic(0));
  setAttribute("provenienza", core::Dynamic("menu"));
  setAttribute("IMlist", core::Dynamic(core::make<core::Array>()));
  setAttribute("enemyMAP", core::Dynamic(core::make<core::StringMap>()));
  setAttribute("colorMAP", core::Dynamic(core::make<core::StringMap>()));
  setAttribute("ShotCounter", core::Dynamic(0));
  setAttribute("SOUND", core::Dynamic(true));
}

core::Dynamic Fixture::attribute(const std::string& name) const {
  return scene.engine().gameAttributes->get(name);
}

void Fixture::setAttribute(const std::string& name, core::Dynamic value) {
  scene.engine().gameAttributes->set(name, std::move(value));
}

void Fixture::hold(const std::string& control) {
  using com::tessary::Input;
  // The test scenes have no key configuration: a control is made on first use.
  if (!Input::_controlMap->exists(control)) Input::define(control, core::make<core::Array>());
  Input::simulateKeyPress(control);
}

void Fixture::release(const std::string& control) {
  com::tessary::Input::simulateKeyRelease(control);
}

// Steps go one at a time because the input update has to fall between them.
void Fixture::step(int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    scene.step(1);
    com::tessary::Input::update();
  }
}

void Fixture::frames(int32_t n) {
  Engine& e = scene.engine();
  // The time comes from the engine's last one, not the wall clock, so runs are repeatable.
  for (int32_t i = 0; i < n; ++i) e.frame(e.lastTime + Engine::STEP_SIZE);
}

}  // namespace scripts_test
