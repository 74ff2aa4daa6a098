/*
 * Pins the name and number conversions of the physics and scale modes, the shared Scale instances,
 * and the state of a Transition before and after it is started, stopped and reset. An unmatched
 * name falls back to 0, or to the 1x scale, and an out-of-range number to the name of value 0.
 * Several checks go through core reflection as well, so class paths and static names are fixed
 * along with the values.
 */
#include <gtest/gtest.h>

#include "core/Reflect.h"
#include "graphics/Scale.h"
#include "graphics/ScaleMode.h"
#include "graphics/transitions/Transition.h"
#include "models/PhysicsMode.h"

using com::tessary::graphics::Scale;
using com::tessary::graphics::ScaleMode;
using com::tessary::graphics::transitions::Transition;
using com::tessary::models::PhysicsMode;

TEST(PhysicsMode, NamesAndValues) {
  EXPECT_EQ(PhysicsMode::fromString("NORMAL_PHYSICS"), 0);
  EXPECT_EQ(PhysicsMode::fromString("SIMPLE_PHYSICS"), 1);
  EXPECT_EQ(PhysicsMode::fromString("MINIMAL_PHYSICS"), 2);
  EXPECT_EQ(PhysicsMode::fromString("simple_physics"), 0);
  EXPECT_EQ(PhysicsMode::fromString(""), 0);
  EXPECT_EQ(PhysicsMode::toString(1), "SIMPLE_PHYSICS");
  EXPECT_EQ(PhysicsMode::toString(7), "NORMAL_PHYSICS");
  EXPECT_EQ(PhysicsMode::toString(-1), "NORMAL_PHYSICS");
  // fromInt returns 7 unchanged although toString(7) falls back to the name of 0, so a number
  // taken from fromInt can still lie outside 0 to 2.
  EXPECT_EQ(PhysicsMode::fromInt(7), 7);
  const core::Class* c = core::Class::forName("com.tessary.models.PhysicsMode");
  ASSERT_NE(c, nullptr);
  // A null passed by name takes the same fallback as an unmatched string.
  const core::Dynamic arg(nullptr);
  EXPECT_EQ(core::callStatic(*c, "fromString", core::Args(&arg, 1)).toInt(), 0);
}

TEST(ScaleMode, NamesAndValues) {
  EXPECT_EQ(ScaleMode::fromString("SCALE_TO_FIT_LETTERBOX"), 3);
  EXPECT_EQ(ScaleMode::fromString("scale_to_fit_letterbox"), 0);
  EXPECT_EQ(ScaleMode::fromString(" FULLSCREEN"), 0);
  EXPECT_EQ(ScaleMode::toString(5), "SCALE_TO_FIT_FULLSCREEN");
  EXPECT_EQ(ScaleMode::toString(6), "NO_SCALING");
  EXPECT_EQ(ScaleMode::toString(-1), "NO_SCALING");
  EXPECT_NE(core::Class::forName("com.tessary.graphics._ScaleMode.ScaleMode_Impl_"), nullptr);
}

TEST(Scale, SharedInstancesFoundByIdentity) {
  EXPECT_EQ(Scale::fromString("2x").get(), Scale::_2X().get());
  EXPECT_EQ(Scale::fromString("1.5x").get(), Scale::_1_5X().get());
  EXPECT_EQ(Scale::fromString("5x").get(), Scale::_1X().get());
  EXPECT_EQ(Scale::fromString("").get(), Scale::_1X().get());
  // A Scale built with 2.0 has the same text as the shared one but is another object; 2.5 has no
  // text at all.
  Scale two(2.0), odd(2.5);
  EXPECT_EQ(two.toString(), "2x");
  EXPECT_NE(&two, Scale::_2X().get());
  EXPECT_EQ(odd.toString(), "");
  const core::Class& c = Scale::staticClass();
  EXPECT_EQ(core::getStatic(c, "_3X").asObject(), Scale::_3X().get());
}

TEST(Transition, ZeroDurationStartsActiveAndComplete) {
  Transition zero(0), half(0.5);
  EXPECT_TRUE(zero.isActive());
  EXPECT_TRUE(zero.isComplete());
  EXPECT_FALSE(half.isActive());
  EXPECT_FALSE(half.isComplete());
  half.start();
  EXPECT_FALSE(half.isActive());  // a plain transition never runs by itself
  half.stop();
  EXPECT_TRUE(half.isComplete());
  half.reset();
  EXPECT_FALSE(half.isComplete());
  EXPECT_EQ(core::getStatic(Transition::staticClass(), "IN").toString(), "in");
}
