// Behaviours making their scripts: the class found by name, the fallback
// script, init once, and attribute values copied into the script's fields.
#include "BehaviorFixture.h"
#include "models/actor/Group.h"

namespace behavior_test {
namespace {

// Attaches behaviours to a scene manager and checks which script object each one gets and when its
// init runs. A behaviour looks up its class by name when it is made; initScript then creates the
// script, copies the attribute values into its fields and, if the behaviour is enabled, runs init.
// Where no suitable class exists, a plain SceneScript takes its place. The scripts write to
// Journal and errors go to traces. Both are emptied by take, so each check sees just what happened
// since the last one.
class InitScriptTest : public BehaviorTest {
 protected:
  BehaviorManager scene;
  // Gives null when the behaviour has no script or holds the fallback, so a true result also
  // proves that the named class was used.
  Walk* walk(const Ref<Behavior>& b) { return dynamic_cast<Walk*>(b->script.get()); }
};

TEST_F(InitScriptTest, EnabledBehavioursInitAtOnceDisabledOnesOnFirstEnabling) {
  auto w = attach(scene, engine.get(), "Walk", "scripts.Walk", true);
  auto j = attach(scene, engine.get(), "Jump", "scripts.Jump", false);
  scene.initScripts();
  EXPECT_EQ(Journal::take(), (std::vector<std::string>{"init Walk"}));
  ASSERT_TRUE(walk(w));
  ASSERT_TRUE(walk(j)) << "a disabled behaviour has its script at once";
  EXPECT_TRUE(walk(w)->scriptInit);
  EXPECT_FALSE(walk(j)->scriptInit);
  EXPECT_EQ(walk(j)->wrapper.get(), j.get());
  scene.enableBehavior("Jump");
  // The second call finds scriptInit already set, so init must not appear twice in the journal.
  scene.enableBehavior("Jump");
  EXPECT_EQ(Journal::take(), (std::vector<std::string>{"init Jump"}));
  EXPECT_TRUE(scene.isBehaviorEnabled("Jump"));
  EXPECT_TRUE(walk(j)->scriptInit);
}

TEST_F(InitScriptTest, ClassesThatAreMissingOrNoScriptsGetTheFallback) {
  // The counter is static and could still hold a value from an earlier test.
  Impostor::made = 0;
  auto ghost = attach(scene, engine.get(), "Ghost", "scripts.Ghost");
  auto impostor = attach(scene, engine.get(), "Impostor", "scripts.Impostor");
  auto engineClass = attach(scene, engine.get(), "Engine", "com.tessary.Engine");
  EXPECT_EQ(ghost->cls, nullptr);
  EXPECT_EQ(impostor->cls, nullptr);
  scene.initScripts();
  EXPECT_EQ(traces.take(),
            (std::vector<std::string>{"Could not init Behavior: Ghost with scripts.Ghost",
                                      "Could not init Behavior: Impostor with scripts.Impostor",
                                      "Could not init Behavior: Engine with com.tessary.Engine"}));
  // The class is refused before an object is made from it, so its constructor never runs.
  EXPECT_EQ(Impostor::made, 0);
  for (auto& b : {ghost, impostor, engineClass}) {
    ASSERT_TRUE(b->script);
    EXPECT_EQ(&b->script->getClass(), &SceneScript::staticClass());
    // The fallback is not linked to its behaviour, unlike a real script, whose wrapper points back
    // to it. Code that reads wrapper has to allow for null.
    EXPECT_FALSE(b->script->wrapper);
    EXPECT_TRUE(scene.getAttribute(b->name, "speed").isNull());
  }
  // Without an engine no class is looked up at all: a definition.
  Behavior definition(nullptr, nullptr, 1, "Walk", "scripts.Walk", true, true, nullptr, "scene", false);
  EXPECT_EQ(definition.cls, nullptr);
}

TEST_F(InitScriptTest, AnActorBehaviourOnTheSceneFallsBack) {
  auto b = attach(scene, engine.get(), "Patrol", "scripts.Walk", true, nullptr, "actor");
  b->initScript();
  EXPECT_EQ(traces.take(),
            (std::vector<std::string>{"Actor behavior Patrol failed to init because parent is scene.  "
                                      "Open and save the scene to resolve this error."}));
  // The class scripts.Walk does exist and loads in the other tests. It is the type actor on a
  // scene parent that leads to the fallback, and the empty journal shows that Walk's init was not
  // tried.
  EXPECT_EQ(&b->script->getClass(), &SceneScript::staticClass());
  EXPECT_TRUE(Journal::take().empty());
}

TEST_F(InitScriptTest, AThrowingInitIsTracedAndRunsAgainOnEnabling) {
  Walk::throwInInit = true;
  auto b = attach(scene, engine.get(), "Walk", "scripts.Walk");
  scene.initScripts();
  // On this path the heading and the error text arrive as one trace with a line break. When
  // enabling runs init, below, they arrive as two traces.
  EXPECT_EQ(traces.take(), (std::vector<std::string>{"Error in when created for behavior: Walk\nno legs"}));
  ASSERT_TRUE(walk(b));
  // A failed init leaves the flag false, which is what makes the next enabling try again. The
  // script object itself is kept.
  EXPECT_FALSE(walk(b)->scriptInit);
  scene.enableBehavior("Walk");
  EXPECT_EQ(traces.take(), (std::vector<std::string>{"Error in when created for behavior: Walk", "no legs"}));
  EXPECT_TRUE(b->enabled);
  // The flag is static, so clearing it lets the next try succeed and also keeps the failure out of
  // later tests.
  Walk::throwInInit = false;
  scene.enableBehavior("Walk");
  EXPECT_TRUE(walk(b)->scriptInit);
  // Three entries stand for the try in initScripts, the enabling that failed and the one that
  // worked. Walk writes its entry before it throws.
  EXPECT_EQ(Journal::take(), (std::vector<std::string>{"init Walk", "init Walk", "init Walk"}));
}

TEST_F(InitScriptTest, ASecondInitScriptReplacesTheScript) {
  auto b = attach(scene, engine.get(), "Walk", "scripts.Walk");
  b->initScript();
  // Holding a reference keeps the first script alive after it is replaced. Its listeners can then
  // still be read, and the new script cannot be given the same address.
  Ref<Script> first = b->script;
  first->addPropertyChangeListener("speed", Dynamic(),
                                   core::Function::make([](core::Args) { return Dynamic(); }));
  b->initScript();
  EXPECT_NE(b->script.get(), first.get());
  EXPECT_EQ(first->propertyChangeListeners->size(), 0u) << "the old script lets go of its listeners";
}

TEST_F(InitScriptTest, AttributesAreCopiedIntoTheFieldsByType) {
  auto three = core::make<core::Array>(std::vector<Dynamic>{Dynamic(1), Dynamic(2), Dynamic(3)});
  auto stored = core::make<core::IntMap>();
  stored->set(5, Dynamic("five"));
  auto attributes = core::make<core::StringMap>();
  addAttribute(*attributes, 1, "Speed", "int", Dynamic(7));              // through the name map
  addAttribute(*attributes, 2, "weight", "number", Dynamic(2.5), true);  // hidden
  addAttribute(*attributes, 3, "items", "list", Dynamic(three));
  addAttribute(*attributes, 4, "table", "map", Dynamic(stored));
  addAttribute(*attributes, 5, "missing", "text", Dynamic("x"));
  addAttribute(*attributes, 6, "label", "text", Dynamic("after the failure"));
  addAttribute(*attributes, 7, "team", "actorgroup", Dynamic("4"));
  addAttribute(*attributes, 8, "link", "joint", Dynamic(3));
  addAttribute(*attributes, 9, "any", "Int", Dynamic(3));
  auto group = core::make<com::tessary::models::actor::Group>(4, "Enemies");
  // The team attribute holds the id as the text "4", which is looked up among the engine's groups.
  // The group must therefore be registered before initScript runs.
  engine->groups->set(4, Dynamic(group));
  auto b = attach(scene, engine.get(), "Walk", "scripts.Walk", true, attributes);
  b->initScript();
  Walk* w = walk(b);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->speed, 7);
  EXPECT_EQ(w->weight, 0) << "a hidden attribute never reaches the script";
  ASSERT_TRUE(w->items);
  EXPECT_NE(w->items.get(), three.get()) << "a shallow copy";
  // The script gets a list of its own with equal contents, so adding to it leaves the attribute's
  // list unchanged.
  EXPECT_EQ(w->items->toString(), three->toString());
  ASSERT_TRUE(w->table);
  EXPECT_EQ(w->table->get("5").toString(), "five") << "keys become text";
  // The attribute without a matching field is reported in traces and skipped, and the others still
  // reach the script.
  EXPECT_EQ(w->label, "after the failure");
  EXPECT_EQ(w->team.get(), group.get());
  // An attribute of type joint is not written at all, so the field keeps the value it had.
  EXPECT_EQ(w->link.toString(), "untouched");
  // Type names are matched with their case: "int" stored 7 in speed above, but "Int" is unknown
  // and the 3 is lost.
  EXPECT_TRUE(w->any.isNull()) << "an unknown type name writes null";
  EXPECT_EQ(traces.take(),
            (std::vector<std::string>{"Could not init attribute: missing - Invalid field:missing"}));
}

TEST_F(InitScriptTest, ANonListValueOfAListAttributeWritesAnEmptyOne) {
  auto attributes = core::make<core::StringMap>();
  // Neither 12 nor a text can be converted to a container. The script still receives an empty list
  // and an empty map instead of null, so its code can use both without a check.
  addAttribute(*attributes, 1, "items", "list", Dynamic(12));
  addAttribute(*attributes, 2, "table", "map", Dynamic("text"));
  auto b = attach(scene, engine.get(), "Walk", "scripts.Walk", true, attributes);
  b->initScript();
  ASSERT_TRUE(walk(b)->items && walk(b)->table);
  EXPECT_TRUE(walk(b)->items->empty());
  EXPECT_EQ(walk(b)->table->size(), 0u);
}

}  // namespace
}  // namespace behavior_test
