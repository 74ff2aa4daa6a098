#include "graphics/registerClasses.h"

#include "graphics/BlendModes.h"
#include "graphics/EngineScaleUpdateListener.h"
#include "graphics/Scale.h"
#include "graphics/ScaleMode.h"
#include "graphics/fonts/BitmapFont.h"
#include "graphics/transitions/Transition.h"

namespace com::tessary::graphics {

void registerClasses() {
  EngineScaleUpdateListener::registerClass();
  BlendModes::registerClass();
  Scale::registerClass();
  ScaleMode::registerClass();
  transitions::Transition::registerClass();
  fonts::FontSymbol::registerClass();
  fonts::BitmapFont::registerClass();
}

}  // namespace com::tessary::graphics
