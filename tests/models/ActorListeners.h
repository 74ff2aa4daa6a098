#pragma once
// Listeners made from C++ lambdas for the actor suites.

#include <functional>
#include <utility>

#include "core/Array.h"
#include "core/Dynamic.h"
#include "core/Function.h"
#include "models/Actor.h"
#include "models/actor/Collision.h"

namespace actortest {

// A function value that calls f with its arguments and returns null.
inline core::Ref<core::Function> fn(std::function<void(core::Args)> f) {
  return core::Function::make([f = std::move(f)](core::Args a) {
    f(a);
    return core::Dynamic();
  });
}

// A listener on the actor's own collision list (the counter opens the gate).
inline void onCollision(com::tessary::models::Actor& a,
                        std::function<void(com::tessary::models::actor::Collision&)> f) {
  a.collisionListeners->push(core::Dynamic(fn([f](core::Args args) {
    if (auto* c = args[0].as<com::tessary::models::actor::Collision>()) f(*c);
  })));
  ++a.collisionListenerCount;
}

}  // namespace actortest
