#include <gtest/gtest.h>

#include <vector>

#include "core/Array.h"
#include "core/Dynamic.h"
#include "core/Object.h"

namespace {

// The live count follows construction, copies and destruction of every object,
// held directly or through references and dynamic values.
TEST(ObjectTest, LiveCountFollowsEveryObjectMadeAndFreed) {
  const int64_t before = core::Object::liveCount();
  {
    core::Object plain;
    EXPECT_EQ(core::Object::liveCount(), before + 1);
    core::Object copy(plain);
    EXPECT_EQ(core::Object::liveCount(), before + 2);
    std::vector<core::Dynamic> held;
    for (int i = 0; i < 10; ++i) held.emplace_back(core::make<core::Array>());
    EXPECT_EQ(core::Object::liveCount(), before + 12);
    held.resize(4);
    EXPECT_EQ(core::Object::liveCount(), before + 6);
  }
  EXPECT_EQ(core::Object::liveCount(), before);
}

}  // namespace
