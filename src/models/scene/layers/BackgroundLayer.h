#pragma once
// The scene layer that shows an image background resource: as one plain
// bitmap that the layer moves with the camera by its scroll factors, or as a
// scrolling bitmap that repeats, scrolls by itself and applies parallax. Works
// out the parallax factors and plays the background's frame animation. Owns
// the display it shows; refers to the background resource, which the data
// loader owns.

#include <cstdint>

#include "core/Ref.h"
#include "models/scene/layers/RegularLayer.h"
#include "platform/display/Bitmap.h"

namespace com::tessary::models::background {
class ImageBackground;
}

namespace com::tessary::models::scene::layers {

class BackgroundLayer : public RegularLayer {
  DD_OBJECT(BackgroundLayer)

 public:
  // The model is the image background under resourceID, if there is one.
  BackgroundLayer(int32_t ID, std::string layerName, int32_t order, double scrollFactorX,
                  double scrollFactorY, double opacity, int blendMode, int32_t resourceID, bool customScroll);
  ~BackgroundLayer() override;

  core::Ref<background::ImageBackground> model;
  core::Ref<platform::display::Bitmap> bitmap;
  int32_t resourceID;
  bool customScroll;
  bool isAnimated = false;
  int32_t frameCount = 0;
  int32_t currIndex = 0;
  double currTime = 0;
  int32_t cacheIndex = 0;
  double cacheWidth = 0;
  double cacheHeight = 0;
  // What is shown: bitmap or a ScrollingBitmap; null before load, after a
  // failed load and while reload replaces it.
  core::Ref<platform::display::DisplayObject> bgChild;

  // Builds the display from the model; traces and shows nothing without an
  // image.
  void load();
  // Shows the image, repeated when asked, as a one-frame scrolling background.
  void loadFromImg(const core::Ref<platform::display::BitmapData>& image, bool repeats);
  void setScrollFactor(double x, double y);
  void setScrollSpeed(double x, double y);
  // Shows another background resource.
  void reload(int32_t resourceID);
  void setImage(const core::Ref<platform::display::BitmapData>& image);
  void updateAnimation(double elapsed);
  platform::display::DisplayObject* getBitmap() const { return bgChild.get(); }
  void updatePosition(double x, double y, double elapsed) override;

 private:
  void lookUpModel();
};

}  // namespace com::tessary::models::scene::layers
