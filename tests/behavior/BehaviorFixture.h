#pragma once
// The behaviour tests' fixtures: an engine begun over a small game data set
// (three scenes, a sound, a font, groups), or a running scene with actors;
// traces captured, and script classes that write what happens to them into
// one journal.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "behavior/ActorScript.h"
#include "behavior/Attribute.h"
#include "behavior/Behavior.h"
#include "behavior/BehaviorManager.h"
#include "behavior/SceneScript.h"
#include "behavior/Script.h"
#include "core/ClassBuilder.h"
#include "core/Maps.h"
#include "core/Reflect.h"
#include "core/ThrownString.h"
#include "core/Trace.h"
#include "engine/Engine.h"
#include "engine/Universal.h"
#include "models/GameModel.h"
#include "models/actor/Group.h"
#include "models/Actor.h"
#include "support/GameDataSet.h"
#include "support/SceneBuilder.h"

namespace behavior_test {

using com::tessary::Engine;
using com::tessary::behavior::ActorScript;
using com::tessary::behavior::Attribute;
using com::tessary::behavior::Behavior;
using com::tessary::behavior::BehaviorManager;
using com::tessary::behavior::SceneScript;
using com::tessary::behavior::Script;
using com::tessary::models::Actor;
using core::Dynamic;
using core::Ref;

// What the test scripts did, in order ("init Walk", "forward Walk hop", ...).
struct Journal {
  static inline std::vector<std::string> lines;
  static void log(std::string line) { lines.push_back(std::move(line)); }
  static std::vector<std::string> take() { return std::exchange(lines, {}); }
};

// A scene script with a field of every kind an attribute can fill; it maps
// "Speed" to speed and "beccato" to _beccato. Registered as "scripts.Walk".
class Walk : public SceneScript {
  DD_OBJECT(Walk)
 public:
  Walk(int32_t, Engine*);

  int32_t speed = 0;
  double weight = 0;
  std::string label = "unset";
  std::string _beccato;
  Dynamic any;
  Ref<core::Array> items;
  Ref<core::StringMap> table;
  Dynamic target;
  Dynamic zone;
  Ref<com::tessary::models::actor::Group> team;
  Dynamic link = Dynamic("untouched");
  // Set to make init or a handler throw a text.
  static inline bool throwInInit = false;
  // Set to make init and the handler "fail" look up sound 12 first.
  static inline bool lookUpInInit = false;

  void init() override;
  void forwardMessage(const std::string& msg) override;
  // Answers "hop": logs and returns its argument.
  Dynamic hop(const Dynamic& v);
  // Answers "fail": throws a text.
  void fail();

 private:
  std::string who() const;
};

// Another scene script class, "scripts.Jump".
class Jump : public Walk {
  DD_OBJECT(Jump)
 public:
  using Walk::Walk;
};

// An actor script, "scripts.Chase": its init runs onInit, so a test chooses
// what it registers; it counts the instances alive. Maps "Target" to target.
class Chase : public ActorScript {
  DD_OBJECT(Chase)
 public:
  Chase(int32_t, Actor* actor, Engine*);
  ~Chase() override;

  Dynamic target;
  Ref<Actor> buddy;
  double speed = 0;
  static inline std::function<void(Chase&)> onInit;
  static inline int alive = 0;

  void init() override;
  // Answers "hop": logs and returns its argument.
  Dynamic hop(const Dynamic& v);
};

// A registered class that is no script: "scripts.Impostor".
class Impostor : public core::Object {
  DD_OBJECT(Impostor)
 public:
  Impostor() { ++made; }
  static inline int made = 0;
};

void registerTestScripts();

// Collects the trace lines raised while it lives.
class Traces {
 public:
  Traces();
  ~Traces();
  Traces(const Traces&) = delete;
  Traces& operator=(const Traces&) = delete;
  int count(const std::string& line) const;
  std::vector<std::string> take() { return std::exchange(lines, {}); }
  std::vector<std::string> lines;
  std::vector<core::TracePos> positions;
};

// A per-use attribute under its identifier.
void addAttribute(core::StringMap& attributes, int32_t id, const std::string& fieldName,
                  const std::string& type, Dynamic value, bool hidden = false);

class BehaviorTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A behaviour attached to the owner's manager, as scene loading does.
  Ref<Behavior> attach(BehaviorManager& m, core::Object* owner, const std::string& name,
                       const std::string& classname, bool enabled = true,
                       Ref<core::StringMap> attributes = nullptr, const std::string& type = "scene");
  // Logic steps of the engine.
  void step(int n = 1);
  static com::tessary::models::GameModel& models();

  gamedata::DataSet set;
  Traces traces;
  Ref<Universal> root;
  Ref<Engine> engine;
};

// A running scene with physics (or none) whose actors carry behaviours.
class ActorBehaviorTest : public ::testing::Test {
 protected:
  explicit ActorBehaviorTest(bool physics = true);
  void TearDown() override;

  // A 32 x 32 actor of group 3 with the identifier, at (x, 100); its
  // behaviours, given as (name, class) and all enabled, attach and start.
  Ref<Actor> actor(int32_t ID, const std::vector<std::pair<std::string, std::string>>& behaviours = {},
                   double x = 100, Ref<core::StringMap> attributes = nullptr);
  // The script of the actor's behaviour of that name.
  template <class S = Chase>
  S* script(Actor& a, const std::string& name) {
    auto* b = a.behaviors ? a.behaviors->find(name) : nullptr;
    return b ? dynamic_cast<S*>(b->script.get()) : nullptr;
  }

  Traces traces;
  scenebuilder::Scene scene;
  Engine& engine;
};

}  // namespace behavior_test
