/*
 * Builds the surroundings in which the behaviour tests run and the script classes they attach.
 * BehaviorTest writes a small data set and begins an engine over it, while ActorBehaviorTest takes
 * its engine from a built scene and adds actors to it. The scripts are found by their registered
 * class names, so registerTestScripts has to run before a behaviour starts one. What the scripts
 * do goes to the static Journal and what the engine reports goes to Traces; both are emptied once
 * set-up is done, so a test sees only its own lines.
 */
#include "BehaviorFixture.h"

#include "engine/Config.h"
#include "engine/Data.h"
#include "io/zrf/ZrfFont.h"
#include "io/zrf/ZrfMusic.h"
#include "models/GameModel.h"
#include "models/actor/Animation.h"
#include "utils/LazyIntMap.h"
#include "utils/motion/TweenManager.h"
#include "zrfwriter/ZrfWriter.h"

namespace behavior_test {

DD_DEFINE_CLASS(Walk, "scripts.Walk")
DD_DEFINE_CLASS(Jump, "scripts.Jump")
DD_DEFINE_CLASS(Impostor, "scripts.Impostor")
DD_DEFINE_CLASS(Chase, "scripts.Chase")

Walk::Walk(int32_t, Engine*) {
  // The values on the right must be field names registered in registerTestScripts, underscore
  // included.
  nameMap->set("Speed", Dynamic("speed"));
  nameMap->set("beccato", Dynamic("_beccato"));
}

// A script without a behaviour around it has no wrapper, so its class name is logged instead.
std::string Walk::who() const {
  return wrapper ? wrapper->name : getClass().name();
}

void Walk::init() {
  // Logged before anything can throw, so the journal shows the attempt even when init fails.
  Journal::log("init " + who());
  // The result is dropped; the lookup itself is what the test wants to have happened at this
  // point.
  if (lookUpInInit) com::tessary::Data::get().resources->get(12);
  if (throwInInit) throw core::ThrownString("no legs");
}

void Walk::forwardMessage(const std::string& msg) {
  Journal::log("forward " + who() + " " + msg);
}

Dynamic Walk::hop(const Dynamic& v) {
  Journal::log("hop " + who());
  return v;
}

void Walk::fail() {
  Journal::log("fail " + who());
  if (lookUpInInit) com::tessary::Data::get().resources->get(12);
  throw core::ThrownString("fell over");
}

Chase::Chase(int32_t, Actor* actor, Engine*) : ActorScript(actor) {
  // Paired with the destructor, so a test can tell whether a script was really released.
  ++alive;
  nameMap->set("Target", Dynamic("target"));
}

Chase::~Chase() {
  --alive;
}

void Chase::init() {
  Journal::log("init " + (wrapper ? wrapper->name : std::string()));
  // One static hook serves all Chase instances, so a test has to set it before the actor's scripts
  // start.
  if (onInit) onInit(*this);
}

Dynamic Chase::hop(const Dynamic& v) {
  Journal::log("hop " + (wrapper ? wrapper->name : std::string()));
  return v;
}

void registerTestScripts() {
  // Attributes and calls by name reach only what is listed here, so a new field or handler needs
  // its line too. The constructor signatures differ by base: scene scripts take a number and the
  // engine, actor scripts take the actor between them.
  core::ClassBuilder<Walk>(Walk::staticClass())
      .parent<SceneScript>()
      .ctor<int32_t, Engine*>()
      .field("speed", &Walk::speed)
      .field("weight", &Walk::weight)
      .field("label", &Walk::label)
      .field("_beccato", &Walk::_beccato)
      .field("any", &Walk::any)
      .field("items", &Walk::items)
      .field("table", &Walk::table)
      .field("target", &Walk::target)
      .field("zone", &Walk::zone)
      .field("team", &Walk::team)
      .field("link", &Walk::link)
      .method("init", &Walk::init)
      .method("forwardMessage", &Walk::forwardMessage)
      .method("hop", &Walk::hop)
      .method("fail", &Walk::fail);
  core::ClassBuilder<Jump>(Jump::staticClass()).parent<Walk>().ctor<int32_t, Engine*>();
  // Registered without a script parent, so the name resolves to a class that is not a script.
  core::ClassBuilder<Impostor>(Impostor::staticClass()).ctor<>();
  core::ClassBuilder<Chase>(Chase::staticClass())
      .parent<ActorScript>()
      .ctor<int32_t, Actor*, Engine*>()
      .field("target", &Chase::target)
      .field("buddy", &Chase::buddy)
      .field("speed", &Chase::speed)
      .method("init", &Chase::init)
      .method("hop", &Chase::hop);
}

Traces::Traces() {
  core::setTraceEnabled(true);
  // The sink captures this object's address, which is why Traces cannot be copied.
  core::setTraceSink([this](const std::string& text, const core::TracePos& pos) {
    lines.push_back(text);
    positions.push_back(pos);
  });
}

Traces::~Traces() {
  // A sink left in place would write into a destroyed object at the next trace.
  core::setTraceSink({});
}

int Traces::count(const std::string& line) const {
  int n = 0;
  // Whole lines are compared, and each match adds 1; a line that merely contains the text does not
  // count.
  for (const auto& l : lines) n += l == line;
  return n;
}

namespace {
void resetAll() {
  // These statics outlive a test, so BehaviorTest clears them both before and after each one.
  Script::resetStatics();
  Engine::resetStatics();
  com::tessary::Data::resetStatics();
  com::tessary::models::GameModel::resetStatics();
  com::tessary::models::actor::Animation::resetStatics();
  com::tessary::utils::motion::TweenManager::resetStatics();
}
}  // namespace

void BehaviorTest::SetUp() {
  com::tessary::Config::data = Dynamic();
  com::tessary::Config::loadFromString(R"({"stageWidth": 320, "stageHeight": 200, "initSceneID": 1,
    "physicsMode": "NORMAL_PHYSICS"})");
  resetAll();
  set.scenes = {{0, "Title"}, {1, "Desert"}, {2, "Oasis"}};
  set.groups = {{4, "Enemies"}};
  // Each entry builds its record on the writer it is handed. The identifiers matter to the tests:
  // 12 is the sound that Walk looks up, and 14 is the font.
  set.resources = {[](zrf::io::ZrfWriter& w) {
                     auto r = core::make<com::tessary::io::zrf::ZrfMusic>(w);
                     r->allocateNew();
                     r->setId(12);
                     r->setName("Boom");
                     return Dynamic(r);
                   },
                   [](zrf::io::ZrfWriter& w) {
                     auto r = core::make<com::tessary::io::zrf::ZrfFont>(w);
                     r->allocateNew();
                     r->setId(14);
                     r->setName("Title");
                     return Dynamic(r);
                   }};
  // The data set is written before the engine is made, because the engine begins over it.
  set.write();
  Universal::logicalWidth = 320;
  Universal::logicalHeight = 200;
  root = core::make<Universal>();
  engine = core::make<Engine>(root);
  Journal::take();
  traces.take();
}

void BehaviorTest::TearDown() {
  // Both flags are static; left on, they would make the next test's scripts throw or look up the
  // sound.
  Walk::throwInInit = false;
  Walk::lookUpInInit = false;
  Journal::take();
  // The engine is let go before the statics it worked with are reset.
  engine = nullptr;
  resetAll();
}

Ref<Behavior> BehaviorTest::attach(BehaviorManager& m, core::Object* owner, const std::string& name,
                                   const std::string& classname, bool enabled,
                                   Ref<core::StringMap> attributes, const std::string& type) {
  // Adds the behaviour without starting its script, unlike ActorBehaviorTest::actor. Without given
  // attributes it gets an empty map of its own.
  auto b = core::make<Behavior>(owner, engine.get(), 1, name, classname, enabled, false,
                                attributes ? attributes : core::make<core::StringMap>(), type, false);
  m.add(b);
  return b;
}

void addAttribute(core::StringMap& attributes, int32_t id, const std::string& fieldName,
                  const std::string& type, Dynamic value, bool hidden) {
  // The key is the identifier as text, so a second attribute with the same identifier replaces the
  // first. The field name also serves as the full name.
  attributes.set(std::to_string(id), Dynamic(core::make<Attribute>(id, fieldName, fieldName, std::move(value),
                                                                   type, Dynamic(), hidden)));
}

com::tessary::models::GameModel& BehaviorTest::models() {
  return com::tessary::models::GameModel::get();
}

void BehaviorTest::step(int n) {
  // Each update is given exactly one step's length, so n updates stand for n logic steps.
  for (int i = 0; i < n; ++i) engine->update(Engine::STEP_SIZE);
}

namespace {
scenebuilder::Options withPhysics(bool physics) {
  // A function, because the options are needed inside the constructor's initializer list, where
  // the scene is built.
  scenebuilder::Options o;
  o.physics = physics;
  return o;
}
}  // namespace

// The engine is a reference into the scene, so the scene must stay declared before it. Traces
// comes before both, and so already listens while the scene is built.
ActorBehaviorTest::ActorBehaviorTest(bool physics) : scene(withPhysics(physics)), engine(scene.engine()) {
  // The scene's behaviour manager, for the scene scripts a test attaches.
  if (!engine.behaviors) engine.behaviors = core::make<BehaviorManager>();
  Journal::take();
  traces.take();
}

void ActorBehaviorTest::TearDown() {
  // The hook may hold references to the finished test's local variables, so it must not reach the
  // next test.
  Chase::onInit = nullptr;
  Journal::take();
}

Ref<Actor> ActorBehaviorTest::actor(int32_t ID,
                                    const std::vector<std::pair<std::string, std::string>>& behaviours,
                                    double x, Ref<core::StringMap> attributes) {
  Actor::Args args;
  args.ID = ID;
  args.groupID = 3;
  args.x = x;
  args.y = 100;
  Ref<Actor> a = scene.actor(args);
  // A given attribute map is shared by all behaviours of the actor; otherwise each gets its own
  // empty one.
  for (const auto& [name, classname] : behaviours)
    a->behaviors->add(core::make<Behavior>(a.get(), &engine, 1, name, classname, true, false,
                                           attributes ? attributes : core::make<core::StringMap>(), "actor",
                                           false));
  // Started only after all behaviours are attached, so the first init already finds the others on
  // the actor.
  a->initScripts();
  return a;
}

}  // namespace behavior_test
