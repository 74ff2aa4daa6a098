// The game's packaged data against its script classes: every behaviour's
// class resolves to a script class of its kind, every attribute reaches a
// field through the name map and takes its values, and every animation,
// sound, font, scene, group and actor type the scripts name exists.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/registerAllClasses.h"
#include "behavior/ActorScript.h"
#include "behavior/Attribute.h"
#include "behavior/Behavior.h"
#include "behavior/BehaviorInstance.h"
#include "behavior/SceneScript.h"
#include "core/Reflect.h"
#include "core/ThrownString.h"
#include "core/Trace.h"
#include "engine/Data.h"
#include "engine/Engine.h"
#include "models/Font.h"
#include "models/GameModel.h"
#include "models/Scene.h"
#include "models/Sound.h"
#include "models/actor/ActorType.h"
#include "models/actor/Animation.h"
#include "models/actor/Sprite.h"
#include "platform/assets/Assets.h"
#include "platform/media/Mixer.h"
#include "utils/LazyIntMap.h"

namespace {

using com::tessary::Data;
using com::tessary::Engine;
using com::tessary::behavior::ActorScript;
using com::tessary::behavior::Attribute;
using com::tessary::behavior::Behavior;
using com::tessary::behavior::BehaviorInstance;
using com::tessary::behavior::SceneScript;
using com::tessary::behavior::Script;
using com::tessary::models::GameModel;
using com::tessary::models::actor::ActorType;
using com::tessary::models::actor::Animation;
using com::tessary::models::actor::Sprite;

// Loads the game's real data and holds it against the script classes in both directions. The first
// test goes from the data to the scripts, creating a script for each definition and writing the
// attribute values into it. The other two go from the scripts to the data, with hand-kept lists of
// what the scripts refer to by name or number. The data and the model live in statics, so each
// test resets them before and after and loads afresh.
class ContentTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite, since the per-test reset does not touch the registered classes.
  // Without it the lookups by class name would find nothing.
  static void SetUpTestSuite() { registerAllClasses(); }
  void SetUp() override {
    // Old state goes first, and the asset root, scale and image base are set before the model is
    // loaded, so loading starts from known settings.
    Data::resetStatics();
    GameModel::resetStatics();
    platform::media::Mixer::setManual(true);
    platform::assets::setRootPath(DD_GAME_ASSET_DIR);
    Engine::SCALE = 1;
    Engine::IMG_BASE = "1x";
    core::setTraceSink([this](const std::string& text, const core::TracePos&) { traces.push_back(text); });
    GameModel::get().loadScenes();
  }
  void TearDown() override {
    // The sink captured a pointer to this fixture, so it has to be removed before the fixture is
    // destroyed.
    core::setTraceSink({});
    Animation::resetStatics();
    Engine::IMG_BASE.clear();
    platform::media::Mixer::shutdown();
    Data::resetStatics();
    GameModel::resetStatics();
  }

  // The identifiers come from the lookup table, and each definition is then fetched by its
  // identifier.
  std::vector<core::Ref<Behavior>> definitions() const {
    std::vector<core::Ref<Behavior>> out;
    Data& data = Data::get();
    for (const auto& [id, address] : *data.behaviorLookup) out.push_back(data.behaviors->get(id).asRef<Behavior>());
    return out;
  }
  // Callers run this over all resources and take a null result to mean a resource of another kind.
  core::Ref<ActorType> type(int32_t id) const { return Data::get().resources->get(id).asRef<ActorType>(); }
  // A missing type or sprite gives an empty set, so the caller reports each expected animation as
  // lacking.
  std::set<std::string> animationsOf(int32_t typeId) const {
    std::set<std::string> names;
    auto t = type(typeId);
    auto* sprite = t ? Data::get().resources->get(t->spriteID).as<Sprite>() : nullptr;
    if (sprite)
      for (auto& a : *sprite->animations) names.insert(a.second.as<Animation>()->animName);
    return names;
  }
  // The types whose uses include the behaviour of that identifier.
  std::vector<int32_t> typesWith(int32_t behaviorId) const {
    std::vector<int32_t> out;
    // Behaviour uses are keyed by text, so behaviour 15 is looked up as "15".
    for (const auto& [id, address] : *Data::get().resourceLookup)
      if (auto t = type(id); t && t->behaviorValues && t->behaviorValues->exists(std::to_string(behaviorId)))
        out.push_back(id);
    return out;
  }

  std::vector<std::string> traces;
};

// Returns null for an unknown class name. The definition's own type picks the constructor form:
// three arguments for "actor", two for the rest.
core::Ref<Script> make(const Behavior& b) {
  const core::Class* cls = core::Class::forName(b.classname);
  if (!cls) return nullptr;
  core::Ref<core::Object> made;
  if (b.type == "actor") {
    const core::Dynamic args[] = {core::Dynamic(0), core::Dynamic(), core::Dynamic()};
    made = cls->createInstance(args);
  } else {
    const core::Dynamic args[] = {core::Dynamic(0), core::Dynamic()};
    made = cls->createInstance(args);
  }
  return core::cast<Script>(made);
}

TEST_F(ContentTest, EveryBehaviourMakesAScriptOfItsKindThatTakesEveryAttribute) {
  auto defs = definitions();
  // The 18 behaviours and the 27 event classes of the scenes and actor types.
  ASSERT_EQ(defs.size(), 45u);
  size_t behaviours = 0, sceneEvents = 0;
  for (const auto& b : defs) {
    // The comparison adds 1 for a match and 0 otherwise.
    behaviours += b->classname.rfind("scripts.Design_", 0) == 0;
    sceneEvents += b->classname.rfind("scripts.SceneEvents_", 0) == 0;
  }
  EXPECT_EQ(behaviours, 18u);
  EXPECT_EQ(sceneEvents, 7u);
  size_t attributes = 0, values = 0;
  for (const auto& b : defs) {
    SCOPED_TRACE(b->classname);
    const core::Class* cls = core::Class::forName(b->classname);
    ASSERT_NE(cls, nullptr);
    EXPECT_TRUE(cls->isSubclassOf(b->type == "actor" ? ActorScript::staticClass() : SceneScript::staticClass()));
    core::Ref<Script> s = make(*b);
    ASSERT_TRUE(s);
    for (auto& [key, value] : *b->attributes) {
      auto* a = value.as<Attribute>();
      ASSERT_NE(a, nullptr);
      // The display name reaches the field the data names.
      EXPECT_TRUE(s->nameMap->exists(a->fullName)) << a->fullName;
      // The data carries both names, so the script's own mapping can be held against it.
      EXPECT_EQ(s->toInternalName(a->fullName), a->fieldName) << a->fullName;
      try {
        // Here the field name itself goes through the name map, and it must still come out as a
        // name the setter accepts.
        core::setField(*s, core::Name(s->toInternalName(a->fieldName)), a->getRealValue());
      } catch (const core::ThrownString& e) {
        // Records the failure and carries on, so one run lists all the attributes that are
        // refused.
        ADD_FAILURE() << a->fieldName << ": " << e.text();
      }
      ++attributes;
    }
  }
  // Guards against a pass in which the inner loop had nothing to check.
  EXPECT_GT(attributes, 0u);
  // The values the actor types give their behaviours reach fields too.
  std::map<int32_t, core::Ref<Behavior>> byId;
  for (const auto& b : defs) byId[b->ID] = b;
  for (const auto& [id, address] : *Data::get().resourceLookup) {
    auto t = type(id);
    if (!t || !t->behaviorValues) continue;
    for (auto& [behaviorKey, use] : *t->behaviorValues) {
      auto* instance = use.as<BehaviorInstance>();
      // The check has to precede the lookup below, because indexing the map with an unknown
      // identifier would insert a null entry that is then dereferenced.
      if (!instance || !byId.count(instance->behaviorID)) continue;
      const Behavior& def = *byId[instance->behaviorID];
      core::Ref<Script> s = make(def);
      ASSERT_TRUE(s) << def.classname;
      for (auto& [attrKey, v] : *instance->values) {
        // The values are keyed like the attributes of the definition, which supplies the field
        // name for each.
        auto* a = def.attributes->get(attrKey).as<Attribute>();
        ASSERT_NE(a, nullptr) << t->name << " " << attrKey;
        try {
          core::setField(*s, core::Name(s->toInternalName(a->fieldName)), v);
        } catch (const core::ThrownString& e) {
          ADD_FAILURE() << t->name << " " << a->fieldName << ": " << e.text();
        }
        ++values;
      }
    }
  }
  EXPECT_GT(values, 0u);
}

// Event classes belong to one actor type, so those rows give its number. Behaviours can sit on
// several types, so their rows ask the data which types carry them.
TEST_F(ContentTest, EveryAnimationAScriptSetsExistsOnTheTypesThatCarryIt) {
  struct Use {
    std::vector<int32_t> types;
    std::vector<std::string> animations;
  };
  std::vector<std::string> player = {"walkR", "walkL", "idleR", "idleL", "jumpR", "jumpL", "fallR", "fallL", "shot"};
  // Adds "shot2" to "shot6"; the first one has no number.
  for (int i = 2; i <= 6; ++i) player.push_back("shot" + std::to_string(i));
  const std::vector<Use> uses = {
      {{0}, player},
      {{51}, {"dx"}},
      {typesWith(15), {"Animation 0", "Animation 1"}},
      {typesWith(19), {"run"}},
      {{28}, {"Animation 0", "Animation 1", "Animation 2", "Animation 3"}},
      {typesWith(29), {"Animation 0", "Animation 1"}},
      {typesWith(30), {"Animation 0", "Animation 1"}},
      {{37}, {"dx", "sx"}},
      {{35}, {"Animation 0", "Animation 1"}},
      {typesWith(39), {"1", "2", "3", "4", "5", "6"}},
  };
  for (const Use& u : uses) {
    // If no type carried a behaviour, the loop below would pass without checking anything.
    ASSERT_FALSE(u.types.empty());
    for (int32_t t : u.types) {
      const std::set<std::string> have = animationsOf(t);
      for (const auto& a : u.animations) EXPECT_TRUE(have.count(a)) << "type " << t << " lacks " << a;
    }
  }
}

// The numbers are those the scripts use as literals, so this list has to follow when a script
// starts to use another resource.
TEST_F(ContentTest, EveryResourceSceneAndGroupTheScriptsNameExists) {
  Data& data = Data::get();
  for (int32_t sound : {56, 57, 58, 59, 60, 61, 62, 63, 69, 70, 77})
    EXPECT_TRUE(data.resources->get(sound).as<com::tessary::models::Sound>()) << "sound " << sound;
  for (int32_t font : {41, 50, 53, 54, 55, 66})
    EXPECT_TRUE(data.resources->get(font).as<com::tessary::models::Font>()) << "font " << font;
  for (int32_t t : {0, 21, 24, 26, 28, 35, 37, 39, 42, 46, 48, 51, 67, 71, 73, 75, 78})
    EXPECT_TRUE(type(t)) << "actor type " << t;
  GameModel& model = GameModel::get();
  std::set<std::string> names;
  for (int32_t id = 0; id <= 6; ++id) {
    // Scenes are fetched by number, but their names are collected too, because some are asked for
    // by name: "2" below is a name and not an identifier.
    auto* scene = model.scenes->get(id).as<com::tessary::models::Scene>();
    ASSERT_NE(scene, nullptr) << "scene " << id;
    names.insert(scene->name);
  }
  for (const char* n : {"tut", "2", "3", "4"}) EXPECT_TRUE(names.count(n)) << n;
  std::map<int32_t, std::string> groups;
  for (const auto& g : model.groups) groups[g->ID] = g->name;
  for (int32_t g : {0, 1, 6}) EXPECT_TRUE(groups.count(g)) << "group " << g;
  // The ground detector's excluded groups are written as the groups' text
  // forms.
  const auto player = type(0);
  ASSERT_TRUE(player);
  // The key is the ground detector's behaviour number written as text.
  auto* use = player->behaviorValues->get(std::string("4")).as<BehaviorInstance>();
  ASSERT_NE(use, nullptr);
  int found = 0;
  for (auto& [key, value] : *use->values) {
    auto* list = value.as<core::Array>();
    // The behaviour's other values are not lists and are passed over.
    if (!list) continue;
    for (size_t i = 0; i < list->size(); ++i) {
      const std::string text = (*list)[i].toString();
      bool matches = false;
      // A group with number 1 and name "N" is written as "[Group 1,N]", so renaming a group breaks
      // the match even if its number stays.
      for (const auto& [id, name] : groups) matches |= text == "[Group " + std::to_string(id) + "," + name + "]";
      EXPECT_TRUE(matches) << text;
      ++found;
    }
  }
  // Exactly two entries are expected, so a lost exclusion fails as well as an added one.
  EXPECT_EQ(found, 2);
}

}  // namespace
