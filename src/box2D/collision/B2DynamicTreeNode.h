// A node of the dynamic bounding-box tree: a leaf is a proxy standing for one fixture (its
// user data), an internal node boxes its two children. Nodes belong to their tree, which
// never frees or moves them while it lives; links between nodes are plain pointers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "box2D/collision/B2AABB.h"
#include "box2D/common/Slots.h"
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

  // Nodes come from the physics slots: a query walks many nodes in no particular memory order.
  DD_SLOT_ALLOCATED

 private:
  friend class B2DynamicTree;
  enum class State : uint8_t { Free, Proxy, Internal };

  // What a query and the proxy check read (tag, box, children) comes first: with the node
  // aligned to 64 bytes it lies in one cache line.
  //
  // The tag packs the serial of the tree that made the node (0: none) above the state, which
  // takes the two low bits, so that the proxy check is one comparison.
  uint32_t m_tag = 0;
  State state() const { return static_cast<State>(m_tag & 3u); }
  void setState(State s) { m_tag = (m_tag & ~3u) | static_cast<uint32_t>(s); }
  void setTreeSerial(uint32_t serial) { m_tag = (serial << 2) | (m_tag & 3u); }

 public:
  B2AABB aabb;  // changed in place, never replaced
  B2DynamicTreeNode* child1 = nullptr;
  B2DynamicTreeNode* child2 = nullptr;
  B2DynamicTreeNode* parent = nullptr;  // for a node on the free list: the next free node
  int32_t id;
  core::Object* userData = nullptr;  // the proxy's fixture, which owns the proxy and outlives it
  // The user data of a proxy created by name, kept alive while the proxy lives.
  core::Ref<core::Object> keepUserData;

};

}  // namespace box2D::collision
