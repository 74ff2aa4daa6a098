#pragma once
// Blend-mode helpers shared by the renderer's sources (batching and
// traversal); not part of the renderer's interface.

#include "platform/display/BlendMode.h"

namespace platform::render::renderer_detail {

// The fragment program's output stage a blend mode needs: 0 normal, 1 invert
// (emits Sa), 2 darken (emits S + 1 - Sa), 3 composites in the shader from a
// copy of the destination.
inline int outputOf(int blend) {
  namespace BM = display::BlendMode;
  switch (blend) {
    case BM::Invert: return 1;
    case BM::Darken: return 2;
    case BM::Difference:
    case BM::Hardlight:
    case BM::Overlay: return 3;
    default: return 0;
  }
}
inline bool readsDestination(int blend) { return outputOf(blend) == 3; }

}  // namespace platform::render::renderer_detail
