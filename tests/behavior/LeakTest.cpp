// Nothing an actor's behaviours make outlives the actor: scripts, behaviours
// and the functions they register go when the actor dies or is recycled. (The
// sanitized run checks the actors themselves.)
#include <memory>

#include "BehaviorFixture.h"
#include "behavior/TimedTask.h"
#include "models/actor/ActorType.h"

namespace behavior_test {
namespace {

// A behaviour that counts the instances alive.
class CountedBehavior : public Behavior {
 public:
  template <class... A>
  explicit CountedBehavior(A&&... a) : Behavior(std::forward<A>(a)...) {
    ++alive;
  }
  ~CountedBehavior() override { --alive; }
  static inline int alive = 0;
};

class LeakTest : public ActorBehaviorTest {
 protected:
  void give(Actor& a) {
    a.behaviors->add(core::make<CountedBehavior>(&a, &engine, 1, "Chase", "scripts.Chase", true, false,
                                                 core::make<core::StringMap>(), "actor", false));
    a.initScripts();
  }
};

TEST_F(LeakTest, DeathAndRecyclingLeaveNothingBehind) {
  auto token = std::make_shared<int>(0);
  auto fn = [token] { return core::Function::make([token](core::Args) { return Dynamic(); }); };
  int inits = 0;
  Chase::onInit = [&](Chase& c) {
    ++inits;
    c.addWhenUpdatedListener(nullptr, fn());
    c.addAnyKeyPressedListener(fn());
    c.addPropertyChangeListener("speed", Dynamic("target"), fn());
    Script::runLater(5000, fn(), c.actor.get());
  };
  const long held = token.use_count();
  auto type = scene.type(5, 3, scene.sprite(16, 16));
  {
    Ref<Actor> recycled = scene.place(type, 100, 100);
    give(*recycled);
    for (int i = 0; i < 100; ++i) {
      engine.recycleActor(recycled.get());
      recycled = Ref<Actor>(engine.getRecycledActorOfType(type.get(), 100, 100, Script::FRONT));
      ASSERT_TRUE(recycled);
      scene.step(1);
    }
    EXPECT_EQ(Chase::alive, 1) << "each reuse replaces the script";
    EXPECT_EQ(inits, 101) << "and starts it again";
    EXPECT_EQ(CountedBehavior::alive, 1);
    Ref<Actor> mortal = scene.place(type, 300, 100);
    give(*mortal);
    // Dying, then removed as the frame removes dead actors.
    for (Actor* a : {mortal.get(), recycled.get()}) {
      a->die();
      engine.removeActor(a);
    }
    scene.step(1);
  }
  Chase::onInit = nullptr;
  EXPECT_EQ(Chase::alive, 0);
  EXPECT_EQ(CountedBehavior::alive, 0);
  EXPECT_EQ(token.use_count(), held) << "a registered function is left";
}

}  // namespace
}  // namespace behavior_test
