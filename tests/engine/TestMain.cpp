// Registers every class once for the whole test binary.
#include <gtest/gtest.h>

#include "EngineFakes.h"
#include "engine/registerClasses.h"

namespace {
class RegisterClasses : public ::testing::Environment {
 public:
  void SetUp() override {
    com::tessary::registerEngineAndBelow();
    engine_test::FakeApplicationMain::registerClass();
    Universal::am = &engine_test::FakeApplicationMain::staticClass();
  }
};
const ::testing::Environment* const kEnv = ::testing::AddGlobalTestEnvironment(new RegisterClasses);
}  // namespace
