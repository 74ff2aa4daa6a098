/*
 * Tests the integer-keyed and string-keyed lazy maps with a loader that counts its calls. A get
 * that finds nothing in the backing map calls the loader, stores the answer there and returns it,
 * so a second get needs no call. The count tells a hit from a load, and the backing map is read
 * directly to show where answers end up. The last test builds the string map by class name, after
 * registerClasses has run.
 */
#include <gtest/gtest.h>

#include "utils/UtilsTestSupport.h"

#include <string>
#include <vector>

#include "core/Reflect.h"
#include "core/ThrownString.h"
#include "utils/LazyIntMap.h"
#include "utils/LazyStringMap.h"

using namespace com::tessary::utils;

namespace {

// A loader that counts its calls and answers a value per key (null for keys
// below 0 or equal to "none").
struct CountingLoader {
  int calls = 0;
  core::Ref<core::Function> fn() {
    // The function captures this, so the loader object must outlive the last call made through any
    // map that holds it.
    return core::Function::make([this](core::Args a) -> core::Dynamic {
      ++calls;
      const core::Dynamic& key = core::arg(a, 0);
      if (key.isString())
        return key.asString() == "none" ? core::Dynamic() : core::Dynamic("loaded " + key.asString());
      return key.toInt() < 0 ? core::Dynamic() : core::Dynamic(key.toInt() * 10);
    });
  }
};

TEST(LazyIntMap, LoadsEachKeyOnceAndNeverFromExists) {
  CountingLoader loader;
  auto backing = core::make<core::IntMap>();
  auto lazy = core::make<LazyIntMap>(backing, loader.fn());
  EXPECT_FALSE(lazy->exists(3));
  // exists must not load or store on a miss; otherwise the get below would not be the first call.
  EXPECT_EQ(loader.calls, 0);
  EXPECT_EQ(lazy->get(3).toInt(), 30);
  EXPECT_EQ(lazy->get(3).toInt(), 30);
  EXPECT_EQ(loader.calls, 1);
  EXPECT_TRUE(lazy->exists(3));
  EXPECT_EQ(backing->get(3).toInt(), 30);
  lazy->set(4, 7);
  EXPECT_EQ(lazy->get(4).toInt(), 7);
  EXPECT_EQ(loader.calls, 1);
  // The loaded key 3 and the written key 4 are both listed, with 3 * 10 = 30 and 7 as their
  // values.
  EXPECT_EQ(lazy->keys()->items(), (std::vector<core::Dynamic>{3, 4}));
  EXPECT_EQ(lazy->iterator()->items(), (std::vector<core::Dynamic>{30, 7}));
}

TEST(LazyIntMap, AStoredNullCountsAsAMissAndLoadsAgain) {
  CountingLoader loader;
  auto lazy = core::make<LazyIntMap>(core::make<core::IntMap>(), loader.fn());
  EXPECT_TRUE(lazy->get(-1).isNull());
  // The first get stored the loader's null, so the key exists, yet get takes a null value for a
  // miss and asks again.
  EXPECT_TRUE(lazy->exists(-1));
  EXPECT_TRUE(lazy->get(-1).isNull());
  EXPECT_EQ(loader.calls, 2);
  lazy->get(5);
  EXPECT_TRUE(lazy->remove(5));
  EXPECT_FALSE(lazy->remove(5));
  lazy->get(5);
  lazy->set(5, nullptr);
  lazy->get(5);
  // Two loads for -1, then three for 5: the first get, the get after remove and the get after null
  // was set.
  EXPECT_EQ(loader.calls, 5);
}

TEST(LazyStringMap, MissWithoutLoaderOrWithAFailingLoaderStoresNothing) {
  auto noLoader = core::make<LazyStringMap>(core::make<core::StringMap>(), nullptr);
  try {
    noLoader->get("a");
    FAIL() << "expected an error";
  } catch (const core::ThrownString& e) {
    EXPECT_EQ(e.text(), "Null Function Pointer");
  }
  EXPECT_FALSE(noLoader->exists("a"));

  auto failing = core::make<LazyStringMap>(
      core::make<core::StringMap>(),
      core::Function::make([](core::Args) -> core::Dynamic { throw core::ThrownString("no such record"); }));
  EXPECT_THROW(failing->get("b"), core::ThrownString);
  EXPECT_FALSE(failing->exists("b"));
}

TEST(LazyStringMap, ALoaderThatWritesTheKeyItselfLeavesOneEntry) {
  auto backing = core::make<core::StringMap>();
  auto lazy = core::make<LazyStringMap>(backing, core::Function::make([backing](core::Args a) {
                                          // Runs before get stores its own answer, so "final" has
                                          // to replace "early" rather than add a second entry.
                                          backing->set(core::arg(a, 0).asString(), "early");
                                          return core::Dynamic("final");
                                        }));
  EXPECT_EQ(lazy->get("k").asString(), "final");
  EXPECT_EQ(backing->size(), 1u);
  EXPECT_EQ(backing->get(std::string("k")).asString(), "final");
}

TEST(LazyMaps, AreReachableByName) {
  utils_test::registerClasses();
  CountingLoader loader;
  const core::Dynamic args[] = {core::Dynamic(core::make<core::StringMap>()), core::Dynamic(loader.fn())};
  core::Ref<core::Object> lazy = core::createInstance("com.tessary.utils.LazyStringMap", args);
  ASSERT_TRUE(lazy);
  const core::Dynamic key[] = {"hero"};
  EXPECT_EQ(core::callMethod(*lazy, "get", key).asString(), "loaded hero");
  EXPECT_TRUE(core::callMethod(*lazy, "exists", key).toBool());
  EXPECT_EQ(loader.calls, 1);
  auto* map = core::getField(*lazy, "map").as<core::StringMap>();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->size(), 1u);
}

}  // namespace
