#pragma once
// The engine's direct dealings with the GPU side of the display kit: the
// rendering context recorded once at start, the texture size limit, texture
// upload with the dropping of the CPU-side pixels, GPU-only square images and
// texture clearing. Static members only; refers to the platform's current
// renderer and GL table, owns nothing.

#include <cstdint>
#include <functional>

#include "core/Dynamic.h"
#include "core/Object.h"

namespace platform::display {
class BitmapData;
}
namespace platform::render {
struct GL;
class Renderer;
}  // namespace platform::render

namespace com::tessary::graphics {

class GLUtil : public core::Object {
  DD_OBJECT(GLUtil)
 public:
  // The platform's GL table; set by initialize when a renderer exists.
  static platform::render::GL* gl;
  // The current renderer, which is also the render and 3-D context here.
  static platform::render::Renderer* renderer;
  static platform::render::Renderer* context;
  static platform::render::Renderer* context3D;
  // Half the GL maximum texture size, at most MAX_TEXTURE_CAP; null until
  // initialize, 0 when GL gives no maximum.
  static core::Dynamic textureMaxSize;
  static int32_t MAX_TEXTURE_CAP;
  // Where initialize reads the GL maximum texture size (null when there is
  // none): the current renderer's; tests put their own.
  static std::function<core::Dynamic()> queryMaxTextureSize;

  // Records the context and the texture size limit once; later calls do
  // nothing (forget undoes it, for tests).
  static void initialize();
  static void forget();
  // Makes sure the image has its GPU texture; with disposeSoftware its CPU
  // pixels are dropped and it is no longer readable (it still draws).
  static void uploadTexture(platform::display::BitmapData& image, bool disposeSoftware);
  static void disposeSoftwareBuffer(platform::display::BitmapData& image);
  // A size × size image that exists only as a GPU texture.
  static core::Ref<platform::display::BitmapData> createNewTexture(int32_t size);
  static void clearTexture(platform::display::BitmapData& image);

 private:
  static bool initialized_;
  // What scripts read as gl and as the three contexts: the table's and the
  // renderer's object forms, made by initialize. A renderer that went away
  // leaves its object answering no renderer.
  static core::Ref<core::Object> glObject_;
  static core::Ref<core::Object> rendererObject_;
};

}  // namespace com::tessary::graphics
