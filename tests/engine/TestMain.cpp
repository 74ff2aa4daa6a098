// Registers every class once for the whole test binary.
#include <gtest/gtest.h>

#include "EngineFakes.h"
#include "core/registerClasses.h"
#include "engine/registerClasses.h"
#include "graphics/registerClasses.h"
#include "models/registerClasses.h"

namespace {
class RegisterClasses : public ::testing::Environment {
 public:
  void SetUp() override {
    core::registerClasses();
    com::tessary::models::registerClasses();
    com::tessary::graphics::registerClasses();
    com::tessary::registerClasses();
    engine_test::FakeDisplay::registerClass();
    engine_test::FakeUniversal::registerClass();
  }
};
const ::testing::Environment* const kEnv = ::testing::AddGlobalTestEnvironment(new RegisterClasses);
}  // namespace
