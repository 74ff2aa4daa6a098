// Attribute values converted by their type name, and cached once not null.
#include "BehaviorFixture.h"
#include "engine/Data.h"
#include "models/Font.h"
#include "models/GameModel.h"
#include "models/Scene.h"
#include "utils/LazyIntMap.h"

namespace behavior_test {
namespace {

// The identifier and both names are fixed, since these tests vary only the value, its type name
// and the parent, which is what "thisactor" resolves to.
Ref<Attribute> attribute(const std::string& type, Dynamic value, Dynamic parent = Dynamic()) {
  return core::make<Attribute>(1, "field", "Field", std::move(value), type, std::move(parent), false);
}

Ref<core::Array> listOf(std::vector<Dynamic> items) {
  return core::make<core::Array>(std::move(items));
}

class AttributeTest : public BehaviorTest {};

TEST_F(AttributeTest, ValuesConvertByTypeName) {
  auto sceneOf = [](int32_t id) { return models().scenes->get(id); };
  // Resource 14 is the font written by BehaviorTest::SetUp. The assertion keeps the font rows from
  // comparing null with null.
  Dynamic font = com::tessary::Data::get().resources->get(14);
  ASSERT_TRUE(font.as<com::tessary::models::Font>());
  // Any object will do as the parent, because the "thisactor" row checks only that the very same
  // object comes back.
  auto owner = core::make<core::Array>();
  struct Case {
    std::string type;
    Dynamic stored;
    Dynamic expected;  // compared by identity for objects
  };
  // Actor text is read as a leading integer: "0x11" gives 1 * 16 + 1 = 17, and "  -4 steps" skips
  // the spaces and stops after -4. An empty or null scene value means scene 0, while the unknown
  // scene 99 gives null. Type names are case-sensitive, so "Int" converts nothing.
  const std::vector<Case> cases = {
      {"int", Dynamic(5), Dynamic(5)},
      {"text", Dynamic("hello"), Dynamic("hello")},
      {"control", Dynamic("jump"), Dynamic("jump")},
      {"sound", Dynamic(-1), Dynamic()},
      {"sound", Dynamic("-1"), Dynamic()},
      {"sound", Dynamic(14), Dynamic()},  // a font is no sound
      {"font", Dynamic(14), font},
      {"font", Dynamic("14"), font},
      {"actortype", Dynamic(14), Dynamic()},
      {"sound", Dynamic(), Dynamic()},
      {"actor", Dynamic("17"), Dynamic(17)},
      {"actor", Dynamic("0x11"), Dynamic(17)},
      {"actor", Dynamic("  -4 steps"), Dynamic(-4)},
      {"actor", Dynamic("abc"), Dynamic()},
      {"actor", Dynamic(), Dynamic()},
      {"actor", Dynamic("thisactor"), Dynamic(owner)},
      {"scene", Dynamic(2), sceneOf(2)},
      {"scene", Dynamic(""), sceneOf(0)},
      {"scene", Dynamic(), sceneOf(0)},
      {"scene", Dynamic(99), Dynamic()},
      {"region", Dynamic(3), Dynamic(3)},
      {"joint", Dynamic("7"), Dynamic("7")},
      {"Int", Dynamic(5), Dynamic()},
      {"", Dynamic(5), Dynamic()},
  };
  for (const auto& c : cases) {
    // A new attribute for each row, as a converted value is cached in the attribute.
    auto a = attribute(c.type, c.stored, Dynamic(owner));
    Dynamic got = a->getRealValue();
    // Values that are not objects must match in kind as well, so the joint's text "7" may not come
    // back as the number 7.
    if (c.expected.isObject())
      EXPECT_TRUE(got.holds(c.expected.asObject()))
          << c.type << " " << c.stored.toString() << " -> " << got.toString();
    else
      EXPECT_TRUE(got == c.expected && got.kind() == c.expected.kind())
          << c.type << " " << c.stored.toString() << " -> " << got.toString();
  }
  // Were scene 2 missing, its row would expect null and prove nothing.
  EXPECT_TRUE(sceneOf(2).as<com::tessary::models::Scene>());
}

TEST_F(AttributeTest, ListsAndMapsAreTheStoredObjectsOrNewEmptyOnes) {
  auto three = listOf({Dynamic(1), Dynamic(2), Dynamic(3)});
  auto list = attribute("list", Dynamic(three));
  EXPECT_TRUE(list->getRealValue().holds(three.get()));
  // Empty text and null both count as no list, and each must yield an empty array that the
  // attribute then keeps.
  for (Dynamic empty : {Dynamic(""), Dynamic()}) {
    auto a = attribute("list", empty);
    Dynamic got = a->getRealValue();
    ASSERT_TRUE(got.as<core::Array>());
    EXPECT_TRUE(got.as<core::Array>()->empty());
    EXPECT_TRUE(a->getRealValue().holds(got.asObject())) << "cached";
  }
  auto map = attribute("map", Dynamic());
  Dynamic made = map->getRealValue();
  ASSERT_TRUE(made.as<core::StringMap>());
  EXPECT_TRUE(map->getRealValue().holds(made.asObject())) << "the same map again";
}

TEST_F(AttributeTest, ResourcesAreLookedUpOnceAndEmptyResultsAgain) {
  auto font = attribute("font", Dynamic(14));
  Dynamic first = font->getRealValue();
  com::tessary::Data::get().resources->remove(14);  // a second lookup would build another
  EXPECT_TRUE(font->getRealValue().holds(first.asObject()));

  auto missing = attribute("sound", Dynamic(99));
  EXPECT_TRUE(missing->getRealValue().isNull());
  EXPECT_TRUE(missing->getRealValue().isNull());
  EXPECT_EQ(traces.count("Error: resource with id 99 doesn't exist."), 2) << "an empty result is not kept";

  auto text = attribute("sound", Dynamic("no digits"));
  EXPECT_TRUE(text->getRealValue().isNull());
  // The two lines are those of the lookups of 99 above; this call adds none.
  EXPECT_EQ(traces.lines.size(), 2u) << "text without a digit looks nothing up";
}

TEST_F(AttributeTest, ReachableByName) {
  const core::Class* c = core::Class::forName("com.tessary.behavior.Attribute");
  ASSERT_TRUE(c);
  // In constructor order: identifier, field name, full name, value, type, parent, hidden. Type and
  // parent are different texts, so a swap would show.
  const Dynamic args[] = {Dynamic(4),     Dynamic("speed"), Dynamic("Speed"), Dynamic(12),
                          Dynamic("int"), Dynamic("p"),     Dynamic(true)};
  Ref<core::Object> a = c->createInstance(args);
  ASSERT_TRUE(a);
  EXPECT_EQ(core::getField(*a, "parent").toString(), "p");
  EXPECT_EQ(core::getField(*a, "type").toString(), "int");
  // Construction converts nothing; the first getRealValue call fills the field.
  EXPECT_TRUE(core::getField(*a, "realValue").isNull());
  EXPECT_EQ(core::callMethod(*a, "getRealValue", {}).toInt(), 12);
  EXPECT_EQ(core::getField(*a, "realValue").toInt(), 12);
}

}  // namespace
}  // namespace behavior_test
