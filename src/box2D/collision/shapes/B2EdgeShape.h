// A line segment shape for scene outlines, with ghost vertices before and after it and an
// optional chain linkage. The end points live elsewhere (the chain builder's point list,
// or handles): the edge points at them and holds references to their owners, so the
// points outlive every copy. It owns its ghost, core and direction vectors.
#pragma once

#include "box2D/collision/shapes/B2Shape.h"

namespace box2D::collision::shapes {

class B2EdgeShape : public B2Shape {
  DD_OBJECT(B2EdgeShape)

 public:
  common::math::B2Vec2 s_supportVec;  // scratch returned by support
  common::math::B2Vec2* m_v1;
  common::math::B2Vec2* m_v2;
  common::math::B2Vec2 m_v0;  // ghost vertex before m_v1, when m_hasVertex0
  common::math::B2Vec2 m_v3;  // ghost vertex after m_v2, when m_hasVertex3
  bool m_hasVertex0 = false;
  bool m_hasVertex3 = false;
  common::math::B2Vec2 m_coreV1;
  common::math::B2Vec2 m_coreV2;
  double m_length = 0.0;
  common::math::B2Vec2 m_normal;
  common::math::B2Vec2 m_direction;
  common::math::B2Vec2 m_cornerDir1;
  common::math::B2Vec2 m_cornerDir2;
  bool m_cornerConvex1 = false;
  bool m_cornerConvex2 = false;
  core::Ref<B2EdgeShape> m_nextEdge;
  core::Ref<B2EdgeShape> m_prevEdge;

  // An edge over end points held by owner1 and owner2, which the edge keeps alive; the
  // points must stay where they are while their owners live (not in a list that grows).
  B2EdgeShape(common::math::B2Vec2* v1, core::Ref<core::Object> owner1, common::math::B2Vec2* v2,
              core::Ref<core::Object> owner2);
  // An edge over copies of v1 and v2, each in a handle of its own.
  B2EdgeShape(const common::math::B2Vec2& v1, const common::math::B2Vec2& v2);

  // A new edge over the same end points with this one's radius and ghost vertices.
  core::Ref<B2Shape> copy() const override;
  bool testPoint(const common::math::B2Transform& transform, const common::math::B2Vec2& p) const override;
  // One-sided: only segments travelling against the normal hit.
  bool rayCast(B2RayCastOutput& output, const B2RayCastInput& input,
               const common::math::B2Transform& transform) const override;
  void computeAABB(B2AABB& aabb, const common::math::B2Transform& transform) const override;
  void computeMass(B2MassData& massData, double density) const override;
  // The signed area of the submerged triangle measured from the surface point nearest
  // the world origin; summed over a closed outline it gives the outline's area.
  double computeSubmergedArea(const common::math::B2Vec2& normal, double offset, const common::math::B2Transform& xf,
                              common::math::B2Vec2& c) const override;

  double getLength() const { return m_length; }
  common::math::B2Vec2& getVertex1() const { return *m_v1; }
  common::math::B2Vec2& getVertex2() const { return *m_v2; }
  const core::Ref<core::Object>& getVertex1Owner() const { return m_v1Owner; }
  const core::Ref<core::Object>& getVertex2Owner() const { return m_v2Owner; }
  common::math::B2Vec2& getCoreVertex1() { return m_coreV1; }
  common::math::B2Vec2& getCoreVertex2() { return m_coreV2; }
  common::math::B2Vec2& getNormalVector() { return m_normal; }
  common::math::B2Vec2& getDirectionVector() { return m_direction; }
  common::math::B2Vec2& getCorner1Vector() { return m_cornerDir1; }
  common::math::B2Vec2& getCorner2Vector() { return m_cornerDir2; }
  bool corner1IsConvex() const { return m_cornerConvex1; }
  bool corner2IsConvex() const { return m_cornerConvex2; }
  const core::Ref<B2EdgeShape>& getNextEdge() const { return m_nextEdge; }
  const core::Ref<B2EdgeShape>& getPrevEdge() const { return m_prevEdge; }
  common::math::B2Vec2 getFirstVertex(const common::math::B2Transform& xf) const;
  // The transformed core vertex farthest along (dX, dY), written into s_supportVec.
  common::math::B2Vec2& support(const common::math::B2Transform& xf, double dX, double dY);
  // Chain links: the neighbour and the shared corner data (copied). Two linked edges
  // refer to each other; unlink them (null edge) to let them go.
  void setPrevEdge(core::Ref<B2EdgeShape> edge, const common::math::B2Vec2& core, const common::math::B2Vec2& cornerDir,
                   bool convex);
  void setNextEdge(core::Ref<B2EdgeShape> edge, const common::math::B2Vec2& core, const common::math::B2Vec2& cornerDir,
                   bool convex);

 private:
  void build();

  core::Ref<core::Object> m_v1Owner;
  core::Ref<core::Object> m_v2Owner;
};

}  // namespace box2D::collision::shapes
