/*
 * Holds what the joint kinds share: creation by type number, the two bodies, the edges that list a
 * joint on its bodies, and the script bindings. Each kind registers a factory in s_kinds, and
 * create looks it up from the definition's type, so a kind must be registered before it can be
 * created. The constructor copies the shared settings but links no edges, while the destructor
 * unlinks those still listed.
 */
#include "box2D/dynamics/joints/B2Joint.h"

#include "box2D/common/B2Settings.h"
#include "box2D/common/ByName.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2TimeStep.h"
#include "box2D/dynamics/joints/B2JointDef.h"
#include "core/ClassBuilder.h"

namespace box2D::dynamics::joints {

using common::ByName;
using common::math::B2Vec2;

// Indexed directly by type number: 1 to 9 are usable and slot 0 stays empty. Unregistered kinds
// hold null.
std::array<B2Joint::Factory, 10> B2Joint::s_kinds{};

B2Joint::B2Joint(const B2JointDef& def) {
  // A null body could not take the joint's edge, so it fails like two equal bodies.
  common::B2Settings::b2Assert(def.bodyA != nullptr && def.bodyB != nullptr && def.bodyA != def.bodyB);
  m_type = def.type;
  // The handles keep both bodies alive for as long as the joint refers to them, even if the
  // definition is gone.
  m_bodyA = core::Ref<B2Body>(def.bodyA);
  m_bodyB = core::Ref<B2Body>(def.bodyB);
  m_collideConnected = def.collideConnected;
  m_userData = def.userData;
}

B2Joint::~B2Joint() {
  // A joint dropped while still listed (its world went first) unlinks its edges so the
  // bodies, which may outlive it, never walk into freed memory.
  for (B2JointEdge* e : {&m_edgeA, &m_edgeB}) {
    // A null joint marks an edge that is not in a list, so there is nothing to unlink.
    if (!e->joint) continue;
    // The body handles are still valid here because members are destroyed only after the
    // destructor's body has run.
    B2Body* owner = e == &m_edgeA ? m_bodyA.get() : m_bodyB.get();
    if (e->prev) e->prev->next = e->next;
    if (e->next) e->next->prev = e->prev;
    // If the edge was the head of its body's list, the head moves on to the next edge; for an only
    // edge it becomes null.
    if (owner && owner->m_jointList == e) owner->m_jointList = e->next;
    e->joint = nullptr;
    e->other = nullptr;
    e->prev = nullptr;
    e->next = nullptr;
  }
}

// Returns null for a type out of range or with no factory, so callers must check the result.
// Failures inside the factory, such as a gear's bad cast, are thrown instead.
core::Ref<B2Joint> B2Joint::create(const B2JointDef& def) {
  if (def.type < 1 || def.type > 9) return nullptr;
  Factory f = s_kinds[static_cast<size_t>(def.type)];
  return f ? f(def) : nullptr;
}

// Replaces the factory for a type and hands back the previous one, so a caller can restore it.
// Null means either that the slot was empty or that the type was refused.
B2Joint::Factory B2Joint::registerKind(int32_t type, Factory factory) {
  // Checked before the cast to size_t, which would turn a negative type into a huge index.
  if (type < 1 || type > 9) return nullptr;
  Factory old = s_kinds[static_cast<size_t>(type)];
  s_kinds[static_cast<size_t>(type)] = factory;
  return old;
}

bool B2Joint::isActive() const {
  // One inactive body is enough to make the joint inactive.
  return m_bodyA->isActive() && m_bodyB->isActive();
}

void B2Joint::wakeBodies() {
  m_bodyA->setAwake(true);
  m_bodyB->setAwake(true);
}

DD_DEFINE_CLASS(B2Joint, "box2D.dynamics.joints.B2Joint")

void B2Joint::registerClass() {
  using D = core::Dynamic;
  core::ClassBuilder<B2Joint> b(staticClass());
  // The list links and edges get a getter but no setter, unlike the plain fields, so scripts
  // cannot assign them through these entries.
  b.field("m_type", &B2Joint::m_type)
      .computed("m_prev", [](const B2Joint& j) { return j.m_prev; })
      .computed("m_next", [](const B2Joint& j) { return j.m_next.get(); })
      .computed("m_edgeA",
                [](const B2Joint& j) { return ByName::view(j, const_cast<B2JointEdge&>(j.m_edgeA)); })
      .computed("m_edgeB",
                [](const B2Joint& j) { return ByName::view(j, const_cast<B2JointEdge&>(j.m_edgeB)); });
  ByName::requiredField(b, "m_bodyA", &B2Joint::m_bodyA);
  ByName::requiredField(b, "m_bodyB", &B2Joint::m_bodyB);
  b.field("m_islandFlag", &B2Joint::m_islandFlag)
      .field("m_collideConnected", &B2Joint::m_collideConnected)
      .field("m_userData", &B2Joint::m_userData);
  ByName::objectMember(b, "m_localCenterA", &B2Joint::m_localCenterA);
  ByName::objectMember(b, "m_localCenterB", &B2Joint::m_localCenterB);
  b.field("m_invMassA", &B2Joint::m_invMassA)
      .field("m_invMassB", &B2Joint::m_invMassB)
      .field("m_invIA", &B2Joint::m_invIA)
      .field("m_invIB", &B2Joint::m_invIB)
      .field("ID", &B2Joint::ID)
      .method("getType", &B2Joint::getType)
      .method("getBodyA", &B2Joint::getBodyA)
      .method("getBodyB", &B2Joint::getBodyB)
      .method("getNext", &B2Joint::getNext)
      .method("getUserData", &B2Joint::getUserData)
      .method("setUserData", &B2Joint::setUserData)
      .method("isActive", &B2Joint::isActive)
      .method("finalizeVelocityConstraints", &B2Joint::finalizeVelocityConstraints)
      .dynamicMethod("getAnchorA", [](B2Joint& j, core::Args) { return ByName::wrap(j.getAnchorA()); })
      .dynamicMethod("getAnchorB", [](B2Joint& j, core::Args) { return ByName::wrap(j.getAnchorB()); })
      .dynamicMethod(
          "getReactionForce",
          [](B2Joint& j, core::Args a) { return ByName::wrap(j.getReactionForce(ByName::num(a, 0))); })
      .method("getReactionTorque", &B2Joint::getReactionTorque)
      .dynamicMethod("initVelocityConstraints",
                     [](B2Joint& j, core::Args a) {
                       // The call is virtual and reaches the concrete kind's solver, which is why
                       // the friction and gear joints do not register these methods again.
                       j.initVelocityConstraints(ByName::object<B2TimeStep>(a, 0));
                       return D();
                     })
      .dynamicMethod("solveVelocityConstraints",
                     [](B2Joint& j, core::Args a) {
                       j.solveVelocityConstraints(ByName::object<B2TimeStep>(a, 0));
                       return D();
                     })
      .method("solvePositionConstraints", &B2Joint::solvePositionConstraints)
      // The world passes a second, allocator argument, always null; it is ignored.
      .staticFunction("create",
                      [](core::Args a) {
                        // A missing or unsuitable definition gives an empty result rather than
                        // reaching create through a null pointer.
                        const auto* def = core::arg(a, 0).as<B2JointDef>();
                        return def ? D(B2Joint::create(*def)) : D();
                      })
      .staticFunction("destroy", [](core::Args) { return D(); });
  // The joint kinds and limit states are not registered by name: they are the factory's and
  // the solvers' own numbers, which scripts reach through getType and the definitions.
}

}  // namespace box2D::dynamics::joints
