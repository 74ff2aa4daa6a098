/*
 * Reduces the 256 neighbour-flag values to a short list of distinct looks. The first pass numbers
 * each new Corners object and records its number per flag value; the second stores each object
 * under its number, once the count is known.
 */
#include "models/scene/AutotileFormat.h"

#include <unordered_map>

#include "core/ClassBuilder.h"

namespace com::tessary::models::scene {

DD_DEFINE_CLASS(AutotileFormat, "com.tessary.models.scene.AutotileFormat")

void AutotileFormat::registerClass() {
  core::ClassBuilder<AutotileFormat>(staticClass())
      .field("autotileArrayLength", &AutotileFormat::autotileArrayLength)
      .field("defaultAnimationIndex", &AutotileFormat::defaultAnimationIndex)
      .field("name", &AutotileFormat::name)
      .field("id", &AutotileFormat::id)
      .field("tilesAcross", &AutotileFormat::tilesAcross)
      .field("tilesDown", &AutotileFormat::tilesDown)
      // The tables are fixed by the constructor: by name they read as new arrays.
      .computed("animIndex",
                [](const AutotileFormat& f) { return core::Dynamic(core::Array::of(f.animIndex)); })
      .computed("animCorners", [](const AutotileFormat& f) { return core::Dynamic(core::Array::of(f.animCorners)); });
}

AutotileFormat::AutotileFormat(std::string name, int32_t id, int32_t tilesAcross, int32_t tilesDown,
                               const std::vector<core::Ref<Corners>>& cornersByFlag)
    : name(std::move(name)), id(id), tilesAcross(tilesAcross), tilesDown(tilesDown) {
  // Keys are addresses, so two equal Corners in separate objects count as two looks. All missing
  // entries share the null key and so one look.
  std::unordered_map<const Corners*, int32_t> seen;
  auto entry = [&](size_t f) { return f < cornersByFlag.size() ? cornersByFlag[f] : core::Ref<Corners>(); };
  for (size_t f = 0; f < 256; ++f) {
    // The current count is the number offered to a new look. Looks A, B, A for flags 0, 1, 2 give
    // the indexes 0, 1, 0 and a count of 2.
    auto [it, added] = seen.try_emplace(entry(f).get(), autotileArrayLength);
    if (added) ++autotileArrayLength;
    animIndex[f] = it->second;
  }
  // 255 has all eight neighbour bits set: a cell with no matching neighbour.
  defaultAnimationIndex = animIndex[255];
  animCorners.resize(static_cast<size_t>(autotileArrayLength));
  // Flag values with the same look write the same object to the same slot, so repeats do no harm.
  for (size_t f = 0; f < 256; ++f) animCorners[static_cast<size_t>(animIndex[f])] = entry(f);
}

}  // namespace com::tessary::models::scene
