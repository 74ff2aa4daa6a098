/*
 * Holds the insertion-ordered map to its promises: walk order, changes made during a walk,
 * compaction, string and object keys, storage reuse and version numbers. Order is checked by
 * collecting what a range-for walk yields and comparing it with a plain vector. The allocation
 * tests read a counter before and after a run of changes and demand a difference of zero, so
 * whatever storage the map needs has to be obtained before the first reading.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/Maps.h"
#include "core/OrderedMap.h"
#include "support/AllocationCounter.h"

namespace {

template <class M>
std::vector<int> walk(M& m) {
  std::vector<int> out;
  for (auto& [k, v] : m) out.push_back(k);
  return out;
}

TEST(OrderedMap, WalksInInsertionOrderAndKeepsPlaceOnOverwrite) {
  core::OrderedMap<int32_t, std::string> m;
  for (int k : {5, 1, 9, 3}) m.set(k, "v" + std::to_string(k));
  m.set(1, "again");
  EXPECT_EQ(walk(m), (std::vector<int>{5, 1, 9, 3}));
  EXPECT_EQ(m.get(1), "again");
  // Overwriting kept 1 in second place; removing it and setting it again puts it last, so 5, 1, 9,
  // 3 becomes 5, 9, 3, 1.
  m.remove(1);
  m.set(1, "back");
  EXPECT_EQ(walk(m), (std::vector<int>{5, 9, 3, 1}));
  EXPECT_EQ(m.get(42), "");
  EXPECT_FALSE(m.exists(42));
}

TEST(OrderedMap, SurvivesRemovalAndInsertionDuringAWalk) {
  core::OrderedMap<int32_t, int> m;
  for (int k = 0; k < 6; ++k) m.set(k, k);
  std::vector<int> seen;
  for (auto& [k, v] : m) {
    seen.push_back(k);
    if (k == 1) {
      m.remove(1);  // itself
      m.remove(3);  // one not yet reached: skipped
      m.remove(0);  // one already visited
    }
    if (k == 2) m.set(100, 100);  // added during the walk: visited at the end
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 4, 5, 100}));
  EXPECT_EQ(walk(m), (std::vector<int>{2, 4, 5, 100}));
  EXPECT_EQ(m.size(), 4u);
}

TEST(OrderedMap, ClearDuringAWalkEndsIt) {
  core::OrderedMap<int32_t, int> m;
  for (int k = 0; k < 4; ++k) m.set(k, k);
  std::vector<int> seen;
  for (auto& [k, v] : m) {
    seen.push_back(k);
    m.clear();
  }
  EXPECT_EQ(seen, (std::vector<int>{0}));
  EXPECT_TRUE(m.empty());
}

TEST(OrderedMap, CompactsAfterManyRemovalsWithoutLosingOrder) {
  core::OrderedMap<int32_t, int> m;
  for (int k = 0; k < 1000; ++k) m.set(k, k);
  for (int k = 0; k < 1000; ++k)
    if (k % 10) m.remove(k);
  std::vector<int> expected;
  for (int k = 0; k < 1000; k += 10) expected.push_back(k);
  EXPECT_EQ(walk(m), expected);
  EXPECT_EQ(m.get(990), 990);
}

TEST(OrderedMap, StringAndIdentityKeys) {
  core::StringMap names;
  names.set("b", core::Dynamic(2));
  names.set("a", core::Dynamic(1));
  EXPECT_EQ(names.get(std::string_view("a")).toInt(), 1);
  EXPECT_EQ(names.table().keys(), (std::vector<std::string>{"b", "a"}));

  core::ObjectMap byObject;
  auto k1 = core::make<core::Array>(), k2 = core::make<core::Array>();
  byObject.set(k1, core::Dynamic("one"));
  byObject.set(k2, core::Dynamic("two"));
  // Lookup goes by the object's identity, so a raw pointer finds the entry stored under a
  // reference.
  EXPECT_EQ(byObject.get(static_cast<core::Object*>(k2.get())).toString(), "two");
  EXPECT_TRUE(byObject.remove(static_cast<core::Object*>(k1.get())));
  EXPECT_EQ(k1->refCount(), 1);  // the map let go of the removed key
  EXPECT_EQ(byObject.size(), 1u);
}


// Random adds, overwrites and removals against a plain list of pairs: the map's
// lookups and its walk order must agree with it after every operation, across
// growth, compaction and keys that share probe runs.
TEST(OrderedMap, AgreesWithAPlainListUnderRandomChanges) {
  std::mt19937 rng(7);
  core::OrderedMap<int32_t, int> m;
  std::vector<std::pair<int32_t, int>> model;
  for (int op = 0; op < 20000; ++op) {
    // Keys are multiples of 64 so many of them share low bits.
    const int32_t key = static_cast<int32_t>(rng() % 300) * 64;
    auto at = std::find_if(model.begin(), model.end(), [&](auto& p) { return p.first == key; });
    // About one step in three removes, and remove has to report whether the model held the key;
    // the others set, where an overwrite keeps the pair's place in the model.
    if (rng() % 3 == 0) {
      EXPECT_EQ(m.remove(key), at != model.end());
      if (at != model.end()) model.erase(at);
    } else {
      m.set(key, op);
      if (at != model.end()) at->second = op;
      else model.emplace_back(key, op);
    }
    ASSERT_EQ(m.size(), model.size());
    // A full walk passes over up to 300 entries, so it is compared on each 97th step, while the
    // size is compared on each step.
    if (op % 97 == 0) {
      std::vector<std::pair<int32_t, int>> walked;
      for (auto& [k, v] : m) walked.emplace_back(k, v);
      ASSERT_EQ(walked, model);
    }
  }
  for (auto& [k, v] : model) {
    ASSERT_NE(m.find(k), nullptr);
    EXPECT_EQ(*m.find(k), v);
  }
  // Keys 1, 65, 129 and so on are not multiples of 64, so none of them was ever added.
  for (int32_t k = 1; k < 300 * 64; k += 64) EXPECT_FALSE(m.exists(k));
}

TEST(OrderedMap, AMapAtItsWorkingSizeAllocatesNothingMore) {
  core::OrderedMap<int32_t, int> m;
  auto churn = [&](int round) {
    // A working set of 200 keys, each removed and added back under a new key.
    for (int k = 0; k < 200; ++k) m.set(round * 200 + k, k);
    // Round 1 uses keys 200 to 399 and round 2 uses 400 to 599: no key returns in a later round,
    // so the room of removed entries has to serve new keys.
    for (int k = 0; k < 200; ++k) m.remove(round * 200 + k);
  };
  // Four rounds bring the storage to its settled size before counting starts.
  for (int round = 0; round < 4; ++round) churn(round);
  const uint64_t before = testsupport::allocations();
  for (int round = 4; round < 40; ++round) churn(round);
  EXPECT_EQ(testsupport::allocations() - before, 0u);
  EXPECT_TRUE(m.empty());
}

TEST(OrderedMap, AReservedSmallMapWhoseKeysComeAndGoNeverGrows) {
  // An actor's contact table: up to four keys at once, each lost and
  // replaced under the next key, from its very first change on.
  for (size_t atOnce : {1u, 2u, 4u}) {
    core::OrderedMap<int32_t, int> m;
    m.reserve(8);
    const uint64_t before = testsupport::allocations();
    int32_t next = 0;
    for (int32_t k = 0; k < static_cast<int32_t>(atOnce); ++k) m.set(next++, k);
    for (int round = 0; round < 1000; ++round) {
      // The oldest key goes: with two at once, next is 2 after the first fill, so 0 is removed and
      // 2 is added.
      m.remove(next - static_cast<int32_t>(atOnce));
      m.set(next++, round);
    }
    EXPECT_EQ(testsupport::allocations() - before, 0u) << atOnce << " at once";
    ASSERT_EQ(m.size(), atOnce);
    // After 1000 rounds with four at once next is 1004, so keys 1000 to 1003 are left, oldest
    // first.
    int32_t expected = next - static_cast<int32_t>(atOnce);
    for (auto& [k, v] : m) EXPECT_EQ(k, expected++);
  }
}

TEST(OrderedMap, ARemovedStringKeyHandedOverServesTheNextKeyWithoutAllocating) {
  core::OrderedMap<std::string, int> m;
  m.reserve(8);
  std::string spare;
  auto cycle = [&](int round) {
    spare.assign(round % 2 ? "a key too long to be short: 1" : "a key too long to be short: 2");
    // The key's buffer moves into the map here and comes back through remove's second argument, so
    // one allocation circulates; both texts have the same length, so assign fits the returned
    // buffer.
    m.set(std::move(spare), round);
    ASSERT_TRUE(m.remove(std::string_view(round % 2 ? "a key too long to be short: 1" : "a key too long to be short: 2"),
                         &spare));
  };
  for (int round = 0; round < 4; ++round) cycle(round);
  const uint64_t before = testsupport::allocations();
  for (int round = 4; round < 100; ++round) cycle(round);
  EXPECT_EQ(testsupport::allocations() - before, 0u);
  // The last round is 99, which is odd.
  EXPECT_EQ(spare, "a key too long to be short: 1");
  EXPECT_TRUE(m.empty());
}

TEST(OrderedMap, ItsVersionChangesWithEveryChangeAndIsNoOtherMapsVersion) {
  core::OrderedMap<int32_t, int> m;
  std::vector<uint64_t> seen{m.version()};
  m.set(1, 1);
  seen.push_back(m.version());
  m.set(1, 2);
  seen.push_back(m.version());
  m.remove(1);
  seen.push_back(m.version());
  EXPECT_FALSE(m.remove(1));  // no change, same version
  EXPECT_EQ(m.version(), seen.back());
  m.clear();
  // The map was already empty, yet clear still counts as a change.
  seen.push_back(m.version());
  core::OrderedMap<int32_t, int> other;
  for (int k = 0; k < 5; ++k) other.set(k, k);
  seen.push_back(other.version());
  std::sort(seen.begin(), seen.end());
  // After sorting, equal versions would be neighbours; finding none shows that all six differ, the
  // other map's included.
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
}

}  // namespace
