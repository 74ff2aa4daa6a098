#pragma once
// The GPU side of an image as the renderer tracks it: the GL texture name,
// its size, the context generation it belongs to and its current sampler
// parameters (so redundant parameter changes are skipped). Owned by the
// BitmapData or RenderTexture that holds it; the GL object is freed through
// the renderer.

#include <cstdint>

namespace platform::render {

struct Texture {
  unsigned id = 0;
  int width = 0, height = 0;
  uint32_t generation = 0;  // the renderer context generation that made it
  int filter = -1;          // GL_NEAREST / GL_LINEAR currently set, -1 unknown
  int wrap = -1;            // GL_CLAMP_TO_EDGE / GL_REPEAT currently set
  bool opaque = false;      // every texel has alpha 1 (known from the upload)

  // True while the GL object exists in the live context.
  bool alive() const;
  // Deletes the GL object when the context that made it still lives.
  void release();
};

}  // namespace platform::render
