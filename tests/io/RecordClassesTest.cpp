// The generated record classes and the engine's typedef set: numbering,
// layout against the schema table, odd offsets read from hand-made bytes,
// names, and reflection by dotted name.

#include <gtest/gtest.h>

#include <bit>
#include <functional>

#include "Files.h"
#include "core/Class.h"
#include "io/zrf/RecordClasses.h"
#include "io/zrf/RecordSchema.h"
#include "io/zrf/Typedefs.h"
#include "io/zrf/ZrfBackground.h"
#include "io/zrf/ZrfCustomBlock.h"
#include "io/zrf/ZrfMusic.h"
#include "io/zrf/ZrfResource.h"
#include "io/zrf/actortype/ZrfAnimShape.h"
#include "io/zrf/game/autotile/ZrfCorners.h"
#include "io/zrf/scene/ZrfScene.h"
#include "io/zrf/scene/ZrfTileset.h"
#include "io/zrf/shape/ZrfPoint.h"
#include "io/zrf/shape/ZrfPolyRegion.h"
#include "zrf/core/ComposedType.h"
#include "zrf/core/ZrfTypes.h"
#include "zrf/registerClasses.h"

using namespace com::tessary::io::zrf;

namespace {

// Typecodes are indexes into one list: 0 to 8 belong to the built-in types and 9 to 54 to the 46
// record types, which makes the 55 entries. A lookup at 55, one past the last, gives null rather
// than reading beyond the list. Descriptors are compared by pointer, so a second instance of the
// same type would fail here even with an equal name.
TEST(EngineSchema, TypedefsNumbersTheRecordTypesFromNine) {
  auto& set = Typedefs::get();
  EXPECT_EQ(&set, &Typedefs::get());
  EXPECT_EQ(set.getHash(), static_cast<int32_t>(0x86C42C6Au));
  EXPECT_EQ(set.getTypes().size(), 55u);
  EXPECT_EQ(set.getTypecode(*ZrfResource::ZRF_RESOURCE), 9);
  EXPECT_EQ(set.getTypecode(*shape::ZrfPoint::ZRF_POINT), 40);
  EXPECT_EQ(set.getTypecode(*game::autotile::ZrfCorners::ZRF_CORNERS), 54);
  EXPECT_EQ(set.getType(54), game::autotile::ZrfCorners::ZRF_CORNERS);
  EXPECT_EQ(set.getType(55), nullptr);
  EXPECT_EQ(set.getType(4), zrf::core::ZrfTypes::LIST);
}

// Walks the schema table and looks up each row's descriptor by typecode, so the table and the
// registered classes have to agree on numbering, name, size, parent and field order. The 46 rows
// are the 55 types of the set less the nine built-in ones.
TEST(EngineSchema, DescriptorsMatchTheTableTypeByTypeAndFieldByField) {
  const auto& schema = RecordSchema::get();
  auto& set = Typedefs::get();
  ASSERT_EQ(schema.types().size(), 46u);
  for (const auto& t : schema.types()) {
    auto* type = dynamic_cast<const zrf::core::ComposedType*>(set.getType(t.typecode));
    ASSERT_TRUE(type) << t.name;
    EXPECT_EQ(type->getName(), t.name);
    EXPECT_EQ(type->getSize(), t.size) << t.name;
    // A record type without a parent has an empty parent name in the table.
    EXPECT_EQ(type->getParent() ? type->getParent()->getName() : "", t.parent) << t.name;
    // This has to stop the test on a mismatch, because the loop below indexes both field lists
    // with the same i.
    ASSERT_EQ(type->getFields().size(), t.fields.size()) << t.name;
    for (size_t i = 0; i < t.fields.size(); ++i) EXPECT_EQ(type->getFields()[i]->getName(), t.fields[i].name);
  }
}

TEST(EngineSchema, NamesFollowTheClassNames) {
  // Called for its effect: the static descriptors read below are pointers that stay unset until
  // their types are initialized.
  Typedefs::get();
  EXPECT_EQ(actortype::ZrfAnimShape::ZRF_ANIM_SHAPE->getName(), "ZrfAnimShape");
  EXPECT_EQ(shape::ZrfPolyRegion::ZRF_POLY_REGION->getName(), "ZrfPolyRegion");
  EXPECT_EQ(scene::ZrfTileset::ZRF_TILESET->getName(), "ZrfTileset");
  EXPECT_EQ(ZrfResource::atlasID->getName(), "atlasID");
  // Both registrations are needed before any lookup by dotted name: the engine's records have
  // parents such as zrf.core.ZrfObject that belong to the base library.
  zrf::registerClasses();
  registerClasses();
  const core::Class* cls = core::Class::forName("com.tessary.io.zrf.shape.ZrfPoint");
  ASSERT_TRUE(cls);
  EXPECT_EQ(cls->parent(), core::Class::forName("zrf.core.ZrfObject"));
  EXPECT_TRUE(core::Class::forName("com.tessary.io.zrf.scene.layers.ZrfImageBackground")
                  ->isSubclassOf(*core::Class::forName("com.tessary.io.zrf.scene.layers.ZrfLayer")));
}

TEST(EngineSchema, UnalignedFieldsReadRightFromHandMadeBytes) {
  Typedefs::get();
  struct Case {
    const char* what;
    const zrf::core::ComposedType* type;
    int32_t offset;
    std::function<int32_t(const core::Dynamic&)> read;
  };
  // Each offset is counted from the start of the record. Records start at byte 24, so an odd
  // offset is odd in the file too: pan at 17 lies at byte 41.
  std::vector<Case> cases = {
      {"ZrfMusic.pan", ZrfMusic::ZRF_MUSIC, 17,
       [](const core::Dynamic& r) { return r.as<ZrfMusic>()->getPan(); }},
      {"ZrfTileset.tileWidth", scene::ZrfTileset::ZRF_TILESET, 25,
       [](const core::Dynamic& r) { return r.as<scene::ZrfTileset>()->getTileWidth(); }},
      {"ZrfCustomBlock.snippetID", ZrfCustomBlock::ZRF_CUSTOM_BLOCK, 41,
       [](const core::Dynamic& r) { return r.as<ZrfCustomBlock>()->getSnippetID(); }},
      {"ZrfBackground.width", ZrfBackground::ZRF_BACKGROUND, 31,
       [](const core::Dynamic& r) { return r.as<ZrfBackground>()->getWidth(); }},
      {"ZrfScene.width", scene::ZrfScene::ZRF_SCENE, 77,
       [](const core::Dynamic& r) { return r.as<scene::ZrfScene>()->getWidth(); }},
  };
  for (const auto& c : cases) {
    // With 01 02 03 04 among zeros, a read one byte early would give 0x00010203 and one byte late
    // 0x02030400, so neither can pass for the expected value.
    auto bytes = iotest::recordFile(Typedefs::get().getTypecode(*c.type), c.type->getSize());
    // Every other byte stays zero, so a read one byte off shows.
    iotest::put(bytes, 24 + static_cast<size_t>(c.offset), 0x01020304);
    auto r = iotest::read(bytes);
    core::Dynamic root = r->getRoot();
    ASSERT_TRUE(root.asObject()) << c.what;
    // The reader picks the class from the typecode in the header, so this shows that the getter
    // below runs on a record of the intended type.
    EXPECT_EQ(&root.as<zrf::core::ZrfObject>()->getZrfType(), c.type) << c.what;
    EXPECT_EQ(c.read(root), 0x01020304) << c.what;
  }
}

TEST(EngineSchema, CustomBlockTextAtItsOddOffset) {
  Typedefs::get();
  // Typecode 11 with 49 bytes is the custom block, which puts the string table at byte 73.
  auto bytes = iotest::recordFile(11, 49);
  // A second string "gui" after the empty one.
  size_t table = 24 + 49;
  bytes.resize(table + 12);
  std::vector<uint8_t> strings = {0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 'g', 'u', 'i'};
  // Drops the one-string table but keeps the record, so the new table starts at the same byte and
  // the header's pointer to it stays right.
  bytes.resize(table);
  bytes.insert(bytes.end(), strings.begin(), strings.end());
  // The table is a count, one file offset for each string, then the strings, each with its length
  // in front. Two strings need 12 bytes before the first: the empty one lies at 73 + 12 = 85, and
  // "gui", after that one's four length bytes, at 89.
  iotest::put(bytes, table + 4, static_cast<uint32_t>(table + 12));
  iotest::put(bytes, table + 8, static_cast<uint32_t>(table + 16));
  // A text field holds an index into the string table, not an offset. Index 1 is "gui", and the
  // message field, left at 0, finds the empty string.
  iotest::put(bytes, 24 + 29, 1);
  auto r = iotest::read(bytes, false);
  auto block = r->getRoot().asRef<ZrfCustomBlock>();
  ASSERT_TRUE(block);
  EXPECT_EQ(block->getGui(), "gui");
  EXPECT_EQ(block->getMessage(), "");
}

TEST(EngineSchema, ResourceCursorReadsTheBaseOfAnyResource) {
  Typedefs::get();
  // Typecode 14 with 30 bytes is the music record; the volume at offset 26 fills its last four
  // bytes.
  auto bytes = iotest::recordFile(14, 30);
  iotest::put(bytes, 24 + 0, 7);   // atlasID
  iotest::put(bytes, 24 + 8, 42);  // id
  iotest::put(bytes, 24 + 26, 50);
  auto r = iotest::read(bytes);
  auto music = r->getRoot().asRef<ZrfMusic>();
  // A cursor of the base class can be set on a derived record's address because the inherited
  // fields lie at the same offsets in both. It reports its own type, ZrfResource, whatever
  // typecode the file gives the record.
  auto base = core::make<ZrfResource>(*r);
  base->setAddress(music->getAddress());
  EXPECT_EQ(base->getId(), 42);
  EXPECT_EQ(base->getAtlasID(), music->getAtlasID());
  EXPECT_EQ(music->getVolume(), 50);
  EXPECT_EQ(&base->getZrfType(), ZrfResource::ZRF_RESOURCE);
}

}  // namespace
