// A shape attached to a body with what the contact pipeline needs about it: material,
// sensor switch, collision group, broad-phase proxy and owning actor. Made only by
// B2Body::createFixture. Owns its shape copy, box and filter record; refers to its body
// and owner. The body's list owns the fixtures through m_next.
#pragma once

#include <cstdint>

#include "box2D/collision/B2AABB.h"
#include "box2D/common/Slots.h"
#include "box2D/dynamics/B2FilterData.h"
#include "core/Object.h"
#include "core/Ref.h"

namespace box2D::common::math {
class B2Transform;
class B2Vec2;
}  // namespace box2D::common::math

namespace box2D::collision {
class IBroadPhase;
class B2DynamicTreeNode;
class B2RayCastInput;
class B2RayCastOutput;
namespace shapes {
class B2MassData;
class B2Shape;
}  // namespace shapes
}  // namespace box2D::collision

namespace box2D::dynamics {

class B2Body;
class B2FixtureDef;
class ContactOwner;

class alignas(64) B2Fixture : public core::Object {
  DD_OBJECT(B2Fixture)

 public:
  // From the physics slots: the step reaches these in no particular memory order.
  DD_SLOT_ALLOCATED

  using BroadPhase = collision::IBroadPhase;
  using Proxy = collision::B2DynamicTreeNode;

  // The first line holds what the contact list's walk reads for every contact (body,
  // proxy, box); the second what shape and solver work read.
  int32_t groupID = 3;
  B2Body* m_body = nullptr;
  Proxy* m_proxy = nullptr;  // while in the broad phase
  collision::B2AABB m_aabb;  // the box last handed to the broad phase
  core::Ref<collision::shapes::B2Shape> m_shape;
  core::Ref<B2Fixture> m_next;
  double m_friction = 0.0;
  double m_restitution = 0.0;
  double m_density = 0.0;
  core::Ref<B2FilterData> m_filter = core::make<B2FilterData>();
  bool m_isSensor = false;
  ContactOwner* m_userData = nullptr;

  B2Fixture();
  ~B2Fixture() override;

  // Fills the fixture from the definition (the transform is not used).
  void create(B2Body* body, const common::math::B2Transform& xf, const B2FixtureDef& def);
  void destroy();
  void createProxy(BroadPhase& broadPhase, const common::math::B2Transform& xf);
  void destroyProxy(BroadPhase& broadPhase);
  // Moves the proxy over the box swept from transform1 to transform2.
  void synchronize(BroadPhase& broadPhase, const common::math::B2Transform& transform1,
                   const common::math::B2Transform& transform2);

  int32_t getType() const;
  collision::shapes::B2Shape* getShape() const { return m_shape.get(); }
  void setSensor(bool sensor);
  bool isSensor() const { return m_isSensor; }
  void setFilterData(const B2FilterData& filter);
  core::Ref<B2FilterData> getFilterData() const { return m_filter->copy(); }
  B2Body* getBody() const { return m_body; }
  // A broad-phase proxy's user data as a fixture, or null when it is none: a proxy made by
  // name may carry null or any object, which the pairing and the queries must not read as
  // a fixture.
  static B2Fixture* from(core::Object* userData);
  // The fixture whose own proxy this is, on a body; null for a proxy a script planted.
  static B2Fixture* ofProxy(const Proxy* proxy, core::Object* userData);
  B2Fixture* getNext() const { return m_next.get(); }
  ContactOwner* getUserData() const { return m_userData; }
  void SetUserData(ContactOwner* data) { m_userData = data; }
  bool testPoint(const common::math::B2Vec2& p) const;
  bool rayCast(collision::B2RayCastOutput& output, const collision::B2RayCastInput& input) const;
  // Fills the given record (or a new one when none) from the shape at m_density.
  collision::shapes::B2MassData& getMassData(collision::shapes::B2MassData& massData) const;
  double getDensity() const { return m_density; }
  void setDensity(double density) { m_density = density; }
  double getFriction() const { return m_friction; }
  void setFriction(double friction) { m_friction = friction; }
  double getRestitution() const { return m_restitution; }
  void setRestitution(double restitution) { m_restitution = restitution; }
  collision::B2AABB& getAABB() { return m_aabb; }

 private:
  static collision::B2AABB tempAABB1;
  static collision::B2AABB tempAABB2;
};

}  // namespace box2D::dynamics
