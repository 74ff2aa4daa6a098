/*
 * Builds a background resource from one record. accepts matches the type name, and read depends on
 * it for its unchecked cast. read copies the fields and the frame durations, then chooses the
 * class by velocity: a background at rest becomes an ImageBackground, a moving one a
 * ScrollingBackground that also receives both velocities.
 */
#include "io/BackgroundReader.h"

#include "core/ClassBuilder.h"
#include "io/zrf/Typedefs.h"
#include "io/zrf/ZrfBackground.h"
#include "models/background/ImageBackground.h"
#include "models/background/ScrollingBackground.h"
#include "zrf/io/ZrfIntList.h"

namespace com::tessary::io {

DD_DEFINE_CLASS(BackgroundReader, "com.tessary.io.BackgroundReader")

void BackgroundReader::registerClass() {
  core::ClassBuilder<BackgroundReader>(staticClass()).parent<AbstractReader>().ctor<>();
}

bool BackgroundReader::accepts(const std::string& typeName) const {
  static const std::string own = (zrf::Typedefs::get(), zrf::ZrfBackground::ZRF_BACKGROUND->getName());
  return typeName == own;
}

core::Ref<models::Resource> BackgroundReader::read(::zrf::core::ZrfObject& object) const {
  auto& r = static_cast<zrf::ZrfBackground&>(object);
  const int32_t id = r.getId(), atlasID = r.getAtlasID();
  std::string name = r.getName();
  const double xVelocity = r.getXVelocity(), yVelocity = r.getYVelocity();
  const double parallaxX = r.getXParallaxFactor(), parallaxY = r.getYParallaxFactor();
  std::vector<int32_t> durations;
  // The stored count only decides whether the durations are read at all. A count of 3 with five
  // entries gives five durations, and a count of 0 gives none even when the list has entries.
  if (r.getNumFrames() > 0) {
    // The list's own length decides the frame count.
    auto& list = r.getDurations();
    for (int32_t i = 0, n = list.length(); i < n; ++i) durations.push_back(list.readInt());
  }
  const bool repeats = r.getRepeats();
  // Both velocities must be exactly zero for a still image; 0 and -2 already make it scroll.
  if (xVelocity == 0 && yVelocity == 0)
    return models::background::ImageBackground::create(id, atlasID, std::move(name), std::move(durations), parallaxX,
                                                       parallaxY, repeats);
  return models::background::ScrollingBackground::create(id, atlasID, std::move(name), std::move(durations), parallaxX,
                                                         parallaxY, repeats, xVelocity, yVelocity);
}

}  // namespace com::tessary::io
