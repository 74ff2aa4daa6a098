// The game data loader over a written data set: lazy lookups by identifier
// and name, atlases, all actor types, behaviours and the start-up errors.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ModelFixture.h"
#include "behavior/Behavior.h"
#include "core/ThrownString.h"
#include "engine/DataLoadError.h"
#include "io/zrf/ZrfCustomBlock.h"
#include "io/zrf/actortype/ZrfActorType.h"
#include "io/zrf/actortype/ZrfSprite.h"
#include "io/zrf/snippet/ZrfAttributeDef.h"
#include "io/zrf/snippet/ZrfMapElement.h"
#include "io/zrf/snippet/ZrfSnippetDef.h"
#include "models/Atlas.h"
#include "models/actor/ActorType.h"
#include "utils/LazyIntMap.h"
#include "utils/LazyStringMap.h"
#include "zrfwriter/ZrfWriter.h"

using com::tessary::Data;
using com::tessary::DataLoadError;
using com::tessary::models::GameModel;
using com::tessary::models::Resource;
using com::tessary::models::actor::ActorType;
namespace rz = com::tessary::io::zrf;

namespace {

// Returns a recipe instead of a record, since the writer it needs exists only when the set is
// written. The lambda captures by value, so it stays usable after this call has returned and its
// arguments are gone.
std::function<core::Dynamic(zrf::io::ZrfWriter&)> actorType(int32_t id, std::string name, int32_t sprite = -1,
                                                            int32_t atlas = 0) {
  return [=](zrf::io::ZrfWriter& w) {
    auto r = core::make<rz::actortype::ZrfActorType>(w);
    r->allocateNew();
    r->setId(id);
    r->setName(name);
    r->setAtlasID(atlas);
    r->setSprite(sprite);
    r->setEventSnippetID(-1);
    return core::Dynamic(r);
  };
}

// Works like actorType() and is run by the same writing step. A sprite may carry the same name as
// an actor type, which the name lookup tests rely on.
std::function<core::Dynamic(zrf::io::ZrfWriter&)> sprite(int32_t id, std::string name) {
  return [=](zrf::io::ZrfWriter& w) {
    auto r = core::make<rz::actortype::ZrfSprite>(w);
    r->allocateNew();
    r->setId(id);
    r->setName(name);
    return core::Dynamic(r);
  };
}

// The records are only staged here, nothing is on disk yet. A test first adds its own atlases or
// behaviours, then calls set.write(), and only then asks for Data::get(), because the loader reads
// what was written and later changes to the set would not reach it.
class DataTest : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    // Actor 1 and sprite 2 share the name "Hero", so a lookup by that name has two candidates.
    // Three of the five records are actor types: 1, 3 and 4. Identifier 5 is stored before 4, so
    // file order and numeric order differ.
    set.resources = {actorType(1, "Hero", 2), sprite(2, "Hero"), actorType(3, "Crab"),
                     [](zrf::io::ZrfWriter& w) {
                       auto r = core::make<rz::ZrfCustomBlock>(w);
                       r->allocateNew();
                       r->setId(5);
                       r->setName("Block");
                       return core::Dynamic(r);
                     },
                     actorType(4, "Crab2")};
  }
  // The first call in a test may also build the loader, as it goes through Data::get(). An
  // identifier that yields no resource gives a null pointer, so callers check before use.
  Resource* byId(int32_t id) { return Data::get().resources->get(id).as<Resource>(); }
  // Uses the table keyed by name, which hands out the same objects as the one keyed by identifier.
  // An unknown name gives null.
  Resource* byName(const std::string& name) { return Data::get().resourceMap->get(name).as<Resource>(); }
};

TEST_F(DataTest, LookupsBuildOnceAndNamesTellSpritesApart) {
  set.write();
  Data& data = Data::get();
  // Must be checked before the first lookup: the map holds built resources, and byId(1) below adds
  // one.
  EXPECT_EQ(data.resources->map->size(), 0u) << "indexing builds nothing";
  Resource* hero = byId(1);
  ASSERT_TRUE(dynamic_cast<ActorType*>(hero));
  EXPECT_EQ(byId(1), hero);
  // Sprite 2 has this name too and is stored after the actor, yet the actor is returned, and it is
  // the very object built for identifier 1.
  EXPECT_EQ(byName("Hero"), hero);
  EXPECT_EQ(hero->toString(), "Hero");
  // The string identifier joins number and name with a comma: 1 and "Hero" give "1,Hero".
  EXPECT_EQ(hero->sID, "1,Hero");
  EXPECT_EQ(byName("Crab"), byId(3));
}

TEST_F(DataTest, UnknownIdentifiersTraceOnEveryRequestAndCustomBlocksAreSilent) {
  set.write();
  EXPECT_FALSE(byId(99));
  // A miss is not remembered, so the second request searches and traces again, which makes the
  // count below 2 and not 1.
  EXPECT_FALSE(byId(99));
  EXPECT_EQ(count("Error: resource with id 99 doesn't exist."), 2);
  EXPECT_FALSE(byName("Nobody"));
  EXPECT_EQ(count("Resource with name Nobody doesn't exist."), 1);
  // Empties the log so that the two checks below see nothing but the lookups of 5 and 42.
  traces.clear();
  // Record 5 is in the file, but as a custom block, which is no resource. The caller gets null
  // just as for 99, without the error line.
  EXPECT_FALSE(byId(5));
  EXPECT_TRUE(traces.empty());
  // A missing behaviour gives a null value and no trace, unlike a missing resource.
  EXPECT_TRUE(Data::get().behaviors->get(42).isNull());
  EXPECT_TRUE(traces.empty());
}

TEST_F(DataTest, AllActorTypesKeepTheObjectsHandedOut) {
  set.write();
  // Built before the bulk load on purpose: the load must then reuse this object and not make a
  // second one.
  Resource* hero = byId(1);
  auto all = Data::get().getAllActorTypes();
  // Actors 1, 3 and 4 are returned; the sprite and the custom block are left out.
  ASSERT_EQ(all->size(), 3u);
  EXPECT_EQ((*all)[0].asObject(), hero);
  EXPECT_TRUE(Data::get().actorTypesLoaded);
  auto again = Data::get().getAllActorTypes();
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ((*again)[i].asObject(), (*all)[i].asObject());
  // A direct rebuild still replaces what the tables hold.
  auto rebuilt = Data::get().loadResourceFromZrf(1);
  // loadResourceFromZrf() does not consult the table first. It builds a fresh object and stores
  // it, so pointers obtained earlier no longer match what lookups return.
  EXPECT_NE(rebuilt.get(), hero);
  EXPECT_EQ(byId(1), rebuilt.get());
}

TEST_F(DataTest, AtlasLoadsTraceAlwaysAndActOnlyOnAChange) {
  // The atlas starts inactive. Member 99 has no record, so every pass over the members leaves one
  // error line, and counting those lines shows how often the members were walked.
  set.atlases = {{4, "Level", false, {1, 99, 3}}};
  set.write();
  // Atlases belong to the game model, so it is built before the loader is told to load one.
  GameModel::get();
  Data& data = Data::get();
  data.loadAtlas(4);
  EXPECT_TRUE(GameModel::get().atlas(4)->active);
  EXPECT_EQ(count("Load Atlas: 4"), 1);
  EXPECT_EQ(count("Error: resource with id 99 doesn't exist."), 1);
  EXPECT_TRUE(byId(3)) << "members are built by the load";
  // The atlas is already active: the call writes its own line but leaves the members alone.
  data.loadAtlas(4);
  EXPECT_EQ(count("Load Atlas: 4"), 2);
  EXPECT_EQ(count("Error: resource with id 99 doesn't exist."), 1) << "a repeated load does nothing";
  data.unloadAtlas(4);
  // The first unload walks the members and meets 99 again, taking the error count from 1 to 2. The
  // second finds the atlas inactive and adds just its line.
  data.unloadAtlas(4);
  EXPECT_FALSE(GameModel::get().atlas(4)->active);
  EXPECT_EQ(count("Unload Atlas: 4"), 2);
  EXPECT_EQ(count("Error: resource with id 99 doesn't exist."), 2);
  // An atlas the game does not have is still traced, and the call returns without an error.
  data.loadAtlas(77);
  EXPECT_EQ(count("Load Atlas: 77"), 1);
}

TEST_F(DataTest, BehavioursAreReadOnRequestFromTheirDefinitions) {
  set.behaviors = {[](rz::snippet::ZrfSnippetDef& d, zrf::io::ZrfWriter&) {
                     d.setId(7);
                     d.setName("Walk");
                     d.setClassname("scripts.Walk");
                     d.setType("actor");
                   },
                   [](rz::snippet::ZrfSnippetDef& d, zrf::io::ZrfWriter&) {
                     // Class name and type stay unset here, and the definition must still load.
                     d.setId(8);
                     d.setName("Jump");
                   }};
  set.write();
  auto* walk = Data::get().behaviors->get(7).as<com::tessary::behavior::Behavior>();
  ASSERT_TRUE(walk);
  EXPECT_EQ(walk->name, "Walk");
  EXPECT_EQ(walk->classname, "scripts.Walk");
  EXPECT_TRUE(walk->enabled);
  EXPECT_TRUE(walk->drawable);
  // Without attributes in the definition the map is empty, not null, so it can be used unchecked.
  EXPECT_EQ(walk->attributes->size(), 0u);
  EXPECT_EQ(Data::get().behaviors->get(7).asObject(), walk);
  auto* jump = Data::get().behaviors->get(8).as<com::tessary::behavior::Behavior>();
  ASSERT_TRUE(jump);
  EXPECT_EQ(jump->name, "Jump");
}

TEST_F(DataTest, ABehaviourWhoseMapDefaultHoldsItselfStopsTheLoad) {
  // Captured by reference, because the list's address is known only while set.write() runs the
  // lambda. The expected message is therefore put together after the write.
  int32_t map = 0;
  set.behaviors = {[&map](rz::snippet::ZrfSnippetDef& d, zrf::io::ZrfWriter& w) {
    d.setId(7);
    d.setName("Loop");
    auto& attribute = d.createAttributes(1).getNext<rz::snippet::ZrfAttributeDef>();
    attribute.setId(1);
    attribute.setName("table");
    attribute.setType("map");
    auto elements = rz::snippet::ZrfMapElement::new_ZrfMapElement_list(w);
    elements->allocateNew(1);
    map = elements->getAddress();
    auto& e = elements->getNext<rz::snippet::ZrfMapElement>();
    e.setKey("again");
    // Closes the loop: the list's single element has the list itself as its value, so a reader
    // following values returns to the same address.
    e.setValue(core::Dynamic(elements));
    attribute.setDefaultValue(core::Dynamic(elements));
  }};
  set.write();
  const std::string cause = "Can't read zrf. The list at " + std::to_string(map) + " contains itself";
  try {
    Data::get().behaviors->get(7);
    FAIL() << "loaded";
  } catch (const DataLoadError& e) {
    // The text stays general. The file and the cause travel separately in the error, and
    // describe() joins them as "file: cause".
    EXPECT_EQ(e.text(), Data::COULD_NOT_LOAD);
    // Also where tracing is off.
    EXPECT_EQ(e.describe(), std::string(Data::BEHAVIORS_FILE) + ": " + cause);
  }
  EXPECT_EQ(count(cause), 1);
}

// Each data file refused, empty or missing: the error keeps its text and
// names the file with the cause.
TEST_F(DataTest, ARefusedDataFileIsNamedWithItsCause) {
  // One row is one damaged file. For an empty file, text and cause are equal; for a missing one
  // the text is general and the cause names the file.
  struct Case {
    const char* file;
    bool missing;  // else empty
    std::string text, cause;
  };
  const std::string wrongVersion = "Can't read zrf. Wrong version.";
  const Case cases[] = {
      {Data::GAME_FILE, false, wrongVersion, wrongVersion},
      {Data::SCENES_FILE, false, wrongVersion, wrongVersion},
      {Data::RESOURCES_FILE, false, wrongVersion, wrongVersion},
      {Data::BEHAVIORS_FILE, false, wrongVersion, wrongVersion},
      {Data::BEHAVIORS_FILE, true, Data::COULD_NOT_LOAD,
       std::string("Data - Missing data file: ") + Data::BEHAVIORS_FILE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.missing ? " missing" : " empty"));
    // Drops the loader and model that the previous case may have left, so that this case reads its
    // own files.
    reset();
    set.write();
    if (c.missing)
      std::filesystem::remove(set.root() + "/" + c.file);
    else
      set.writeFile(c.file, {});
    try {
      // Either call may raise the error. The table names the file, not the step that reads it.
      Data::get();
      GameModel::get().loadScenes();
      ADD_FAILURE() << "loaded";
    } catch (const DataLoadError& e) {
      EXPECT_EQ(e.file(), c.file);
      EXPECT_EQ(e.text(), c.text);
      EXPECT_EQ(e.cause(), c.cause);
      EXPECT_NE(e.describe().find(c.file), std::string::npos) << e.describe();
    }
  }
}

TEST_F(DataTest, MissingFilesStopStartUpAndTheNextCallRetries) {
  set.writeGame = false;
  set.writeBehaviors = false;
  set.write();
  // Turns the outcome of one start-up attempt into a string, with "no error" standing for success,
  // so that attempts can be compared directly.
  auto message = [] {
    try {
      Data::get();
    } catch (const core::ThrownString& e) {
      return e.text();
    }
    return std::string("no error");
  };
  EXPECT_EQ(message(), "Data - Could not load game. Check your logs for a possible cause.");
  // The instance stays unset after a failure, which is why the next Data::get() tries again.
  EXPECT_FALSE(Data::instance);

  set.writeGame = true;
  set.write();
  EXPECT_EQ(message(), "Data - Could not load game. Check your logs for a possible cause.");
  // Behaviours were missing in the first attempt as well, but it stopped at the game file. The
  // second gets past that, hence a single line.
  EXPECT_EQ(count("Data - Missing data file: assets/data/behaviors.zrf"), 1);
  EXPECT_FALSE(Data::instance) << "a failed load keeps no half-built loader";

  set.writeBehaviors = true;
  set.write();
  EXPECT_NO_THROW(Data::get());
  EXPECT_TRUE(Data::instance);
}

TEST_F(DataTest, TablesHeldPastAResetNoLongerReachTheOldLoader) {
  set.write();
  // The reference keeps the table alive while the reset drops its loader. A lookup must then
  // throw, since there is no loader left to build from.
  core::Ref<com::tessary::utils::LazyIntMap> table = Data::get().resources;
  Data::resetStatics();
  EXPECT_THROW(table->get(1), core::ThrownString);
}

TEST_F(DataTest, ARootOfTheWrongKindIsNamed) {
  set.write();
  // A game record where the resource list belongs.
  std::ifstream in(set.root() + "/assets/data/game.zrf", std::ios::binary);
  // These bytes are a valid file, so the version check that refuses an empty one passes and the
  // kind of the root record is what fails.
  std::vector<uint8_t> game((std::istreambuf_iterator<char>(in)), {});
  set.writeFile("assets/data/resources.zrf", game);
  try {
    Data::get();
    FAIL() << "no error";
  } catch (const core::ThrownString& e) {
    EXPECT_EQ(e.text(), "Data - Unexpected root in assets/data/resources.zrf");
  }
  EXPECT_FALSE(Data::instance);
}

}  // namespace
