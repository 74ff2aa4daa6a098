// The physics world's broad phase: one proxy per registered fixture in a dynamic tree, the
// proxies created or moved since the last update, and the pairs they overlap, handed to the
// contact manager once per update. Owns its tree.
#pragma once

#include <cstdint>
#include <vector>

#include "box2D/collision/B2DynamicTree.h"
#include "box2D/collision/B2DynamicTreePair.h"
#include "box2D/collision/IBroadPhase.h"
#include "box2D/collision/QueryCallback.h"
#include "core/Object.h"
#include "core/Ref.h"

namespace box2D::collision {

class B2DynamicTreeBroadPhase : public core::Object, public IBroadPhase, public QueryCallback {
  DD_OBJECT(B2DynamicTreeBroadPhase)

 public:
  core::Ref<B2DynamicTree> m_tree = core::make<B2DynamicTree>();
  int32_t m_proxyCount = 0;
  std::vector<B2DynamicTreeNode*> m_moveBuffer;  // in call order; a proxy may stand more than once
  std::vector<B2DynamicTreePair> m_pairBuffer;   // only grows; entries are reused
  int32_t m_pairCount = 0;
  B2DynamicTreeNode* cur_queryProxy = nullptr;

  B2DynamicTreeBroadPhase() = default;
  B2DynamicTreeBroadPhase(const B2DynamicTreeBroadPhase&) = delete;
  B2DynamicTreeBroadPhase& operator=(const B2DynamicTreeBroadPhase&) = delete;

  B2DynamicTreeNode* createProxy(const B2AABB& aabb, core::Object* userData) override;
  // Also removes every entry of the proxy from the move buffer.
  void destroyProxy(B2DynamicTreeNode* proxy) override;
  void moveProxy(B2DynamicTreeNode* proxy, const B2AABB& aabb, const common::math::B2Vec2& displacement) override;
  bool testOverlap(const B2DynamicTreeNode* proxyA, const B2DynamicTreeNode* proxyB) const override;
  core::Object* getUserData(const B2DynamicTreeNode* proxy) const override;
  const B2AABB& getFatAABB(const B2DynamicTreeNode* proxy) const override;
  int32_t getProxyCount() const override { return m_proxyCount; }
  // Queries every buffered proxy, then passes each pair found to addPair, dropping
  // repeats that stand next to each other; the pairs stand in move-buffer order, as if
  // the proxies were queried one after the other. Not re-entrant.
  void updatePairs(IContactManager& contactManager) override;
  void query(QueryCallback& callback, const B2AABB& aabb) override { m_tree->query(callback, aabb); }
  void rayCast(const RayCastCallback& callback, const B2RayCastInput& input) override {
    m_tree->rayCast(callback, input);
  }
  void validate() override {}
  void rebalance(int32_t iterations) override { m_tree->rebalance(iterations); }

  // Collects a pair during updatePairs; always true, so the query runs to its end.
  bool queryCallback(B2DynamicTreeNode* proxy) override;
  void bufferMove(B2DynamicTreeNode* proxy) { m_moveBuffer.push_back(proxy); }
  // Removes the first entry of the proxy, if any; later entries stay.
  void unBufferMove(B2DynamicTreeNode* proxy);
  int32_t comparePairs(const B2DynamicTreePair&, const B2DynamicTreePair&) const { return 0; }

 private:
  // Below this many nodes (half a megabyte of them) the tree stays in the cache and
  // querying in move-buffer order is cheapest; from here on queryAlongCurve pays for
  // its sort (measured with the broad-phase benchmarks).
  static constexpr size_t kCurveOrderMinNodes = 4096;

  // The pairs that the queries of one move-buffer entry found: a range of m_pairBuffer
  // while the queries run.
  struct FoundRange {
    uint32_t begin = 0;
    uint32_t end = 0;
  };

  // Fills m_queryOrder with the move-buffer entries sorted along a space-filling curve
  // through the centres of their fat boxes: each value is the entry's curve position
  // above its index in the move buffer.
  void sortQueries();
  // Queries every move-buffer entry, in curve order, leaving the pairs found in
  // m_pairBuffer in move-buffer order.
  void queryAlongCurve();

  // Scratch of updatePairs, kept so that a steady update allocates nothing.
  std::vector<uint64_t> m_queryOrder;
  std::vector<FoundRange> m_found;
  std::vector<B2DynamicTreePair> m_foundPairs;
};

}  // namespace box2D::collision
