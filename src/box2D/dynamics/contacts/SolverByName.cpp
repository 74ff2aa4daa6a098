// The contact solver, its constraints and points, the position pass's manifold, the
// contact factory and its registers reached by name. Each is a plain value that scripts
// hold through a ValueRef handle: the world's solver and the contact manager's factory
// read as handles inside their owners. A call that would go through a constraint
// without its bodies or manifold fails the assertion instead.
#include "box2D/collision/B2WorldManifold.h"
#include "box2D/common/ByName.h"
#include "box2D/dynamics/B2Fixture.h"
#include "box2D/dynamics/B2TimeStep.h"
#include "box2D/dynamics/contacts/B2Contact.h"
#include "box2D/dynamics/contacts/B2ContactConstraint.h"
#include "box2D/dynamics/contacts/B2ContactConstraintPoint.h"
#include "box2D/dynamics/contacts/B2ContactFactory.h"
#include "box2D/dynamics/contacts/B2ContactRegister.h"
#include "box2D/dynamics/contacts/B2ContactSolver.h"
#include "box2D/dynamics/contacts/B2PositionSolverManifold.h"
#include "core/Array.h"

namespace box2D::dynamics::contacts {

namespace solverbyname {

using common::ByName;
using common::ValueRef;

// A handle on element i of the list that list(h) finds anew on each access (the list may
// grow and move), keeping the handle h alive.
template <class H, class E, class L>
core::Dynamic elementOf(const H& h, size_t i, L list) {
  core::Ref<core::Object> keep(const_cast<H*>(&h));
  const H* at = &h;
  return core::Dynamic(ValueRef<E>::located(keep, [at, i, list] { return &list(*at)[i]; }));
}

// Every constraint the solver will work on has its two bodies and its manifold.
void requireSolvable(const B2ContactSolver& s) {
  common::B2Settings::b2Assert(s.m_constraintCount >= 0 &&
                               static_cast<size_t>(s.m_constraintCount) <= s.m_constraints.size());
  for (int32_t i = 0; i < s.m_constraintCount; ++i) {
    const B2ContactConstraint& cc = s.m_constraints[static_cast<size_t>(i)];
    common::B2Settings::b2Assert(cc.bodyA != nullptr && cc.bodyB != nullptr && cc.manifold != nullptr);
  }
}

}  // namespace solverbyname

core::Class& B2ContactConstraintPoint::staticClass() {
  static core::Class c{"box2D.dynamics.contacts.B2ContactConstraintPoint"};
  return c;
}

void B2ContactConstraintPoint::registerClass() {
  using H = ValueRef<B2ContactConstraintPoint>;
  using solverbyname::ByName;
  core::ClassBuilder<H> b(staticClass());
  b.constructor([](core::Args) -> core::Ref<core::Object> { return core::make<H>(); });
  ByName::member(b, "localPoint", &B2ContactConstraintPoint::localPoint);
  ByName::member(b, "rA", &B2ContactConstraintPoint::rA);
  ByName::member(b, "rB", &B2ContactConstraintPoint::rB);
  ByName::member(b, "normalImpulse", &B2ContactConstraintPoint::normalImpulse);
  ByName::member(b, "tangentImpulse", &B2ContactConstraintPoint::tangentImpulse);
  ByName::member(b, "normalMass", &B2ContactConstraintPoint::normalMass);
  ByName::member(b, "tangentMass", &B2ContactConstraintPoint::tangentMass);
  ByName::member(b, "equalizedMass", &B2ContactConstraintPoint::equalizedMass);
  ByName::member(b, "velocityBias", &B2ContactConstraintPoint::velocityBias);
}

core::Class& B2ContactConstraint::staticClass() {
  static core::Class c{"box2D.dynamics.contacts.B2ContactConstraint"};
  return c;
}

// The points read as a list of handles on the constraint's own. The two bodies and the
// manifold are left out: they are the last island's, and a body destroyed since is gone.
void B2ContactConstraint::registerClass() {
  using H = ValueRef<B2ContactConstraint>;
  using solverbyname::ByName;
  core::ClassBuilder<H> b(staticClass());
  b.constructor([](core::Args) -> core::Ref<core::Object> { return core::make<H>(); })
      .computed("points", [](const H& h) {
        auto out = core::make<core::Array>();
        for (size_t i = 0; i < h->points.size(); ++i)
          out->push(solverbyname::elementOf<H, B2ContactConstraintPoint>(
              h, i, [](const H& c) -> auto& { return c->points; }));
        return out;
      });
  ByName::member(b, "localPlaneNormal", &B2ContactConstraint::localPlaneNormal);
  ByName::member(b, "localPoint", &B2ContactConstraint::localPoint);
  ByName::member(b, "normal", &B2ContactConstraint::normal);
  ByName::member(b, "normalMass", &B2ContactConstraint::normalMass);
  ByName::member(b, "K", &B2ContactConstraint::K);
  ByName::member(b, "type", &B2ContactConstraint::type);
  ByName::member(b, "radius", &B2ContactConstraint::radius);
  ByName::member(b, "friction", &B2ContactConstraint::friction);
  ByName::member(b, "restitution", &B2ContactConstraint::restitution);
  // A count past the two points fails the assertion rather than reach past them.
  b.computed(
      "pointCount", [](const H& h) { return h->pointCount; },
      [](H& h, int32_t n) {
        common::B2Settings::b2Assert(n >= 0 && static_cast<size_t>(n) <= h->points.size());
        h->pointCount = n;
      });
}

core::Class& B2PositionSolverManifold::staticClass() {
  static core::Class c{"box2D.dynamics.contacts.B2PositionSolverManifold"};
  return c;
}

// The points read as handles on the manifold's own; the separations as a list of their
// numbers at the time of the read.
void B2PositionSolverManifold::registerClass() {
  using H = ValueRef<B2PositionSolverManifold>;
  using solverbyname::ByName;
  core::ClassBuilder<H> b(staticClass());
  b.constructor([](core::Args) -> core::Ref<core::Object> { return core::make<H>(); })
      .computed("m_points",
                [](const H& h) {
                  auto out = core::make<core::Array>();
                  for (size_t i = 0; i < h->m_points.size(); ++i)
                    out->push(solverbyname::elementOf<H, common::math::B2Vec2>(
                        h, i, [](const H& m) -> auto& { return m->m_points; }));
                  return out;
                })
      .computed("m_separations",
                [](const H& h) {
                  auto out = core::make<core::Array>();
                  for (double s : h->m_separations) out->push(core::Dynamic(s));
                  return out;
                })
      .dynamicMethod("initialize", [](H& h, core::Args a) {
        const auto& cc = ByName::value<B2ContactConstraint>(a, 0);
        common::B2Settings::b2Assert(cc.bodyA != nullptr && cc.bodyB != nullptr);
        h->initialize(cc);
        return core::Dynamic();
      });
  ByName::member(b, "m_normal", &B2PositionSolverManifold::m_normal);
  // Two class-wide vectors that no operation reads.
  static common::math::B2Vec2 circlePointA, circlePointB;
  ByName::staticMember(b, "circlePointA", &circlePointA);
  ByName::staticMember(b, "circlePointB", &circlePointB);
}

core::Class& B2ContactSolver::staticClass() {
  static core::Class c{"box2D.dynamics.contacts.B2ContactSolver"};
  return c;
}

// The constraints read as a list of handles on the solver's own, found anew on each
// access since the list grows. initialize takes a list of contacts and their count.
void B2ContactSolver::registerClass() {
  using H = ValueRef<B2ContactSolver>;
  using solverbyname::ByName;
  using D = core::Dynamic;
  core::ClassBuilder<H> b(staticClass());
  b.constructor([](core::Args) -> core::Ref<core::Object> { return core::make<H>(); })
      // The step is an object inside the solver, which a script's reference must not
      // outlive: it reads as a copy (no operation of the solver reads it).
      .computed("m_step",
                [](const H& h) {
                  auto copy = core::make<B2TimeStep>();
                  copy->set(h->m_step);
                  copy->dtRatio = h->m_step.dtRatio;
                  return copy;
                })
      .computed("m_constraints",
                [](const H& h) {
                  auto out = core::make<core::Array>();
                  for (size_t i = 0; i < h->m_constraints.size(); ++i)
                    out->push(solverbyname::elementOf<H, B2ContactConstraint>(
                        h, i, [](const H& s) -> auto& { return s->m_constraints; }));
                  return out;
                })
      // A count past the constraints there are fails the assertion.
      .computed(
          "m_constraintCount", [](const H& h) { return h->m_constraintCount; },
          [](H& h, int32_t n) {
            common::B2Settings::b2Assert(n >= 0 && static_cast<size_t>(n) <= h->m_constraints.size());
            h->m_constraintCount = n;
          })
      .dynamicMethod("initialize",
                     [](H& h, core::Args a) {
                       const auto& step = ByName::object<B2TimeStep>(a, 0);
                       const auto& list = ByName::object<core::Array>(a, 1);
                       const int32_t count = ByName::integer(a, 2);
                       common::B2Settings::b2Assert(count >= 0 && static_cast<size_t>(count) <= list.size());
                       std::vector<B2Contact*> contacts;
                       for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
                         auto* c = list[i].as<B2Contact>();
                         common::B2Settings::b2Assert(c != nullptr && c->m_fixtureA != nullptr &&
                                                      c->m_fixtureB != nullptr && c->m_manifold != nullptr &&
                                                      c->m_manifold->m_pointCount > 0);
                         contacts.push_back(c);
                       }
                       h->reserve(count);
                       h->initialize(step, contacts, count);
                       return D();
                     })
      .dynamicMethod("initVelocityConstraints",
                     [](H& h, core::Args a) {
                       const auto& step = ByName::object<B2TimeStep>(a, 0);
                       solverbyname::requireSolvable(*h);
                       h->initVelocityConstraints(step);
                       return D();
                     })
      .dynamicMethod("solveVelocityConstraints",
                     [](H& h, core::Args) {
                       solverbyname::requireSolvable(*h);
                       h->solveVelocityConstraints();
                       return D();
                     })
      .dynamicMethod("finalizeVelocityConstraints",
                     [](H& h, core::Args) {
                       solverbyname::requireSolvable(*h);
                       h->finalizeVelocityConstraints();
                       return D();
                     })
      .dynamicMethod("solvePositionConstraints", [](H& h, core::Args a) {
        solverbyname::requireSolvable(*h);
        return D(h->solvePositionConstraints(ByName::num(a, 0)));
      });
  ByName::staticMember(b, "s_worldManifold", &s_worldManifold);
  ByName::staticMember(b, "s_psm", &s_psm);
  b.computed(
      "m_allocator", [](const H& h) { return h->m_allocator; }, [](H& h, D v) { h->m_allocator = v; });
  static int32_t staticFix = common::B2Settings::kManifoldCapacity;  // read by no operation
  b.staticField("staticFix", &staticFix);
}

core::Class& B2ContactRegister::staticClass() {
  static core::Class c{"box2D.dynamics.contacts.B2ContactRegister"};
  return c;
}

// The two functions are the kind's own and have no by-name form; the pool and its count
// are the factory's to keep, and read only.
void B2ContactRegister::registerClass() {
  using H = ValueRef<B2ContactRegister>;
  using solverbyname::ByName;
  core::ClassBuilder<H> b(staticClass());
  b.constructor([](core::Args) -> core::Ref<core::Object> { return core::make<H>(); })
      .computed("pool", [](const H& h) { return h->pool.get(); })
      .computed("poolCount", [](const H& h) { return h->poolCount; });
  ByName::member(b, "primary", &B2ContactRegister::primary);
}

core::Class& B2ContactFactory::staticClass() {
  static core::Class c{"box2D.dynamics.contacts.B2ContactFactory"};
  return c;
}

// The registers read as three lists of three handles on the factory's own (null where
// a pair has no contact kind), each keeping the factory's handle alive.
void B2ContactFactory::registerClass() {
  using H = ValueRef<B2ContactFactory>;
  using solverbyname::ByName;
  using D = core::Dynamic;
  auto shapeType = [](core::Args a, size_t i) {
    const int32_t t = ByName::integer(a, i);
    common::B2Settings::b2Assert(t >= 0 && t < 3);
    return t;
  };
  core::ClassBuilder<H> b(staticClass());
  b.computed("m_registers",
             [](const H& h) {
               auto rows = core::make<core::Array>();
               core::Ref<core::Object> keep(const_cast<H*>(&h));
               for (int32_t i = 0; i < 3; ++i) {
                 auto row = core::make<core::Array>();
                 for (int32_t j = 0; j < 3; ++j) {
                   B2ContactRegister* reg = h->m_registers[static_cast<size_t>(i)][static_cast<size_t>(j)];
                   row->push(reg ? D(core::make<ValueRef<B2ContactRegister>>(reg, keep)) : D());
                 }
                 rows->push(D(row));
               }
               return rows;
             })
      .dynamicMethod("getRegister",
                     [shapeType](H& h, core::Args a) {
                       const int32_t t1 = shapeType(a, 0), t2 = shapeType(a, 1);
                       B2ContactRegister* reg = h->m_registers[static_cast<size_t>(t1)][static_cast<size_t>(t2)];
                       common::B2Settings::b2Assert(reg != nullptr);
                       return D(core::make<ValueRef<B2ContactRegister>>(reg, core::Ref<core::Object>(&h)));
                     })
      .dynamicMethod("create",
                     [](H& h, core::Args a) {
                       auto& fa = ByName::object<B2Fixture>(a, 0);
                       auto& fb = ByName::object<B2Fixture>(a, 1);
                       common::B2Settings::b2Assert(fa.getShape() != nullptr && fb.getShape() != nullptr);
                       return D(h->create(&fa, &fb));
                     })
      .computed(
          "m_allocator", [](const H& h) { return h->m_allocator; }, [](H& h, D v) { h->m_allocator = v; });
}

}  // namespace box2D::dynamics::contacts
