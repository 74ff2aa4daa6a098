// Registers every class once for the whole test binary, the test scripts
// too, and opens the one application and window (offscreen) whose renderer
// the image calls that draw on the GPU use.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "BehaviorFixture.h"
#include "ScriptFixture.h"
#include "platform/app/Application.h"
#include "platform/app/WindowAttributes.h"
#include "support/SceneBuilder.h"

namespace {
std::unique_ptr<platform::app::Application> g_app;

class RegisterClasses : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    // The scene builder registers the same classes, once per process.
    scenebuilder::registerAllOnce();
    behavior_test::registerTestScripts();
    g_app = std::make_unique<platform::app::Application>(
        platform::app::Application::Meta{"tests", "tests", "dd", "1", "1", "dd.behavior.tests"});
    platform::app::WindowAttributes attrs;
    attrs.title = "behavior tests";
    attrs.width = 320;
    attrs.height = 200;
    g_app->createWindow(attrs);
  }
  void TearDown() override { g_app.reset(); }
};
}  // namespace

namespace scripttest {
platform::app::Application& application() { return *g_app; }
}  // namespace scripttest

namespace {
const ::testing::Environment* const kEnv = ::testing::AddGlobalTestEnvironment(new RegisterClasses);
}  // namespace
