#pragma once
// A background resource of one or more image frames with frame durations and
// parallax factors, optionally repeating to fill the screen. Background
// layers show it; its graphics load and unload with its atlas, and a repeating
// one is tiled once, when it loads, into an image at least the screen's size.
// Owns its frame images.

#include <cstdint>
#include <string>
#include <vector>

#include "models/Background.h"
#include "models/Resource.h"
#include "platform/display/BitmapData.h"

namespace com::tessary::models::background {

class ImageBackground : public Resource, public Background {
  DD_OBJECT(ImageBackground)

 public:
  // The background, with its graphics loaded when its atlas is active.
  static core::Ref<ImageBackground> create(int32_t ID, int32_t atlasID, std::string name,
                                           std::vector<int32_t> durations, double parallaxX, double parallaxY,
                                           bool repeats);
  // Construction without loading: create() loads afterwards.
  ImageBackground(int32_t ID, int32_t atlasID, std::string name, std::vector<int32_t> durations,
                  double parallaxX, double parallaxY, bool repeats);

  int32_t currFrame = 0;
  double currTime = 0;
  // The current image: the first frame, tiled for the screen when it repeats;
  // null until the graphics first load.
  core::Ref<platform::display::BitmapData> img;
  std::vector<core::Ref<platform::display::BitmapData>> frames;
  // One per frame in milliseconds; empty for a still background.
  std::vector<int32_t> durations;
  double parallaxX;
  double parallaxY;
  bool repeats;
  bool repeated = false;
  bool graphicsLoaded = false;

  void loadGraphics() override;
  void unloadGraphics() override;
  // Reloads, then rebuilds the display of every background layer showing it.
  void reloadGraphics(int32_t subID = -1) override;
  void update() override {}
  void draw(platform::display::Graphics& surface, int32_t x, int32_t y, int32_t width,
            int32_t height) override;
  // Tiles img so that it covers width × height image pixels (at least one
  // whole image more than an exact multiple). The layer is not used.
  void drawRepeated(core::Object* layer, int32_t width, int32_t height);

 protected:
  // Loads when the atlas is active, then marks the image not yet tiled.
  void finishConstruction();
};

}  // namespace com::tessary::models::background
