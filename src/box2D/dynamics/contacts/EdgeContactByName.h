// What the contacts share in their by-name registrations: the guards that a contact is
// reset by name only while no world holds it and evaluated only with its two fixtures
// placed, for every kind; and, for the two edge contacts, their references to the edge's
// vertices and the five transform operations.
#pragma once

#include "box2D/collision/shapes/B2EdgeShape.h"
#include "box2D/common/ByName.h"
#include "box2D/common/math/B2Mat22.h"
#include "box2D/common/math/B2Transform.h"
#include "box2D/dynamics/B2Fixture.h"
#include "box2D/dynamics/contacts/B2Contact.h"
#include "core/ThrownString.h"

namespace box2D::dynamics::contacts::edgebyname {

// A vertex the contact took from its edge, as a handle on the edge's own vector that
// keeps the edge alive; null before the first evaluation, and once the contact holds
// another pair (its reference then names a vertex of an edge it no longer holds).
inline core::Dynamic vertex(const B2Contact& c, const common::math::B2Vec2* v) {
  if (!v || !c.m_fixtureA) return core::Dynamic();
  const auto* edge = dynamic_cast<const collision::shapes::B2EdgeShape*>(c.m_fixtureA->getShape());
  if (!edge || (v != &edge->m_v0 && v != edge->m_v1 && v != edge->m_v2 && v != &edge->m_v3))
    return core::Dynamic();
  return common::ByName::view(*edge, const_cast<common::math::B2Vec2&>(*v));
}

// Evaluating by name a contact that was never given its fixtures, or whose fixture was
// destroyed since, fails the assertion instead of reading through null.
inline void requirePair(const B2Contact& c) { common::B2Settings::b2Assert(c.hasPlacedPair()); }

// reset and evaluate of contact class C, which every contact kind registers by name.
template <class C>
void registerResetAndEvaluate(core::ClassBuilder<C>& b) {
  using common::ByName;
  using A = core::Args;
  using D = core::Dynamic;
  b.dynamicMethod("reset",
                  [](C& c, A a) {
                    // A contact on its bodies' lists belongs to a world: a reset would cut it
                    // out of the world's list while the bodies' edges still name it, and drop
                    // every contact after it. Only a contact of the script's own is reset.
                    common::B2Settings::b2Assert(c.m_nodeA.contact == nullptr && c.m_prev == nullptr &&
                                                 c.m_next == nullptr);
                    B2Fixture& fa = ByName::object<B2Fixture>(a, 0);
                    B2Fixture& fb = ByName::object<B2Fixture>(a, 1);
                    // A destroyed fixture has no body to read the kind of contact from.
                    if (!fa.m_body || !fb.m_body) throw core::ThrownString("Null Object Reference");
                    c.reset(&fa, &fb);
                    return D();
                  })
      .dynamicMethod("evaluate", [](C& c, A) {
        requirePair(c);
        c.evaluate();
        return D();
      });
}

// reset, evaluate, the vertices and the five transform operations of contact class C.
template <class C>
void registerShared(core::ClassBuilder<C>& b) {
  using common::ByName;
  using common::math::B2Mat22;
  using common::math::B2Transform;
  using common::math::B2Vec2;
  using A = core::Args;
  using D = core::Dynamic;
  b.computed("m_v0", [](const C& c) { return vertex(c, c.m_v0); })
      .computed("m_v1", [](const C& c) { return vertex(c, c.m_v1); })
      .computed("m_v2", [](const C& c) { return vertex(c, c.m_v2); })
      .computed("m_v3", [](const C& c) { return vertex(c, c.m_v3); });
  registerResetAndEvaluate(b);
  b.dynamicMethod("multiplyTransformsInverse",
                     [](C& c, A a) {
                       c.multiplyTransformsInverse(ByName::value<B2Transform>(a, 0), ByName::value<B2Transform>(a, 1),
                                                   ByName::value<B2Transform>(a, 2));
                       return D();
                     })
      .dynamicMethod("multiplyRotationsInverse",
                     [](C& c, A a) {
                       c.multiplyRotationsInverse(ByName::value<B2Mat22>(a, 0), ByName::value<B2Mat22>(a, 1),
                                                  ByName::value<B2Mat22>(a, 2));
                       return D();
                     })
      .dynamicMethod("multiplyRotationVector",
                     [](C& c, A a) {
                       c.multiplyRotationVector(ByName::value<B2Mat22>(a, 0), ByName::value<B2Vec2>(a, 1),
                                                ByName::value<B2Vec2>(a, 2));
                       return D();
                     })
      .dynamicMethod("multiplyRotationVectorInverse",
                     [](C& c, A a) {
                       c.multiplyRotationVectorInverse(ByName::value<B2Mat22>(a, 0), ByName::value<B2Vec2>(a, 1),
                                                       ByName::value<B2Vec2>(a, 2));
                       return D();
                     })
      .dynamicMethod("multiplyTransformVector", [](C& c, A a) {
        c.multiplyTransformVector(ByName::value<B2Transform>(a, 0), ByName::value<B2Vec2>(a, 1),
                                  ByName::value<B2Vec2>(a, 2));
        return D();
      });
}

}  // namespace box2D::dynamics::contacts::edgebyname
