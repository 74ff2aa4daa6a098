// The dynamic bounding-box tree and the broad phase.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "box2D/collision/B2DynamicTree.h"
#include "box2D/collision/B2DynamicTreeBroadPhase.h"
#include "box2D/collision/B2RayCastInput.h"
#include "box2D/collision/IContactManager.h"
#include "core/ThrownString.h"
#include "GeometrySupport.h"

using namespace box2D::collision;
using box2D::common::math::B2Vec2;

namespace {
using box2d_test::thrownBy;
// Exercises the dynamic bounding-box tree and the broad phase on top of it, with boxes small
// enough to work out fat boxes, links and ids by hand. The tree tests create proxies from a box
// and a tag, then read the tree's own fields or collect what queries and ray casts report. In the
// broad phase, creating a proxy or moving it out of its fat box adds an entry to the move buffer;
// updatePairs queries for those entries, passes the pairs to a contact manager and empties the
// buffer. Node ids come from one counter shared by every tree.
B2AABB box(double x0, double y0, double x1, double y1) { return B2AABB(B2Vec2(x0, y0), B2Vec2(x1, y1)); }

// Stands for a fixture: the proxy's user data.
class Tag : public core::Object {
 public:
  explicit Tag(int n) : n(n) {}
  int n;
};

// Keeps proxies in the order the query reports them. With no onFound set the answer is true, so
// the query runs to its end.
class Collect : public QueryCallback {
 public:
  std::vector<B2DynamicTreeNode*> found;
  std::function<bool(B2DynamicTreeNode*)> onFound;
  bool queryCallback(B2DynamicTreeNode* proxy) override {
    // Recorded before onFound runs, so a callback can tell from found.size() == 1 that it is
    // handling the first report.
    found.push_back(proxy);
    return onFound ? onFound(proxy) : true;
  }
};

// Keeps each call in order, repeats included, so tests can check both the order and the dropping
// of duplicates.
class RecordingManager : public IContactManager {
 public:
  std::vector<std::pair<core::Object*, core::Object*>> pairs;
  void addPair(core::Object* a, core::Object* b) override { pairs.emplace_back(a, b); }
};

}  // namespace

TEST(B2DynamicTree, EmptyTreeDoesNothing) {
  B2DynamicTree tree;
  Collect c;
  tree.query(c, box(-1e9, -1e9, 1e9, 1e9));
  tree.rayCast([](const B2RayCastInput&, B2DynamicTreeNode*) { return std::optional<double>(1); },
               B2RayCastInput(B2Vec2(0, 0), B2Vec2(1, 1)));
  tree.rebalance(5);
  EXPECT_TRUE(c.found.empty());
  EXPECT_EQ(tree.stackQueuePos, 0);
  // On an empty tree rebalance returns without advancing the path; with a single leaf it does
  // advance, as a later test shows.
  EXPECT_EQ(tree.m_path, 0);
}

TEST(B2DynamicTree, FatBoxesInsertionOrderAndMoves) {
  B2DynamicTree tree;
  Tag a(1), b(2);
  B2DynamicTreeNode* p1 = tree.createProxy(box(0, 0, 1, 1), &a);
  // A new proxy's box is widened by 0.1 on every side: 0 - 0.1 and 1 + 0.1.
  EXPECT_EQ(p1->aabb.lowerBound.toString(), "(-0.1, -0.1)");
  EXPECT_EQ(p1->aabb.upperBound.toString(), "(1.1, 1.1)");
  EXPECT_EQ(tree.m_root, p1);
  EXPECT_EQ(p1->parent, nullptr);
  B2DynamicTreeNode* p2 = tree.createProxy(box(3, 0, 4, 1), &b);
  // The second insertion puts an internal node above the old root. The earlier leaf becomes child1
  // and the new one child2, an order that decides which is searched first.
  ASSERT_FALSE(tree.m_root->isLeaf());
  EXPECT_EQ(tree.m_root->child1, p1);
  EXPECT_EQ(tree.m_root->child2, p2);
  EXPECT_EQ(tree.m_root->aabb.upperBound.toString(), "(4.1, 1.1)");
  EXPECT_EQ(tree.getUserData(p2), &b);

  // The new right edge 1.05 is still within the fat edge 1.1, so the move returns false and leaves
  // the stored box alone.
  EXPECT_FALSE(tree.moveProxy(p1, box(0, 0, 1.05, 1), B2Vec2(0.05, 0)));
  EXPECT_EQ(p1->aabb.upperBound.x, 1.1);
  // Leaving the fat box rebuilds it with a margin of 0.1 plus twice the size of the displacement:
  // 0.1 + 2 * 0.5 = 1.1 in x and 0.1 + 2 * 1 = 2.1 in y. The margin goes on both sides, whatever
  // the displacement's sign.
  ASSERT_TRUE(tree.moveProxy(p1, box(10, 10, 11, 11), B2Vec2(0.5, -1)));
  EXPECT_NEAR(p1->aabb.lowerBound.x, 10 - 1.1, 1e-12);
  EXPECT_NEAR(p1->aabb.upperBound.x, 11 + 1.1, 1e-12);
  EXPECT_NEAR(p1->aabb.lowerBound.y, 10 - 2.1, 1e-12);
  EXPECT_NEAR(p1->aabb.upperBound.y, 11 + 2.1, 1e-12);
}

TEST(B2DynamicTree, DestroyedNodesAndIdsAreReused) {
  B2DynamicTree tree;
  Tag t(0);
  // The counter is static and other tests advance it, so ids are compared with its value at the
  // start.
  const int32_t firstId = B2DynamicTreeNode::currentID;
  B2DynamicTreeNode* a = tree.createProxy(box(0, 0, 1, 1), &t);
  EXPECT_EQ(a->id, firstId);
  tree.createProxy(box(5, 0, 6, 1), &t);
  B2DynamicTreeNode* root = tree.m_root;
  EXPECT_EQ(root->id, firstId + 2);  // the internal node made by the second insertion
  const int32_t idA = a->id;
  // Frees two nodes, the leaf and the parent that joined it to the other leaf. The next insertion
  // needs exactly two, one for the leaf and one for the parent.
  tree.destroyProxy(a);
  B2DynamicTreeNode* again = tree.createProxy(box(0, 0, 1, 1), &t);
  EXPECT_EQ(again, a);
  EXPECT_EQ(again->id, idA);
  EXPECT_EQ(tree.m_root, root);  // the dissolved parent serves the new insertion
  // Three ids were handed out before the removal and none after it, since reused nodes keep
  // theirs.
  EXPECT_EQ(B2DynamicTreeNode::currentID, firstId + 3);
  EXPECT_EQ(tree.getNodeCount(), 3u);
}

TEST(B2DynamicTree, ProxyOperationsRejectDeadInternalAndForeignNodes) {
  B2DynamicTree tree, other;
  Tag t(0);
  B2DynamicTreeNode* a = tree.createProxy(box(0, 0, 1, 1), &t);
  tree.createProxy(box(2, 0, 3, 1), &t);
  B2DynamicTreeNode* foreign = other.createProxy(box(0, 0, 1, 1), &t);
  B2DynamicTreeNode* internal = tree.m_root;
  // The root is an internal node here, and only leaves are proxies.
  EXPECT_EQ(thrownBy([&] { tree.moveProxy(internal, box(9, 9, 10, 10), B2Vec2()); }), "Assertion Failed");
  // A live leaf is refused as well when it belongs to another tree.
  EXPECT_EQ(thrownBy([&] { tree.destroyProxy(foreign); }), "Assertion Failed");
  tree.destroyProxy(a);
  // The pointer can still be checked after the removal because the tree keeps freed nodes for
  // reuse.
  EXPECT_EQ(thrownBy([&] { tree.moveProxy(a, box(9, 9, 10, 10), B2Vec2()); }), "Assertion Failed");
  EXPECT_EQ(thrownBy([&] { tree.destroyProxy(a); }), "Assertion Failed");
  EXPECT_EQ(thrownBy([&] { tree.getFatAABB(nullptr); }), "Assertion Failed");
  EXPECT_TRUE(tree.m_root->isLeaf());  // nothing changed by the failures
  EXPECT_TRUE(other.isProxy(foreign));
}

TEST(B2DynamicTree, QueryReportsTouchingBoxesSecondChildFirstAndStopsOnFalse) {
  B2DynamicTree tree;
  Tag t(0);
  B2DynamicTreeNode* a = tree.createProxy(box(0, 0, 1, 1), &t);
  B2DynamicTreeNode* b = tree.createProxy(box(3, 0, 4, 1), &t);
  Collect all;
  tree.query(all, box(-5, -5, 10, 10));
  // The search takes child2 before child1, so the proxy inserted later is reported first.
  EXPECT_EQ(all.found, (std::vector<B2DynamicTreeNode*>{b, a}));
  Collect touching;
  // The query starts at x = 1.1, exactly where a's fat box ends, so a shared edge counts as
  // overlap. b's fat box starts at 2.9, beyond the query's end at 1.5.
  tree.query(touching, box(1.1, 0, 1.5, 1));  // touches a's fat box only
  EXPECT_EQ(touching.found, std::vector<B2DynamicTreeNode*>{a});
  Collect first;
  first.onFound = [](B2DynamicTreeNode*) { return false; };
  tree.query(first, box(-5, -5, 10, 10));
  EXPECT_EQ(first.found.size(), 1u);
  EXPECT_EQ(tree.stackQueuePos, 0);
}

TEST(B2DynamicTree, NestedQueriesUseTheirOwnStacksAndThrowingCallbacksRestoreThem) {
  B2DynamicTree tree;
  Tag t(0);
  for (int i = 0; i < 8; ++i) tree.createProxy(box(i * 3, 0, i * 3 + 1, 1), &t);
  Collect outer;
  int innerDepth = -1;
  outer.onFound = [&](B2DynamicTreeNode*) {
    // Only the first report starts the inner query; the outer one then goes on with its own
    // pending nodes, which the inner must not have disturbed.
    if (outer.found.size() == 1) {
      Collect inner;
      inner.onFound = [&](B2DynamicTreeNode*) {
        innerDepth = tree.stackQueuePos;
        return true;
      };
      tree.query(inner, box(-100, -100, 100, 100));
      EXPECT_EQ(inner.found.size(), 8u);
    }
    return true;
  };
  tree.query(outer, box(-100, -100, 100, 100));
  EXPECT_EQ(outer.found.size(), 8u);
  // stackQueuePos counts the queries in progress: the outer one holds stack 0, so the inner takes
  // stack 1 and raises the count to 2.
  EXPECT_EQ(innerDepth, 2);  // the inner query ran on stack 1
  EXPECT_EQ(tree.stackQueue.size(), 2u);

  Collect throwing;
  throwing.onFound = [](B2DynamicTreeNode*) -> bool { throw core::ThrownString("boom"); };
  EXPECT_EQ(thrownBy([&] { tree.query(throwing, box(-100, -100, 100, 100)); }), "boom");
  // The exception leaves through the query, which must still give back its stack and empty it, or
  // the next query would start with leftover nodes.
  EXPECT_EQ(tree.stackQueuePos, 0);
  EXPECT_TRUE(tree.stackQueue[0].empty());
}

TEST(B2DynamicTree, CallbackMayDestroyProxiesDuringAQuery) {
  B2DynamicTree tree;
  Tag t(0);
  std::vector<B2DynamicTreeNode*> proxies;
  for (int i = 0; i < 6; ++i) proxies.push_back(tree.createProxy(box(i, 0, i + 0.5, 1), &t));
  Collect c;
  // The first report destroys every other proxy while the query still has nodes waiting. The
  // isProxy test matters because destroying a dead proxy throws.
  c.onFound = [&](B2DynamicTreeNode* p) {
    for (B2DynamicTreeNode* q : proxies)
      if (q != p && tree.isProxy(q)) tree.destroyProxy(q);
    return true;
  };
  tree.query(c, box(-10, -10, 10, 10));
  // Nodes that died while waiting are passed over, so the survivor is the only one reported.
  EXPECT_EQ(c.found.size(), 1u);
}

TEST(B2DynamicTree, RayCastShrinksTheSearchButKeepsTheCallersFraction) {
  B2DynamicTree tree;
  Tag t(0);
  tree.createProxy(box(7, -0.5, 8, 0.5), &t);
  tree.createProxy(box(1, -0.5, 2, 0.5), &t);  // child2: searched first
  std::vector<double> fractions;
  tree.rayCast(
      [&](const B2RayCastInput& in, B2DynamicTreeNode*) {
        fractions.push_back(in.maxFraction);
        // On a ray of length 10, the fraction 0.2 cuts the search at x = 2, while the far fat box
        // starts at 6.9.
        return std::optional<double>(0.2);  // a hit at 0.2 keeps the far box out of the search
      },
      B2RayCastInput(B2Vec2(0, 0), B2Vec2(10, 0)));
  EXPECT_EQ(fractions, std::vector<double>{1.0});
  int calls = 0;
  tree.rayCast(
      [&](const B2RayCastInput&, B2DynamicTreeNode*) {
        ++calls;
        // Returning zero ends the cast at once.
        return std::optional<double>(0.0);
      },
      B2RayCastInput(B2Vec2(0, 0), B2Vec2(10, 0)));
  EXPECT_EQ(calls, 1);
  calls = 0;
  tree.rayCast(
      [&](const B2RayCastInput& in, B2DynamicTreeNode*) {
        // After 0.9 the search still reaches x = 9, so the far box is visited too. Its callback
        // gets the caller's 1.0, not the shortened fraction.
        EXPECT_EQ(in.maxFraction, 1.0);
        ++calls;
        return std::optional<double>(0.9);
      },
      B2RayCastInput(B2Vec2(0, 0), B2Vec2(10, 0)));
  EXPECT_EQ(calls, 2);
  // An empty callback fails only when a leaf is reached. The ray below it runs at y = 5, past fat
  // boxes that end at y = 0.6, and never gets to the call.
  EXPECT_EQ(thrownBy([&] { tree.rayCast(RayCastCallback(), B2RayCastInput(B2Vec2(0, 0), B2Vec2(10, 0))); }),
            "Null Function Pointer");
  EXPECT_EQ(thrownBy([&] { tree.rayCast(RayCastCallback(), B2RayCastInput(B2Vec2(0, 5), B2Vec2(10, 5))); }), "");
}

TEST(B2DynamicTree, RebalanceWalksByPathBitsAndKeepsEveryProxy) {
  B2DynamicTree tree;
  Tag t(0);
  B2DynamicTreeNode* only = tree.createProxy(box(0, 0, 1, 1), &t);
  tree.rebalance(3);
  EXPECT_EQ(tree.m_root, only);
  // Each iteration advances the path by one, even when the lone leaf leaves nothing to rearrange.
  EXPECT_EQ(tree.m_path, 3);
  for (int i = 1; i < 16; ++i) tree.createProxy(box(i * 2, 0, i * 2 + 1, 1), &t);
  // Rebalancing takes leaves out and inserts them again, so the count below would show one that
  // was lost or linked twice.
  tree.rebalance(40);
  Collect all;
  tree.query(all, box(-100, -100, 100, 100));
  EXPECT_EQ(all.found.size(), 16u);
}

TEST(B2DynamicTree, LeavesArrivingInOrderAlongALineFormAChain) {
  B2DynamicTree tree;
  Tag t(0);
  for (int i = 0; i < 32; ++i) tree.createProxy(box(i * 2, 0, i * 2 + 1, 1), &t);
  // Each leaf after the first adds one level, so 32 leaves give height 31: insertion alone does
  // not level the tree.
  EXPECT_EQ(tree.getHeight(), 31);
}

TEST(B2DynamicTreeBroadPhase, NewOverlappingProxiesPairOnceSmallerIdFirst) {
  B2DynamicTreeBroadPhase bp;
  RecordingManager cm;
  Tag a(1), b(2), c(3);
  bp.updatePairs(cm);
  EXPECT_TRUE(cm.pairs.empty());
  EXPECT_EQ(bp.m_pairCount, 0);
  B2DynamicTreeNode* pa = bp.createProxy(box(0, 0, 1, 1), &a);
  bp.updatePairs(cm);  // a lone proxy finds only itself
  EXPECT_TRUE(cm.pairs.empty());
  // The boxes themselves are 0.15 apart, but the fat boxes meet: a's ends at 1.1 and b's starts at
  // 1.05.
  B2DynamicTreeNode* pb = bp.createProxy(box(1.15, 0, 2, 1), &b);  // fat boxes overlap within 0.2
  EXPECT_TRUE(bp.testOverlap(pa, pb));
  bp.moveProxy(pa, box(0.01, 0, 1.01, 1), B2Vec2(0.01, 0));  // inside its fat box: not buffered
  // The one entry is b's creation; a's was used up by the earlier updatePairs.
  EXPECT_EQ(bp.m_moveBuffer.size(), 1u);
  bp.updatePairs(cm);
  ASSERT_EQ(cm.pairs.size(), 1u);
  // The pair was found by querying for b, yet a comes first because its id is smaller.
  EXPECT_EQ(cm.pairs[0].first, &a);
  EXPECT_EQ(cm.pairs[0].second, &b);
  EXPECT_TRUE(bp.m_moveBuffer.empty());
  EXPECT_EQ(bp.cur_queryProxy, nullptr);

  cm.pairs.clear();
  bp.createProxy(box(5, 5, 6, 6), &c);
  bp.destroyProxy(pb);
  EXPECT_EQ(bp.getProxyCount(), 2);
  bp.updatePairs(cm);
  EXPECT_TRUE(cm.pairs.empty());
}

TEST(B2DynamicTreeBroadPhase, DestroyedProxyNeverReachesAddPairAndItsReusedNodePairs) {
  B2DynamicTreeBroadPhase bp;
  RecordingManager cm;
  Tag a(1), b(2), c(3);
  bp.createProxy(box(0, 0, 1, 1), &a);
  bp.updatePairs(cm);
  B2DynamicTreeNode* doomed = bp.createProxy(box(0.5, 0, 1.5, 1), &b);
  bp.moveProxy(doomed, box(20, 0, 21, 1), B2Vec2(20, 0));
  bp.moveProxy(doomed, box(0.5, 5, 1.5, 6), B2Vec2(-20, 5));
  // One entry for the creation and one for each move that left the fat box. The last displacement
  // stretches the fat box down to 5 - 10.1 = -5.1 in y, so it overlaps a, and a leftover entry
  // would make a pair.
  EXPECT_EQ(bp.m_moveBuffer.size(), 3u);
  bp.destroyProxy(doomed);
  EXPECT_TRUE(bp.m_moveBuffer.empty());
  bp.updatePairs(cm);
  EXPECT_TRUE(cm.pairs.empty());
  B2DynamicTreeNode* reused = bp.createProxy(box(0.5, 0, 1.5, 1), &c);
  // The freed node comes back for the new proxy, so the pair must carry the new user data and not
  // the old.
  EXPECT_EQ(reused, doomed);
  bp.updatePairs(cm);
  ASSERT_EQ(cm.pairs.size(), 1u);
  EXPECT_EQ(cm.pairs[0].second, &c);
  EXPECT_EQ(thrownBy([&] { bp.destroyProxy(reused->parent); }), "Assertion Failed");
}

TEST(B2DynamicTreeBroadPhase, RepeatsOnlyNextToEachOtherAreDropped) {
  B2DynamicTreeBroadPhase bp;
  RecordingManager cm;
  Tag a(1), b(2), c(3);
  bp.createProxy(box(0, 0, 1, 1), &a);
  bp.createProxy(box(0.2, 0, 1.2, 1), &b);
  bp.createProxy(box(0.4, 0, 1.4, 1), &c);
  bp.updatePairs(cm);
  // Three proxies that each overlap the other two give 3 * 2 = 6 finds, counted before repeats are
  // dropped.
  EXPECT_EQ(bp.m_pairCount, 6);  // each pair found from both of its proxies
  // Every pair arrives at least once and at most twice, always smaller id first.
  EXPECT_GE(cm.pairs.size(), 3u);
  EXPECT_LE(cm.pairs.size(), 6u);
  // The tags are numbered in creation order, as the ids are, so comparing n stands in for
  // comparing ids.
  for (auto& [x, y] : cm.pairs) EXPECT_LT(static_cast<Tag*>(x)->n, static_cast<Tag*>(y)->n);
}

// updatePairs may query in any order it likes, but the pairs must come out as if each
// move-buffer entry were queried in turn: that order decides the world's contact order.
// Grids of touching boxes, created in a scrambled order: a small tree and one large
// enough for the queries to run in a spatial order.
TEST(B2DynamicTreeBroadPhase, PairsFollowTheMoveBufferOrder) {
  for (const int side : {20, 64}) {
    SCOPED_TRACE(side);
    const int count = side * side;
    B2DynamicTreeBroadPhase bp;
    std::vector<std::unique_ptr<Tag>> tags;
    std::vector<B2DynamicTreeNode*> proxies;
    for (int k = 0; k < count; ++k) {
      const int cell = (k * 173) % count;  // 173 is prime to both counts: every cell once
      // Unit boxes set 0.9 apart overlap their neighbours by 0.1 even before fattening.
      const double x = (cell % side) * 0.9, y = (cell / side) * 0.9;
      tags.push_back(std::make_unique<Tag>(k));
      proxies.push_back(bp.createProxy(box(x, y, x + 1, y + 1), tags.back().get()));
    }
    for (int k = 0; k < count; k += 7)  // moved once more: a second entry of the same proxy
      bp.moveProxy(proxies[k], bp.getFatAABB(proxies[k]), B2Vec2(0.3, 0));

    using Pair = std::pair<B2DynamicTreeNode*, B2DynamicTreeNode*>;
    std::vector<Pair> expected;
    // The expected pairs must be worked out before updatePairs runs, since it empties the move
    // buffer.
    for (B2DynamicTreeNode* queried : bp.m_moveBuffer) {
      Collect found;
      bp.m_tree->query(found, bp.getFatAABB(queried));
      for (B2DynamicTreeNode* other : found.found) {
        if (other == queried) continue;
        expected.push_back(other->id < queried->id ? Pair(other, queried) : Pair(queried, other));
      }
    }
    std::vector<std::pair<core::Object*, core::Object*>> expectedCalls;
    // Drops a pair only when it equals the one just before it, as updatePairs does; the same pair
    // found again later stays.
    for (size_t i = 0; i < expected.size(); ++i)
      if (i == 0 || expected[i] != expected[i - 1])
        expectedCalls.emplace_back(expected[i].first->userData, expected[i].second->userData);

    RecordingManager cm;
    bp.updatePairs(cm);
    // The pair buffer and its count still hold every find after the call, repeats included.
    ASSERT_EQ(bp.m_pairCount, static_cast<int32_t>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(bp.m_pairBuffer[i].proxyA, expected[i].first) << i;
      EXPECT_EQ(bp.m_pairBuffer[i].proxyB, expected[i].second) << i;
    }
    EXPECT_EQ(cm.pairs, expectedCalls);
    // Guards against a comparison of nearly empty lists: there must be more than three calls for
    // each box.
    EXPECT_GT(expectedCalls.size(), static_cast<size_t>(3 * count));
  }
}

TEST(B2DynamicTree, NodesHeldPastTheTreeAreLeftUnlinked) {
  core::Ref<B2DynamicTreeNode> kept;
  {
    auto tree = core::make<B2DynamicTree>();
    Tag t(0);
    // This reference keeps the node alive after the tree and the tag are both gone.
    kept = core::Ref<B2DynamicTreeNode>(tree->createProxy(box(0, 0, 1, 1), &t));
    tree->createProxy(box(2, 0, 3, 1), &t);
    EXPECT_NE(kept->parent, nullptr);
  }
  // The parent and the user data must be cleared, or the surviving node would point at destroyed
  // objects. Its box is plain data and stays readable.
  EXPECT_EQ(kept->parent, nullptr);
  EXPECT_EQ(kept->userData, nullptr);
  EXPECT_EQ(kept->aabb.upperBound.toString(), "(1.1, 1.1)");
}
