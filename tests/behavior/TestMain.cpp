// Registers every class once for the whole test binary, the test scripts too.
#include <gtest/gtest.h>

#include "BehaviorFixture.h"
#include "support/SceneBuilder.h"

namespace {
class RegisterClasses : public ::testing::Environment {
 public:
  void SetUp() override {
    scenebuilder::registerAllOnce();
    behavior_test::registerTestScripts();
  }
};
const ::testing::Environment* const kEnv = ::testing::AddGlobalTestEnvironment(new RegisterClasses);
}  // namespace
