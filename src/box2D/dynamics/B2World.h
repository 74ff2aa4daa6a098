// The physics world of one scene: bodies, joints, contacts (through its contact manager)
// and controllers, advanced one fixed step at a time with the engine's rules (screen-box
// activation, paused bodies, fixed filter and listener). Owns what it lists, its contact
// manager, solver, island and query objects. Gravity and the screen box are the caller's
// storage, which must outlive the world (or, set by name, are kept alive here).
//
//   common::math::B2Vec2 gravity(0, 10);
//   auto world = core::make<B2World>(&gravity, false);
//   world->setScreenBounds(&screen);
//   world->step(0.01, 3, 3);
//   world->clearForces();
#pragma once

#include <cstdint>
#include <vector>

#include "box2D/common/math/B2Sweep.h"
#include "box2D/common/math/B2Transform.h"
#include "box2D/dynamics/AABBQueryCallback.h"
#include "box2D/dynamics/B2TimeStep.h"
#include "box2D/dynamics/PointQueryCallback.h"
#include "box2D/dynamics/ShapeQueryCallback.h"
#include "box2D/dynamics/contacts/B2ContactSolver.h"
#include "core/Array.h"
#include "core/Function.h"
#include "core/Object.h"
#include "core/Ref.h"

namespace box2D::common {
class B2Color;
}
namespace box2D::collision {
class B2AABB;
class B2DynamicTreeBroadPhase;
namespace shapes {
class B2Shape;
}
}  // namespace box2D::collision

namespace box2D::dynamics {

namespace contacts {
class B2Contact;
}
namespace controllers {
class B2Controller;
}
namespace joints {
class B2Joint;
class B2JointDef;
}  // namespace joints
class B2Body;
class B2BodyDef;
class B2ContactFilter;
class B2ContactListener;
class B2ContactManager;
class B2DebugDraw;
class B2DestructionListener;
class B2Fixture;
class B2Island;

class B2World : public core::Object {
  DD_OBJECT(B2World)

 public:
  static constexpr int32_t e_newFixture = 0x0001;
  static constexpr int32_t e_locked = 0x0002;

  static bool m_warmStarting;
  static bool m_continuousPhysics;

  std::vector<B2Body*> s_stack;         // depth-first stack of solve; only grows
  collision::B2AABB* m_aabb = nullptr;  // the screen box (the engine's storage), none until set
  int32_t m_flags = 0;
  core::Ref<B2ContactManager> m_contactManager;
  contacts::B2ContactSolver m_contactSolver;
  core::Ref<B2Island> m_island;
  core::Ref<B2Body> m_bodyList;
  core::Ref<joints::B2Joint> m_jointList;
  core::Ref<contacts::B2Contact> m_contactList;
  int32_t m_bodyCount = 0;
  int32_t m_contactCount = 0;
  int32_t m_jointCount = 0;
  // Joints destroyed during a step, released when it ends.
  std::vector<core::Ref<joints::B2Joint>> m_retiredJoints;
  std::vector<core::Ref<B2Body>> m_unlinkedBodies;  // heads of lists a by-name write replaced
  // Every body this world made that is still in memory, listed or not (a by-name write of
  // the lists may unlink one), and every controller that names this world: at its end the
  // world clears their pointers to it. Each removes itself when it is freed first.
  std::vector<B2Body*> m_madeBodies;
  std::vector<controllers::B2Controller*> m_namingControllers;
  core::Ref<controllers::B2Controller> m_controllerList;
  int32_t m_controllerCount = 0;
  common::math::B2Vec2* m_gravity = nullptr;  // the caller's storage
  bool m_allowSleep = false;
  B2Body* m_groundBody = nullptr;
  core::Ref<B2DestructionListener> m_destructionListener;
  core::Ref<B2DebugDraw> m_debugDraw;
  double m_inv_dt0 = 0.0;
  AABBQueryCallback aabbQueryCallback;
  ShapeQueryCallback shapeQueryCallback;
  PointQueryCallback pointQueryCallback;
  // Owners of gravity and screen box storage handed in by name (null otherwise).
  core::Ref<core::Object> m_gravityOwner;
  core::Ref<core::Object> m_aabbOwner;

  B2World(common::math::B2Vec2* gravity, bool doSleep);
  ~B2World() override;

  B2Body* createBody(const B2BodyDef& def);
  void destroyBody(B2Body* body);
  // Null for a definition whose kind is unknown; nothing is linked then.
  joints::B2Joint* createJoint(const joints::B2JointDef& def);
  void destroyJoint(joints::B2Joint* joint);
  controllers::B2Controller* addController(controllers::B2Controller* c);
  // Throws "Controller can only be a member of one world" for a controller in a world.
  controllers::B2Controller* createController(controllers::B2Controller* c);
  void removeController(controllers::B2Controller* c);
  void destroyController(controllers::B2Controller* c);
  // Called by a body or a controller that names this world when it is freed.
  void forgetBody(B2Body* body);
  void forgetController(controllers::B2Controller* c);

  void setDestructionListener(const core::Ref<B2DestructionListener>& listener);
  void setContactFilter(const core::Ref<B2ContactFilter>& filter);
  void setContactListener(const core::Ref<B2ContactListener>& listener);
  void setDebugDraw(const core::Ref<B2DebugDraw>& debugDraw);
  void setBroadPhase(const core::Ref<collision::B2DynamicTreeBroadPhase>& broadPhase);
  void validate();
  int32_t getProxyCount() const;
  int32_t getBodyCount() const { return m_bodyCount; }
  int32_t getJointCount() const { return m_jointCount; }
  int32_t getContactCount() const { return m_contactCount; }
  void setGravity(common::math::B2Vec2* gravity) { m_gravity = gravity; }
  common::math::B2Vec2* getGravity() const { return m_gravity; }
  void setScreenBounds(collision::B2AABB* aabb) { m_aabb = aabb; }
  collision::B2AABB* getScreenBounds() const { return m_aabb; }
  B2Body* getGroundBody() const { return m_groundBody; }
  B2Body* getBodyList() const { return m_bodyList.get(); }
  joints::B2Joint* getJointList() const { return m_jointList.get(); }
  contacts::B2Contact* getContactList() const { return m_contactList.get(); }
  bool isLocked() const { return (m_flags & e_locked) != 0; }
  static void setWarmStarting(bool flag) { m_warmStarting = flag; }
  static void setContinuousPhysics(bool flag) { m_continuousPhysics = flag; }

  // One step; e_locked is cleared on every exit, an exception included.
  void step(double dt, int32_t velocityIterations, int32_t positionIterations);
  void clearForces();
  void solve(const B2TimeStep& step);
  void solveTOI(const B2TimeStep& step);

  // Queries and ray casts; a missing callback throws "Null Function Pointer" at the
  // first fixture that reaches it.
  void queryAABB(const core::Ref<core::Function>& callback, const collision::B2AABB& aabb);
  void queryShape(const core::Ref<core::Function>& callback, const core::Ref<collision::shapes::B2Shape>& shape,
                  const common::math::B2Transform* transform = nullptr);
  void queryPoint(const core::Ref<core::Function>& callback, const common::math::B2Vec2& p);
  // The callback gets (fixture, point, normal, fraction) and returns the new limit.
  void rayCast(const core::Ref<core::Function>& callback, const common::math::B2Vec2& point1,
               const common::math::B2Vec2& point2);
  // The nearest fixture on the segment, or null.
  B2Fixture* rayCastOne(const common::math::B2Vec2& point1, const common::math::B2Vec2& point2);
  core::Ref<core::Array> rayCastAll(const common::math::B2Vec2& point1, const common::math::B2Vec2& point2);

  void drawDebugData();
  void drawShape(const collision::shapes::B2Shape& shape, const common::math::B2Transform& xf,
                 const common::B2Color& color);
  void drawJoint(joints::B2Joint& joint);

  static B2TimeStep s_timestep2;
  static B2TimeStep s_timestep;
  static std::vector<B2Body*> s_queue;
  static common::math::B2Sweep s_backupA;
  static common::math::B2Sweep s_backupB;
  static common::math::B2Transform s_xf;
  static common::B2Color s_jointColor;  // the joints' colour in debug drawing

 private:
  void flagContactsBetween(B2Body* bodyA, B2Body* bodyB);
  void clearIslandFlags();
};

}  // namespace box2D::dynamics
