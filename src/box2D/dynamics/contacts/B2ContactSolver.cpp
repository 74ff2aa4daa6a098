/*
 * Turns touching contacts into constraints and solves them, so that bodies stop sinking into one
 * another and rub with friction. initialize has to run first: it fills m_constraints, which the
 * later calls walk up to m_constraintCount. initVelocityConstraints then warm starts the bodies,
 * solveVelocityConstraints makes one pass over the velocities, and finalizeVelocityConstraints
 * stores the impulses in the manifolds. solvePositionConstraints moves the poses instead.
 * Constraints hold plain pointers to bodies and manifolds, so both must outlive the solve.
 */
#include "box2D/dynamics/contacts/B2ContactSolver.h"

#include <cmath>

#include "box2D/collision/B2Manifold.h"
#include "box2D/collision/B2WorldManifold.h"
#include "box2D/collision/shapes/B2Shape.h"
#include "box2D/common/B2Settings.h"
#include "box2D/common/math/B2Math.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2Fixture.h"
#include "box2D/dynamics/contacts/B2Contact.h"
#include "box2D/dynamics/contacts/B2PositionSolverManifold.h"

namespace box2D::dynamics::contacts {

using common::B2Settings;
using common::math::B2Math;
using common::math::B2Vec2;

collision::B2WorldManifold B2ContactSolver::s_worldManifold;
B2PositionSolverManifold B2ContactSolver::s_psm;

namespace {
// The world normal and points of a manifold, as B2WorldManifold::initialize computes them,
// into plain numbers: the solver set-up needs them for every touching contact of every step.
struct ContactInWorld {
  double normalX, normalY;
  double pointX[2], pointY[2];
};

// Fills w for the first count points, at most two. The normal runs from fixture A towards fixture
// B.
inline void contactInWorld(ContactInWorld& w, const collision::B2Manifold& manifold,
                           const common::math::B2Transform& xfA, double radiusA,
                           const common::math::B2Transform& xfB, double radiusB, int32_t count) {
  using collision::B2Manifold;
  if (manifold.m_type == B2Manifold::e_faceA || manifold.m_type == B2Manifold::e_faceB) {
    // The reference face's polygon and the other one, with their radii.
    const bool faceA = manifold.m_type == B2Manifold::e_faceA;
    const common::math::B2Transform& xfRef = faceA ? xfA : xfB;
    const common::math::B2Transform& xfInc = faceA ? xfB : xfA;
    const double radiusRef = faceA ? radiusA : radiusB;
    const double radiusInc = faceA ? radiusB : radiusA;
    const B2Vec2 n = B2Math::mulMV(xfRef.R, manifold.m_localPlaneNormal);
    const B2Vec2 q = B2Math::mulX(xfRef, manifold.m_localPoint);
    // A face of B has its normal pointing towards A, so it is flipped here. The points below still
    // use the unflipped n.
    w.normalX = faceA ? n.x : -n.x;
    w.normalY = faceA ? n.y : -n.y;
    for (int32_t i = 0; i < count; ++i) {
      const B2Vec2 c = B2Math::mulX(xfInc, manifold.m_points[static_cast<size_t>(i)].m_localPoint);
      // Moves c along n to the middle between the two rounded surfaces. With both radii 0.1 and c
      // 0.15 from the face, s is 0.5 * (0.1 - 0.15 - 0.1) = -0.075. The point lands at 0.075,
      // halfway between the surfaces at 0.1 and 0.05.
      const double s = 0.5 * (radiusRef - ((c.x - q.x) * n.x + (c.y - q.y) * n.y) - radiusInc);
      w.pointX[i] = c.x + s * n.x;
      w.pointY[i] = c.y + s * n.y;
    }
  } else {
    // Circles, and any other type, as the world manifold takes them.
    collision::B2WorldManifold& wm = B2ContactSolver::s_worldManifold;
    wm.initialize(manifold, xfA, radiusA, xfB, radiusB);
    w.normalX = wm.m_normal.x;
    w.normalY = wm.m_normal.y;
    for (int32_t i = 0; i < count; ++i) {
      w.pointX[i] = wm.m_points[static_cast<size_t>(i)].x;
      w.pointY[i] = wm.m_points[static_cast<size_t>(i)].y;
    }
  }
}
}  // namespace

// Has to run before initVelocityConstraints: the restitution bias needs the approach speeds as
// they were before warm starting changed them. contacts must hold at least contactCount valid
// entries.
void B2ContactSolver::initialize(const B2TimeStep& step, const std::vector<B2Contact*>& contacts,
                                 int32_t contactCount) {
  m_step.set(step);
  m_constraintCount = contactCount;
  // Entries are reused from earlier islands, so what is not set below keeps its old value. That
  // applies to K and the block normalMass when a contact has one point.
  reserve(contactCount);

  for (int32_t i = 0; i < contactCount; ++i) {
    B2Contact* contact = contacts[static_cast<size_t>(i)];
    B2ContactConstraint& cc = m_constraints[static_cast<size_t>(i)];
    B2Fixture* fixtureA = contact->m_fixtureA;
    B2Fixture* fixtureB = contact->m_fixtureB;
    B2Body* bodyA = fixtureA->m_body;
    B2Body* bodyB = fixtureB->m_body;
    const double radiusA = fixtureA->m_shape->m_radius;
    const double radiusB = fixtureB->m_shape->m_radius;
    collision::B2Manifold& manifold = *contact->getManifold();

    const double friction = B2Settings::b2MixFriction(fixtureA->getFriction(), fixtureB->getFriction());
    const double restitution = B2Settings::b2MixRestitution(fixtureA->getRestitution(), fixtureB->getRestitution());

    const double vAX = bodyA->m_linearVelocity.x, vAY = bodyA->m_linearVelocity.y;
    const double vBX = bodyB->m_linearVelocity.x, vBY = bodyB->m_linearVelocity.y;
    const double wA = bodyA->m_angularVelocity, wB = bodyB->m_angularVelocity;

    B2Settings::b2Assert(manifold.m_pointCount > 0);
    const int32_t pointCount = manifold.pointCount();
    ContactInWorld world;
    contactInWorld(world, manifold, bodyA->m_xf, radiusA, bodyB->m_xf, radiusB, pointCount);
    const double normalX = world.normalX;
    const double normalY = world.normalY;

    cc.bodyA = bodyA;
    cc.bodyB = bodyB;
    cc.manifold = &manifold;
    cc.normal.set(normalX, normalY);
    cc.pointCount = pointCount;
    cc.friction = friction;
    cc.restitution = restitution;
    cc.localPlaneNormal = manifold.m_localPlaneNormal;
    cc.localPoint = manifold.m_localPoint;
    cc.radius = radiusA + radiusB;
    cc.type = manifold.m_type;

    const double invMassA = bodyA->m_invMass, invMassB = bodyB->m_invMass;
    const double invIA = bodyA->m_invI, invIB = bodyB->m_invI;
    const double massA = bodyA->m_mass, massB = bodyB->m_mass;
    // The normal turned a quarter clockwise: (0, 1) gives (1, 0). The velocity passes derive it
    // the same way, since tangentImpulse is signed along it.
    const double tangentX = normalY, tangentY = -normalX;
    const double cAX = bodyA->m_sweep.c.x, cAY = bodyA->m_sweep.c.y;
    const double cBX = bodyB->m_sweep.c.x, cBY = bodyB->m_sweep.c.y;
    // The normal arms of the points, for the block solver below.
    double rnA[2] = {0.0, 0.0}, rnB[2] = {0.0, 0.0};

    for (int32_t k = 0; k < pointCount; ++k) {
      const auto& cp = manifold.m_points[static_cast<size_t>(k)];
      B2ContactConstraintPoint& ccp = cc.points[static_cast<size_t>(k)];
      ccp.normalImpulse = cp.m_normalImpulse;
      ccp.tangentImpulse = cp.m_tangentImpulse;
      ccp.localPoint = cp.m_localPoint;

      const double pX = world.pointX[k], pY = world.pointY[k];
      const double rAX = pX - cAX, rAY = pY - cAY;
      const double rBX = pX - cBX, rBY = pY - cBY;
      ccp.rA.set(rAX, rAY);
      ccp.rB.set(rBX, rBY);

      const double rnAk = rAX * normalY - rAY * normalX;
      const double rnBk = rBX * normalY - rBY * normalX;
      rnA[k] = rnAk;
      rnB[k] = rnBk;
      const double rnA2 = rnAk * rnAk;
      const double rnB2 = rnBk * rnBk;
      // How much the normal speed changes per unit of impulse. Two bodies with inverse mass 1 and
      // no turning give 2, so normalMass is 0.5. At least one body must be movable to keep this
      // above zero.
      const double kNormal = invMassA + invMassB + invIA * rnA2 + invIB * rnB2;
      ccp.normalMass = 1.0 / kNormal;
      // The same sum with each body's terms multiplied by its mass, as the position pass scales
      // its corrections. Without turning, two movable bodies give 1 + 1 and an equalizedMass of
      // 0.5; against a static body it is 1.
      const double kEqualized = massA * invMassA + massB * invMassB + massA * invIA * rnA2 + massB * invIB * rnB2;
      ccp.equalizedMass = 1.0 / kEqualized;

      double rtA = rAX * tangentY - rAY * tangentX;
      double rtB = rBX * tangentY - rBY * tangentX;
      rtA *= rtA;
      rtB *= rtB;
      const double kTangent = invMassA + invMassB + invIA * rtA + invIB * rtB;
      ccp.tangentMass = 1.0 / kTangent;

      ccp.velocityBias = 0.0;
      const double tX = vBX + (-wB * rBY) - vAX - (-wA * rAY);
      const double tY = vBY + (wB * rBX) - vAY - (wA * rAX);
      const double vRel = normalX * tX + normalY * tY;
      // A negative vRel means approaching. Hits slower than the threshold get no bias, which lets
      // resting contacts settle. With restitution 0.5 and vRel -4, past the threshold, the bias is
      // 2 and the solver aims for a separating speed of 2.
      if (vRel < -B2Settings::b2_velocityThreshold) ccp.velocityBias += -restitution * vRel;
    }

    if (pointCount == 2) {
      const double rn1A = rnA[0], rn1B = rnB[0];
      const double rn2A = rnA[1], rn2B = rnB[1];
      const double k11 = invMassA + invMassB + invIA * rn1A * rn1A + invIB * rn1B * rn1B;
      const double k22 = invMassA + invMassB + invIA * rn2A * rn2A + invIB * rn2B * rn2B;
      const double k12 = invMassA + invMassB + invIA * rn1A * rn2A + invIB * rn1B * rn2B;
      const double k_maxConditionNumber = 100.0;
      // Inverting K is reliable only while it is far from singular. With k11 = k22 = 2, a k12 of 1
      // passes (4 < 300) but a k12 of 2 fails (4 < 0), as happens when both points have the same
      // arms.
      if (k11 * k11 < k_maxConditionNumber * (k11 * k22 - k12 * k12)) {
        cc.K.col1.set(k11, k12);
        cc.K.col2.set(k12, k22);
        cc.K.getInverse(cc.normalMass);
      } else {
        // The later passes loop over this count, so the second point gets no impulse and no
        // position correction. The manifold itself keeps both points.
        cc.pointCount = 1;
      }
    }
  }
  // The shared world manifold keeps what it last described: the last contact's.
  if (contactCount > 0) {
    const B2Contact* last = contacts[static_cast<size_t>(contactCount - 1)];
    s_worldManifold.initialize(*last->getManifold(), last->m_fixtureA->m_body->m_xf,
                               last->m_fixtureA->m_shape->m_radius, last->m_fixtureB->m_body->m_xf,
                               last->m_fixtureB->m_shape->m_radius);
  }
}

// Applies the carried-over impulses once, before the first velocity pass, so that the iterations
// start near the previous answer.
void B2ContactSolver::initVelocityConstraints(const B2TimeStep& step) {
  const bool warm = step.warmStarting;
  for (int32_t i = 0; i < m_constraintCount; ++i) {
    B2ContactConstraint& c = m_constraints[static_cast<size_t>(i)];
    B2Body* bodyA = c.bodyA;
    B2Body* bodyB = c.bodyB;
    const double invMassA = bodyA->m_invMass, invIA = bodyA->m_invI;
    const double invMassB = bodyB->m_invMass, invIB = bodyB->m_invI;
    const double normalX = c.normal.x, normalY = c.normal.y;
    const double tangentX = normalY, tangentY = -normalX;
    if (warm) {
      for (int32_t j = 0; j < c.pointCount; ++j) {
        B2ContactConstraintPoint& ccp = c.points[static_cast<size_t>(j)];
        // A stored impulse of 4 with a dtRatio of 0.5 starts as 2. The scaled total is kept
        // because later clamps work on it.
        ccp.normalImpulse *= step.dtRatio;
        ccp.tangentImpulse *= step.dtRatio;
        const double PX = ccp.normalImpulse * normalX + ccp.tangentImpulse * tangentX;
        const double PY = ccp.normalImpulse * normalY + ccp.tangentImpulse * tangentY;
        bodyA->m_angularVelocity -= invIA * (ccp.rA.x * PY - ccp.rA.y * PX);
        bodyA->m_linearVelocity.x -= invMassA * PX;
        bodyA->m_linearVelocity.y -= invMassA * PY;
        bodyB->m_angularVelocity += invIB * (ccp.rB.x * PY - ccp.rB.y * PX);
        bodyB->m_linearVelocity.x += invMassB * PX;
        bodyB->m_linearVelocity.y += invMassB * PY;
      }
    } else {
      for (int32_t j = 0; j < c.pointCount; ++j) {
        B2ContactConstraintPoint& ccp = c.points[static_cast<size_t>(j)];
        ccp.normalImpulse = 0.0;
        ccp.tangentImpulse = 0.0;
      }
    }
  }
}

// One pass in constraint order. Each constraint sees the velocities left by the one before, so
// repeated calls approach a joint solution. Friction goes first so that the non-penetration part
// has the last word.
void B2ContactSolver::solveVelocityConstraints() {
  for (int32_t i = 0; i < m_constraintCount; ++i) {
    B2ContactConstraint& c = m_constraints[static_cast<size_t>(i)];
    B2Body* bodyA = c.bodyA;
    B2Body* bodyB = c.bodyB;
    // The two bodies always differ, so working on copies and writing them back at the
    // end gives the same numbers as updating the bodies in place, with fewer loads.
    double wA = bodyA->m_angularVelocity;
    double wB = bodyB->m_angularVelocity;
    B2Vec2 vA = bodyA->m_linearVelocity;
    B2Vec2 vB = bodyB->m_linearVelocity;
    const double invMassA = bodyA->m_invMass, invIA = bodyA->m_invI;
    const double invMassB = bodyB->m_invMass, invIB = bodyB->m_invI;
    const double normalX = c.normal.x, normalY = c.normal.y;
    const double tangentX = normalY, tangentY = -normalX;
    const double friction = c.friction;

    for (int32_t j = 0; j < c.pointCount; ++j) {
      B2ContactConstraintPoint& ccp = c.points[static_cast<size_t>(j)];
      const double dvX = vB.x - wB * ccp.rB.y - vA.x + wA * ccp.rA.y;
      const double dvY = vB.y + wB * ccp.rB.x - vA.y - wA * ccp.rA.x;
      const double vt = dvX * tangentX + dvY * tangentY;
      // The limit uses the normal impulse from warm starting or the pass before, because the
      // normal part is solved further down. Without warm starting it is zero on the first pass.
      const double maxFriction = friction * ccp.normalImpulse;
      // Clamps the accumulated impulse, not the increment, so a later pass can take friction back.
      // With friction 0.5 and normalImpulse 4 the range is -2 to 2: a total of 1.5 asking for 1
      // more ends at 2, and lambda is 0.5.
      const double newImpulse = B2Math::clamp(ccp.tangentImpulse - ccp.tangentMass * vt, -maxFriction, maxFriction);
      const double lambda = newImpulse - ccp.tangentImpulse;
      const double PX = lambda * tangentX;
      const double PY = lambda * tangentY;
      vA.x -= invMassA * PX;
      vA.y -= invMassA * PY;
      wA -= invIA * (ccp.rA.x * PY - ccp.rA.y * PX);
      vB.x += invMassB * PX;
      vB.y += invMassB * PY;
      wB += invIB * (ccp.rB.x * PY - ccp.rB.y * PX);
      ccp.tangentImpulse = newImpulse;
    }

    if (c.pointCount == 1) {
      B2ContactConstraintPoint& ccp = c.points[0];
      const double dvX = vB.x - wB * ccp.rB.y - vA.x + wA * ccp.rA.y;
      const double dvY = vB.y + wB * ccp.rB.x - vA.y - wA * ccp.rA.x;
      const double vn = dvX * normalX + dvY * normalY;
      // Drives vn towards velocityBias. The total is held at zero or above because contacts push
      // but do not pull: a total of 3 corrected by -5 ends at 0, and lambda is -3.
      double newImpulse = ccp.normalImpulse - ccp.normalMass * (vn - ccp.velocityBias);
      newImpulse = newImpulse > 0.0 ? newImpulse : 0.0;
      const double lambda = newImpulse - ccp.normalImpulse;
      const double PX = lambda * normalX;
      const double PY = lambda * normalY;
      vA.x -= invMassA * PX;
      vA.y -= invMassA * PY;
      wA -= invIA * (ccp.rA.x * PY - ccp.rA.y * PX);
      vB.x += invMassB * PX;
      vB.y += invMassB * PY;
      wB += invIB * (ccp.rB.x * PY - ccp.rB.y * PX);
      ccp.normalImpulse = newImpulse;
    } else if (c.pointCount == 2) {
      B2ContactConstraintPoint& cp1 = c.points[0];
      B2ContactConstraintPoint& cp2 = c.points[1];
      const double aX = cp1.normalImpulse;
      const double aY = cp2.normalImpulse;
      const double dv1X = vB.x - wB * cp1.rB.y - vA.x + wA * cp1.rA.y;
      const double dv1Y = vB.y + wB * cp1.rB.x - vA.y - wA * cp1.rA.x;
      const double dv2X = vB.x - wB * cp2.rB.y - vA.x + wA * cp2.rA.y;
      const double dv2Y = vB.y + wB * cp2.rB.x - vA.y - wA * cp2.rA.x;
      const double vn1 = dv1X * normalX + dv1Y * normalY;
      const double vn2 = dv2X * normalX + dv2Y * normalY;
      const auto& K = c.K;
      // The block solver seeks impulses x such that x and K * x + b are both non-negative and, at
      // each point, one of the two is zero. Subtracting K times the old totals takes their effect
      // out of b, so x is a new total and not an increment.
      double bX = vn1 - cp1.velocityBias;
      double bY = vn2 - cp2.velocityBias;
      bX -= K.col1.x * aX + K.col2.x * aY;
      bY -= K.col1.y * aX + K.col2.y * aY;

      const auto& nm = c.normalMass;
      double xX, xY;
      bool solved = false;
      // Case 1: both points active.
      xX = -(nm.col1.x * bX + nm.col2.x * bY);
      xY = -(nm.col1.y * bX + nm.col2.y * bY);
      // Both resulting speeds are zero in this case. With K = (2, 1; 1, 2) and b = (-3, -3), x is
      // (1, 1).
      if (xX >= 0.0 && xY >= 0.0) {
        solved = true;
      } else {
        // Case 2: only the first point.
        xX = -cp1.normalMass * bX;
        xY = 0.0;
        // The second test is the resulting speed at the other point, which must not be
        // approaching. With the same K and b = (-4, 1), case 1 gives (3, -2) and fails; here xX is
        // 2 and the other speed is 1 * 2 + 1 = 3.
        if (xX >= 0.0 && K.col1.y * xX + bY >= 0.0) {
          solved = true;
        } else {
          // Case 3: only the second point.
          xX = 0.0;
          xY = -cp2.normalMass * bY;
          if (xY >= 0.0 && K.col2.x * xY + bX >= 0.0) {
            solved = true;
          } else {
            // Case 4: neither.
            xX = 0.0;
            xY = 0.0;
            if (bX >= 0.0 && bY >= 0.0) solved = true;
          }
        }
      }
      // When no case fits, the old impulses and velocities stand until the next pass.
      if (solved) {
        const double dX = xX - aX;
        const double dY = xY - aY;
        const double P1X = dX * normalX, P1Y = dX * normalY;
        const double P2X = dY * normalX, P2Y = dY * normalY;
        vA.x -= invMassA * (P1X + P2X);
        vA.y -= invMassA * (P1Y + P2Y);
        wA -= invIA * (cp1.rA.x * P1Y - cp1.rA.y * P1X + cp2.rA.x * P2Y - cp2.rA.y * P2X);
        vB.x += invMassB * (P1X + P2X);
        vB.y += invMassB * (P1Y + P2Y);
        wB += invIB * (cp1.rB.x * P1Y - cp1.rB.y * P1X + cp2.rB.x * P2Y - cp2.rB.y * P2X);
        cp1.normalImpulse = xX;
        cp2.normalImpulse = xY;
      }
    }
    // Written back before the next constraint is read, since it may share a body.
    bodyA->m_linearVelocity = vA;
    bodyB->m_linearVelocity = vB;
    bodyA->m_angularVelocity = wA;
    bodyB->m_angularVelocity = wB;
  }
}

// Runs after the last velocity pass. A later initialize reads these totals for warm starting, with
// points matched by index.
void B2ContactSolver::finalizeVelocityConstraints() {
  for (int32_t i = 0; i < m_constraintCount; ++i) {
    const B2ContactConstraint& c = m_constraints[static_cast<size_t>(i)];
    collision::B2Manifold& m = *c.manifold;
    for (int32_t j = 0; j < c.pointCount; ++j) {
      auto& point = m.m_points[static_cast<size_t>(j)];
      const auto& cp = c.points[static_cast<size_t>(j)];
      point.m_normalImpulse = cp.normalImpulse;
      point.m_tangentImpulse = cp.tangentImpulse;
    }
  }
}

namespace {
bool finitePose(const B2Body& b) {
  return std::isfinite(b.m_sweep.a) && std::isfinite(b.m_sweep.c.x) && std::isfinite(b.m_sweep.c.y);
}
}  // namespace

// One pass of pushing overlapping bodies apart; velocities are not touched. The result rests on
// separations measured before each constraint's correction, and with no constraints it is true.
bool B2ContactSolver::solvePositionConstraints(double baumgarte) {
  double minSeparation = 0.0;
  // The shared position manifold, worked on as a local so that its values stay in
  // registers; it goes back once the pass is through.
  B2PositionSolverManifold psm = s_psm;
  for (int32_t i = 0; i < m_constraintCount; ++i) {
    const B2ContactConstraint& c = m_constraints[static_cast<size_t>(i)];
    B2Body* bodyA = c.bodyA;
    B2Body* bodyB = c.bodyB;
    const double invMassA = bodyA->m_mass * bodyA->m_invMass;
    const double invIA = bodyA->m_mass * bodyA->m_invI;
    const double invMassB = bodyB->m_mass * bodyB->m_invMass;
    const double invIB = bodyB->m_mass * bodyB->m_invI;

    // Evaluated once per constraint, so the second point uses the separation from before the first
    // point's correction, while its arms follow the moved sweeps.
    psm.initialize(c);
    const B2Vec2 normal = psm.m_normal;
    // The points of one constraint read the sweeps, not the transforms, so each body's
    // transform is brought up to date once after its last point. A body that takes no
    // share of the correction (zero mass, a static body) keeps its pose and transform.
    bool movedA = false, movedB = false;

    for (int32_t j = 0; j < c.pointCount; ++j) {
      const auto& ccp = c.points[static_cast<size_t>(j)];
      const B2Vec2& point = psm.m_points[static_cast<size_t>(j)];
      const double separation = psm.m_separations[static_cast<size_t>(j)];
      const double rAX = point.x - bodyA->m_sweep.c.x;
      const double rAY = point.y - bodyA->m_sweep.c.y;
      const double rBX = point.x - bodyB->m_sweep.c.x;
      const double rBY = point.y - bodyB->m_sweep.c.y;
      minSeparation = minSeparation < separation ? minSeparation : separation;
      // Leaves an overlap of one slop so that contacts persist, caps a single push and does not
      // pull. With baumgarte 0.2, slop 0.005 and separation -0.055, C is -0.01 if the cap allows.
      // An equalizedMass of 0.5 then moves two non-turning bodies 0.005 each.
      const double C = B2Math::clamp(baumgarte * (separation + B2Settings::b2_linearSlop),
                                     -B2Settings::b2_maxLinearCorrection, 0.0);
      const double impulse = -ccp.equalizedMass * C;
      const double PX = impulse * normal.x;
      const double PY = impulse * normal.y;
      bodyA->m_sweep.c.x -= invMassA * PX;
      bodyA->m_sweep.c.y -= invMassA * PY;
      bodyA->m_sweep.a -= invIA * (rAX * PY - rAY * PX);
      bodyB->m_sweep.c.x += invMassB * PX;
      bodyB->m_sweep.c.y += invMassB * PY;
      bodyB->m_sweep.a += invIB * (rBX * PY - rBY * PX);
      // Written as a negated equality so that a NaN share also counts as moved.
      movedA = movedA || !(invMassA == 0.0 && invIA == 0.0);
      movedB = movedB || !(invMassB == 0.0 && invIB == 0.0);
    }
    // Zero times an infinite or NaN impulse is NaN, so even a body without a share can end with a
    // non-finite pose, which its transform then has to follow.
    if (movedA || !finitePose(*bodyA)) bodyA->synchronizeTransform();
    if (movedB || !finitePose(*bodyB)) bodyB->synchronizeTransform();
  }
  s_psm = psm;
  return minSeparation > -1.5 * B2Settings::b2_linearSlop;
}

}  // namespace box2D::dynamics::contacts
