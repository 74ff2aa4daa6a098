// The empty scene: what entering a scene gives before the scenes work builds
// its picture and world. The engine holds the game model's scene of that
// identifier, without layers, actors or background, the size of the screen.
#include "engine/Engine.h"
#include "engine/seams/Seams.h"
#include "models/GameModel.h"
#include "models/Scene.h"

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
};
}  // namespace

SceneDisplaySeam& emptyScene() {
  static EmptyScene seam;
  return seam;
}

}  // namespace com::tessary::seams
