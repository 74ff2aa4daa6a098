/*
 * Numbers each new node from one shared counter and publishes the node's fields to callers that go
 * by name.
 */
#include "box2D/collision/B2DynamicTreeNode.h"

#include "box2D/common/ByName.h"

namespace box2D::collision {

int32_t B2DynamicTreeNode::currentID = 0;

// The id is taken before the counter moves on, so the first node gets 0.
B2DynamicTreeNode::B2DynamicTreeNode() : id(currentID) {
  // The sum is done unsigned because signed overflow is undefined; after 2147483647 comes
  // -2147483648.
  currentID = static_cast<int32_t>(static_cast<uint32_t>(currentID) + 1u);
}

}  // namespace box2D::collision

namespace box2D::collision {

DD_DEFINE_CLASS(B2DynamicTreeNode, "box2D.collision.B2DynamicTreeNode")

void B2DynamicTreeNode::registerClass() {
  using N = B2DynamicTreeNode;
  core::ClassBuilder<N> b(staticClass());
  b.field("id", &N::id, true)
      .computed("userData", [](const N& n) { return core::Dynamic(n.userData); })
      .computed("parent", [](const N& n) { return core::Dynamic(n.parent); })
      .computed("child1", [](const N& n) { return core::Dynamic(n.child1); })
      .computed("child2", [](const N& n) { return core::Dynamic(n.child2); })
      .method("isLeaf", &N::isLeaf)
      .staticField("currentID", &currentID);
  common::ByName::objectMember(b, "aabb", &N::aabb);
}

}  // namespace box2D::collision
