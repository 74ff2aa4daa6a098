#pragma once
// Test helper: a running scene from the scene builder with the game's script
// classes attached to its actors and to the scene as the engine attaches
// them (a behaviour by class name, its values by display name, then init),
// the game attributes a new game starts with, and the controls pressed and
// released between logic steps.
//
//   scripts_test::Fixture f({.gravityY = 120});
//   auto player = f.scene.place(f.scene.type(0, 0, f.scene.sprite(32, 32)), 100, 100);
//   auto walking = f.attach<scripts::Design_1_1_Walking>(*player, "Walking", {{"Move Right Key", "right"}});
//   f.hold("right");
//   f.step(10);

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "behavior/Behavior.h"
#include "behavior/Script.h"
#include "core/Dynamic.h"
#include "core/Ref.h"
#include "models/Actor.h"
#include "support/SceneBuilder.h"

namespace scripts_test {

using Values = std::initializer_list<std::pair<const char*, core::Dynamic>>;

class Fixture {
 public:
  explicit Fixture(scenebuilder::Options options = {});
  ~Fixture();

  scenebuilder::Scene scene;

  // Makes the behaviour of the class on the actor (or the scene with a null
  // actor), writes the values through the name map and, when enabled, runs
  // its init; the script it made.
  core::Ref<com::tessary::behavior::Script> attachByName(com::tessary::models::Actor* actor, const std::string& name,
                                                         const std::string& classname, Values values = {},
                                                         bool enabled = true);
  template <class T>
  core::Ref<T> attach(com::tessary::models::Actor* actor, const std::string& name, Values values = {},
                      bool enabled = true) {
    return core::cast<T>(attachByName(actor, name, std::string(T::staticClass().name()), values, enabled));
  }

  // The game attributes a new game starts with (the title screen's values).
  void newGame();
  core::Dynamic attribute(const std::string& name) const;
  void setAttribute(const std::string& name, core::Dynamic value);

  // Controls held down and let go, seen by the next logic step.
  void hold(const std::string& control);
  void release(const std::string& control);
  // Logic steps, each followed by the input's end of step as in the frame
  // loop: a press or release is seen by one step only.
  void step(int32_t n = 1);
  // Display frames of 10 ms through the engine's frame loop on a manual
  // clock: each runs a logic step, and the frame loop carries out the scene
  // switches the steps ask for and runs their transitions.
  void frames(int32_t n = 1);

 private:
  int32_t nextBehavior_ = 100;
};

}  // namespace scripts_test
