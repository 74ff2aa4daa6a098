// Registers every class once and makes the one headless application of the
// test binary, on the manual clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "InputFixture.h"
#include "behavior/registerClasses.h"
#include "box2D/registerClasses.h"
#include "core/registerClasses.h"
#include "engine/Universal.h"
#include "engine/registerClasses.h"
#include "graphics/registerClasses.h"
#include "input/registerClasses.h"
#include "io/registerClasses.h"
#include "io/zrf/RecordClasses.h"
#include "models/registerClasses.h"
#include "platform/registerClasses.h"
#include "platform/sys/Timer.h"
#include "utils/registerClasses.h"
#include "zrf/registerClasses.h"

namespace input_test {

namespace {
std::unique_ptr<platform::app::Application> gApp;

class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("PLATFORM_DESKTOP_SIZE", "1920x1080", 0);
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
    com::tessary::input::registerClasses();
    com::tessary::registerClasses();
    platform::sys::setManualClock(true);
    gApp = std::make_unique<platform::app::Application>(
        platform::app::Application::Meta{"input tests", "input tests", "dd", "1", "1", "dd.input.tests"});
    platform::app::WindowAttributes attrs;
    attrs.title = "input tests";
    attrs.width = 960;
    attrs.height = 600;
    attrs.frameRate = 65;
    gApp->createWindow(attrs);
    Universal::initWindow(gApp->window());
  }
  void TearDown() override { gApp.reset(); }
};
const ::testing::Environment* const kEnv = ::testing::AddGlobalTestEnvironment(new Environment);
}  // namespace

platform::app::Application& application() { return *gApp; }

}  // namespace input_test
