/*
 * Carries a contact through its life with one pair of fixtures. After reset sets the pair, each
 * update swaps the two manifolds, refills the current one through evaluate when solid fixtures'
 * boxes overlap, and copies impulses from the old one. The result then drives the touching flag,
 * the bodies' touching lists and the listener calls. The edges must name their contact before the
 * first link, and unlinkTouching must come before forgetPair, which drops the fixtures that lead
 * to the lists.
 */
#include "box2D/dynamics/contacts/B2Contact.h"

#include "box2D/collision/B2TOIInput.h"
#include "box2D/collision/B2TimeOfImpact.h"
#include "box2D/collision/B2WorldManifold.h"
#include "box2D/collision/shapes/B2Shape.h"
#include "box2D/common/B2Settings.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2ContactListener.h"
#include "box2D/dynamics/B2Fixture.h"
#include "box2D/common/ByName.h"
#include "core/ClassBuilder.h"

namespace box2D::dynamics::contacts {

using collision::B2Manifold;
using collision::shapes::B2Shape;

// Shared by all contacts: computeTOI overwrites it on each call, so two calls must not overlap.
collision::B2TOIInput B2Contact::s_input;

B2Contact::B2Contact() {
  m_manifold = &m_manifolds[0];
  m_oldManifold = &m_manifolds[1];
}
B2Contact::~B2Contact() = default;

namespace {
// False only when both bodies are dynamic and neither is a bullet. A dynamic box on a static floor
// gives true, two ordinary dynamic boxes give false.
bool needsContinuous(const B2Body* a, const B2Body* b) {
  return a->getType() != B2Body::b2_dynamicBody || a->isBullet() || b->getType() != B2Body::b2_dynamicBody ||
         b->isBullet();
}
}  // namespace

void B2Contact::reset(B2Fixture* fixtureA, B2Fixture* fixtureB) {
  // Assigning rather than or-ing drops the touching, island, TOI and filter bits of an earlier
  // life, so the first touch counts as a beginning.
  m_flags = e_enabledFlag;
  m_registered = false;
  // Without a full pair only the flags, the registration and the fixtures are reset; manifolds,
  // edges and links stay as they were.
  if (!fixtureA || !fixtureB) {
    m_fixtureA = nullptr;
    m_fixtureB = nullptr;
    return;
  }
  if (fixtureA->isSensor() || fixtureB->isSensor()) m_flags |= e_sensorFlag;
  if (needsContinuous(fixtureA->getBody(), fixtureB->getBody())) m_flags |= e_continuousFlag;
  m_fixtureA = fixtureA;
  m_fixtureB = fixtureB;
  // The first update swaps this manifold into the old place, where a leftover count would let
  // stale impulses match new points.
  m_manifold->m_pointCount = 0;
  m_manifoldEmpty = true;
  m_oldManifoldEmpty = false;  // what the previous life left there is not known
  m_touchingLinked = false;    // unlinked when the previous life ended
  m_prev = nullptr;
  m_next = nullptr;
  m_nodeA = B2ContactEdge();
  m_nodeB = B2ContactEdge();
}

void B2Contact::update(B2ContactListener* listener) {
  (void)listener;  // the listener's operations are fixed rules
  // Only the pointers move: the last result becomes the old manifold, and the one from two updates
  // ago is overwritten. The empty marks must swap along with them.
  std::swap(m_manifold, m_oldManifold);
  std::swap(m_manifoldEmpty, m_oldManifoldEmpty);
  // A setEnabled(false) therefore lasts only until the next update.
  m_flags |= e_enabledFlag;
  // Must be read before the flag is rewritten below, since the wake and the begin and end calls
  // all compare against it.
  const bool wasTouching = (m_flags & e_touchingFlag) == e_touchingFlag;
  B2Body* bodyA = m_fixtureA->getBody();
  B2Body* bodyB = m_fixtureB->getBody();
  const bool aabbOverlap = m_fixtureA->m_aabb.testOverlap(m_fixtureB->m_aabb);
  bool touching;
  if (m_flags & e_sensorFlag) {
    touching = aabbOverlap && B2Shape::testOverlap(*m_fixtureA->getShape(), bodyA->getTransform(),
                                                   *m_fixtureB->getShape(), bodyB->getTransform());
    // A sensor keeps no contact points, only the yes or no of the shape test.
    if (!m_manifoldEmpty) m_manifold->m_pointCount = 0;
    m_manifoldEmpty = true;
  } else {
    // Worked out again each time because a body's type or bullet setting may have changed since
    // reset.
    if (needsContinuous(bodyA, bodyB))
      m_flags |= e_continuousFlag;
    else
      m_flags &= ~e_continuousFlag;
    if (aabbOverlap) {
      evaluate();
      // Relies on evaluate having set the count, zero included, as the swapped manifold still
      // holds an older one.
      touching = m_manifold->m_pointCount > 0;
      m_manifoldEmpty = m_manifold->m_pointCount == 0;
      const int32_t count = m_manifold->pointCount();
      const int32_t oldCount = m_oldManifold->pointCount();
      // Points are paired by id, not by index, and a new point starts at zero. With old ids 3 and
      // 7 holding normal impulses 2.0 and 5.0, new ids 7 and 9 get 5.0 and 0.0.
      for (int32_t i = 0; i < count; ++i) {
        auto& mp2 = m_manifold->m_points[static_cast<size_t>(i)];
        mp2.m_normalImpulse = 0.0;
        mp2.m_tangentImpulse = 0.0;
        const uint32_t id2 = mp2.m_id.get_key();
        for (int32_t j = 0; j < oldCount; ++j) {
          const auto& mp1 = m_oldManifold->m_points[static_cast<size_t>(j)];
          if (mp1.m_id.get_key() == id2) {
            mp2.m_normalImpulse = mp1.m_normalImpulse;
            mp2.m_tangentImpulse = mp1.m_tangentImpulse;
            break;
          }
        }
      }
    } else {
      if (!m_manifoldEmpty) m_manifold->m_pointCount = 0;
      m_manifoldEmpty = true;
      touching = false;
    }
    // Gaining or losing touch wakes both bodies, so a sleeping one reacts when its support goes.
    // Sensors skip this branch and wake nothing.
    if (touching != wasTouching) {
      bodyA->setAwake(true);
      bodyB->setAwake(true);
    }
  }
  if (touching)
    m_flags |= e_touchingFlag;
  else
    m_flags &= ~e_touchingFlag;
  // Compared with the record of the links actually made, and done before the listener calls so
  // that these find the touching lists up to date.
  if (touching != m_touchingLinked) {
    if (touching)
      linkTouching();
    else
      unlinkTouching();
  }
  if (touching && !wasTouching)
    B2ContactListener::beginContact(this);
  else if (wasTouching && !touching)
    B2ContactListener::endContact(this);
  // Runs on every update of a non-sensor contact, touching or not.
  if ((m_flags & e_sensorFlag) == 0) B2ContactListener::preSolve(this, m_oldManifold);
}

namespace {
// Before the first edge of an older contact, which keeps the contact list's order.
void insertTouching(B2ContactEdge*& head, B2ContactEdge& edge) {
  const uint64_t created = edge.contact->m_created;
  // Walking the address of each link lets the head and the middle be handled alike. Adding 7 to a
  // list of 9, 5, 2 passes 9, stops at 5 and gives 9, 7, 5, 2.
  B2ContactEdge** link = &head;
  while (*link && (*link)->contact->m_created > created) link = &(*link)->nextTouching;
  edge.nextTouching = *link;
  *link = &edge;
}

// Finds the edge by address; one that is not in the list leaves everything unchanged.
void eraseTouching(B2ContactEdge*& head, B2ContactEdge& edge) {
  for (B2ContactEdge** link = &head; *link; link = &(*link)->nextTouching) {
    if (*link == &edge) {
      *link = edge.nextTouching;
      edge.nextTouching = nullptr;
      return;
    }
  }
}
}  // namespace

void B2Contact::linkTouching() {
  if (m_touchingLinked) return;
  // Reads the creation number through each edge's contact, so both edges and m_created must be
  // filled in by now; reset leaves the edges blank.
  insertTouching(m_fixtureA->m_body->m_touchingList, m_nodeA);
  insertTouching(m_fixtureB->m_body->m_touchingList, m_nodeB);
  m_touchingLinked = true;
}

void B2Contact::unlinkTouching() {
  if (!m_touchingLinked) return;
  // The list heads are reached through the fixtures, which must still be set with their bodies.
  eraseTouching(m_fixtureA->m_body->m_touchingList, m_nodeA);
  eraseTouching(m_fixtureB->m_body->m_touchingList, m_nodeB);
  m_touchingLinked = false;
}

double B2Contact::computeTOI(const common::math::B2Sweep& sweepA, const common::math::B2Sweep& sweepB) {
  // Every input is set anew, since the last call may have been for another contact. The motion
  // comes from the sweeps passed in, not from the bodies.
  s_input.proxyA.set(*m_fixtureA->getShape());
  s_input.proxyB.set(*m_fixtureB->getShape());
  s_input.sweepA = sweepA;
  s_input.sweepB = sweepB;
  s_input.tolerance = common::B2Settings::b2_linearSlop;
  return collision::B2TimeOfImpact::timeOfImpact(s_input);
}

bool B2Contact::hasPlacedPair() const {
  return m_fixtureA && m_fixtureB && m_fixtureA->m_body && m_fixtureB->m_body && m_fixtureA->m_shape &&
         m_fixtureB->m_shape;
}

// Blanks the edges without taking them off any list, so the contact must be unlinked first or a
// body's list would be cut short. m_next is left alone: in the factory it already chains the rest
// of the pool.
void B2Contact::forgetPair() {
  m_fixtureA = nullptr;
  m_fixtureB = nullptr;
  m_nodeA = B2ContactEdge();
  m_nodeB = B2ContactEdge();
  m_touchingLinked = false;
  m_prev = nullptr;
}

void B2Contact::getWorldManifold(collision::B2WorldManifold& worldManifold) const {
  const B2Body* bodyA = m_fixtureA->getBody();
  const B2Body* bodyB = m_fixtureB->getBody();
  worldManifold.initialize(*m_manifold, bodyA->m_xf, m_fixtureA->getShape()->m_radius, bodyB->m_xf,
                           m_fixtureB->getShape()->m_radius);
}


DD_DEFINE_CLASS(B2Contact, "box2D.dynamics.contacts.B2Contact")

void B2Contact::registerClass() {
  using common::ByName;
  using A = core::Args;
  using D = core::Dynamic;
  core::ClassBuilder<B2Contact>(staticClass())
      .field("m_flags", &B2Contact::m_flags)
      .computed("m_prev", [](const B2Contact& c) { return c.m_prev; })
      .computed("m_next", [](const B2Contact& c) { return c.m_next.get(); })
      .field("m_fixtureA", &B2Contact::m_fixtureA, true)
      .field("m_fixtureB", &B2Contact::m_fixtureB, true)
      .computed("m_manifold", [](const B2Contact& c) { return ByName::view(c, *c.m_manifold); })
      .computed("m_oldManifold", [](const B2Contact& c) { return ByName::view(c, *c.m_oldManifold); })
      // The contact's two list edges, read as handles inside the contact: the lists
      // they link are the world's, changed only by the contact manager.
      .computed("m_nodeA", [](const B2Contact& c) { return ByName::view(c, const_cast<B2ContactEdge&>(c.m_nodeA)); })
      .computed("m_nodeB", [](const B2Contact& c) { return ByName::view(c, const_cast<B2ContactEdge&>(c.m_nodeB)); })
      .field("m_toi", &B2Contact::m_toi)
      .field("key", &B2Contact::key)
      .dynamicMethod("getManifold", [](B2Contact& c, A) { return ByName::view(c, *c.m_manifold); })
      .dynamicMethod("getWorldManifold",
                     [](B2Contact& c, A a) {
                       // Scripts can hold a contact that has no fixtures, and the call below would
                       // follow null pointers; the other scripted calls that need the pair check
                       // it likewise.
                       common::B2Settings::b2Assert(c.hasPlacedPair());
                       c.getWorldManifold(ByName::value<collision::B2WorldManifold>(a, 0));
                       return D();
                     })
      .method("isTouching", &B2Contact::isTouching)
      .method("isContinuous", &B2Contact::isContinuous)
      .method("isSensor", &B2Contact::isSensor)
      .method("isEnabled", &B2Contact::isEnabled)
      .method("setSensor", &B2Contact::setSensor)
      .method("setEnabled", &B2Contact::setEnabled)
      .method("flagForFiltering", &B2Contact::flagForFiltering)
      .method("getNext", &B2Contact::getNext)
      .method("getFixtureA", &B2Contact::getFixtureA)
      .method("getFixtureB", &B2Contact::getFixtureB)
      .dynamicMethod("update",
                     [](B2Contact& c, A) {
                       common::B2Settings::b2Assert(c.hasPlacedPair());
                       // The script's listener argument is dropped, as update ignores its own.
                       c.update(nullptr);
                       return D();
                     })
      .dynamicMethod("evaluate",
                     [](B2Contact& c, A) {
                       common::B2Settings::b2Assert(c.hasPlacedPair());
                       c.evaluate();
                       return D();
                     })
      .dynamicMethod("computeTOI",
                     [](B2Contact& c, A a) {
                       common::B2Settings::b2Assert(c.hasPlacedPair());
                       return D(c.computeTOI(ByName::value<common::math::B2Sweep>(a, 0),
                                             ByName::value<common::math::B2Sweep>(a, 1)));
                     })
      .staticValue("e_sensorFlag", [] { return D(e_sensorFlag); })
      .staticValue("e_continuousFlag", [] { return D(e_continuousFlag); })
      .staticValue("e_islandFlag", [] { return D(e_islandFlag); })
      .staticValue("e_toiFlag", [] { return D(e_toiFlag); })
      .staticValue("e_touchingFlag", [] { return D(e_touchingFlag); })
      .staticValue("e_enabledFlag", [] { return D(e_enabledFlag); })
      .staticValue("e_filterFlag", [] { return D(e_filterFlag); });
  core::ClassBuilder<B2Contact> b(staticClass());
  ByName::staticMember(b, "s_input", &s_input);
}

}  // namespace box2D::dynamics::contacts
