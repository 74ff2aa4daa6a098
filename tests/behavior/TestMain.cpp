// Registers every class once for the whole test binary, the test scripts too.
#include <gtest/gtest.h>

#include "BehaviorFixture.h"
#include "behavior/registerClasses.h"
#include "box2D/registerClasses.h"
#include "core/registerClasses.h"
#include "engine/registerClasses.h"
#include "graphics/registerClasses.h"
#include "io/registerClasses.h"
#include "io/zrf/RecordClasses.h"
#include "models/registerClasses.h"
#include "platform/registerClasses.h"
#include "utils/registerClasses.h"
#include "zrf/registerClasses.h"

namespace {
class RegisterClasses : public ::testing::Environment {
 public:
  void SetUp() override {
    core::registerClasses();
    platform::registerClasses();
    zrf::registerClasses();
    com::tessary::io::zrf::registerClasses();
    box2D::registerClasses();
    com::tessary::utils::registerClasses();
    com::tessary::graphics::registerClasses();
    com::tessary::models::registerClasses();
    com::tessary::io::registerClasses();
    com::tessary::behavior::registerClasses();
    com::tessary::registerClasses();
    behavior_test::registerTestScripts();
  }
};
const ::testing::Environment* const kEnv = ::testing::AddGlobalTestEnvironment(new RegisterClasses);
}  // namespace
