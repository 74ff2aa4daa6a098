// Registers the joint kinds by dotted name and fills the joint factory's table. Runs
// after the joint base classes are registered.
#pragma once

namespace box2D::dynamics::joints {

void registerJointClasses();

}  // namespace box2D::dynamics::joints
