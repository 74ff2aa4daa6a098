/*
 * These tests copy object graphs and compare addresses as well as contents. Containers and class
 * instances must come back as new objects with equal values, functions stay shared, and an object
 * reached twice is copied once. The copied fields are found through the registered classes, so the
 * fixture registers them first.
 */
#include <gtest/gtest.h>

#include "utils/UtilsTestSupport.h"

#include "core/Maps.h"
#include "utils/Copier.h"
#include "utils/RGB.h"

using namespace com::tessary::utils;

namespace {

class CopierTest : public ::testing::Test {
 protected:
  void SetUp() override { utils_test::registerClasses(); }
  Copier copier;
};

// The graph is an integer map holding a string map holding a list, so one copy passes through all
// three container kinds.
TEST_F(CopierTest, CopiesNestedContainersAndSharesNothingChangeable) {
  auto inner = core::make<core::Array>(std::vector<core::Dynamic>{1, 2.5, "x"});
  auto map = core::make<core::StringMap>();
  map->set("list", inner);
  map->set("n", 3);
  auto ints = core::make<core::IntMap>();
  ints->set(7, map);
  core::Dynamic copy = copier.copy(core::Dynamic(ints));
  auto* c = copy.as<core::IntMap>();
  ASSERT_NE(c, nullptr);
  ASSERT_NE(c, ints.get());
  auto* cmap = c->get(7).as<core::StringMap>();
  ASSERT_NE(cmap, nullptr);
  EXPECT_NE(cmap, map.get());
  auto* clist = cmap->get(std::string("list")).as<core::Array>();
  ASSERT_NE(clist, nullptr);
  EXPECT_NE(clist, inner.get());
  // A change to the source after copying must not reach the copy, which keeps its three entries.
  inner->push(4);
  EXPECT_EQ(clist->size(), 3u);
  // Numbers keep their kind: 2.5 stays a float and 3 stays an integer.
  EXPECT_TRUE((*clist)[1].isFloat());
  EXPECT_TRUE(cmap->get(std::string("n")).isInt());
}

TEST_F(CopierTest, KeepsSharingAndCyclesAndSharesFunctions) {
  auto a = core::make<core::Array>();
  auto shared = core::make<core::Array>();
  auto fn = core::Function::make([](core::Args) { return core::Dynamic(); });
  a->push(shared);
  a->push(shared);
  // The list contains itself, so the copier must know the new list before it fills it; the copy
  // then points to itself and not back to the source.
  a->push(a);
  a->push(fn);
  core::Dynamic copied = copier.copy(core::Dynamic(a));
  auto* c = copied.as<core::Array>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ((*c)[0].asObject(), (*c)[1].asObject());
  EXPECT_NE((*c)[0].asObject(), shared.get());
  EXPECT_EQ((*c)[2].asObject(), c);
  EXPECT_EQ((*c)[3].asObject(), fn.get());
  // Both lists contain themselves; break the cycles so they are freed.
  c->clear();
  a->clear();
}

TEST_F(CopierTest, CopiesInstancesFieldByFieldThroughTheirClass) {
  auto rgb = core::make<RGB>(0.1, 0.2, 0.3);
  core::Dynamic copied = copier.copy(core::Dynamic(rgb));
  auto* copy = copied.as<RGB>();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, rgb.get());
  EXPECT_EQ(copy->g, 0.2);
  EXPECT_EQ(copy->b, 0.3);
}

// With 200000 nested lists, one call per level could exhaust the stack.
TEST_F(CopierTest, CopiesVeryDeepListsWithoutRecursion) {
  auto root = core::make<core::Array>();
  core::Array* at = root.get();
  for (int i = 0; i < 200000; ++i) {
    auto next = core::make<core::Array>();
    // The parent takes ownership before the plain pointer moves on, so the new list outlives the
    // local reference.
    at->push(next);
    at = next.get();
  }
  core::Dynamic copy = copier.copy(core::Dynamic(root));
  EXPECT_NE(copy.asObject(), root.get());
  // Take both chains apart iteratively so that destruction does not recurse.
  for (core::Ref<core::Array> list : {root, copy.asRef<core::Array>()}) {
    while (list && !list->empty()) {
      // The next list is held before the current one is cleared. Clearing first would release the
      // whole remaining chain at once, one nested destructor per level.
      core::Ref<core::Array> next = (*list)[0].asRef<core::Array>();
      list->clear();
      list = next;
    }
  }
}

}  // namespace
