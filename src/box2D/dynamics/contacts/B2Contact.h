// The persistent contact of two fixtures whose fat boxes overlap: its manifolds (current
// and previous, swapped each update), flag bits, cached time of impact and the engine's
// contact key. Each contact kind supplies the narrow phase through evaluate. Owns its two
// edges and two manifolds for its whole life across reuse from the factory's pool;
// refers to its fixtures. The world's list (or a register's pool) owns it via m_next.
#pragma once

#include <array>
#include <cstdint>
#include <typeinfo>

#include "box2D/collision/B2Manifold.h"
#include "box2D/common/Slots.h"
#include "box2D/dynamics/contacts/B2ContactEdge.h"
#include "core/Object.h"
#include "core/Ref.h"
#include "core/ThrownString.h"

namespace box2D::common::math {
class B2Sweep;
}
namespace box2D::collision {
class B2WorldManifold;
class B2TOIInput;
namespace shapes {
class B2Shape;
}
}  // namespace box2D::collision

namespace box2D::dynamics {
class B2Fixture;
class B2ContactListener;
}  // namespace box2D::dynamics

namespace box2D::dynamics::contacts {

// Cache-line aligned. The first line holds what the walk of the world's contact list reads
// and writes for every contact, the second the two edges; the island search reaches only
// touching contacts, so a contact whose boxes merely overlap costs a step one line.
class alignas(64) B2Contact : public core::Object {
  DD_OBJECT(B2Contact)

 public:
  // From the physics slots: the step reaches these in no particular memory order.
  DD_SLOT_ALLOCATED

  static constexpr int32_t e_sensorFlag = 0x0001;
  static constexpr int32_t e_continuousFlag = 0x0002;
  static constexpr int32_t e_islandFlag = 0x0004;
  static constexpr int32_t e_toiFlag = 0x0008;
  static constexpr int32_t e_touchingFlag = 0x0010;
  static constexpr int32_t e_enabledFlag = 0x0020;
  static constexpr int32_t e_filterFlag = 0x0040;

  int32_t m_flags = 0;
  B2Fixture* m_fixtureA = nullptr;
  B2Fixture* m_fixtureB = nullptr;
  core::Ref<B2Contact> m_next;  // world list, or the register's pool while pooled
  // The two entries of m_manifolds, set by the constructor (they are declared after these).
  collision::B2Manifold* m_manifold = nullptr;
  collision::B2Manifold* m_oldManifold = nullptr;
  // Known to hold no points (false: not known). They travel with the manifolds when these
  // swap, so an update that finds the boxes apart need not touch an empty manifold.
  bool m_manifoldEmpty = false;
  bool m_oldManifoldEmpty = false;
  // Whether the contact's edges are on its two bodies' touching lists.
  bool m_touchingLinked = false;
  B2ContactEdge m_nodeA;  // in body A's list, other = body B
  B2ContactEdge m_nodeB;  // in body B's list, other = body A
  B2Contact* m_prev = nullptr;
  // Order of creation among the world's contacts: a body's contact list runs from the
  // newest down, and its touching list keeps that order by this number.
  uint64_t m_created = 0;
  double m_toi = 0.0;
  int32_t key = 0;  // the engine's contact key, stamped by beginContact
  // Whether the listener registered this contact with its owners in its current life:
  // set by beginContact, cleared by endContact and reset. A contact that never began
  // touching carries a stale key that must not name another contact's entries.
  bool m_registered = false;

  B2Contact();
  ~B2Contact() override;

  virtual void reset(B2Fixture* fixtureA, B2Fixture* fixtureB);
  virtual void evaluate() {}

  // One step's refresh: manifold, impulse carry-over, touching state, wake, listener.
  void update(B2ContactListener* listener);
  // Puts the contact on, or takes it off, its two bodies' touching lists.
  void linkTouching();
  void unlinkTouching();
  double computeTOI(const common::math::B2Sweep& sweepA, const common::math::B2Sweep& sweepB);

  collision::B2Manifold* getManifold() const { return m_manifold; }
  void getWorldManifold(collision::B2WorldManifold& worldManifold) const;
  // Whether both fixtures are set, each with its body and shape: what evaluating, updating
  // or placing the contact reads. One made by name, or whose fixture was destroyed, is not.
  bool hasPlacedPair() const;
  // Lets go of the fixtures and of the edges naming the bodies, once no world lists the
  // contact: one a script holds, or one waiting in a pool, names nothing that may go first.
  void forgetPair();
  bool isTouching() const { return (m_flags & e_touchingFlag) == e_touchingFlag; }
  bool isContinuous() const { return (m_flags & e_continuousFlag) == e_continuousFlag; }
  bool isSensor() const { return (m_flags & e_sensorFlag) == e_sensorFlag; }
  bool isEnabled() const { return (m_flags & e_enabledFlag) == e_enabledFlag; }
  void setSensor(bool sensor) { setFlag(e_sensorFlag, sensor); }
  void setEnabled(bool flag) { setFlag(e_enabledFlag, flag); }
  void flagForFiltering() { m_flags |= e_filterFlag; }
  B2Contact* getNext() const { return m_next.get(); }
  B2Fixture* getFixtureA() const { return m_fixtureA; }
  B2Fixture* getFixtureB() const { return m_fixtureB; }

 protected:
  // The shape as the class a kind expects; "Invalid Cast" for any other class.
  // S is only there to defer the checks to the kinds, which see the whole shape.
  template <class T, class S = collision::shapes::B2Shape>
  static const T& shapeAs(const S* shape) {
    if (shape) {
      if (typeid(*shape) == typeid(T)) return static_cast<const T&>(*shape);
      if (auto* t = dynamic_cast<const T*>(shape)) return *t;
    }
    throw core::ThrownString("Invalid Cast");
  }

 private:
  void setFlag(int32_t f, bool on) {
    if (on)
      m_flags |= f;
    else
      m_flags &= ~f;
  }

  std::array<collision::B2Manifold, 2> m_manifolds;
  static collision::B2TOIInput s_input;
};

}  // namespace box2D::dynamics::contacts
