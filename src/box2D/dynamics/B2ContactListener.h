// Where the simulation hands its contacts to the engine: a contact that begins touching
// gets a fresh contact key and is registered with the actors owning its fixtures (as a
// region contact when one owner is a region the other enters); one that ends is taken
// out again, regions learn of exits, collision records go with their points. The rules
// are fixed: the operations are static, and an installed listener object is never
// consulted. The collision code installs two hooks; owners are reached through
// ContactOwner.
#pragma once

#include <cstdint>

#include "core/Object.h"
#include "core/Ref.h"

namespace box2D::collision {
class B2Manifold;
}

namespace box2D::dynamics {

namespace contacts {
class B2Contact;
}
class B2ContactImpulse;

class B2ContactListener : public core::Object {
  DD_OBJECT(B2ContactListener)

 public:
  // The collision-response check run for every non-sensor contact update.
  using PreSolveHook = void (*)(contacts::B2Contact* contact, const collision::B2Manifold* oldManifold);
  // Returns a collision record's points to their pool, last to first.
  using FreePointsHook = void (*)(core::Object* record);

  // The next contact key: 0 at program start, never reset, wraps past its largest value.
  static int32_t KEY_LOCK;
  static core::Ref<B2ContactListener> b2_defaultListener;
  static PreSolveHook preSolveHook;
  static FreePointsHook freePointsHook;

  static void beginContact(contacts::B2Contact* contact);
  // Changes nothing for a contact that is not registered in its current life.
  static void endContact(contacts::B2Contact* contact);
  static void preSolve(contacts::B2Contact* contact, const collision::B2Manifold* oldManifold);
  // Reads neither argument; the island's report relies on that to skip the per-contact pass.
  static constexpr bool kPostSolveIgnoresImpulses = true;
  static void postSolve(contacts::B2Contact* contact, const B2ContactImpulse* impulse) {
    (void)contact;
    (void)impulse;
  }
};

}  // namespace box2D::dynamics
