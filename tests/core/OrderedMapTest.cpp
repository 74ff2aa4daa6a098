#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Maps.h"
#include "core/OrderedMap.h"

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
  EXPECT_EQ(byObject.get(static_cast<core::Object*>(k2.get())).toString(), "two");
  EXPECT_TRUE(byObject.remove(static_cast<core::Object*>(k1.get())));
  EXPECT_EQ(k1->refCount(), 1);  // the map let go of the removed key
  EXPECT_EQ(byObject.size(), 1u);
}

}  // namespace
