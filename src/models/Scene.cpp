#include "models/Scene.h"

#include "box2D/collision/shapes/B2Shape.h"
#include "core/ClassBuilder.h"
#include "models/Resource.h"

namespace com::tessary::models {

using core::Dynamic;

DD_DEFINE_CLASS(Scene, "com.tessary.models.Scene")

void Scene::registerClass() {
  core::ClassBuilder<Scene>(staticClass())
      .ctor<int32_t, std::string>()
      .field("ID", &Scene::ID)
      .field("name", &Scene::name)
      .field("sceneWidth", &Scene::sceneWidth)
      .field("sceneHeight", &Scene::sceneHeight)
      .field("tileWidth", &Scene::tileWidth)
      .field("tileHeight", &Scene::tileHeight)
      .field("gravityX", &Scene::gravityX)
      .field("gravityY", &Scene::gravityY)
      .field("colorBackground", &Scene::colorBackground)
      .field("layers", &Scene::layers)
      .field("actors", &Scene::actors)
      .field("behaviorValues", &Scene::behaviorValues)
      .computed("atlases",
                [](const Scene& s) {
                  auto list = core::make<core::Array>();
                  for (int32_t id : s.atlases) list->push(Dynamic(id));
                  return Dynamic(list);
                })
      .field("retainsAtlases", &Scene::retainsAtlases)
      .field("wireframes", &Scene::wireframes)
      .field("joints", &Scene::joints)
      .field("regions", &Scene::regions)
      .field("terrainRegions", &Scene::terrainRegions)
      .field("animatedTiles", &Scene::animatedTiles)
      .field("currW", &Scene::currW)
      .field("currH", &Scene::currH)
      .method("load", &Scene::load)
      .method("unload", &Scene::unload)
      .method("getID", &Scene::getID);
}

Scene::Scene(int32_t ID, std::string name) : ID(ID), name(std::move(name)) {}

Scene::~Scene() = default;

void Scene::unload() {
  behaviorValues = nullptr;
  actors = nullptr;
  layers = nullptr;
  colorBackground = nullptr;
  animatedTiles = nullptr;
  terrainRegions = nullptr;
  regions = nullptr;
  joints = nullptr;
  wireframes = nullptr;
}

}  // namespace com::tessary::models
