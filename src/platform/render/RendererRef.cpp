#include "platform/render/RendererRef.h"

#include "core/ClassBuilder.h"
#include "platform/render/Renderer.h"

namespace platform::render {

DD_DEFINE_CLASS(RendererRef, "platform.render.Renderer")

void RendererRef::registerClass() {
  core::ClassBuilder<RendererRef>(staticClass()).computed("maxTextureSize", &RendererRef::maxTextureSize);
}

core::Ref<RendererRef> RendererRef::ofCurrent() {
  Renderer* r = Renderer::current();
  // Every renderer made or gone raises the generation, so the pair names one
  // renderer's life.
  return r ? core::Ref<RendererRef>(new RendererRef(r, Renderer::generation())) : core::Ref<RendererRef>();
}

Renderer* RendererRef::get() const {
  return Renderer::current() == renderer_ && Renderer::generation() == generation_ ? renderer_ : nullptr;
}

int32_t RendererRef::maxTextureSize() const {
  const Renderer* r = get();
  return r ? r->maxTextureSize() : 0;
}

}  // namespace platform::render
