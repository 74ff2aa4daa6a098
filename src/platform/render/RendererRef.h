#pragma once
// A renderer as scripts hold it ("platform.render.Renderer"). The renderer
// belongs to the window and is no object; the handle names it only while it
// lives, and answers no renderer once it went away, whatever was made since.

#include <cstdint>

#include "core/Object.h"
#include "core/Ref.h"

namespace platform::render {

class Renderer;

class RendererRef : public core::Object {
  DD_OBJECT(RendererRef)
 public:
  // A handle of the current renderer, or null when there is none.
  static core::Ref<RendererRef> ofCurrent();

  // The renderer while it lives, else null.
  Renderer* get() const;
  // The renderer's maximum texture size; 0 once it went away.
  int32_t maxTextureSize() const;

 private:
  RendererRef(Renderer* renderer, uint32_t generation) : renderer_(renderer), generation_(generation) {}
  Renderer* renderer_;
  uint32_t generation_;
};

}  // namespace platform::render
