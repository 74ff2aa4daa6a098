#include "contentcheck/LevelCheck.h"

#include <gtest/gtest.h>

#include <cmath>

using tools::content::LevelCheck;

TEST(LevelCheck, JumpEnvelopeFollowsTheHeldJump) {
    // Force 35, hold 75 ms, gravity 120: 75 ms rising under gravity (2.2875 units),
    // 7 held steps at full speed (2.45), then a free rise of 35² / 240 (5.104).
    auto e = LevelCheck::envelope(35, 0.075, 120);
    EXPECT_NEAR(e.risePixels, (2.2875 + 2.45 + 35.0 * 35.0 / 240.0) * 10, 1e-9);
    double up = 0.075 + 0.07 + 35.0 / 120.0;
    EXPECT_NEAR(e.airSeconds, up + std::sqrt(2 * e.risePixels / 10 / 120), 1e-9);
    EXPECT_NEAR(e.reachPixels, e.airSeconds * 100, 1e-9);
    // Stronger gravity lowers the rise; a longer hold raises it.
    EXPECT_LT(LevelCheck::envelope(35, 0.075, 200).risePixels, e.risePixels);
    EXPECT_GT(LevelCheck::envelope(35, 0.2, 120).risePixels, e.risePixels);
}
