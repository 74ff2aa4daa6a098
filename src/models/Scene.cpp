#include "models/Scene.h"

#include "core/ClassBuilder.h"

namespace com::tessary::models {

DD_DEFINE_CLASS(Scene, "com.tessary.models.Scene")

void Scene::registerClass() {
  core::ClassBuilder<Scene>(staticClass())
      .ctor<int32_t, std::string>()
      .field("ID", &Scene::ID)
      .field("name", &Scene::name)
      .field("colorBackground", &Scene::colorBackground);
}

}  // namespace com::tessary::models
