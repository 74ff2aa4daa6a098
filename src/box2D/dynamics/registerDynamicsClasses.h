// Registers every class of the physics world (dynamics, contacts, controllers and the
// joint base) for reflection by name. Called once from box2D::registerClasses().
#pragma once

namespace box2D::dynamics {

void registerDynamicsClasses();

}  // namespace box2D::dynamics
