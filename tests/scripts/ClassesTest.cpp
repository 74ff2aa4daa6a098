// The game's classes as the engine finds them: by name, with their kind,
// creators, short names, own fields in order, methods, defaults and name map,
// and the setter's conversions; the declaration frame they are built on.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "behavior/SceneScript.h"
#include "core/Array.h"
#include "core/Class.h"
#include "core/Maps.h"
#include "core/Reflect.h"
#include "core/ThrownString.h"
#include "scripts/ScriptFrame.h"

namespace scripts {

// A scene script declared on the frame with one attribute of each kind the
// game uses and one method, so the frame is seen apart from any game class.
class FrameProbe : public com::tessary::behavior::SceneScript {
  DD_SCENE_SCRIPT(FrameProbe)
  double _Speed = 0;
  bool _LimitSpeed = false;
  core::Dynamic _AnimationCategory;
  core::Dynamic _CategoryHierarchy;
  core::Dynamic _DisableStatuses;
  double twice(double v) { return 2 * v; }
};

DD_DEFINE_SCENE_SCRIPT(FrameProbe)

void FrameProbe::declare(Declaration<Self>& d) {
  d.attr("Speed", &Self::_Speed, 20.0)
      .attr("Limit Speed?", &Self::_LimitSpeed, true)
      .attr("Animation Category", &Self::_AnimationCategory, core::Dynamic("Walking"))
      .listAttr("Category Hierarchy", &Self::_CategoryHierarchy, {"Jumping", "Walking"})
      .listAttr("Disable Statuses", &Self::_DisableStatuses)
      .method("twice", &Self::twice);
}

void FrameProbe::init() {}

}  // namespace scripts

void registerTestClasses() {
  scripts::FrameProbe::registerClass();
}

namespace {

using com::tessary::behavior::SceneScript;
using com::tessary::behavior::Script;

struct Expected {
  const char* name;
  std::vector<std::string> fields;
  // Methods after init and forwardMessage.
  std::vector<std::string> methods;
};

const std::vector<std::string> kNone;

// The scene event classes of the game, in registration order.
const std::vector<Expected>& sceneClasses() {
  static const std::vector<Expected> classes = {
      {"scripts.SceneEvents_0", kNone, kNone}, {"scripts.SceneEvents_1", kNone, kNone},
      {"scripts.SceneEvents_4", kNone, kNone}, {"scripts.SceneEvents_5", kNone, kNone},
      {"scripts.SceneEvents_6", kNone, kNone},
  };
  return classes;
}

core::Ref<Script> createSceneScript(const core::Class& cls) {
  const core::Dynamic args[] = {core::Dynamic(0), core::Dynamic()};
  return core::cast<Script>(cls.createInstance(args));
}

std::vector<std::string> plus(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(ScriptClassesTest, SceneClassesResolveByNameWithTheirShapeAndCreators) {
  for (const Expected& e : sceneClasses()) {
    SCOPED_TRACE(e.name);
    const core::Class* cls = core::Class::forName(e.name);
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->parent(), &SceneScript::staticClass());
    EXPECT_EQ(std::string(cls->shortName()), std::string(e.name).substr(8));
    EXPECT_EQ(cls->fieldNames(), e.fields);
    EXPECT_EQ(cls->methodNames(), plus({"init", "forwardMessage"}, e.methods));

    core::Ref<Script> s = createSceneScript(*cls);
    ASSERT_TRUE(s);
    EXPECT_EQ(&s->getClass(), cls);
    EXPECT_FALSE(s->scriptInit);
    EXPECT_EQ(s->nameMap->size(), e.fields.size());
    // An empty event class answers its hooks by name and files nothing.
    core::callMethod(*s, core::Name("init"), {});
    const core::Dynamic message[] = {core::Dynamic("anything")};
    core::callMethod(*s, core::Name("forwardMessage"), message);
    EXPECT_TRUE(!s->propertyChangeListeners || s->propertyChangeListeners->size() == 0);

    EXPECT_TRUE(core::cast<Script>(cls->createEmptyInstance()));
  }
  // The plain class takes no arguments and lists no members.
  const core::Class* plain = core::Class::forName("scripts.MyScripts");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->parent(), &core::Object::staticClass());
  EXPECT_TRUE(plain->fieldNames().empty());
  EXPECT_TRUE(plain->methodNames().empty());
  EXPECT_TRUE(plain->createInstance({}));
}

TEST(ScriptFrameTest, TheDeclarationGivesFieldsInOrderDefaultsNameMapAndMethods) {
  const core::Class* cls = core::Class::forName("scripts.FrameProbe");
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(cls->parent(), &SceneScript::staticClass());
  const std::vector<std::string> fields = {"_Speed", "_LimitSpeed", "_AnimationCategory", "_CategoryHierarchy",
                                           "_DisableStatuses"};
  EXPECT_EQ(cls->fieldNames(), fields);
  EXPECT_EQ(cls->methodNames(), plus({"init", "forwardMessage"}, {"twice"}));
  // Own fields first, then the base class's.
  const std::vector<std::string> all = cls->allFieldNames();
  ASSERT_GT(all.size(), fields.size());
  EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + fields.size()), fields);

  core::Ref<Script> one = createSceneScript(*cls);
  ASSERT_TRUE(one);
  struct Case {
    const char* display;
    const char* field;
    core::Dynamic value;
  };
  const Case cases[] = {
      {"Speed", "_Speed", core::Dynamic(20.0)},
      {"Limit Speed?", "_LimitSpeed", core::Dynamic(true)},
      {"Animation Category", "_AnimationCategory", core::Dynamic("Walking")},
      {"Disable Statuses", "_DisableStatuses", core::Dynamic()},
  };
  EXPECT_EQ(one->nameMap->size(), fields.size());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    EXPECT_EQ(one->toInternalName(c.display), c.field);
    EXPECT_EQ(core::getField(*one, core::Name(c.field)), c.value);
  }
  // A list default is a fresh list for every instance.
  core::Ref<Script> two = createSceneScript(*cls);
  auto* list = core::getField(*one, core::Name("_CategoryHierarchy")).as<core::Array>();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ(list->get(0).toString(), "Jumping");
  EXPECT_NE(list, core::getField(*two, core::Name("_CategoryHierarchy")).as<core::Array>());

  const core::Dynamic three[] = {core::Dynamic(3)};
  EXPECT_EQ(core::callMethod(*one, core::Name("twice"), three), core::Dynamic(6.0));

  // The creator that only allocates sets no defaults and no map entries.
  core::Ref<Script> bare = core::cast<Script>(cls->createEmptyInstance());
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->nameMap->size(), 0u);
  EXPECT_EQ(core::getField(*bare, core::Name("_Speed")), core::Dynamic(0.0));
  EXPECT_TRUE(core::getField(*bare, core::Name("_CategoryHierarchy")).isNull());
}

TEST(ScriptFrameTest, TheSetterConvertsByTheFieldsKindAndRefusesOtherNames) {
  core::Ref<Script> s = createSceneScript(*core::Class::forName("scripts.FrameProbe"));
  const core::Name limit("_LimitSpeed");
  const std::pair<core::Dynamic, bool> booleans[] = {
      {core::Dynamic(0.5), false}, {core::Dynamic(1), true}, {core::Dynamic(-2), true}, {core::Dynamic(0), false}};
  for (const auto& [given, stored] : booleans) {
    core::setField(*s, limit, given);
    EXPECT_EQ(core::getField(*s, limit), core::Dynamic(stored)) << given.toString();
  }
  core::setField(*s, core::Name("_Speed"), core::Dynamic(12));
  EXPECT_EQ(core::getField(*s, core::Name("_Speed")), core::Dynamic(12.0));
  try {
    core::setField(*s, core::Name("_NoSuchField"), core::Dynamic(1));
    FAIL() << "no error";
  } catch (const core::ThrownString& e) {
    EXPECT_EQ(e.text(), "Invalid field:_NoSuchField");
  }
}

}  // namespace
