#pragma once
// A random tint per creature, chosen once among nine colours and kept for
// the game in "colorMAP" under the creature key.

#include <cstdint>

#include "behavior/ActorScript.h"
#include "scripts/ScriptFrame.h"

namespace scripts {

class Design_35_35_rancolorB : public com::tessary::behavior::ActorScript {
  DD_ACTOR_SCRIPT(Design_35_35_rancolorB)

  // The chosen index into the tint table and its colour, 0xRRGGBB.
  double _ran = 0;
  int32_t _col = 0;

  static constexpr int32_t TINTS[9] = {0xFFC800, 0xCC0033, 0x33FF00, 0xCC00CC, 0x3366FF,
                                       0x00CCCC, 0xFF9900, 0xFFFFFF, 0x333333};

 private:
  void applyTint();
};

}  // namespace scripts
