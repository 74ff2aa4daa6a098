#pragma once
// What the engine core calls of scene building: the scene's construction and
// clean-up. It stands only until the scenes work builds them; that work
// deletes it and the engine loads and cleans up scenes itself. The default is
// the empty scene (EmptyScene.cpp): the game model's scene without content.

#include <cstdint>

namespace com::tessary {
class Engine;
}

namespace com::tessary::seams {

class SceneDisplaySeam {
 public:
  virtual ~SceneDisplaySeam() = default;

  // Builds the scene into the engine after the engine replaced its per-scene
  // fields. Returns false when no scene has that identifier.
  virtual bool buildScene(Engine& engine, int32_t sceneID) = 0;
  // Tears the current scene down (scene switch).
  virtual void cleanup(Engine& engine) = 0;
};

}  // namespace com::tessary::seams
