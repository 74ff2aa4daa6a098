#include "graphics/GLUtil.h"

#include "core/ClassBuilder.h"
#include "core/ValueRef.h"
#include "core/Trace.h"
#include "platform/display/BitmapData.h"
#include "platform/render/GL.h"
#include "platform/render/Renderer.h"
#include "platform/render/RendererRef.h"

namespace com::tessary::graphics {

DD_DEFINE_CLASS(GLUtil, "com.tessary.graphics.GLUtil")

namespace pd = platform::display;
namespace pr = platform::render;

pr::GL* GLUtil::gl = nullptr;
pr::Renderer* GLUtil::renderer = nullptr;
pr::Renderer* GLUtil::context = nullptr;
pr::Renderer* GLUtil::context3D = nullptr;
core::Dynamic GLUtil::textureMaxSize;
int32_t GLUtil::MAX_TEXTURE_CAP = 4096;
bool GLUtil::initialized_ = false;
core::Ref<core::Object> GLUtil::glObject_;
core::Ref<core::Object> GLUtil::rendererObject_;
std::function<core::Dynamic()> GLUtil::queryMaxTextureSize = [] {
  pr::Renderer* r = pr::Renderer::current();
  return r ? core::Dynamic(r->maxTextureSize()) : core::Dynamic();
};

void GLUtil::initialize() {
  if (initialized_) return;
  initialized_ = true;
  renderer = context = context3D = pr::Renderer::current();
  gl = renderer ? &pr::gl() : nullptr;
  rendererObject_ = pr::RendererRef::ofCurrent();
  glObject_ = gl ? core::make<core::ValueRef<pr::GL>>(gl, nullptr) : core::Ref<core::ValueRef<pr::GL>>();
  const core::Dynamic value = queryMaxTextureSize ? queryMaxTextureSize() : core::Dynamic();
  if (core::traceEnabled())
    core::trace("GL value of MAX_TEXTURE_SIZE: " + value.toString(),
                core::TracePos{"GLUtil", 34, "com.tessary.graphics.GLUtil", "initialize"});
  int32_t half = value.isNull() ? 0 : core::truncToInt(value.toFloat() * 0.5);
  if (half > MAX_TEXTURE_CAP) half = MAX_TEXTURE_CAP;
  textureMaxSize = core::Dynamic(half);
  // No blank 1 x 1 upload here to settle BGRA support: the renderer uploads
  // every image as BGRA bytes, which the desktop GL contexts the platform
  // makes always take, and initialize also runs with no renderer, where such
  // an upload would call into GL with no context.
}

void GLUtil::forget() {
  initialized_ = false;
  gl = nullptr;
  renderer = context = context3D = nullptr;
  glObject_ = nullptr;
  rendererObject_ = nullptr;
  textureMaxSize = core::Dynamic();
}

void GLUtil::uploadTexture(pd::BitmapData& image, bool disposeSoftware) { image.uploadTexture(disposeSoftware); }

void GLUtil::disposeSoftwareBuffer(pd::BitmapData& image) { image.disposeSoftwareBuffer(); }

core::Ref<pd::BitmapData> GLUtil::createNewTexture(int32_t size) { return pd::BitmapData::createGpuOnly(size, size); }

void GLUtil::clearTexture(pd::BitmapData& image) { image.clearTexture(); }

void GLUtil::registerClass() {
  // By name a null or non-image argument does nothing.
  auto withImage = [](void (*fn)(pd::BitmapData&)) {
    return [fn](core::Args a) {
      if (auto* image = core::arg(a, 0).as<pd::BitmapData>()) fn(*image);
      return core::Dynamic();
    };
  };
  // The context and the table read by name, null before initialize; the
  // renderer here is also the render and 3-D context.
  core::ClassBuilder<GLUtil>(staticClass())
      .staticValue("gl", [] { return core::Dynamic(glObject_); })
      .staticValue("renderer", [] { return core::Dynamic(rendererObject_); })
      .staticValue("context", [] { return core::Dynamic(rendererObject_); })
      .staticValue("context3D", [] { return core::Dynamic(rendererObject_); })
      .staticValue("textureMaxSize", [] { return textureMaxSize; })
      .staticField("MAX_TEXTURE_CAP", &MAX_TEXTURE_CAP)
      .staticMethod("initialize", &GLUtil::initialize)
      .staticFunction("uploadTexture",
                      [](core::Args a) {
                        if (auto* image = core::arg(a, 0).as<pd::BitmapData>())
                          uploadTexture(*image, core::arg(a, 1).toBool());
                        return core::Dynamic();
                      })
      .staticFunction("disposeSoftwareBuffer", withImage(&GLUtil::disposeSoftwareBuffer))
      .staticFunction("clearTexture", withImage(&GLUtil::clearTexture))
      .staticMethod("createNewTexture", &GLUtil::createNewTexture);
}

}  // namespace com::tessary::graphics
