/*
 * Builds the small game data set that the engine tests load, and registers by name a start-up
 * class whose reloadGame only counts its calls. The data set's fields are filled first and written
 * out last, so an engine has to be constructed after this has run.
 */
#include "EngineFakes.h"

#include "io/zrf/game/ZrfGame.h"
#include "io/zrf/scene/ZrfScene.h"
#include "io/zrf/snippet/ZrfMapElement.h"
#include "zrf/io/ZrfDynamicList.h"
#include "zrfwriter/ZrfWriter.h"

namespace engine_test {

DD_DEFINE_CLASS(FakeApplicationMain, "engine_test.ApplicationMain")

void FakeApplicationMain::registerClass() {
  core::ClassBuilder<FakeApplicationMain>(staticClass()).staticFunction("reloadGame", [](core::Args) {
    ++reloads;
    return core::Dynamic();
  });
}

void writeEngineDataSet(gamedata::DataSet& set) {
  namespace rz = com::tessary::io::zrf;
  set.scenes = {{3, "Three"}, {6, "Six"}, {7, "Seven"}};
  set.atlases = {{4, "Everywhere", true, {}}, {5, "Level", false, {}}, {9, "Also everywhere", true, {}}};
  // The default attributes hold one entry, whose key is lives and whose value is a list with the
  // single element 3.
  set.gameExtra = [](rz::game::ZrfGame& game, zrf::io::ZrfWriter& w) {
    auto lives = core::make<zrf::io::ZrfDynamicList>(w);
    lives->allocateNew(1);
    lives->writeObject(3);
    auto& attrs = game.createGameAttributes(1);
    auto& e = attrs.getNext<rz::snippet::ZrfMapElement>();
    e.setKey("lives");
    e.setValue(core::Dynamic(lives));
  };
  for (int32_t id : {3, 6, 7})
    set.sceneRecords.push_back(
        {id, [](rz::scene::ZrfScene& s, zrf::io::ZrfWriter&) { gamedata::fillEmptyScene(s); }});
  set.write();
}

}  // namespace engine_test
