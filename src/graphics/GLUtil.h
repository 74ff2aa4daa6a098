#pragma once
// Texture helpers of the drawing code. Static operations only.

namespace platform::display {
class BitmapData;
}

namespace com::tessary::graphics {

class GLUtil {
 public:
  // Uploads the image to a GPU texture; with dispose the pixel copy is
  // dropped once the texture exists, and the image is no longer readable.
  static void uploadTexture(platform::display::BitmapData& image, bool dispose);
};

}  // namespace com::tessary::graphics
