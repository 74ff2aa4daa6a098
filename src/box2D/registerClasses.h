#pragma once

namespace box2D {
// Registers every physics class under its dotted name ("box2D.common.math.B2Vec2", ...).
// Program start-up calls it once, after core::registerClasses().
void registerClasses();
}  // namespace box2D
