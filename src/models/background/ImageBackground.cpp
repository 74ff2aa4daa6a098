#include "models/background/ImageBackground.h"

#include "core/ClassBuilder.h"

namespace com::tessary::models::background {

DD_DEFINE_CLASS(ImageBackground, "com.tessary.models.background.ImageBackground")

void ImageBackground::registerClass() {
  core::ClassBuilder<ImageBackground>(staticClass())
      .parent<Resource>()
      .field("currFrame", &ImageBackground::currFrame)
      .field("currTime", &ImageBackground::currTime)
      .field("parallaxX", &ImageBackground::parallaxX)
      .field("parallaxY", &ImageBackground::parallaxY)
      .field("repeats", &ImageBackground::repeats)
      .field("repeated", &ImageBackground::repeated)
      .field("graphicsLoaded", &ImageBackground::graphicsLoaded);
}

ImageBackground::ImageBackground(int32_t ID, int32_t atlasID, std::string name, std::vector<int32_t> durations,
                                 double parallaxX, double parallaxY, bool repeats)
    : Resource(ID, std::move(name), atlasID),
      durations(std::move(durations)),
      parallaxX(parallaxX),
      parallaxY(parallaxY),
      repeats(repeats) {}

}  // namespace com::tessary::models::background
