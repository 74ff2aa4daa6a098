#pragma once
// A ready-made full-screen effect: owns one post-processing pass (model),
// maps its named parameters onto the pass's uniforms and links to the effects
// before and after it in a chain. Enabling installs the whole chain on the
// engine; disabling removes every installed pass. The two links are
// references both ways (a script may keep either end), so a chain of
// combined effects holds itself together until the process ends.

#include <string>

#include "core/Dynamic.h"
#include "core/Function.h"
#include "core/Object.h"
#include "core/Ref.h"
#include "graphics/shaders/PostProcess.h"

namespace com::tessary::utils::motion {
class EasingFunction;
}

namespace com::tessary::graphics::shaders {

class BasicShader : public core::Object {
  DD_OBJECT(BasicShader)
 public:
  BasicShader() = default;
  ~BasicShader() override;

  // The effect whose pass draws into this one's, and the one this one's pass
  // draws into (null: the screen).
  core::Ref<BasicShader> multipassParent;
  core::Ref<BasicShader> multipassTarget;
  // Set by each effect's constructor; null in a bare BasicShader.
  core::Ref<PostProcess> model;

  // A number or an array of numbers; a name the program lacks is ignored.
  void setProperty(const std::string& name, const core::Dynamic& value);
  // -1 for a name never set.
  double getProperty(const std::string& name) const;
  void tweenProperty(const std::string& name, double value, double duration = 1,
                     core::Ref<utils::motion::EasingFunction> easing = nullptr);
  // Installs this effect's chain on the engine (replacing any installed one).
  void enable();
  // Removes every installed pass, not only this chain's; the links stay.
  void disable();
  void setTimeScale(double scale);
  // Links this effect's output into the other and returns the other, so a
  // chain is written head first: a.combine(b)->combine(c).
  core::Ref<BasicShader> combine(core::Ref<BasicShader> other);

 protected:
  // By-name construction: argument i, or the fallback when it is absent or
  // null.
  static double numberOr(core::Args a, size_t i, double fallback) {
    return i < a.size() && !a[i].isNull() ? a[i].toFloat() : fallback;
  }
  static bool boolOr(core::Args a, size_t i, bool fallback) {
    return i < a.size() && !a[i].isNull() ? a[i].toBool() : fallback;
  }
  // The effect's pass over a fragment program: its text (literal) or the
  // path of an asset.
  void makeModel(const std::string& source, bool literal = true);
};

}  // namespace com::tessary::graphics::shaders
