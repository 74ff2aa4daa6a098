/*
 * Publishes the neighbour flags as static values readable by name; they are single bits, so a cell
 * differing at the left and top sides has 16 + 32 = 48.
 */
#include "models/scene/Autotile.h"

#include "core/ClassBuilder.h"

namespace com::tessary::models::scene {

DD_DEFINE_CLASS(Autotile, "com.tessary.models.scene.Autotile")

void Autotile::registerClass() {
  core::ClassBuilder<Autotile> b(staticClass());
  // The first pair spells out its type because the list's element type is deduced from it.
  for (auto [name, value] : {std::pair{"NO_AUTOTILE_DATA", NO_AUTOTILE_DATA},
                             {"CORNER_TL", CORNER_TL},
                             {"CORNER_TR", CORNER_TR},
                             {"CORNER_BR", CORNER_BR},
                             {"CORNER_BL", CORNER_BL},
                             {"SIDE_L", SIDE_L},
                             {"SIDE_T", SIDE_T},
                             {"SIDE_R", SIDE_R},
                             {"SIDE_B", SIDE_B}})
    // An init-capture: clang before 16 cannot capture a structured binding.
    b.staticValue(name, [v = value] { return core::Dynamic(v); });
}

}  // namespace com::tessary::models::scene
