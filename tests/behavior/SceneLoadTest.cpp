// Behaviours attached from the game data's definitions as a scene load
// attaches them, then started.
#include "BehaviorFixture.h"
#include "behavior/BehaviorInstance.h"
#include "io/zrf/snippet/ZrfSnippetDef.h"

namespace behavior_test {
namespace {

using com::tessary::behavior::BehaviorInstance;
namespace rz = com::tessary::io::zrf;

// Attaches behaviours to a scene from definitions in the game data and checks which ones start.
// SetUp fills the definitions through this helper, each with an id, a name and a class name, and
// uses() lists by id those a scene wants. Each test gives initBehaviors a new manager and such a
// list, then reads the Journal for scripts that started and the traces for classes that could not
// be made.
void define(rz::snippet::ZrfSnippetDef& d, int32_t id, const char* name, const char* classname) {
  d.setId(id);
  d.setName(name);
  d.setClassname(classname);
  d.setType("scene");
}

class SceneLoadTest : public BehaviorTest {
 protected:
  void SetUp() override {
    // The definitions are filled in before the base SetUp runs, so they are in place for the game
    // data it prepares.
    set.behaviors = {
        [](rz::snippet::ZrfSnippetDef& d, zrf::io::ZrfWriter&) { define(d, 1, "Walk", "scripts.Walk"); },
        [](rz::snippet::ZrfSnippetDef& d, zrf::io::ZrfWriter&) { define(d, 2, "Jump", "scripts.Jump"); },
        [](rz::snippet::ZrfSnippetDef& d, zrf::io::ZrfWriter&) { define(d, 3, "Ghost", "scripts.Ghost"); },
        [](rz::snippet::ZrfSnippetDef& d, zrf::io::ZrfWriter&) {
          define(d, 4, "Impostor", "scripts.Impostor");
        }};
    BehaviorTest::SetUp();
  }
  // The scene's uses of the definitions, in this order.
  static Ref<core::StringMap> uses(std::initializer_list<int32_t> ids) {
    // The keys are the ids as text: uses({1, 2}) gives entries "1" and "2", each an instance with
    // an empty map of values.
    auto values = core::make<core::StringMap>();
    for (int32_t id : ids)
      values->set(std::to_string(id),
                  Dynamic(core::make<BehaviorInstance>(id, core::make<core::StringMap>())));
    return values;
  }
};

TEST_F(SceneLoadTest, EnabledBehavioursInitOnLoadTheDisabledOneOnEnabling) {
  engine->behaviors = core::make<BehaviorManager>();
  engine->initBehaviors(engine->behaviors.get(), uses({1, 2}).get(), engine.get(), engine.get(), false);
  // Jump is disabled after it is attached but before initScripts, so its init is held back until
  // it is enabled.
  engine->behaviors->disableBehavior("Jump");
  engine->behaviors->initScripts();
  EXPECT_EQ(Journal::take(), (std::vector<std::string>{"init Walk"}));
  Script::enableBehaviorForScene("Jump");
  // The second call finds Jump already enabled and must not start it again.
  Script::enableBehaviorForScene("Jump");
  EXPECT_EQ(Journal::take(), (std::vector<std::string>{"init Jump"}));
}

TEST_F(SceneLoadTest, ClassesThatCannotBeMadeAreTracedAndMakeNothing) {
  // The counter is shared by the whole process, so it is set to zero before use.
  Impostor::made = 0;
  engine->behaviors = core::make<BehaviorManager>();
  engine->initBehaviors(engine->behaviors.get(), uses({3, 4}).get(), engine.get(), engine.get(), true);
  EXPECT_EQ(traces.take(),
            (std::vector<std::string>{"Could not init Behavior: Ghost with scripts.Ghost",
                                      "Could not init Behavior: Impostor with scripts.Impostor"}));
  // The class was turned down without an object being constructed, not made and then thrown away.
  EXPECT_EQ(Impostor::made, 0);
  EXPECT_TRUE(Journal::take().empty());
}

}  // namespace
}  // namespace behavior_test
