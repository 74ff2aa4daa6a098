#pragma once
// The engine the transition and shader tests run over: the real root display
// object on the test window (960 x 600 at scale 1), a data set of the scenes
// 1 and 2, and the helpers they share: a scene picture of coloured bands in
// the scene layers, logic steps of a transition, frames rendered through the
// engine's draw and read back.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/Ref.h"
#include "engine/Engine.h"
#include "engine/Universal.h"
#include "platform/display/BitmapData.h"
#include "support/GameDataSet.h"

namespace com::tessary::graphics::transitions {
class Transition;
}

namespace effects_test {

using com::tessary::Engine;

constexpr int kW = 960;
constexpr int kH = 600;

class EffectsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Replaces what the scene layers show by bands of the colours (0xRRGGBB):
  // vertical ones, each kW / n wide, or horizontal ones, each kH / n high.
  void verticalBands(const std::vector<uint32_t>& colors);
  void horizontalBands(const std::vector<uint32_t>& colors);
  // The band colour (opaque) at x or y.
  static uint32_t bandAt(const std::vector<uint32_t>& colors, int pos, int size);

  // n logic steps of 10 ms as the engine runs them for a transition: the
  // tweens, then the transition's update.
  static void steps(com::tessary::graphics::transitions::Transition& t, int n);
  // The engine's draw (the scene's drawing, the running transition, the
  // capture into the first pass), then one render of the stage, read back.
  core::Ref<platform::display::BitmapData> frame();
  // One render of the stage as it is, read back.
  static core::Ref<platform::display::BitmapData> render();

  gamedata::DataSet set;
  core::Ref<Universal> root;
  core::Ref<Engine> engine;
};

}  // namespace effects_test
