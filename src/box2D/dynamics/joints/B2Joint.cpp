#include "box2D/dynamics/joints/B2Joint.h"

#include "box2D/common/B2Settings.h"
#include "box2D/common/ValueRef.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/joints/B2JointDef.h"
#include "core/ClassBuilder.h"

namespace box2D::dynamics::joints {

using common::math::B2Vec2;

std::array<B2Joint::Factory, 10> B2Joint::s_kinds{};

B2Joint::B2Joint(const B2JointDef& def) {
  common::B2Settings::b2Assert(def.bodyA != def.bodyB);
  m_type = def.type;
  m_bodyA = def.bodyA;
  m_bodyB = def.bodyB;
  m_collideConnected = def.collideConnected;
  m_userData = def.userData;
}

core::Ref<B2Joint> B2Joint::create(const B2JointDef* def) {
  if (!def || def->type < 1 || def->type > 9) return nullptr;
  Factory f = s_kinds[static_cast<size_t>(def->type)];
  return f ? f(*def) : nullptr;
}

void B2Joint::registerKind(int32_t type, Factory factory) {
  if (type < 1 || type > 9) return;
  s_kinds[static_cast<size_t>(type)] = factory;
}

bool B2Joint::isActive() const { return m_bodyA->isActive() && m_bodyB->isActive(); }

DD_DEFINE_CLASS(B2Joint, "box2D.dynamics.joints.B2Joint")

namespace {
core::Dynamic optionalVector(const std::optional<B2Vec2>& v) {
  if (!v) return core::Dynamic();
  return core::make<common::ValueRef<B2Vec2>>(*v);
}
}  // namespace

void B2Joint::registerClass() {
  core::ClassBuilder<B2Joint>(staticClass())
      .field("m_type", &B2Joint::m_type)
      .computed("m_prev", [](const B2Joint& j) { return j.m_prev; })
      .computed("m_next", [](const B2Joint& j) { return j.m_next.get(); })
      .field("m_bodyA", &B2Joint::m_bodyA)
      .field("m_bodyB", &B2Joint::m_bodyB)
      .field("m_islandFlag", &B2Joint::m_islandFlag)
      .field("m_collideConnected", &B2Joint::m_collideConnected)
      .field("m_userData", &B2Joint::m_userData)
      .field("m_invMassA", &B2Joint::m_invMassA)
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
      .dynamicMethod("getAnchorA", [](B2Joint& j, core::Args) { return optionalVector(j.getAnchorA()); })
      .dynamicMethod("getAnchorB", [](B2Joint& j, core::Args) { return optionalVector(j.getAnchorB()); })
      .dynamicMethod("getReactionForce",
                     [](B2Joint& j, core::Args a) { return optionalVector(j.getReactionForce(core::arg(a, 0).toFloat())); })
      .method("getReactionTorque", &B2Joint::getReactionTorque)
      .method("solvePositionConstraints", &B2Joint::solvePositionConstraints)
      .staticFunction("create", [](core::Args a) {
        return core::Dynamic(B2Joint::create(core::arg(a, 0).as<B2JointDef>()));
      })
      .staticFunction("destroy", [](core::Args) { return core::Dynamic(); });
}

}  // namespace box2D::dynamics::joints
