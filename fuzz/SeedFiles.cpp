// Writes the record fuzz target's hand-made seeds with the tests' writer into
// the folder named on the command line: a data set whose game attributes nest
// maps, lists and typed lists, whose behaviour has a map default and whose
// resources hold an actor type with behaviour values; and a game whose
// attribute map holds itself. The packaged data files are seeds beside them.
//
//   fuzz_seeds <folder>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "core/registerClasses.h"
#include "io/zrf/RecordClasses.h"
#include "io/zrf/actortype/ZrfActorType.h"
#include "io/zrf/game/ZrfGame.h"
#include "io/zrf/snippet/ZrfAttribute.h"
#include "io/zrf/snippet/ZrfAttributeDef.h"
#include "io/zrf/snippet/ZrfMapElement.h"
#include "io/zrf/snippet/ZrfSnippet.h"
#include "io/zrf/snippet/ZrfSnippetDef.h"
#include "support/GameDataSet.h"
#include "zrf/io/ZrfDynamicList.h"
#include "zrf/io/ZrfFloatList.h"
#include "zrf/io/ZrfIntList.h"
#include "zrf/io/ZrfList.h"
#include "zrf/registerClasses.h"
#include "zrfwriter/ZrfWriter.h"

namespace fs = std::filesystem;
namespace rz = com::tessary::io::zrf;
using rz::snippet::ZrfMapElement;

namespace {

// Builds a list of key and value elements in the order of the entries. Keys are not checked, so a
// repeated key gives two elements, and no entries give a list allocated with size 0.
core::Ref<zrf::io::ZrfList> mapOf(zrf::io::ZrfWriter& w,
                                  const std::vector<std::pair<std::string, core::Dynamic>>& entries) {
  auto map = ZrfMapElement::new_ZrfMapElement_list(w);
  // The size is fixed before filling: the loop below calls getNext once per entry, so the two
  // counts agree.
  map->allocateNew(static_cast<int32_t>(entries.size()));
  for (const auto& [key, value] : entries) {
    auto& e = map->getNext<ZrfMapElement>();
    e.setKey(key);
    e.setValue(value);
  }
  return map;
}

// Builds one nested value, in effect {list: [7, "text", [1, 2, 3], null], inner: {deep: {floats:
// [-0.0, 1.5]}}, on: true}. Each call makes new lists with the given writer, so the places that
// use it share no objects. Every allocateNew count must match the writes that follow it.
core::Dynamic values(zrf::io::ZrfWriter& w) {
  auto ints = core::make<zrf::io::ZrfIntList>(w);
  ints->allocateNew(3);
  for (int i = 1; i <= 3; ++i) ints->writeInt(i);
  auto floats = core::make<zrf::io::ZrfFloatList>(w);
  floats->allocateNew(2);
  // Negative zero compares equal to 0.0 and differs only in its sign bit, so a comparison by value
  // would not notice the sign being lost.
  floats->writeFloat(-0.0);
  floats->writeFloat(1.5);
  auto list = core::make<zrf::io::ZrfDynamicList>(w);
  list->allocateNew(4);
  list->writeObject(core::Dynamic(7));
  list->writeObject(core::Dynamic("text"));
  list->writeObject(core::Dynamic(ints));
  list->writeObject(core::Dynamic());
  auto inner = mapOf(w, {{"deep", core::Dynamic(mapOf(w, {{"floats", core::Dynamic(floats)}}))}});
  return core::Dynamic(
      mapOf(w, {{"list", core::Dynamic(list)}, {"inner", core::Dynamic(inner)}, {"on", true}}));
}

// Without overwrite_existing, a second run into the same folder would fail on the seeds already
// there.
void copyFile(const fs::path& from, const fs::path& to) {
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_seeds <folder>\n";
    return 2;
  }
  core::registerClasses();
  zrf::registerClasses();
  rz::registerClasses();
  const fs::path out = argv[1];
  fs::create_directories(out);

  gamedata::DataSet set;
  set.groups = {{4, "Enemies"}};
  set.pairs = {{4, 4}};
  set.shapes = {{1, {{0, 0}, {32, 0}, {32, 32}}}};
  set.atlases = {{0, "Main", true, {1}}};
  set.scenes = {{0, "Dunes"}};
  // The tree is built inside the callback because values needs the writer that the callback
  // receives.
  set.gameExtra = [](rz::game::ZrfGame& game, zrf::io::ZrfWriter& w) {
    auto& attributes = game.createGameAttributes(2);
    auto& nested = attributes.getNext<ZrfMapElement>();
    nested.setKey("nested");
    nested.setValue(values(w));
    auto& lives = attributes.getNext<ZrfMapElement>();
    lives.setKey("lives");
    lives.setValue(core::Dynamic(3));
  };
  set.resources = {[](zrf::io::ZrfWriter& w) {
    auto actor = core::make<rz::actortype::ZrfActorType>(w);
    actor->allocateNew();
    actor->setId(1);
    actor->setName("Hero");
    actor->setSprite(-1);
    actor->setEventSnippetID(-1);
    // Snippet id 7, property id 1 and type "map" repeat those of the behaviour definition below;
    // change them together.
    auto& snippet = actor->createSnippets(1).getNext<rz::snippet::ZrfSnippet>();
    snippet.setId(7);
    snippet.setEnabled(true);
    auto& property = snippet.createProperties(1).getNext<rz::snippet::ZrfAttribute>();
    property.setId(1);
    property.setType("map");
    property.setValue(values(w));
    return core::Dynamic(actor);
  }};
  set.behaviors = {[](rz::snippet::ZrfSnippetDef& d, zrf::io::ZrfWriter& w) {
    d.setId(7);
    d.setName("Walk");
    auto& attribute = d.createAttributes(1).getNext<rz::snippet::ZrfAttributeDef>();
    attribute.setId(1);
    attribute.setName("table");
    attribute.setType("map");
    attribute.setDefaultValue(values(w));
  }};
  set.write();
  // These copies must be made before the second write below, which produces game.zrf again. Here
  // game.zrf becomes seed-game.zrf.
  const fs::path data = fs::path(set.root()) / "assets/data";
  for (const char* name : {"game", "scenes", "resources", "behaviors"})
    copyFile(data / (std::string(name) + ".zrf"), out / (std::string("seed-") + name + ".zrf"));

  // Only this callback is replaced; the groups, scenes, resources and behaviours set above stay in
  // place for the second write.
  set.gameExtra = [](rz::game::ZrfGame& game, zrf::io::ZrfWriter&) {
    auto& attributes = game.createGameAttributes(1);
    auto& self = attributes.getNext<ZrfMapElement>();
    self.setKey("self");
    // The element stores the address of the very list it sits in, so following "self" leads back
    // to the same list without end.
    self.setValue(core::Dynamic(&attributes));
  };
  set.write();
  // A name of its own keeps this copy from overwriting seed-game.zrf.
  copyFile(data / "game.zrf", out / "seed-game-holding-itself.zrf");
  return 0;
}
