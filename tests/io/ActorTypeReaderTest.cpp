// The actor type reader and the attribute values it and the behaviour
// reader shape, over records written with the data tools' writer.

#include <gtest/gtest.h>

#include "Files.h"
#include "RoundTrip.h"
#include "behavior/BehaviorInstance.h"
#include "io/ActorTypeReader.h"
#include "io/SpriteReader.h"
#include "io/AttributeValues.h"
#include "io/BehaviorReader.h"
#include "io/zrf/actortype/ZrfActorType.h"
#include "io/zrf/actortype/ZrfAnimation.h"
#include "io/zrf/snippet/ZrfAttribute.h"
#include "io/zrf/snippet/ZrfAttributeDef.h"
#include "io/zrf/snippet/ZrfMapElement.h"
#include "io/zrf/snippet/ZrfSnippet.h"
#include "io/zrf/snippet/ZrfSnippetDef.h"
#include "io/zrf/game/ZrfCollisionPair.h"
#include "models/actor/ActorType.h"
#include "models/actor/Animation.h"
#include "models/actor/Sprite.h"
#include "zrf/io/ZrfDynamicList.h"
#include "zrf/io/ZrfList.h"
#include "zrfwriter/ZrfWriter.h"

using namespace com::tessary::io::zrf;
using com::tessary::io::ActorTypeReader;
using com::tessary::io::AttributeValues;
using com::tessary::models::actor::ActorType;
using zrf::io::ZrfWriter;

namespace {

using iotest::roundTrip;

// Checks how stored records become model objects: actor types, animations, attribute values and
// behaviours. Each test fills a record in a callback, roundTrip writes it and reads it back, and
// the reader under test converts the result. Lists are sized first and then filled in order, one
// getNext call per element, which is what this helper does for snippets. Many cases store a value
// that the reader must override, drop or refuse, so the stored and the expected values differ on
// purpose.
void snippet(::zrf::io::ZrfList& list, int32_t id, bool enabled) {
  auto& s = list.getNext<snippet::ZrfSnippet>();
  s.setId(id);
  s.setEnabled(enabled);
}

TEST(ActorTypeReader, AcceptsOnlyItsOwnRecordType) {
  ActorTypeReader reader;
  EXPECT_TRUE(reader.accepts("ZrfActorType"));
  // The last entry is the right name in lower case: the match is case-sensitive.
  for (const char* other : {"ZrfSprite", "ZrfFont", "ZrfMusic", "ZrfTileset", "ZrfBackground", "ZrfCustomBlock", "zrfactortype"})
    EXPECT_FALSE(reader.accepts(other)) << other;
}

TEST(ActorTypeReader, BodyDefinitionGravityAndBehaviours) {
  auto record = roundTrip<actortype::ZrfActorType>([](actortype::ZrfActorType& r, ZrfWriter&) {
    r.setId(7);
    r.setName("Door");
    r.setAtlasID(2);
    r.setBodyType(0);
    // Stored as false on purpose. With body type 0 the actor type must still ignore gravity, while
    // its body definition keeps the stored false.
    r.setIgnoreGravity(false);
    r.setFriction(0.5);
    r.setContinuous(true);
    r.setGroupID(9);
    r.setSprite(8);
    r.setPhysicsMode(7);
    // Identifier 12 is also in the snippet list below, so the two sources compete for one key.
    r.setEventSnippetID(12);
    auto& list = r.createSnippets(3);
    snippet(list, 3, true);
    snippet(list, 4, false);
    snippet(list, 12, true);
  });
  ASSERT_TRUE(record);
  auto type = core::cast<ActorType>(ActorTypeReader().read(*record));
  ASSERT_TRUE(type);
  // The identifier text joins number and name with a comma; toString gives the name alone.
  EXPECT_EQ(type->sID, "7,Door");
  EXPECT_EQ(type->toString(), "Door");
  EXPECT_EQ(type->atlasID, 2);
  EXPECT_EQ(type->groupID, 9);
  EXPECT_EQ(type->spriteID, 8);
  EXPECT_EQ(type->physicsMode, 7);
  EXPECT_TRUE(type->ignoreGravity) << "a static body ignores gravity";
  EXPECT_FALSE(type->bodyDef->ignoreGravity);
  EXPECT_EQ(type->bodyDef->type, 0);
  // The record's group 9 goes to the type; the body definition has a group of its own, 3 here.
  EXPECT_EQ(type->bodyDef->groupID, 3);
  EXPECT_FALSE(type->bodyDef->allowSleep);
  // The record's continuous flag arrives as bullet.
  EXPECT_TRUE(type->bodyDef->bullet);
  EXPECT_DOUBLE_EQ(type->bodyDef->friction, 0.5);
  // Snippet 4 is disabled and left out. 12 appears once, though it was given both as a snippet and
  // as the event snippet.
  EXPECT_EQ(type->behaviorValues->keysArray()->join(","), "3,12");
  auto* event = type->behaviorValues->get(std::string("12")).as<com::tessary::behavior::BehaviorInstance>();
  ASSERT_TRUE(event);
  EXPECT_EQ(event->values->size(), 0u) << "the event behaviour replaces the snippet of its identifier";
}

TEST(ActorTypeReader, BodyTypesAndGravity) {
  struct Case {
    int32_t bodyType;
    bool ignore;
    int32_t defType;
    bool typeIgnores;
  };
  // Type 1 ignores gravity whatever the flag says, and type 2 follows the flag. The unknown type 5
  // is read as 2 and follows the flag too.
  for (const Case& c : {Case{1, false, 1, true}, Case{2, false, 2, false}, Case{5, false, 2, false}, Case{2, true, 2, true}}) {
    auto record = roundTrip<actortype::ZrfActorType>([&](actortype::ZrfActorType& r, ZrfWriter&) {
      r.setBodyType(c.bodyType);
      r.setIgnoreGravity(c.ignore);
      // With -1 there is no event behaviour, so the behaviour values checked below stay empty.
      r.setEventSnippetID(-1);
    });
    auto type = core::cast<ActorType>(ActorTypeReader().read(*record));
    EXPECT_EQ(type->bodyDef->type, c.defType) << c.bodyType;
    EXPECT_EQ(type->ignoreGravity, c.typeIgnores) << c.bodyType;
    EXPECT_EQ(type->behaviorValues->size(), 0u);
  }
}

// One attribute value per case, read through readAttribute.
core::Dynamic attributeValue(const std::string& type, const std::function<core::Dynamic(ZrfWriter&)>& value) {
  // The callback is handed the record's own writer, because nested lists have to be created on the
  // writer that stores them.
  auto record = roundTrip<snippet::ZrfAttribute>([&](snippet::ZrfAttribute& a, ZrfWriter& w) {
    a.setType(type);
    a.setValue(value(w));
  });
  return AttributeValues::readAttribute(record->getType(), *record);
}

// The stored frame count is taken as it is; a negative one is no frames,
// where sizing the frame list by it would fail.
TEST(SpriteReader, TheFrameCountIsTheStoredOneANegativeCountNone) {
  using com::tessary::models::actor::Animation;
  using com::tessary::models::actor::Sprite;
  struct Case {
    int32_t stored, frameCount;
    bool sharedClock;
  };
  // Only the animation with several frames joins the shared list; a single frame or none does not.
  // INT32_MIN covers the most negative count that can be stored.
  for (const Case c : {Case{3, 3, true}, Case{1, 1, false}, Case{-3, 0, false}, Case{INT32_MIN, 0, false}}) {
    SCOPED_TRACE(c.stored);
    // allAnimations is static and would carry entries from one case into the next. The reset after
    // the loop does the same for later tests.
    Animation::resetStatics();
    auto record = roundTrip<actortype::ZrfAnimation>([&](actortype::ZrfAnimation& r, ZrfWriter&) {
      r.setId(4);
      r.setWidth(30);
      r.setHeight(10);
      // The sheet has room for three frames in every case, yet a stored count of 1 gives one
      // frame: the grid does not decide.
      r.setAcross(3);
      r.setDown(1);
      r.setLoop(true);
      r.setNumFrames(c.stored);
    });
    ASSERT_TRUE(record);
    auto sprite = core::make<Sprite>(2, 1, "Walker", 4, false);
    auto animation = com::tessary::io::SpriteReader::readAnimation(*record, *sprite);
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->frameCount, c.frameCount);
    EXPECT_EQ(animation->frames.size(), static_cast<size_t>(c.frameCount));
    EXPECT_EQ(Animation::allAnimations->size(), c.sharedClock ? 1u : 0u);
  }
  Animation::resetStatics();
}

TEST(AttributeValues, TypeNamesDecideTheConversion) {
  // Three elements of different types, to show that each keeps its own through the conversion.
  auto list3 = [](ZrfWriter& w) {
    auto l = core::make<::zrf::io::ZrfDynamicList>(w);
    l->allocateNew(3);
    l->writeObject(1);
    l->writeObject("a");
    l->writeObject(true);
    return core::Dynamic(l);
  };
  core::Dynamic value = attributeValue("list", list3);
  auto* list = value.as<core::Array>();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->toString(), "[1,a,true]");
  EXPECT_TRUE(attributeValue("LIST", list3).as<::zrf::io::ZrfDynamicList>()) << "case-sensitive: passed unchanged";
  // A type name that asks for a container gives null when the stored value is not one, here a
  // number for a map and text for a list.
  EXPECT_TRUE(attributeValue("map", [](ZrfWriter&) { return core::Dynamic(5); }).isNull());
  EXPECT_TRUE(attributeValue("list", [](ZrfWriter&) { return core::Dynamic("x"); }).isNull());
  // Other type names, the empty one included, pass the value through as it was stored.
  EXPECT_EQ(attributeValue("actortype", [](ZrfWriter&) { return core::Dynamic(12); }).toInt(), 12);
  EXPECT_EQ(attributeValue("", [](ZrfWriter&) { return core::Dynamic("t"); }).asString(), "t");
}

TEST(AttributeValues, MapsConvertNestedValuesAndRefuseOtherRecordLists) {
  // The inner values are complete before the outer list takes them. The outer one has five
  // elements but four distinct keys, since "x" comes first with 1 and last with 4.
  auto map = attributeValue("map", [](ZrfWriter& w) {
    auto inner = snippet::ZrfMapElement::new_ZrfMapElement_list(w);
    inner->allocateNew(1);
    auto& deep = inner->getNext<snippet::ZrfMapElement>();
    deep.setKey("w");
    deep.setValue(core::Dynamic(true));
    auto pair = core::make<::zrf::io::ZrfDynamicList>(w);
    pair->allocateNew(2);
    pair->writeObject(1.5);
    pair->writeObject(2.5);
    // A list of another record type. It is a list like the map's own, so only its element type can
    // give it away.
    auto foreign = game::ZrfCollisionPair::new_ZrfCollisionPair_list(w);
    foreign->allocateNew(1);
    auto outer = snippet::ZrfMapElement::new_ZrfMapElement_list(w);
    outer->allocateNew(5);
    const char* keys[] = {"x", "y", "z", "q", "x"};
    core::Dynamic values[] = {core::Dynamic(1), core::Dynamic(pair), core::Dynamic(inner), core::Dynamic(foreign),
                              core::Dynamic(4)};
    for (int i = 0; i < 5; ++i) {
      auto& e = outer->getNext<snippet::ZrfMapElement>();
      e.setKey(keys[i]);
      e.setValue(values[i]);
    }
    return core::Dynamic(outer);
  });
  auto* m = map.as<core::StringMap>();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->get(std::string("x")).toInt(), 4) << "a later key replaces an earlier one";
  auto* y = m->get(std::string("y")).as<core::Array>();
  ASSERT_TRUE(y);
  EXPECT_EQ(y->toString(), "[1.5,2.5]");
  auto* z = m->get(std::string("z")).as<core::StringMap>();
  ASSERT_TRUE(z);
  // The nested element list became a map as well, so the conversion works at depth.
  EXPECT_TRUE(z->get(std::string("w")).toBool());
  // Checks the key apart from its value: the refused list leaves the entry in place, holding null.
  EXPECT_TRUE(m->exists(std::string("q")));
  EXPECT_TRUE(m->get(std::string("q")).isNull()) << "a list of other records is no map";
}

TEST(BehaviorReader, AttachedEventsHideEveryAttribute) {
  // The same definition is read with the flag off and on, so a difference in hidden can come only
  // from the flag.
  for (bool isEvent : {false, true}) {
    auto record = roundTrip<snippet::ZrfSnippetDef>([&](snippet::ZrfSnippetDef& d, ZrfWriter&) {
      d.setId(4);
      d.setName("Mover");
      d.setAttachedEvent(isEvent);
      auto& attrs = d.createAttributes(3);
      // 0 is a valid identifier, and 12 is used twice to show that the later attribute wins.
      const int ids[] = {0, 12, 12};
      const char* names[] = {"speed", "first", "second"};
      for (int i = 0; i < 3; ++i) {
        auto& a = attrs.getNext<snippet::ZrfAttributeDef>();
        a.setId(ids[i]);
        a.setName(names[i]);
        a.setType("int");
        a.setDefaultValue(core::Dynamic(i));
        // Stored as visible in both runs; for an attached event the reader must turn it to hidden.
        a.setHidden(false);
      }
    });
    auto behavior = com::tessary::io::BehaviorReader::readBehavior(*record);
    EXPECT_EQ(behavior->isEvent, isEvent);
    EXPECT_EQ(behavior->attributes->keysArray()->join(","), "0,12");
    auto* second = behavior->attributes->get(std::string("12")).as<com::tessary::behavior::Attribute>();
    ASSERT_TRUE(second);
    // Name and value both come from the last element, index 2, so the earlier attribute is
    // replaced whole and not merged.
    EXPECT_EQ(second->fieldName, "second");
    EXPECT_EQ(second->value.toInt(), 2);
    EXPECT_EQ(second->hidden, isEvent);
  }
}

}  // namespace
