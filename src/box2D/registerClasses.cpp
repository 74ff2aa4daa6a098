/*
 * Registers the physics classes for lookup by name, once per run of the program. The sequence goes
 * from the bottom up: math and settings, then shapes, the broad phase, manifolds and distance
 * queries, and last the dynamics classes, which use all these layers. A static flag turns later
 * calls into no-ops.
 */
#include "box2D/registerClasses.h"

#include "box2D/collision/B2AABB.h"
#include "box2D/collision/B2Collision.h"
#include "box2D/collision/B2ContactID.h"
#include "box2D/collision/B2ContactPoint.h"
#include "box2D/collision/B2Distance.h"
#include "box2D/collision/B2DistanceInput.h"
#include "box2D/collision/B2DistanceOutput.h"
#include "box2D/collision/B2DistanceProxy.h"
#include "box2D/collision/B2DynamicTree.h"
#include "box2D/collision/B2DynamicTreeBroadPhase.h"
#include "box2D/collision/B2DynamicTreeNode.h"
#include "box2D/collision/B2DynamicTreePair.h"
#include "box2D/collision/B2Manifold.h"
#include "box2D/collision/B2ManifoldPoint.h"
#include "box2D/collision/B2OBB.h"
#include "box2D/collision/B2RayCastInput.h"
#include "box2D/collision/B2RayCastOutput.h"
#include "box2D/collision/B2SeparationFunction.h"
#include "box2D/collision/B2Simplex.h"
#include "box2D/collision/B2SimplexCache.h"
#include "box2D/collision/B2SimplexVertex.h"
#include "box2D/collision/B2TOIInput.h"
#include "box2D/collision/B2TimeOfImpact.h"
#include "box2D/collision/B2WorldManifold.h"
#include "box2D/collision/ClipVertex.h"
#include "box2D/collision/Features.h"
#include "box2D/collision/shapes/B2CircleShape.h"
#include "box2D/collision/shapes/B2EdgeShape.h"
#include "box2D/collision/shapes/B2MassData.h"
#include "box2D/collision/shapes/B2PolygonShape.h"
#include "box2D/collision/shapes/B2Shape.h"
#include "box2D/common/B2Color.h"
#include "box2D/common/B2Settings.h"
#include "box2D/common/math/B2Mat22.h"
#include "box2D/common/math/B2Mat33.h"
#include "box2D/common/math/B2Math.h"
#include "box2D/common/math/B2Sweep.h"
#include "box2D/common/math/B2Transform.h"
#include "box2D/common/math/B2Vec2.h"
#include "box2D/common/math/B2Vec3.h"
#include "box2D/dynamics/registerDynamicsClasses.h"

namespace box2D {

void registerClasses() {
  // Runs once; a second call (a game reload) leaves the registry as it is.
  static bool done = false;
  // The flag is set before the work begins, so a call made during registration also returns at
  // once. It is a plain bool, so two threads must not make the first call together.
  if (done) return;
  done = true;

  using namespace common;
  using namespace common::math;
  using namespace collision;
  using namespace collision::shapes;

  // Geometry and settings.
  B2Vec2::registerClass();
  B2Vec3::registerClass();
  B2Mat22::registerClass();
  // B2WeldJoint keeps its constraint matrix in this type and exposes it by name as m_mass.
  B2Mat33::registerClass();
  B2Transform::registerClass();
  B2Sweep::registerClass();
  B2Math::registerClass();
  // Holds the tolerances that joints test against, such as b2_linearSlop and b2_angularSlop in the
  // weld joint's position pass.
  B2Settings::registerClass();
  B2Color::registerClass();

  // Boxes, records and shapes (base classes before derived ones).
  B2AABB::registerClass();
  B2RayCastInput::registerClass();
  B2RayCastOutput::registerClass();
  B2OBB::registerClass();
  B2MassData::registerClass();
  // Must stay above the circle, polygon and edge shapes, which derive from it.
  B2Shape::registerClass();
  B2CircleShape::registerClass();
  B2PolygonShape::registerClass();
  B2EdgeShape::registerClass();

  // Tree and broad phase.
  B2DynamicTreeNode::registerClass();
  // The group runs from part to whole: the node, the tree made of nodes, the pair record, then the
  // broad phase that uses them.
  B2DynamicTree::registerClass();
  B2DynamicTreePair::registerClass();
  B2DynamicTreeBroadPhase::registerClass();

  // Manifolds and the narrow phase.
  Features::registerClass();
  B2ContactID::registerClass();
  B2ManifoldPoint::registerClass();
  B2Manifold::registerClass();
  ClipVertex::registerClass();
  B2WorldManifold::registerClass();
  B2ContactPoint::registerClass();
  // The collision routines come after the records they fill, such as manifolds and clip vertices.
  B2Collision::registerClass();

  // Distance and time of impact.
  B2DistanceProxy::registerClass();
  B2DistanceInput::registerClass();
  B2DistanceOutput::registerClass();
  B2SimplexCache::registerClass();
  B2SimplexVertex::registerClass();
  B2Simplex::registerClass();
  // The distance query follows its input, output, cache and simplex types, and the time of impact
  // search, which is built on distance queries, closes the section.
  B2Distance::registerClass();
  B2TOIInput::registerClass();
  B2SeparationFunction::registerClass();
  B2TimeOfImpact::registerClass();
  // Goes last because the dynamics classes expose members of the types above: the weld joint alone
  // has B2Vec2, B2Vec3 and B2Mat33 members.
  dynamics::registerDynamicsClasses();
}

}  // namespace box2D
