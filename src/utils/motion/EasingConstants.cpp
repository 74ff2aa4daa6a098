/*
 * Holds the easing constants as plain statics and registers each under its own name by address.
 */
#include "utils/motion/EasingConstants.h"

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(EasingConstants, "com.tessary.utils.motion.EasingConstants")

double EasingConstants::PI = 3.141592653589793;
// Half of PI, written as its own literal; changing PI does not update it.
double EasingConstants::PI_H = 1.5707963267948966;
double EasingConstants::LN_2 = 0.6931471805599453;
// Ten times LN_2, so exp(LN_2_10 * x) equals 2 to the power 10x.
double EasingConstants::LN_2_10 = 6.931471805599453;
double EasingConstants::overshoot = 1.70158;
double EasingConstants::amplitude = 1.0;
// 0.3 of a whole run, so about 3.33 waves fit in one.
double EasingConstants::period = 0.0003;

void EasingConstants::registerClass() {
  core::ClassBuilder<EasingConstants>(staticClass())
      .staticField("PI", &PI)
      .staticField("PI_H", &PI_H)
      .staticField("LN_2", &LN_2)
      .staticField("LN_2_10", &LN_2_10)
      .staticField("overshoot", &overshoot)
      .staticField("amplitude", &amplitude)
      .staticField("period", &period);
}

}  // namespace com::tessary::utils::motion
