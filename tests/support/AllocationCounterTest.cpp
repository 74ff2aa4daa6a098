// The allocation counter leaves out the blocks the graphics driver asks the C
// library for, on its own threads or on ours, and whatever its own threads
// allocate through other libraries (its shader cache names, compresses and
// writes its files so), and counts the same blocks asked for by anyone else's
// module exactly, once each; the same holds for the bytes of the blocks that live. The driver's module is told by its file name; the
// other copy lies in a folder named "dri", which makes it no driver's.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/AllocationCounter.h"

namespace {

struct Work {
  std::string path;
  bool driver;
};

void PrintTo(const Work& work, std::ostream* out) {
  *out << work.path;
}

class AllocationCounterTest : public testing::TestWithParam<Work> {};

TEST_P(AllocationCounterTest, BlocksTheCLibraryTakesForAModuleCountAsThatModules) {
  const Work& work = GetParam();
  void* module = dlopen(work.path.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  auto here = reinterpret_cast<void (*)(int)>(dlsym(module, "dd_fixture_copies_here"));
  auto ownThread = reinterpret_cast<int (*)(int)>(dlsym(module, "dd_fixture_works_on_its_own_thread"));
  ASSERT_TRUE(here && ownThread);  // the module stays loaded: its thread lives on
  // Once first, so that the calls are bound and the module's thread runs.
  here(1);
  ASSERT_EQ(ownThread(1), 0);

  constexpr int kCopies = 40;
  const uint64_t beforeHere = testsupport::allocations();
  here(kCopies);
  const uint64_t onOurThread = testsupport::allocations() - beforeHere;
  const uint64_t beforeOwn = testsupport::allocations();
  ASSERT_EQ(ownThread(kCopies), 0);
  const uint64_t onItsThread = testsupport::allocations() - beforeOwn;

  // Anyone else's module has each block counted once: a copy is one, a formatted text
  // two (the C library formats into a block and trims it to the text's size), and a
  // compression five (the compressor's state and its four buffers).
  constexpr uint64_t kACopy = 1, kAText = 2, kACompression = 5;
  const uint64_t expectedHere = work.driver ? 0 : kCopies * (kACopy + kAText);
  const uint64_t expectedOwn = work.driver ? 0 : kCopies * (kACopy + kAText + kACompression);
  EXPECT_EQ(onOurThread, expectedHere);
  EXPECT_EQ(onItsThread, expectedOwn);
}

// The live bytes kept once tracking is on: a block of the driver's module is left out
// while it lives, anyone else's (the module's, the test's own) is in while it lives and
// out once freed.
TEST_P(AllocationCounterTest, LiveBytesHoldAModulesBlocksWhileTheyLiveAndNotTheDriversOnes) {
  const Work& work = GetParam();
  void* module = dlopen(work.path.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  auto keeps = reinterpret_cast<void* (*)(unsigned long)>(dlsym(module, "dd_fixture_keeps"));
  auto letsGo = reinterpret_cast<void (*)(void*)>(dlsym(module, "dd_fixture_lets_go"));
  ASSERT_TRUE(keeps && letsGo);
  letsGo(keeps(16));  // the calls bound

  constexpr unsigned long kSize = 1 << 20;
  testsupport::trackLiveBytes();
  const uint64_t start = testsupport::liveBytes();
  void* block = keeps(kSize);
  ASSERT_NE(block, nullptr);
  const uint64_t whileItLives = testsupport::liveBytes() - start;
  // Through a volatile pointer: an optimiser may drop a new and delete of a block
  // nobody reads.
  char* volatile ours = new char[kSize];
  const uint64_t withOurs = testsupport::liveBytes() - start;
  delete[] ours;
  letsGo(block);
  const uint64_t afterwards = testsupport::liveBytes() - start;

  // A block is kept at the size the allocator made it: a page more at most.
  constexpr uint64_t kSlack = 4096;
  if (work.driver) {
    EXPECT_EQ(whileItLives, 0u);
  } else {
    EXPECT_GE(whileItLives, kSize);
    EXPECT_LE(whileItLives, kSize + kSlack);
  }
  EXPECT_GE(withOurs - whileItLives, kSize);
  EXPECT_LE(withOurs - whileItLives, kSize + kSlack);
  EXPECT_EQ(afterwards, 0u);
}

INSTANTIATE_TEST_SUITE_P(Modules, AllocationCounterTest,
                         testing::Values(Work{DD_FIXTURE_DRIVER_MODULE, true}, Work{DD_FIXTURE_PLAIN_MODULE, false}),
                         [](const testing::TestParamInfo<Work>& info) {
                           return std::string(info.param.driver ? "ADriversModule" : "AnyOtherModule");
                         });

}  // namespace
