#pragma once
// The interface of display objects that place themselves again when the
// asset scale (Engine::SCALE) changes: text labels, image wrappers and tile
// layers. The engine's screen reload walks its display tree and calls
// updateScale on each object that implements it. A pure interface, not an
// object; implementing classes declare it by name for the by-class-path test.

#include "core/Class.h"

namespace com::tessary::graphics {

class EngineScaleUpdateListener {
 public:
  static constexpr const char* CLASS_PATH = "com.tessary.graphics.EngineScaleUpdateListener";

  virtual ~EngineScaleUpdateListener() = default;
  virtual void updateScale() = 0;

  // The class object registered under CLASS_PATH (no parent, no members).
  static core::Class& staticClass() noexcept;
  static void registerClass();
};

}  // namespace com::tessary::graphics
