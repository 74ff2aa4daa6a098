// The empty scene: what entering a scene gives before the scenes work builds
// its picture and world. The engine holds the game model's scene of that
// identifier, without layers, actors or background, the size of the screen.
#include "engine/Engine.h"
#include "engine/seams/Seams.h"
#include "models/GameModel.h"
#include "models/Scene.h"
#include "platform/display/Sprite.h"

namespace com::tessary::seams {

namespace {
class EmptyScene final : public SceneDisplaySeam {
 public:
  bool buildScene(Engine& engine, int32_t sceneID) override {
    models::GameModel& model = models::GameModel::get();
    auto* scene = model.scenes ? model.scenes->get(sceneID).as<models::Scene>() : nullptr;
    if (!scene) return false;
    engine.scene = core::Ref<models::Scene>(scene);
    return true;
  }
  void cleanup(Engine&) override {}
  core::Ref<platform::display::Sprite> newHudLayer() override { return core::make<platform::display::Sprite>(); }
  void drawColorBackground(core::Object&, platform::display::Shape&, int, int) override {}
  bool updateTile(models::scene::Tile&, double) override { return false; }
  void updateLayerPosition(core::Object&, double, double, double) override {}
  void clearOverlays(Engine&) override {}
  void redrawTiles(Engine&, bool) override {}
  void resetTileLayer() override {}
};
}  // namespace

SceneDisplaySeam& emptyScene() {
  static EmptyScene seam;
  return seam;
}

}  // namespace com::tessary::seams
