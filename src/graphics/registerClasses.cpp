/*
 * Runs the static registerClass of one graphics class after another, which ties each class's name
 * string to its constructors, fields and methods. The list is kept by hand: a new class needs its
 * include above and its call below, since nothing here finds classes by itself. The explicit calls
 * also give the linker a reference to the code of each class, so one that is used only by name is
 * not dropped when it comes from a static library.
 */
#include "graphics/registerClasses.h"

#include "graphics/AbstractAnimation.h"
#include "graphics/BitmapAnimation.h"
#include "graphics/BitmapTweenProperties.h"
#include "graphics/BitmapWrapper.h"
#include "graphics/BlendModes.h"
#include "graphics/EngineScaleUpdateListener.h"
#include "graphics/G.h"
#include "graphics/GLUtil.h"
#include "graphics/Scale.h"
#include "graphics/ScaleMode.h"
#include "graphics/fonts/BitmapFont.h"
#include "graphics/fonts/DefaultFontGenerator.h"
#include "graphics/fonts/Label.h"
#include "graphics/fonts/TextAlign.h"
#include "graphics/shaders/BasicShader.h"
#include "graphics/shaders/BloomShader.h"
#include "graphics/shaders/BlurShader.h"
#include "graphics/shaders/CSBShader.h"
#include "graphics/shaders/ExternalShader.h"
#include "graphics/shaders/GrainShader.h"
#include "graphics/shaders/GrayscaleShader.h"
#include "graphics/shaders/HueShader.h"
#include "graphics/shaders/InlineShader.h"
#include "graphics/shaders/InvertShader.h"
#include "graphics/shaders/PostProcess.h"
#include "graphics/shaders/ScanlineShader.h"
#include "graphics/shaders/SepiaShader.h"
#include "graphics/shaders/Shader.h"
#include "graphics/shaders/SharpenShader.h"
#include "graphics/shaders/TintShader.h"
#include "graphics/transitions/BlindsTransition.h"
#include "graphics/transitions/BubblesTransition.h"
#include "graphics/transitions/CircleTransition.h"
#include "graphics/transitions/CrossfadeTransition.h"
#include "graphics/transitions/FadeInTransition.h"
#include "graphics/transitions/FadeOutTransition.h"
#include "graphics/transitions/PixelizeTransition.h"
#include "graphics/transitions/RectangleTransition.h"
#include "graphics/transitions/SlideTransition.h"
#include "graphics/transitions/Transition.h"

namespace com::tessary::graphics {

void registerClasses() {
  EngineScaleUpdateListener::registerClass();
  AbstractAnimation::registerClass();
  BlendModes::registerClass();
  Scale::registerClass();
  ScaleMode::registerClass();
  GLUtil::registerClass();
  // TemporaryImage sits in the scope _G, apart from the class G, so registering G does not cover
  // it and it needs a call of its own.
  _G::TemporaryImage::registerClass();
  G::registerClass();
  BitmapAnimation::registerClass();
  BitmapWrapper::registerClass();
  BitmapTweenProperties::registerClass();
  transitions::Transition::registerClass();
  transitions::SlideTransition::registerClass();
  transitions::FadeOutTransition::registerClass();
  transitions::FadeInTransition::registerClass();
  transitions::CrossfadeTransition::registerClass();
  transitions::RectangleTransition::registerClass();
  transitions::CircleTransition::registerClass();
  transitions::BubblesTransition::registerClass();
  transitions::BlindsTransition::registerClass();
  transitions::PixelizeTransition::registerClass();
  shaders::Shader::registerClass();
  shaders::PostProcess::registerClass();
  // A nested class is registered separately as well; the call for PostProcess stands for the outer
  // class alone.
  shaders::PostProcess::Uniform::registerClass();
  // BasicShader goes ahead of the effects, which name it as their parent when they register
  // (BloomShader and BlurShader, for example). Keep a new effect below this line.
  shaders::BasicShader::registerClass();
  shaders::TintShader::registerClass();
  shaders::SharpenShader::registerClass();
  shaders::SepiaShader::registerClass();
  shaders::ScanlineShader::registerClass();
  shaders::InvertShader::registerClass();
  shaders::InlineShader::registerClass();
  shaders::HueShader::registerClass();
  shaders::GrayscaleShader::registerClass();
  shaders::GrainShader::registerClass();
  shaders::ExternalShader::registerClass();
  shaders::CSBShader::registerClass();
  shaders::BlurShader::registerClass();
  shaders::BloomShader::registerClass();
  fonts::FontSymbol::registerClass();
  fonts::BitmapFont::registerClass();
  fonts::DefaultFontGenerator::registerClass();
  fonts::TextAlign::registerClass();
  // Label comes after what it builds on: its base EngineScaleUpdateListener opens the list, and
  // the TextAlign values its alignment takes are registered just above.
  fonts::Label::registerClass();
}

}  // namespace com::tessary::graphics
