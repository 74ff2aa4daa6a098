#include "contentcheck/LevelCheck.h"

#include <gtest/gtest.h>

#include <cmath>

using tools::content::LevelCheck;

namespace {

// The held jump flown in 0.1 ms steps (physics units, y up): 75 ms rising
// from the jump force under gravity, the hold's whole 10 ms steps at the jump
// force, then free under gravity up to the top and down to the start height.
struct Flight {
  double rise;  // units
  double air;   // seconds
};

Flight fly(double force, int holdSteps, double gravity) {
  const double dt = 1e-4;
  double y = 0, v = force, t = 0, top = 0;
  for (int i = 0; i < 750; ++i, t += dt) v -= gravity * dt, y += v * dt + gravity * dt * dt / 2;
  y += force * holdSteps * 0.010;
  t += holdSteps * 0.010;
  for (v = force; y >= 0; t += dt) {
    y += v * dt - gravity * dt * dt / 2;
    v -= gravity * dt;
    top = std::max(top, y);
  }
  return {top, t};
}

}  // namespace

TEST(LevelCheck, JumpEnvelopeIsTheFlightOfTheHeldJump) {
  struct Case {
    double force, hold, gravity;
    int holdSteps;  // whole steps within the hold
  };
  for (const Case c : {Case{35, 0.075, 120, 7}, Case{35, 0.079, 120, 7}, Case{35, 0.2, 120, 20}, Case{35, 0.075, 200, 7},
                       Case{20, 0.05, 60, 5}}) {
    SCOPED_TRACE(::testing::Message() << c.force << ", " << c.hold << " s, gravity " << c.gravity);
    const LevelCheck::Envelope e = LevelCheck::envelope(c.force, c.hold, c.gravity);
    const Flight f = fly(c.force, c.holdSteps, c.gravity);
    EXPECT_NEAR(e.risePixels, f.rise * 10, 0.05);
    EXPECT_NEAR(e.airSeconds, f.air, 0.001);
    // The player walks at 100 pixels a second throughout.
    EXPECT_NEAR(e.reachPixels, f.air * 100, 0.1);
  }
  // The shipped values: 98.4 pixels up, 842 ms in the air, 84 pixels across.
  const LevelCheck::Envelope shipped = LevelCheck::envelope(35, 0.075, 120);
  EXPECT_NEAR(shipped.risePixels, 98.4, 0.05);
  EXPECT_NEAR(shipped.airSeconds, 0.8417, 0.0001);
  EXPECT_NEAR(shipped.reachPixels, 84.17, 0.01);
}
