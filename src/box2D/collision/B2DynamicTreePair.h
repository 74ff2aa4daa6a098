// A candidate pair found by the broad phase: the member with the smaller node id first.
// Refers to nodes owned by the tree.
#pragma once

namespace core {
class Class;
}

namespace box2D::collision {

class B2DynamicTreeNode;

class B2DynamicTreePair {
 public:
  // Reflection: the class registered under the dotted name (values reach scripts through ValueRef).
  static core::Class& staticClass();
  static void registerClass();

  B2DynamicTreeNode* proxyA = nullptr;
  B2DynamicTreeNode* proxyB = nullptr;

};

}  // namespace box2D::collision
