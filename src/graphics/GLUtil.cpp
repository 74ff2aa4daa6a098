#include "graphics/GLUtil.h"

#include "platform/display/BitmapData.h"

namespace com::tessary::graphics {

void GLUtil::uploadTexture(platform::display::BitmapData& image, bool dispose) { image.uploadTexture(dispose); }

}  // namespace com::tessary::graphics
