// Registers every class once and makes the one headless application of the
// test binary, on the manual clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "InputFixture.h"
#include "engine/Universal.h"
#include "engine/registerClasses.h"
#include "platform/sys/Timer.h"

namespace input_test {

namespace {
// Holds the one Application all tests share. The environment's SetUp, run by gtest before the
// first test, registers the classes, sets the manual clock and then creates the application and
// its window; TearDown destroys it, so application() may be called only between the two.
std::unique_ptr<platform::app::Application> gApp;

class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    // The final 0 keeps a value the caller has already set. These lines must precede the
    // application, which starts SDL.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("PLATFORM_DESKTOP_SIZE", "1920x1080", 0);
    com::tessary::registerEngineAndBelow();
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
// Registers during static initialization, before main; gtest owns and deletes the object.
const ::testing::Environment* const kEnv = ::testing::AddGlobalTestEnvironment(new Environment);
}  // namespace

platform::app::Application& application() { return *gApp; }

}  // namespace input_test
