// A node of the dynamic bounding-box tree: a leaf is a proxy standing for one fixture (its
// user data), an internal node boxes its two children. Nodes belong to their tree, which
// never frees or moves them while it lives; links between nodes are plain pointers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "box2D/collision/B2AABB.h"
#include "core/Object.h"
#include "core/Ref.h"

namespace box2D::collision {

class B2DynamicTree;

class alignas(64) B2DynamicTreeNode : public core::Object {
  DD_OBJECT(B2DynamicTreeNode)

 public:
  // The id the next new node receives; never reset during a run, wraps around.
  static int32_t currentID;

  B2DynamicTreeNode();

  bool isLeaf() const { return child1 == nullptr; }

  // Nodes come from large chunks of their own (huge pages where the system offers them):
  // a query walks many nodes in no particular memory order, and small pages would make
  // most of those steps a page-table walk as well as a cache miss.
  static void* operator new(size_t size);
  static void operator delete(void* p) noexcept;

 private:
  friend class B2DynamicTree;
  enum class State : uint8_t { Free, Proxy, Internal };

  // What a query reads (state, box, children) comes first: with the node aligned to 64
  // bytes it lies in one cache line.
  State m_state = State::Free;

 public:
  B2AABB aabb;  // changed in place, never replaced
  B2DynamicTreeNode* child1 = nullptr;
  B2DynamicTreeNode* child2 = nullptr;
  B2DynamicTreeNode* parent = nullptr;  // for a node on the free list: the next free node
  int32_t id;
  core::Object* userData = nullptr;  // the proxy's fixture, which owns the proxy and outlives it
  // The user data of a proxy created by name, kept alive while the proxy lives.
  core::Ref<core::Object> keepUserData;

 private:
  uint64_t m_treeSerial = 0;  // the tree that made the node (0: none)
};

}  // namespace box2D::collision
