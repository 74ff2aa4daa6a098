/*
 * Ties a shape to a body and keeps its box in the broad phase current. create copies the
 * definition's shape and filter; createProxy then enters the fixture's box in the broad phase,
 * synchronize moves it along with the body, and destroyProxy takes it out. destroyProxy belongs
 * before destroy, which drops the shape but leaves m_proxy set, while synchronize tests only
 * m_proxy before it uses the shape. Changes of sensor state or filter are carried to the body's
 * contacts. Point, ray and mass queries go to the shape, and the by-name wrappers call the same
 * methods.
 */
#include "box2D/dynamics/B2Fixture.h"

#include "box2D/collision/IBroadPhase.h"
#include "box2D/collision/shapes/B2EdgeShape.h"
#include "box2D/collision/shapes/B2MassData.h"
#include "box2D/collision/shapes/B2Shape.h"
#include "box2D/common/math/B2Math.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2FixtureDef.h"
#include "box2D/dynamics/contacts/B2Contact.h"
#include "box2D/collision/B2DynamicTreeBroadPhase.h"
#include "box2D/collision/B2DynamicTreeNode.h"
#include "box2D/collision/B2RayCastInput.h"
#include "box2D/collision/B2RayCastOutput.h"
#include "box2D/common/ByName.h"
#include "box2D/dynamics/ByNameOwner.h"
#include "core/ClassBuilder.h"
#include "core/ThrownString.h"

#include <typeinfo>

namespace box2D::dynamics {

using collision::B2AABB;
using common::math::B2Transform;
using common::math::B2Vec2;

// Scratch boxes shared by all fixtures; each synchronize that has a proxy overwrites them, so
// nothing may rely on their values between calls.
B2AABB B2Fixture::tempAABB1;
B2AABB B2Fixture::tempAABB2;

namespace {
// Connected edges hold each other; the fixture that owns an edge lets go of
// its links when it goes, so a chain of edges goes with its fixtures.
void unlinkEdge(collision::shapes::B2Shape* shape) {
  if (!shape || shape->getType() != collision::shapes::B2Shape::e_edgeShape) return;
  auto& edge = static_cast<collision::shapes::B2EdgeShape&>(*shape);
  edge.m_nextEdge = nullptr;
  edge.m_prevEdge = nullptr;
}
}  // namespace

B2Fixture::B2Fixture() = default;
B2Fixture::~B2Fixture() { unlinkEdge(m_shape.get()); }

// def.shape must not be null, as it is copied unchecked. The fixture works on its own copies of
// shape and filter. No proxy is made and the fixture is linked into no list here; both are left to
// the caller.
void B2Fixture::create(B2Body* body, const B2Transform& xf, const B2FixtureDef& def) {
  (void)xf;
  m_userData = def.userData;
  m_friction = def.friction;
  m_restitution = def.restitution;
  m_body = body;
  m_next = nullptr;
  // Without a filter in the definition the fixture gets the defaults: category 0x0001, mask
  // 0xFFFF, group 0.
  m_filter = def.filter ? def.filter->copy() : core::make<B2FilterData>();
  m_isSensor = def.isSensor;
  m_shape = def.shape->copy();
  m_density = def.density;
  groupID = def.groupID;
}

void B2Fixture::destroy() {
  unlinkEdge(m_shape.get());
  m_shape = nullptr;
}

void B2Fixture::createProxy(BroadPhase& broadPhase, const B2Transform& xf) {
  // The box has to be computed first, because the broad phase is given m_aabb. The fixture passes
  // itself as the proxy's user data, which from and ofProxy turn back into a fixture.
  m_shape->computeAABB(m_aabb, xf);
  m_proxy = broadPhase.createProxy(m_aabb, this);
}

void B2Fixture::destroyProxy(BroadPhase& broadPhase) {
  if (!m_proxy) return;
  broadPhase.destroyProxy(m_proxy);
  // Cleared so that a second destroyProxy, or a synchronize after it, returns at once.
  m_proxy = nullptr;
}

void B2Fixture::synchronize(BroadPhase& broadPhase, const B2Transform& transform1, const B2Transform& transform2) {
  if (!m_proxy) return;
  m_shape->computeAABB(tempAABB1, transform1);
  m_shape->computeAABB(tempAABB2, transform2);
  // The combined box covers the start and the end of the move and the gap between them: x from 0
  // to 1, then from 3 to 4, gives 0 to 4.
  m_aabb.combine(tempAABB1, tempAABB2);
  // How far the position moved, end minus start: from (1, 2) to (4, 6) is (3, 4). A turn on the
  // spot gives (0, 0).
  const B2Vec2* displacement = common::math::B2Math::subtractVVPooled(transform2.position, transform1.position);
  broadPhase.moveProxy(m_proxy, m_aabb, *displacement);
}

int32_t B2Fixture::getType() const { return m_shape ? m_shape->getType() : collision::shapes::B2Shape::e_unknownShape; }

void B2Fixture::setSensor(bool sensor) {
  if (sensor == m_isSensor) return;
  // Set before the loop, which asks this fixture again through isSensor. A contact is a sensor if
  // either fixture is one, so turning this one off leaves the contact a sensor when the other
  // still is.
  m_isSensor = sensor;
  if (!m_body) return;
  for (auto* edge = m_body->getContactList(); edge; edge = edge->next) {
    contacts::B2Contact* c = edge->contact;
    if (c->m_fixtureA == this || c->m_fixtureB == this)
      c->setSensor(c->m_fixtureA->isSensor() || c->m_fixtureB->isSensor());
  }
}

void B2Fixture::setFilterData(const B2FilterData& filter) {
  // The contacts are not judged here, only flagged; B2ContactManager::collide asks the filters
  // again on a later pass, once a body of the pair is awake.
  m_filter = filter.copy();
  if (!m_body) return;
  for (auto* edge = m_body->getContactList(); edge; edge = edge->next) {
    contacts::B2Contact* c = edge->contact;
    if (c->m_fixtureA == this || c->m_fixtureB == this) c->flagForFiltering();
  }
}

B2Fixture* B2Fixture::from(core::Object* userData) {
  // typeid on a dereferenced null pointer throws, so null has to leave first. An exact B2Fixture
  // takes the short way; a derived class fails that test and is found by dynamic_cast, which gives
  // null for other objects.
  if (!userData) return nullptr;
  if (typeid(*userData) == typeid(B2Fixture)) return static_cast<B2Fixture*>(userData);
  return dynamic_cast<B2Fixture*>(userData);
}

B2Fixture* B2Fixture::ofProxy(const Proxy* proxy, core::Object* userData) {
  B2Fixture* f = from(userData);
  // The user data alone is not enough: the fixture must still name this very proxy and have both
  // body and shape. One that has since given up or changed its proxy gives null.
  return f && proxy && f->m_proxy == proxy && f->m_body && f->m_shape ? f : nullptr;
}

namespace {
// A destroyed fixture, or one whose body is gone, has no place to test against: asked by
// name, it fails as a read through null.
B2Body& placedBody(B2Body* body, const core::Ref<collision::shapes::B2Shape>& shape) {
  if (!body || !shape) throw core::ThrownString("Null Object Reference");
  return *body;
}
}  // namespace

bool B2Fixture::testPoint(const B2Vec2& p) const {
  // The body's current transform places the shape, so the answer does not depend on m_aabb or on a
  // synchronize having run.
  return m_shape->testPoint(placedBody(m_body, m_shape).getTransform(), p);
}

bool B2Fixture::rayCast(collision::B2RayCastOutput& output, const collision::B2RayCastInput& input) const {
  return m_shape->rayCast(output, input, placedBody(m_body, m_shape).getTransform());
}

collision::shapes::B2MassData& B2Fixture::getMassData(collision::shapes::B2MassData& massData) const {
  if (!m_shape) throw core::ThrownString("Null Object Reference");  // a destroyed fixture's shape is gone
  // Worked out anew from m_density at each call, so a changed density shows in the next result.
  m_shape->computeMass(massData, m_density);
  return massData;
}


DD_DEFINE_CLASS(B2Fixture, "box2D.dynamics.B2Fixture")

void B2Fixture::registerClass() {
  using common::ByName;
  using A = core::Args;
  using D = core::Dynamic;
  core::ClassBuilder<B2Fixture> b(staticClass());
  ByName::objectMember(b, "m_aabb", &B2Fixture::m_aabb);
  b.field("m_density", &B2Fixture::m_density)
      .computed("m_next", [](const B2Fixture& f) { return f.m_next.get(); })
      .field("m_body", &B2Fixture::m_body, true)
      .field("m_shape", &B2Fixture::m_shape, true)
      .field("m_friction", &B2Fixture::m_friction)
      .field("m_restitution", &B2Fixture::m_restitution)
      .computed("m_proxy", [](const B2Fixture& f) { return f.m_proxy; });
  ByName::requiredField(b, "m_filter", &B2Fixture::m_filter);
  b.field("m_isSensor", &B2Fixture::m_isSensor)
      .computed(
          "m_userData", [](const B2Fixture& f) { return ByNameOwner::to(f.m_userData); },
          [](B2Fixture& f, D v) { f.m_userData = ByNameOwner::from(v); })
      .field("groupID", &B2Fixture::groupID)
      .method("getType", &B2Fixture::getType)
      .method("getShape", &B2Fixture::getShape)
      .method("setSensor", &B2Fixture::setSensor)
      .method("isSensor", &B2Fixture::isSensor)
      .dynamicMethod("setFilterData",
                     [](B2Fixture& f, A a) {
                       f.setFilterData(ByName::object<B2FilterData>(a, 0));
                       return D();
                     })
      .method("getFilterData", &B2Fixture::getFilterData)
      .method("getBody", &B2Fixture::getBody)
      .method("getNext", &B2Fixture::getNext)
      .dynamicMethod("getUserData", [](B2Fixture& f, A) { return ByNameOwner::to(f.m_userData); })
      .dynamicMethod("SetUserData",
                     [](B2Fixture& f, A a) {
                       f.m_userData = ByNameOwner::from(core::arg(a, 0));
                       return D();
                     })
      .dynamicMethod("testPoint", [](B2Fixture& f, A a) { return D(f.testPoint(ByName::value<B2Vec2>(a, 0))); })
      .dynamicMethod("rayCast",
                     [](B2Fixture& f, A a) {
                       auto& output = ByName::value<collision::B2RayCastOutput>(a, 0);
                       return D(f.rayCast(output, ByName::value<collision::B2RayCastInput>(a, 1)));
                     })
      .dynamicMethod("getMassData",
                     [](B2Fixture& f, A a) {
                       // A mass data object passed in is filled and handed back itself; without
                       // one, a local result is wrapped and returned.
                       if (auto* md = ByName::optionalValue<collision::shapes::B2MassData>(a, 0)) {
                         f.getMassData(*md);
                         return core::arg(a, 0);
                       }
                       collision::shapes::B2MassData md;
                       f.getMassData(md);
                       return ByName::wrap(md);
                     })
      .method("getDensity", &B2Fixture::getDensity)
      .method("setDensity", &B2Fixture::setDensity)
      .method("getFriction", &B2Fixture::getFriction)
      .method("setFriction", &B2Fixture::setFriction)
      .method("getRestitution", &B2Fixture::getRestitution)
      .method("setRestitution", &B2Fixture::setRestitution)
      .dynamicMethod("getAABB", [](B2Fixture& f, A) { return ByName::view(f, f.m_aabb); })
      .dynamicMethod("destroy",
                     [](B2Fixture& f, A) {
                       f.destroy();
                       return D();
                     })
      .dynamicMethod("create",
                     [](B2Fixture& f, A a) {
                       const B2FixtureDef& def = ByName::object<B2FixtureDef>(a, 2);
                       // create copies def.shape without a test of its own, so the shape is
                       // checked here first.
                       common::B2Settings::b2Assert(def.shape != nullptr);
                       f.create(&ByName::object<B2Body>(a, 0), ByName::value<common::math::B2Transform>(a, 1), def);
                       return D();
                     })
      .dynamicMethod("createProxy",
                     [](B2Fixture& f, A a) {
                       f.createProxy(ByName::object<collision::B2DynamicTreeBroadPhase>(a, 0),
                                     ByName::value<common::math::B2Transform>(a, 1));
                       return D();
                     })
      .dynamicMethod("destroyProxy",
                     [](B2Fixture& f, A a) {
                       f.destroyProxy(ByName::object<collision::B2DynamicTreeBroadPhase>(a, 0));
                       return D();
                     })
      .dynamicMethod("synchronize", [](B2Fixture& f, A a) {
        f.synchronize(ByName::object<collision::B2DynamicTreeBroadPhase>(a, 0),
                      ByName::value<common::math::B2Transform>(a, 1), ByName::value<common::math::B2Transform>(a, 2));
        return D();
      });
  // By name, these show whatever the last synchronize of some fixture left in them.
  ByName::staticMember(b, "tempAABB1", &tempAABB1);
  ByName::staticMember(b, "tempAABB2", &tempAABB2);
}

}  // namespace box2D::dynamics
