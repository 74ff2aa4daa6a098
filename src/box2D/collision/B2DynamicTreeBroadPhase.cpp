/*
 * Tracks which proxies were created or moved and turns them into candidate pairs for a contact
 * manager. The tree does the spatial work: a proxy that is new, or has left its grown box, enters
 * the move buffer, and an update queries the tree with each buffered proxy's box. This object is
 * its own query callback; cur_queryProxy tells it whose query is running, and the pairs found
 * gather in a buffer that later updates reuse. Pairs are passed on only when all queries have
 * ended. The last part exposes the class to scripts.
 */
#include "box2D/collision/B2DynamicTreeBroadPhase.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "box2D/collision/B2RayCastInput.h"
#include "box2D/collision/ByNameCallbacks.h"
#include "box2D/collision/IContactManager.h"
#include "box2D/common/B2Settings.h"
#include "box2D/common/ByName.h"
#include "core/Array.h"
#include "core/Reflect.h"

namespace box2D::collision {

using common::B2Settings;

B2DynamicTreeNode* B2DynamicTreeBroadPhase::createProxy(const B2AABB& aabb, core::Object* userData) {
  B2DynamicTreeNode* proxy = m_tree->createProxy(aabb, userData);
  ++m_proxyCount;
  bufferMove(proxy);
  return proxy;
}

void B2DynamicTreeBroadPhase::destroyProxy(B2DynamicTreeNode* proxy) {
  // Checked before anything changes, so a refused proxy leaves the buffer and the count as they
  // were.
  B2Settings::b2Assert(m_tree->isProxy(proxy));
  // Every entry goes: a later one would hand a destroyed proxy to the contact manager.
  m_moveBuffer.erase(std::remove(m_moveBuffer.begin(), m_moveBuffer.end(), proxy), m_moveBuffer.end());
  --m_proxyCount;
  m_tree->destroyProxy(proxy);
}

void B2DynamicTreeBroadPhase::moveProxy(B2DynamicTreeNode* proxy, const B2AABB& aabb,
                                        const common::math::B2Vec2& displacement) {
  // A false result means the stored box did not change, so this proxy has no new overlap to look
  // for.
  if (m_tree->moveProxy(proxy, aabb, displacement)) bufferMove(proxy);
}

bool B2DynamicTreeBroadPhase::testOverlap(const B2DynamicTreeNode* proxyA, const B2DynamicTreeNode* proxyB) const {
  return m_tree->getFatAABB(proxyA).testOverlap(m_tree->getFatAABB(proxyB));
}

core::Object* B2DynamicTreeBroadPhase::getUserData(const B2DynamicTreeNode* proxy) const {
  return m_tree->getUserData(proxy);
}

const B2AABB& B2DynamicTreeBroadPhase::getFatAABB(const B2DynamicTreeNode* proxy) const {
  return m_tree->getFatAABB(proxy);
}

namespace {
// Spreads the low 16 bits of v over the even bits of the result.
uint32_t spreadBits(uint32_t v) {
  // Each step doubles the number of bit groups and halves their width, opening gaps for the other
  // axis. For example, 5 (binary 101) becomes 17 (binary 10001).
  v &= 0xFFFFu;
  v = (v | (v << 8)) & 0x00FF00FFu;
  v = (v | (v << 4)) & 0x0F0F0F0Fu;
  v = (v | (v << 2)) & 0x33333333u;
  v = (v | (v << 1)) & 0x55555555u;
  return v;
}

// The cell of x on a grid of 65,536 cells that starts at lo; NaN and points off the grid
// take an end cell (the order only steers memory traffic, never a result).
uint32_t gridCell(double x, double lo, double cellsPerUnit) {
  const double t = (x - lo) * cellsPerUnit;
  // The negated comparison is what sends NaN to cell 0, and the two limits keep the final cast in
  // range. With lo 10 and 3 cells per unit, x = 12.5 gives t = 7.5 and cell 7.
  if (!(t > 0.0)) return 0;
  if (!(t < 65535.0)) return 65535;
  return static_cast<uint32_t>(t);
}
}  // namespace

void B2DynamicTreeBroadPhase::sortQueries() {
  double loX = std::numeric_limits<double>::infinity(), loY = loX;
  double hiX = -loX, hiY = -loX;
  for (const B2DynamicTreeNode* proxy : m_moveBuffer) {
    // The sum of the bounds is twice the centre. The same factor is in the limits and in the cells
    // below, so no halving is needed.
    const double x = proxy->aabb.lowerBound.x + proxy->aabb.upperBound.x;
    const double y = proxy->aabb.lowerBound.y + proxy->aabb.upperBound.y;
    if (x < loX) loX = x;
    if (x > hiX) hiX = x;
    if (y < loY) loY = y;
    if (y > hiY) hiY = y;
  }
  // One scale for both axes keeps the cells square.
  const double cellsPerUnit = 65535.0 / std::max(hiX - loX, hiY - loY);
  m_queryOrder.clear();
  for (size_t i = 0; i < m_moveBuffer.size(); ++i) {
    const B2DynamicTreeNode* proxy = m_moveBuffer[i];
    // If all centres coincide, the extent is 0 and the scale is infinite; 0 times infinity is NaN,
    // which gridCell turns into cell 0.
    const uint32_t cx = gridCell(proxy->aabb.lowerBound.x + proxy->aabb.upperBound.x, loX, cellsPerUnit);
    const uint32_t cy = gridCell(proxy->aabb.lowerBound.y + proxy->aabb.upperBound.y, loY, cellsPerUnit);
    // x takes the even bits and y the odd ones: cells cx = 3 and cy = 1 give 5 | 2 = 7.
    const uint64_t curve = spreadBits(cx) | (spreadBits(cy) << 1);
    // The curve position in the high half rules the sort; the index in the low half breaks ties
    // and leads back to the move buffer entry.
    m_queryOrder.push_back(curve << 32 | i);
  }
  std::sort(m_queryOrder.begin(), m_queryOrder.end());
}

void B2DynamicTreeBroadPhase::queryAlongCurve() {
  // The move buffer lists proxies in no spatial order, and a large tree does not fit in
  // the cache. Queried along a space-filling curve instead, neighbouring queries walk
  // mostly the same nodes. A query's finds depend only on the tree, which no query
  // changes, so putting each entry's finds back in move-buffer order afterwards gives
  // exactly the pairs of querying in that order.
  B2Settings::b2Assert(m_moveBuffer.size() <= UINT32_MAX);
  sortQueries();
  m_found.resize(m_moveBuffer.size());
  for (const uint64_t entry : m_queryOrder) {
    const size_t i = static_cast<uint32_t>(entry);
    FoundRange& found = m_found[i];
    found.begin = static_cast<uint32_t>(m_pairCount);
    cur_queryProxy = m_moveBuffer[i];
    m_tree->query(*this, cur_queryProxy->aabb);
    found.end = static_cast<uint32_t>(m_pairCount);
  }
  // The copy is needed because the ranges are written back over the buffer they came from. If
  // entry 1 was queried first and found pairs 0 and 1, and entry 0 then found pairs 2 to 4, the
  // final order is 2, 3, 4, 0, 1.
  m_foundPairs.assign(m_pairBuffer.begin(), m_pairBuffer.begin() + m_pairCount);
  auto out = m_pairBuffer.begin();
  for (const FoundRange& found : m_found)
    out = std::copy(m_foundPairs.begin() + found.begin, m_foundPairs.begin() + found.end, out);
}

void B2DynamicTreeBroadPhase::updatePairs(IContactManager& contactManager) {
  m_pairCount = 0;
  struct ClearQuery {
    B2DynamicTreeBroadPhase& bp;
    // Covers an exception out of a query as well; the move buffer then stays filled for the next
    // update.
    ~ClearQuery() { bp.cur_queryProxy = nullptr; }
  } clearQuery{*this};
  // The count includes nodes on the free list, so a tree that was once large keeps taking the
  // sorted route.
  if (m_tree->getNodeCount() < kCurveOrderMinNodes) {
    for (B2DynamicTreeNode* proxy : m_moveBuffer) {
      cur_queryProxy = proxy;
      m_tree->query(*this, proxy->aabb);
    }
  } else {
    queryAlongCurve();
  }
  cur_queryProxy = nullptr;
  // Emptied before addPair runs, so a proxy buffered from inside that call is kept for the next
  // update.
  m_moveBuffer.clear();

  // All queries are done before the contact manager runs.
  int32_t i = 0;
  // Equal pairs are merged only when they are neighbours: (A,B), (A,B), (A,C) makes two calls,
  // while (A,B), (A,C), (A,B) makes three. A contact manager must therefore cope with a pair it
  // has already been given, and the buffer's order affects the calls it sees.
  while (i < m_pairCount) {
    const B2DynamicTreePair& primaryPair = m_pairBuffer[static_cast<size_t>(i)];
    contactManager.addPair(primaryPair.proxyA->userData, primaryPair.proxyB->userData);
    ++i;
    while (i < m_pairCount) {
      const B2DynamicTreePair& pair = m_pairBuffer[static_cast<size_t>(i)];
      if (pair.proxyA != primaryPair.proxyA || pair.proxyB != primaryPair.proxyB) break;
      ++i;
    }
  }
}

bool B2DynamicTreeBroadPhase::queryCallback(B2DynamicTreeNode* proxy) {
  if (proxy == cur_queryProxy) return true;  // a proxy never pairs with itself
  if (static_cast<size_t>(m_pairCount) == m_pairBuffer.size()) m_pairBuffer.emplace_back();
  B2DynamicTreePair& pair = m_pairBuffer[static_cast<size_t>(m_pairCount)];
  // Ordering by id gives a pair the same form whichever side finds it: ids 4 and 9 end up with 4
  // in proxyA in both cases.
  if (proxy->id < cur_queryProxy->id) {
    pair.proxyA = proxy;
    pair.proxyB = cur_queryProxy;
  } else {
    pair.proxyA = cur_queryProxy;
    pair.proxyB = proxy;
  }
  ++m_pairCount;
  return true;
}

// Takes out the first entry alone, so a proxy listed twice stays listed once; destroyProxy removes
// them all.
void B2DynamicTreeBroadPhase::unBufferMove(B2DynamicTreeNode* proxy) {
  const auto it = std::find(m_moveBuffer.begin(), m_moveBuffer.end(), proxy);
  if (it != m_moveBuffer.end()) m_moveBuffer.erase(it);
}

}  // namespace box2D::collision

namespace box2D::collision {

namespace {
using common::ByName;
using D = core::Dynamic;
using A = core::Args;

// A contact manager given by name: an object with an addPair method.
class ByNameContactManager : public IContactManager {
 public:
  // Holds a plain reference, so the target must outlive this adapter.
  explicit ByNameContactManager(core::Object& target) : target_(target) {}
  void addPair(core::Object* fixtureA, core::Object* fixtureB) override {
    static constexpr core::Name kAddPair{"addPair"};
    const D args[2] = {D(fixtureA), D(fixtureB)};
    core::callMethod(target_, kAddPair, core::Args(args, 2));
  }

 private:
  core::Object& target_;
};

B2DynamicTreeNode* proxyArg(A a, size_t i) { return core::arg(a, i).as<B2DynamicTreeNode>(); }
}  // namespace

DD_DEFINE_CLASS(B2DynamicTreeBroadPhase, "box2D.collision.B2DynamicTreeBroadPhase")

void B2DynamicTreeBroadPhase::registerClass() {
  using BP = B2DynamicTreeBroadPhase;
  core::ClassBuilder<BP>(staticClass())
      .ctor<>()
      .computed("m_tree", [](const BP& bp) { return D(bp.m_tree); })
      .computed("m_proxyCount", [](const BP& bp) { return bp.m_proxyCount; })
      .computed("m_pairCount", [](const BP& bp) { return bp.m_pairCount; })
      .computed("cur_queryProxy", [](const BP& bp) { return D(bp.cur_queryProxy); })
      .computed("m_moveBuffer", [](const BP& bp) {
        // Each read builds a new list, so changing that list leaves the move buffer alone.
        auto list = core::make<core::Array>();
        for (B2DynamicTreeNode* p : bp.m_moveBuffer) list->push(D(p));
        return D(list);
      })
      // Handles into the pair buffer (which never shrinks), keeping the broad phase and so
      // the pairs' nodes alive.
      .computed("m_pairBuffer", [](const BP& bp) {
        auto* self = const_cast<BP*>(&bp);
        auto list = core::make<core::Array>();
        for (size_t i = 0; i < bp.m_pairBuffer.size(); ++i)
          list->push(D(common::ValueRef<B2DynamicTreePair>::located(
              core::Ref<BP>(self), [self, i] { return &self->m_pairBuffer[i]; })));
        return D(list);
      })
      .dynamicMethod("createProxy", [](BP& bp, A a) {
        const B2AABB& aabb = ByName::value<B2AABB>(a, 0);
        core::Ref<core::Object> userData = core::arg(a, 1).asRef<core::Object>();
        B2DynamicTreeNode* proxy = bp.createProxy(aabb, userData.get());
        proxy->keepUserData = std::move(userData);
        return D(proxy);
      })
      .dynamicMethod("destroyProxy", [](BP& bp, A a) {
        bp.destroyProxy(proxyArg(a, 0));
        return D();
      })
      .dynamicMethod("moveProxy", [](BP& bp, A a) {
        const B2AABB& aabb = ByName::value<B2AABB>(a, 1);
        bp.moveProxy(proxyArg(a, 0), aabb, ByName::value<common::math::B2Vec2>(a, 2));
        return D();
      })
      .dynamicMethod("testOverlap", [](BP& bp, A a) { return D(bp.testOverlap(proxyArg(a, 0), proxyArg(a, 1))); })
      .dynamicMethod("getUserData", [](BP& bp, A a) { return D(bp.getUserData(proxyArg(a, 0))); })
      .dynamicMethod("getFatAABB", [](BP& bp, A a) {
        B2DynamicTreeNode* proxy = proxyArg(a, 0);
        // Called for its check; the result handed out is a view made from the node itself.
        bp.getFatAABB(proxy);
        return ByName::view(*proxy, proxy->aabb);
      })
      .method("getProxyCount", &BP::getProxyCount)
      .dynamicMethod("updatePairs", [](BP& bp, A a) {
        ByNameContactManager contactManager(ByName::object<core::Object>(a, 0));
        bp.updatePairs(contactManager);
        return D();
      })
      .dynamicMethod("query", [](BP& bp, A a) {
        ByNameCallbacks::Query callback(ByName::object<core::Object>(a, 0));
        bp.query(callback, ByName::value<B2AABB>(a, 1));
        return D();
      })
      .dynamicMethod("rayCast", [](BP& bp, A a) {
        const RayCastCallback callback = ByNameCallbacks::rayCast(core::arg(a, 0));
        bp.rayCast(callback, ByName::value<B2RayCastInput>(a, 1));
        return D();
      })
      .method("validate", &BP::validate)
      .method("rebalance", &BP::rebalance)
      .dynamicMethod("queryCallback", [](BP& bp, A a) {
        // Only meaningful while updatePairs queries; outside it nothing is collected.
        B2DynamicTreeNode* proxy = proxyArg(a, 0);
        // The pairing code reads the id of cur_queryProxy, so a call with no query running must
        // stop here. The true result lets the caller's own walk go on.
        if (bp.cur_queryProxy == nullptr || !bp.m_tree->isProxy(proxy)) return D(true);
        return D(bp.queryCallback(proxy));
      })
      .dynamicMethod("bufferMove", [](BP& bp, A a) {
        B2DynamicTreeNode* proxy = proxyArg(a, 0);
        // A script can pass a node of another tree or a destroyed one, and once buffered it would
        // be queried and paired like a live proxy.
        common::B2Settings::b2Assert(bp.m_tree->isProxy(proxy));
        bp.bufferMove(proxy);
        return D();
      })
      .dynamicMethod("unBufferMove", [](BP& bp, A a) {
        bp.unBufferMove(proxyArg(a, 0));
        return D();
      })
      .dynamicMethod("comparePairs", [](BP&, A) { return D(0); });
}

}  // namespace box2D::collision
