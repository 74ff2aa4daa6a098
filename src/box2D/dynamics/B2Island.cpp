/*
 * Carries a group of linked bodies through one step: forces become velocities, joints and contacts
 * correct them, the bodies move, and their positions are then corrected. The caller runs
 * initialize, adds bodies, contacts and joints, and calls solve for a full step or solveTOI for a
 * sub-step; both end in report. The counts, not the array sizes, say what is in the island, as
 * slots past them may hold pointers from earlier use. The registration at the end offers these
 * passes by name, behind checks that direct calls do without.
 */
#include "box2D/dynamics/B2Island.h"

#include "box2D/common/B2Settings.h"
#include "box2D/common/math/B2Math.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2ContactImpulse.h"
#include "box2D/dynamics/B2ContactListener.h"
#include "box2D/dynamics/B2TimeStep.h"
#include "box2D/dynamics/contacts/B2Contact.h"
#include "box2D/dynamics/contacts/B2ContactSolver.h"
#include "box2D/dynamics/joints/B2Joint.h"
#include "box2D/common/ByName.h"
#include "core/ClassBuilder.h"

namespace box2D::dynamics {

using common::B2Settings;
using common::math::B2Math;
using common::math::B2Vec2;

core::Ref<B2ContactImpulse> B2Island::s_impulse = core::make<B2ContactImpulse>();

B2Island::B2Island() = default;
B2Island::~B2Island() = default;

// Must run before the island is filled, since zeroing the counts drops what was added earlier. A
// null solver is accepted here, but solve and solveTOI use it unchecked.
void B2Island::initialize(int32_t bodyCapacity, int32_t contactCapacity, int32_t jointCapacity,
                          B2ContactListener* listener, contacts::B2ContactSolver* contactSolver) {
  m_bodyCapacity = bodyCapacity;
  m_contactCapacity = contactCapacity;
  m_jointCapacity = jointCapacity;
  m_bodyCount = 0;
  m_contactCount = 0;
  m_jointCount = 0;
  m_listener = listener;
  m_contactSolver = contactSolver;
  // Room for an island of the whole world, so that the arrays grow only when the world
  // does (at its first step, mostly), not whenever an island is larger than any before.
  // A capacity comes from a script when the limits of the time-of-impact islands were
  // written by name: a negative one reserves nothing, the arrays grow as bodies are added.
  const auto room = [](int32_t capacity) { return static_cast<size_t>(capacity < 0 ? 0 : capacity); };
  // Resized rather than reserved, because the add methods store by index into existing elements.
  // An array of 10 stays at 10 for a capacity of 4 and gains 6 null slots for a capacity of 16.
  if (m_bodies.size() < room(bodyCapacity)) m_bodies.resize(room(bodyCapacity));
  if (m_contacts.size() < room(contactCapacity)) m_contacts.resize(room(contactCapacity));
  if (m_joints.size() < room(jointCapacity)) m_joints.resize(room(jointCapacity));
  if (contactSolver) contactSolver->reserve(static_cast<int32_t>(room(contactCapacity)));
}

// The index is taken before the count goes up, so the first body gets 0, the slot it is stored in.
// Duplicates are not detected: a body added twice would be integrated twice per step.
void B2Island::addBody(B2Body* body) {
  body->m_islandIndex = m_bodyCount;
  if (m_bodies.size() <= static_cast<size_t>(m_bodyCount)) m_bodies.resize(static_cast<size_t>(m_bodyCount) + 1);
  m_bodies[static_cast<size_t>(m_bodyCount++)] = body;
}

// Unlike addBody this only stores the pointer, so a null contact goes unnoticed until a pass reads
// it or requireIslandSolvable rejects it.
void B2Island::addContact(contacts::B2Contact* contact) {
  if (m_contacts.size() <= static_cast<size_t>(m_contactCount))
    m_contacts.resize(static_cast<size_t>(m_contactCount) + 1);
  m_contacts[static_cast<size_t>(m_contactCount++)] = contact;
}

void B2Island::addJoint(joints::B2Joint* joint) {
  if (m_joints.size() <= static_cast<size_t>(m_jointCount)) m_joints.resize(static_cast<size_t>(m_jointCount) + 1);
  m_joints[static_cast<size_t>(m_jointCount++)] = joint;
}

// Runs after the velocity passes, so bodies move with velocities the constraints have already
// corrected. It relies on inv_dt being the reciprocal of dt; otherwise the limits below come out
// wrong.
void B2Island::integratePositions(const B2TimeStep& step) {
  for (int32_t i = 0; i < m_bodyCount; ++i) {
    B2Body* b = m_bodies[static_cast<size_t>(i)];
    if (b->getType() == B2Body::b2_staticBody) continue;
    const double translationX = step.dt * b->m_linearVelocity.x;
    const double translationY = step.dt * b->m_linearVelocity.y;
    // A body that is too fast keeps its direction and is slowed to cover just the limit. With a
    // limit of 2, dt 0.5 and inv_dt 2, velocity (6, 8) would move it by 5; it is normalized to
    // (0.6, 0.8), scaled by 4 to (2.4, 3.2), and moves by 2.
    if (translationX * translationX + translationY * translationY > B2Settings::b2_maxTranslationSquared) {
      b->m_linearVelocity.normalize();
      b->m_linearVelocity.x *= B2Settings::b2_maxTranslation * step.inv_dt;
      b->m_linearVelocity.y *= B2Settings::b2_maxTranslation * step.inv_dt;
    }
    const double rotation = step.dt * b->m_angularVelocity;
    if (rotation * rotation > B2Settings::b2_maxRotationSquared) {
      if (b->m_angularVelocity < 0.0)
        b->m_angularVelocity = -B2Settings::b2_maxRotation * step.inv_dt;
      else
        b->m_angularVelocity = B2Settings::b2_maxRotation * step.inv_dt;
    }
    // The start of the sweep has to be saved before c and a advance, so that c0, a0 and c, a span
    // this step's motion.
    b->m_sweep.c0 = b->m_sweep.c;
    b->m_sweep.a0 = b->m_sweep.a;
    b->keepStartRotation();
    b->m_sweep.c.x += step.dt * b->m_linearVelocity.x;
    b->m_sweep.c.y += step.dt * b->m_linearVelocity.y;
    b->m_sweep.a += step.dt * b->m_angularVelocity;
    b->synchronizeTransform();
  }
}

// Gravity, forces and damping go into the velocities before the constraints are set up, so the
// solver can cancel, for example, the pull that would press a resting body into the ground.
void B2Island::solve(const B2TimeStep& step, const B2Vec2& gravity, bool allowSleep) {
  for (int32_t i = 0; i < m_bodyCount; ++i) {
    B2Body* b = m_bodies[static_cast<size_t>(i)];
    if (b->getType() != B2Body::b2_dynamicBody) continue;
    // Gravity is an acceleration and is not scaled by mass, while the force is. With dt 0.5,
    // gravity y 10, inverse mass 0.25 and force y 8, the velocity gains 0.5 * (10 + 2) = 6, or 1
    // when gravity is ignored.
    if (b->isIgnoringGravity()) {
      b->m_linearVelocity.x += step.dt * (b->m_invMass * b->m_force.x);
      b->m_linearVelocity.y += step.dt * (b->m_invMass * b->m_force.y);
    } else {
      b->m_linearVelocity.x += step.dt * (gravity.x + b->m_invMass * b->m_force.x);
      b->m_linearVelocity.y += step.dt * (gravity.y + b->m_invMass * b->m_force.y);
    }
    b->m_angularVelocity += step.dt * b->m_invI * b->m_torque;
    // The clamp keeps strong damping from reversing the motion: dt 0.5 and damping 3 give -0.5,
    // which becomes 0 and stops the body. The upper bound keeps negative damping from adding
    // speed.
    b->m_linearVelocity.multiply(B2Math::clamp(1.0 - step.dt * b->m_linearDamping, 0.0, 1.0));
    b->m_angularVelocity *= B2Math::clamp(1.0 - step.dt * b->m_angularDamping, 0.0, 1.0);
  }

  // The count goes along because the array may be longer and hold stale contacts at its end.
  m_contactSolver->initialize(step, m_contacts, m_contactCount);
  contacts::B2ContactSolver& contactSolver = *m_contactSolver;
  contactSolver.initVelocityConstraints(step);
  for (int32_t i = 0; i < m_jointCount; ++i) m_joints[static_cast<size_t>(i)]->initVelocityConstraints(step);
  // Contacts come last in each round, so where a joint and a contact disagree, the contact's
  // correction is the later one.
  for (int32_t it = 0; it < step.velocityIterations; ++it) {
    for (int32_t j = 0; j < m_jointCount; ++j) m_joints[static_cast<size_t>(j)]->solveVelocityConstraints(step);
    contactSolver.solveVelocityConstraints();
  }
  for (int32_t i = 0; i < m_jointCount; ++i) m_joints[static_cast<size_t>(i)]->finalizeVelocityConstraints();
  contactSolver.finalizeVelocityConstraints();

  integratePositions(step);

  // Ends early once the contacts and all joints succeed in the same round; otherwise the error
  // left after positionIterations rounds stays.
  for (int32_t it = 0; it < step.positionIterations; ++it) {
    const bool contactsOkay = contactSolver.solvePositionConstraints(B2Settings::b2_contactBaumgarte);
    bool jointsOkay = true;
    for (int32_t i = 0; i < m_jointCount; ++i) {
      // The result is stored first so that every joint is solved even after one has failed; a call
      // placed behind && would be skipped.
      const bool ok = m_joints[static_cast<size_t>(i)]->solvePositionConstraints(B2Settings::b2_contactBaumgarte);
      jointsOkay = jointsOkay && ok;
    }
    if (contactsOkay && jointsOkay) break;
  }

  report(contactSolver.m_constraints);

  // The island sleeps as a whole, judged by its smallest sleep time: times of 0.9 and 0.1 give
  // 0.1, and one body that moves or may not sleep gives 0. Static bodies have no say, so an island
  // of nothing else keeps MAX_VALUE and passes the test.
  if (allowSleep) {
    double minSleepTime = B2Math::MAX_VALUE;
    const double linTolSqr = B2Settings::b2_linearSleepTolerance * B2Settings::b2_linearSleepTolerance;
    const double angTolSqr = B2Settings::b2_angularSleepTolerance * B2Settings::b2_angularSleepTolerance;
    for (int32_t i = 0; i < m_bodyCount; ++i) {
      B2Body* b = m_bodies[static_cast<size_t>(i)];
      if (b->getType() == B2Body::b2_staticBody) continue;
      if ((b->m_flags & B2Body::e_allowSleepFlag) == 0) {
        b->m_sleepTime = 0.0;
        minSleepTime = 0.0;
      } else if (b->m_angularVelocity * b->m_angularVelocity > angTolSqr ||
                 B2Math::dot(b->m_linearVelocity, b->m_linearVelocity) > linTolSqr) {
        b->m_sleepTime = 0.0;
        minSleepTime = 0.0;
      } else {
        b->m_sleepTime += step.dt;
        minSleepTime = B2Math::min(minSleepTime, b->m_sleepTime);
      }
    }
    if (minSleepTime >= B2Settings::b2_timeToSleep) {
      for (int32_t i = 0; i < m_bodyCount; ++i) m_bodies[static_cast<size_t>(i)]->setAwake(false);
    }
  }
}

// Leaves out gravity, forces, damping and sleep, so bodies enter with the velocities they already
// have. The contact solver's initVelocityConstraints and the finalize calls are not made here, and
// contacts are solved before joints in each velocity round, the reverse of solve.
void B2Island::solveTOI(const B2TimeStep& subStep) {
  m_contactSolver->initialize(subStep, m_contacts, m_contactCount);
  contacts::B2ContactSolver& contactSolver = *m_contactSolver;
  for (int32_t i = 0; i < m_jointCount; ++i) m_joints[static_cast<size_t>(i)]->initVelocityConstraints(subStep);
  for (int32_t it = 0; it < subStep.velocityIterations; ++it) {
    contactSolver.solveVelocityConstraints();
    for (int32_t j = 0; j < m_jointCount; ++j) m_joints[static_cast<size_t>(j)]->solveVelocityConstraints(subStep);
  }
  integratePositions(subStep);
  // Used for contacts only; the joints keep the shared b2_contactBaumgarte.
  const double k_toiBaumgarte = 0.75;
  for (int32_t it = 0; it < subStep.positionIterations; ++it) {
    const bool contactsOkay = contactSolver.solvePositionConstraints(k_toiBaumgarte);
    bool jointsOkay = true;
    for (int32_t i = 0; i < m_jointCount; ++i) {
      const bool ok = m_joints[static_cast<size_t>(i)]->solvePositionConstraints(B2Settings::b2_contactBaumgarte);
      jointsOkay = jointsOkay && ok;
    }
    if (contactsOkay && jointsOkay) break;
  }
  report(contactSolver.m_constraints);
}

// Needs at least m_contactCount constraints, since they are indexed without a check. Without a
// listener s_impulse keeps its old contents.
void B2Island::report(const std::vector<contacts::B2ContactConstraint>& constraints) {
  if (!m_listener) return;
  // postSolve reads nothing, so the report comes down to what it leaves in the shared
  // impulse: for each point index, the impulses of the last contact with that point.
  static_assert(B2ContactListener::kPostSolveIgnoresImpulses);
  B2ContactImpulse& impulse = *s_impulse;
  for (int32_t j = 0; j < B2Settings::kManifoldCapacity; ++j) {
    // Searching backwards finds the contact that would have written this point last. With point
    // counts 2 and 1, point 0 comes from the second contact and point 1 from the first.
    int32_t i = m_contactCount - 1;
    while (i >= 0 && constraints[static_cast<size_t>(i)].pointCount <= j) --i;
    if (i < 0) break;  // no contact has this point, nor any later one
    const auto k = static_cast<size_t>(j);
    const contacts::B2ContactConstraint& cc = constraints[static_cast<size_t>(i)];
    // The arrays grow but never shrink here, so points that no contact has this time keep their
    // earlier values.
    if (impulse.normalImpulses.size() <= k) impulse.normalImpulses.resize(k + 1);
    if (impulse.tangentImpulses.size() <= k) impulse.tangentImpulses.resize(k + 1);
    impulse.normalImpulses[k] = cc.points[k].normalImpulse;
    impulse.tangentImpulses[k] = cc.points[k].tangentImpulse;
  }
}

DD_DEFINE_CLASS(B2Island, "box2D.dynamics.B2Island")

namespace {

// The island's passes by name work on what it lists now: its solver, its bodies and
// joints, and contacts that still have their fixtures and manifold points (a contact
// that stopped touching or went back to its pool since fails the assertion).
void requireIslandSolvable(const B2Island& i) {
  using common::B2Settings;
  B2Settings::b2Assert(i.m_contactSolver != nullptr);
  // The counts are registered as fields of their own and can differ from the arrays, so they are
  // checked before the loops below index by them.
  B2Settings::b2Assert(i.m_bodyCount >= 0 && static_cast<size_t>(i.m_bodyCount) <= i.m_bodies.size());
  B2Settings::b2Assert(i.m_jointCount >= 0 && static_cast<size_t>(i.m_jointCount) <= i.m_joints.size());
  B2Settings::b2Assert(i.m_contactCount >= 0 && static_cast<size_t>(i.m_contactCount) <= i.m_contacts.size());
  for (int32_t k = 0; k < i.m_bodyCount; ++k) B2Settings::b2Assert(i.m_bodies[static_cast<size_t>(k)] != nullptr);
  for (int32_t k = 0; k < i.m_jointCount; ++k) B2Settings::b2Assert(i.m_joints[static_cast<size_t>(k)] != nullptr);
  for (int32_t k = 0; k < i.m_contactCount; ++k) {
    const contacts::B2Contact* c = i.m_contacts[static_cast<size_t>(k)];
    B2Settings::b2Assert(c != nullptr && c->m_fixtureA != nullptr && c->m_fixtureB != nullptr &&
                         c->m_manifold != nullptr && c->m_manifold->m_pointCount > 0);
  }
}

}  // namespace

void B2Island::registerClass() {
  core::ClassBuilder<B2Island>(staticClass())
      .ctor<>()
      .field("m_bodyCount", &B2Island::m_bodyCount)
      .field("m_jointCount", &B2Island::m_jointCount)
      .field("m_contactCount", &B2Island::m_contactCount)
      .field("m_bodyCapacity", &B2Island::m_bodyCapacity)
      .field("m_contactCapacity", &B2Island::m_contactCapacity)
      .field("m_jointCapacity", &B2Island::m_jointCapacity)
      .field("m_allocator", &B2Island::m_allocator)
      .method("clear", &B2Island::clear)
      .dynamicMethod("addBody",
                     [](B2Island& i, core::Args a) {
                       // The island writes the body's place in it at once.
                       auto* body = core::arg(a, 0).as<B2Body>();
                       if (!body) throw core::ThrownString("Null Object Reference");
                       i.addBody(body);
                       return core::Dynamic();
                     })
      .method("addContact", &B2Island::addContact)
      .method("addJoint", &B2Island::addJoint)
      .computed("m_listener", [](const B2Island& i) { return i.m_listener; })
      // The solver of the world that last used the island, found anew on each access: a
      // handle read while that world lived fails the assertion once it is gone.
      .computed("m_contactSolver",
                [](const B2Island& i) {
                  // Without a solver the read gives an empty value instead of a handle that would
                  // fail on first use.
                  if (!i.m_contactSolver) return core::Dynamic();
                  const B2Island* at = &i;
                  return core::Dynamic(common::ValueRef<contacts::B2ContactSolver>::located(
                      core::Ref<B2Island>(const_cast<B2Island*>(&i)), [at] {
                        common::B2Settings::b2Assert(at->m_contactSolver != nullptr);
                        return at->m_contactSolver;
                      }));
                })
      .dynamicMethod("solve",
                     [](B2Island& i, core::Args a) {
                       const auto& step = common::ByName::object<B2TimeStep>(a, 0);
                       const auto& gravity = common::ByName::value<B2Vec2>(a, 1);
                       requireIslandSolvable(i);
                       i.solve(step, gravity, common::ByName::flag(a, 2));
                       return core::Dynamic();
                     })
      .dynamicMethod("solveTOI",
                     [](B2Island& i, core::Args a) {
                       const auto& step = common::ByName::object<B2TimeStep>(a, 0);
                       requireIslandSolvable(i);
                       i.solveTOI(step);
                       return core::Dynamic();
                     })
      // The impulses of the solver's constraints, reported to the listener.
      .dynamicMethod("report",
                     [](B2Island& i, core::Args) {
                       requireIslandSolvable(i);
                       // A report by name may come before any solve, or after contacts were added
                       // since, when the solver holds fewer constraints than the island has
                       // contacts.
                       common::B2Settings::b2Assert(static_cast<size_t>(i.m_contactCount) <=
                                                    i.m_contactSolver->m_constraints.size());
                       i.report(i.m_contactSolver->m_constraints);
                       return core::Dynamic();
                     })
      .staticValue("s_impulse", [] { return core::Dynamic(s_impulse); });
}

}  // namespace box2D::dynamics
