// The spatial index of the broad phase: a binary tree whose leaves are proxies holding fat
// boxes (exact boxes grown by a margin) and whose internal nodes box their children. Owns
// every node it ever made; freed nodes wait on a free list and are handed out again.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "box2D/collision/B2AABB.h"
#include "box2D/collision/B2DynamicTreeNode.h"
#include "box2D/collision/QueryCallback.h"
#include "box2D/collision/RayCastCallback.h"
#include "box2D/common/math/B2Vec2.h"
#include "core/Object.h"
#include "core/Ref.h"

namespace box2D::collision {

class B2RayCastInput;

class B2DynamicTree : public core::Object {
  DD_OBJECT(B2DynamicTree)

 public:
  int32_t stackQueuePos = 0;  // running queries on this tree, and the stack the next takes
  std::deque<std::vector<B2DynamicTreeNode*>> stackQueue;  // a deque: growing it moves no stack
  B2AABB oldAABB;
  B2DynamicTreeNode* m_root = nullptr;
  B2DynamicTreeNode* m_freeList = nullptr;
  int32_t m_path = 0;
  int32_t m_insertionCount = 0;

  B2DynamicTree();
  // Nodes that scripts still hold outlive the tree: they are left unlinked, as free nodes.
  ~B2DynamicTree() override;
  B2DynamicTree(const B2DynamicTree&) = delete;
  B2DynamicTree& operator=(const B2DynamicTree&) = delete;

  // A new leaf with the fat box of aabb; it is the proxy handed to every later call.
  B2DynamicTreeNode* createProxy(const B2AABB& aabb, core::Object* userData);
  // The proxy operations fail the assertion, changing nothing, unless given a live proxy
  // of this tree.
  void destroyProxy(B2DynamicTreeNode* proxy);
  // True when the proxy left its fat box and was inserted again with a new one.
  bool moveProxy(B2DynamicTreeNode* proxy, const B2AABB& aabb, const common::math::B2Vec2& displacement);
  void rebalance(int32_t iterations);
  const B2AABB& getFatAABB(const B2DynamicTreeNode* proxy) const;
  core::Object* getUserData(const B2DynamicTreeNode* proxy) const;
  // Reports every proxy whose fat box overlaps aabb (touching counts). A callback may
  // query again; an exception from it leaves the stacks as they were.
  void query(QueryCallback& callback, const B2AABB& aabb);
  void rayCast(const RayCastCallback& callback, const B2RayCastInput& input);

  B2DynamicTreeNode* allocateNode();
  void freeNode(B2DynamicTreeNode* node);
  void insertLeaf(B2DynamicTreeNode* leaf);
  void removeLeaf(B2DynamicTreeNode* leaf);

  // True for a leaf of this tree that stands for a live proxy.
  bool isProxy(const B2DynamicTreeNode* node) const {
    return node != nullptr && node->m_tag == ((m_serial << 2) | static_cast<uint32_t>(B2DynamicTreeNode::State::Proxy));
  }
  // Number of nodes ever made (in the tree or on the free list).
  size_t getNodeCount() const { return m_nodes.size(); }
  // Height of the tree (a single leaf: 0; empty: -1).
  int32_t getHeight() const;

 private:
  void checkProxy(const B2DynamicTreeNode* proxy) const;

  uint32_t m_serial;  // 1 to 2^30 - 1, see the node's tag
  std::vector<core::Ref<B2DynamicTreeNode>> m_nodes;  // every node made, kept for the tree's life
};

}  // namespace box2D::collision
