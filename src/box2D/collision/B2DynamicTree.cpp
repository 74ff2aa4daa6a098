/*
 * Keeps boxes in a binary tree so that overlap and ray tests skip whole branches whose box does
 * not qualify. Creating a proxy grows its box by a margin, marks the node as a proxy and inserts
 * it as a leaf; moving it costs a removal and an insertion only once the exact box leaves the
 * grown one. An insertion into a non-empty tree takes one more node as a new parent, and a removal
 * from under a parent puts that parent on the free list. Queries and ray casts walk with explicit
 * stacks and skip nodes freed during the walk.
 */
#include "box2D/collision/B2DynamicTree.h"

#include <algorithm>

#include "box2D/collision/B2RayCastInput.h"
#include "box2D/collision/ByNameCallbacks.h"
#include "box2D/common/B2Settings.h"
#include "box2D/common/ByName.h"
#include "box2D/common/math/B2Math.h"
#include "core/ThrownString.h"

namespace box2D::collision {

using common::B2Settings;
using common::math::B2Math;
using common::math::B2Vec2;
using Node = B2DynamicTreeNode;

namespace {
// Serials fit the node tag's 30 bits; after 2^30 - 1 trees they start again at 1.
uint32_t nextTreeSerial() {
  // Starting at 1 keeps a living tree's tags at 4 or more, since the serial sits above two state
  // bits; a tag of 0 therefore belongs to no tree.
  static uint32_t serial = 0;
  serial = serial + 1 < (1u << 30) ? serial + 1 : 1;
  return serial;
}
}  // namespace

B2DynamicTree::B2DynamicTree() : m_serial(nextTreeSerial()) {}

B2DynamicTree::~B2DynamicTree() {
  for (const core::Ref<Node>& node : m_nodes) {
    node->parent = node->child1 = node->child2 = nullptr;
    node->userData = nullptr;
    node->keepUserData = nullptr;
    node->m_tag = 0;
  }
}

void B2DynamicTree::checkProxy(const Node* proxy) const { B2Settings::b2Assert(isProxy(proxy)); }

// A reused node comes back with its links cleared but its box and userData as they were, so
// callers set those. The state is Internal until createProxy marks the node as a leaf.
Node* B2DynamicTree::allocateNode() {
  Node* node;
  if (m_freeList != nullptr) {
    node = m_freeList;
    m_freeList = node->parent;
    node->parent = nullptr;
    node->child1 = nullptr;
    node->child2 = nullptr;
  } else {
    m_nodes.push_back(core::make<Node>());
    node = m_nodes.back().get();
    node->setTreeSerial(m_serial);
  }
  node->setState(Node::State::Internal);
  return node;
}

// The parent field doubles as the link of the free list, so a node must be out of the tree before
// it comes here.
void B2DynamicTree::freeNode(Node* node) {
  node->parent = m_freeList;
  node->setState(Node::State::Free);
  m_freeList = node;
}

Node* B2DynamicTree::createProxy(const B2AABB& aabb, core::Object* userData) {
  Node* node = allocateNode();
  const double extend = B2Settings::b2_aabbExtension;
  node->aabb.lowerBound.set(aabb.lowerBound.x - extend, aabb.lowerBound.y - extend);
  node->aabb.upperBound.set(aabb.upperBound.x + extend, aabb.upperBound.y + extend);
  node->userData = userData;
  node->setState(Node::State::Proxy);
  insertLeaf(node);
  return node;
}

void B2DynamicTree::destroyProxy(Node* proxy) {
  checkProxy(proxy);
  // The leaf is unlinked first because freeNode overwrites the parent pointer that removeLeaf
  // reads.
  removeLeaf(proxy);
  proxy->keepUserData = nullptr;
  freeNode(proxy);
}

bool B2DynamicTree::moveProxy(Node* proxy, const B2AABB& aabb, const B2Vec2& displacement) {
  checkProxy(proxy);
  // Small movements end here: the grown box still surrounds the exact one, so the tree can stay as
  // it is.
  if (proxy->aabb.contains(aabb)) return false;
  removeLeaf(proxy);
  // The displacement widens both sides of an axis by the same amount, whatever its sign: with
  // extension e and multiplier k, moving by -3 in x adds e + 3k on the left and on the right.
  const double extendX = B2Settings::b2_aabbExtension + B2Settings::b2_aabbMultiplier * B2Math::abs(displacement.x);
  const double extendY = B2Settings::b2_aabbExtension + B2Settings::b2_aabbMultiplier * B2Math::abs(displacement.y);
  proxy->aabb.lowerBound.set(aabb.lowerBound.x - extendX, aabb.lowerBound.y - extendY);
  proxy->aabb.upperBound.set(aabb.upperBound.x + extendX, aabb.upperBound.y + extendY);
  insertLeaf(proxy);
  return true;
}

void B2DynamicTree::rebalance(int32_t iterations) {
  if (m_root == nullptr) return;
  for (int32_t i = 0; i < iterations; ++i) {
    Node* node = m_root;
    uint32_t bit = 0;
    while (!node->isLeaf()) {
      // Each bit of m_path picks a turn, the lowest one at the root. A path of 2 goes to child1,
      // then child2, then child1 from there on, and after 32 levels the bits repeat.
      node = ((static_cast<uint32_t>(m_path) >> bit) & 1u) != 0 ? node->child2 : node->child1;
      bit = (bit + 1) & 31u;
    }
    common::bumpCounter(m_path);
    // Taking a leaf out and putting it back lets it choose its sibling again from the tree as it
    // is now. A lone leaf just leaves the root and returns to it.
    removeLeaf(node);
    insertLeaf(node);
  }
}

const B2AABB& B2DynamicTree::getFatAABB(const Node* proxy) const {
  checkProxy(proxy);
  return proxy->aabb;
}

core::Object* B2DynamicTree::getUserData(const Node* proxy) const {
  checkProxy(proxy);
  return proxy->userData;
}

void B2DynamicTree::query(QueryCallback& callback, const B2AABB& aabb) {
  if (m_root == nullptr) return;
  // Nested queries each take their own stack: the outer one uses entry 0, and a query made from
  // its callback uses entry 1.
  if (static_cast<size_t>(stackQueuePos) >= stackQueue.size()) stackQueue.emplace_back();
  std::vector<Node*>& stack = stackQueue[static_cast<size_t>(stackQueuePos)];
  ++stackQueuePos;
  struct Restore {
    B2DynamicTree& tree;
    std::vector<Node*>& stack;
    // Runs on a normal end, an early stop and an exception alike. The stack is cleared because an
    // early stop can leave nodes on it.
    ~Restore() {
      stack.clear();
      --tree.stackQueuePos;
    }
  } restore{*this, stack};

  stack.push_back(m_root);
  while (!stack.empty()) {
    Node* node = stack.back();
    stack.pop_back();
    // A callback may have destroyed proxies since this node was pushed.
    if (node->state() == Node::State::Free) continue;
    if (!node->aabb.testOverlap(aabb)) continue;
    if (node->isLeaf()) {
      if (!callback.queryCallback(node)) break;
    } else {
      __builtin_prefetch(node->child1);
      __builtin_prefetch(node->child2);
      stack.push_back(node->child1);
      stack.push_back(node->child2);
    }
  }
}

void B2DynamicTree::rayCast(const RayCastCallback& callback, const B2RayCastInput& input) {
  if (m_root == nullptr) return;
  const B2Vec2 p1 = input.p1;
  const B2Vec2 p2 = input.p2;
  B2Vec2 r = B2Math::subtractVV(p1, p2);
  r.normalize();
  // v is perpendicular to the ray, so its dot product with an offset from p1 measures distance
  // from the ray's line. absV projects a box's half sizes onto the same direction.
  const B2Vec2 v = B2Math::crossFV(1.0, r);
  const B2Vec2 absV = B2Math::absV(v);
  double maxFraction = input.maxFraction;

  B2AABB segmentAABB;
  auto setSegment = [&] {
    const double tX = p1.x + maxFraction * (p2.x - p1.x);
    const double tY = p1.y + maxFraction * (p2.y - p1.y);
    segmentAABB.lowerBound.set(B2AABB::nanMin(p1.x, tX), B2AABB::nanMin(p1.y, tY));
    segmentAABB.upperBound.set(B2AABB::nanMax(p1.x, tX), B2AABB::nanMax(p1.y, tY));
  };
  setSegment();

  std::vector<Node*> stack;
  stack.push_back(m_root);
  while (!stack.empty()) {
    Node* node = stack.back();
    stack.pop_back();
    // Freed nodes stay owned by m_nodes, so a pointer left on the stack can still be read for its
    // state.
    if (node->state() == Node::State::Free) continue;
    if (!node->aabb.testOverlap(segmentAABB)) continue;
    const B2Vec2 c = node->aabb.getCenter();
    const B2Vec2 h = node->aabb.getExtents();
    // For a ray from (0,0) to (10,0), a box centred at (5,3) with half sizes 1 and 1 gives 3 - 1 =
    // 2 and is skipped; centred at (5,0.5) it gives 0.5 - 1 = -0.5 and goes on.
    const double separation = B2Math::abs(v.x * (p1.x - c.x) + v.y * (p1.y - c.y)) - absV.x * h.x - absV.y * h.y;
    if (separation > 0.0) continue;  // the segment's line passes beside the box
    if (node->isLeaf()) {
      // The sub-input carries the caller's maxFraction; the callback keeps the nearest hit.
      const B2RayCastInput subInput(input.p1, input.p2, input.maxFraction);
      // An empty callback goes unnoticed until a leaf is reached; a ray that meets none returns
      // quietly.
      if (!callback) throw core::ThrownString("Null Function Pointer");
      const std::optional<double> value = callback(subInput, node);
      if (!value.has_value() || *value == 0.0) return;
      // With p1 (0,0) and p2 (10,0), a result of 0.4 shrinks the segment's box to x from 0 to 4,
      // so boxes beyond that drop out of the rest of the walk.
      maxFraction = *value;
      setSegment();
    } else {
      stack.push_back(node->child1);
      stack.push_back(node->child2);
    }
  }
}

void B2DynamicTree::insertLeaf(Node* leaf) {
  common::bumpCounter(m_insertionCount);
  if (m_root == nullptr) {
    m_root = leaf;
    m_root->parent = nullptr;
    return;
  }
  const B2Vec2 center = leaf->aabb.getCenter();
  Node* sibling = m_root;
  while (!sibling->isLeaf()) {
    const Node* c1 = sibling->child1;
    const Node* c2 = sibling->child2;
    // The descent compares summed x and y distances between centres. For a leaf centred at (4,0)
    // and children centred at (0,0) and (5,2), the norms are 4 and 3, so it goes to child2.
    const double norm1 = B2Math::abs((c1->aabb.lowerBound.x + c1->aabb.upperBound.x) * 0.5 - center.x) +
                         B2Math::abs((c1->aabb.lowerBound.y + c1->aabb.upperBound.y) * 0.5 - center.y);
    const double norm2 = B2Math::abs((c2->aabb.lowerBound.x + c2->aabb.upperBound.x) * 0.5 - center.x) +
                         B2Math::abs((c2->aabb.lowerBound.y + c2->aabb.upperBound.y) * 0.5 - center.y);
    sibling = norm1 < norm2 ? sibling->child1 : sibling->child2;  // ties go to child2
  }

  Node* node1 = sibling->parent;
  Node* node2 = allocateNode();
  node2->parent = node1;
  // A node from the free list may still carry the userData of a destroyed proxy.
  node2->userData = nullptr;
  node2->aabb.combine(leaf->aabb, sibling->aabb);

  if (node1 != nullptr) {
    if (node1->child1 == sibling)
      node1->child1 = node2;
    else
      node1->child2 = node2;
    node2->child1 = sibling;
    node2->child2 = leaf;
    sibling->parent = node2;
    leaf->parent = node2;
    do {
      // Once an ancestor already holds the new box, those above it hold it too, so the climb can
      // stop.
      if (node1->aabb.contains(node2->aabb)) break;
      node1->aabb.combine(node1->child1->aabb, node1->child2->aabb);
      node2 = node1;
      node1 = node1->parent;
    } while (node1 != nullptr);
  } else {
    node2->child1 = sibling;
    node2->child2 = leaf;
    sibling->parent = node2;
    leaf->parent = node2;
    m_root = node2;
  }
}

void B2DynamicTree::removeLeaf(Node* leaf) {
  if (leaf == m_root) {
    m_root = nullptr;
    return;
  }
  Node* node2 = leaf->parent;
  Node* node1 = node2->parent;
  // An internal node has two children, so the sibling exists. It moves up into the place of the
  // parent, which would otherwise be left with a single child.
  Node* sibling = node2->child1 == leaf ? node2->child2 : node2->child1;
  if (node1 != nullptr) {
    if (node1->child1 == node2)
      node1->child1 = sibling;
    else
      node1->child2 = sibling;
    sibling->parent = node1;
    freeNode(node2);
    while (node1 != nullptr) {
      oldAABB.setTo(node1->aabb);
      node1->aabb.combine(node1->child1->aabb, node1->child2->aabb);
      if (oldAABB.contains(node1->aabb)) break;
      node1 = node1->parent;
    }
  } else {
    m_root = sibling;
    sibling->parent = nullptr;
    freeNode(node2);
  }
}

int32_t B2DynamicTree::getHeight() const {
  if (m_root == nullptr) return -1;
  // Iterative depth-first walk: a chain of many leaves must not exhaust the call stack.
  int32_t height = 0;
  std::vector<std::pair<const Node*, int32_t>> stack{{m_root, 0}};
  while (!stack.empty()) {
    const auto [node, depth] = stack.back();
    stack.pop_back();
    height = std::max(height, depth);
    if (!node->isLeaf()) {
      stack.emplace_back(node->child1, depth + 1);
      stack.emplace_back(node->child2, depth + 1);
    }
  }
  return height;
}

}  // namespace box2D::collision

namespace box2D::collision {

namespace {
using common::ByName;
using D = core::Dynamic;
using A = core::Args;
}  // namespace

DD_DEFINE_CLASS(B2DynamicTree, "box2D.collision.B2DynamicTree")

void B2DynamicTree::registerClass() {
  using T = B2DynamicTree;
  core::ClassBuilder<T> b(staticClass());
  b.ctor<>()
      .computed("stackQueuePos", [](const T& t) { return t.stackQueuePos; })
      .computed("m_root", [](const T& t) { return D(t.m_root); })
      .computed("m_freeList", [](const T& t) { return D(t.m_freeList); })
      .field("m_path", &T::m_path)
      .field("m_insertionCount", &T::m_insertionCount)
      .dynamicMethod("createProxy", [](T& t, A a) {
        const B2AABB& aabb = ByName::value<B2AABB>(a, 0);
        core::Ref<core::Object> userData = core::arg(a, 1).asRef<core::Object>();
        // The local reference keeps the user data alive until keepUserData takes it over; the
        // node's userData is only a raw pointer.
        B2DynamicTreeNode* proxy = t.createProxy(aabb, userData.get());
        proxy->keepUserData = std::move(userData);
        return D(proxy);
      })
      .dynamicMethod("destroyProxy", [](T& t, A a) {
        t.destroyProxy(core::arg(a, 0).as<B2DynamicTreeNode>());
        return D();
      })
      .dynamicMethod("moveProxy", [](T& t, A a) {
        auto* proxy = core::arg(a, 0).as<B2DynamicTreeNode>();
        const B2AABB& aabb = ByName::value<B2AABB>(a, 1);
        return D(t.moveProxy(proxy, aabb, ByName::value<B2Vec2>(a, 2)));
      })
      .method("rebalance", &T::rebalance)
      .dynamicMethod("getFatAABB", [](T& t, A a) {
        auto* proxy = core::arg(a, 0).as<B2DynamicTreeNode>();
        t.getFatAABB(proxy);
        return ByName::view(*proxy, proxy->aabb);
      })
      .dynamicMethod("getUserData",
                     [](T& t, A a) { return D(t.getUserData(core::arg(a, 0).as<B2DynamicTreeNode>())); })
      .dynamicMethod("query", [](T& t, A a) {
        ByNameCallbacks::Query callback(ByName::object<core::Object>(a, 0));
        t.query(callback, ByName::value<B2AABB>(a, 1));
        return D();
      })
      .dynamicMethod("rayCast", [](T& t, A a) {
        const RayCastCallback callback = ByNameCallbacks::rayCast(core::arg(a, 0));
        t.rayCast(callback, ByName::value<B2RayCastInput>(a, 1));
        return D();
      });
  ByName::objectMember(b, "oldAABB", &T::oldAABB);
}

}  // namespace box2D::collision
