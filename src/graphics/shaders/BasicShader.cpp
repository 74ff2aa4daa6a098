/*
 * Forwards an effect's named parameters, tweens and time scale to its one pass, and hands that
 * pass to the engine when the effect is enabled. A concrete effect calls makeModel first in its
 * constructor and sets its parameters after that. Until a pass exists, the calls that need one do
 * nothing, so a bare BasicShader can be used without a check.
 */
#include "graphics/shaders/BasicShader.h"

#include "core/ClassBuilder.h"
#include "engine/Engine.h"
#include "graphics/shaders/PostProcess.h"
#include "utils/motion/EasingFunction.h"

namespace com::tessary::graphics::shaders {

DD_DEFINE_CLASS(BasicShader, "com.tessary.graphics.shaders.BasicShader")

BasicShader::~BasicShader() {
  // A pass that outlives its effect (held by an installed list a moment
  // longer) no longer points at it.
  if (model && model->basicShader == this) model->basicShader = nullptr;
}

// Hands the pass a pointer back to this effect, the link that the destructor clears again.
void BasicShader::makeModel(const std::string& source, bool literal) {
  model = core::make<PostProcess>(this, source, literal);
}

void BasicShader::setProperty(const std::string& name, const core::Dynamic& value) {
  if (model) model->setUniform(name, value);
}

// Without a pass the answer is -1 too, so a caller cannot tell that case from a parameter that
// really holds -1.
double BasicShader::getProperty(const std::string& name) const {
  return model ? model->getUniform(name) : -1;
}

void BasicShader::tweenProperty(const std::string& name, double value, double duration,
                                core::Ref<utils::motion::EasingFunction> easing) {
  if (model) model->tweenUniform(name, value, duration, std::move(easing));
}

void BasicShader::enable() {
  if (Engine::engine && model) Engine::engine->addShader(model.get());
}

// Does not look at model, so even an effect without a pass clears the engine's list.
void BasicShader::disable() {
  if (Engine::engine) Engine::engine->clearShaders();
}

void BasicShader::setTimeScale(double scale) {
  if (model) model->timeScale = scale;
}

// Sets both ends of the link in one call. A null argument clears only this effect's target, and
// the null returned then cannot be chained on.
core::Ref<BasicShader> BasicShader::combine(core::Ref<BasicShader> other) {
  multipassTarget = other;
  if (other) other->multipassParent = core::Ref<BasicShader>(this);
  return other;
}

void BasicShader::registerClass() {
  core::ClassBuilder<BasicShader>(staticClass())
      .ctor<>()
      .field("multipassParent", &BasicShader::multipassParent)
      .field("multipassTarget", &BasicShader::multipassTarget)
      .field("model", &BasicShader::model)
      .method("setProperty", &BasicShader::setProperty)
      .method("getProperty", &BasicShader::getProperty)
      .dynamicMethod("tweenProperty",
                     [](BasicShader& s, core::Args a) {
                       // C++ default arguments do not reach a call by name, so the duration of 1
                       // is repeated here and must match the header. A missing easing goes on as
                       // null.
                       const core::Dynamic d = core::arg(a, 2);
                       s.tweenProperty(core::arg(a, 0).toString(), core::arg(a, 1).toFloat(),
                                       d.isNull() ? 1.0 : d.toFloat(),
                                       core::Ref<utils::motion::EasingFunction>(
                                           core::arg(a, 3).as<utils::motion::EasingFunction>()));
                       return core::Dynamic();
                     })
      .method("enable", &BasicShader::enable)
      .method("disable", &BasicShader::disable)
      .method("setTimeScale", &BasicShader::setTimeScale)
      .method("combine", &BasicShader::combine);
}

}  // namespace com::tessary::graphics::shaders
