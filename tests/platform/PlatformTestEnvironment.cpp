/*
 * Starts one application with a window before the first test and shares it, its stage and its
 * renderer with the tests through the accessors below. A static initializer registers the
 * environment, so SetUp runs ahead of the tests and TearDown destroys the application after them.
 * With PLATFORM_TEST_CONTEXT_PROBE set, the process instead tries one window creation and exits
 * with a code for the result.
 */
#include "PlatformTestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "core/registerClasses.h"
#include "platform/registerClasses.h"
#include "platform/sys/PlatformError.h"
#include "platform/sys/Random.h"

namespace platform::test {

namespace {
std::unique_ptr<app::Application> g_app;

// Child mode of the context-failure test: start up, report how window
// creation ended on standard output, and exit with 3 for a Context error.
[[noreturn]] void probeContext() {
  try {
    app::Application app;
    app.createWindow(app::WindowAttributes{});
    std::printf("context created\n");
    // _Exit does not flush stdio, so a buffered line would be lost without this.
    std::fflush(stdout);
    std::_Exit(5);
  } catch (const sys::PlatformError& e) {
    std::printf("Error : %s\n", e.what());
    std::fflush(stdout);
    std::_Exit(e.kind == sys::PlatformError::Kind::Context ? 3 : 4);
  }
}

class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    // The last argument 0 keeps a value already set, so the caller's environment overrides these
    // defaults.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("PLATFORM_GL_CHECK", "1", 0);
    setenv("PLATFORM_DESKTOP_SIZE", "1920x1080", 0);
    core::registerClasses();
    platform::registerClasses();
    if (std::getenv("PLATFORM_TEST_CONTEXT_PROBE")) probeContext();
    g_app = std::make_unique<app::Application>(app::Application::Meta{"tests", "tests", "dd", "1", "1", "dd.tests"});
    app::WindowAttributes attrs;
    attrs.title = "platform tests";
    attrs.frameRate = 65;
    g_app->createWindow(attrs);
  }
  void TearDown() override { g_app.reset(); }
};

// The comma expression yields true after registering; GoogleTest takes ownership of the
// environment.
const bool kRegistered = (::testing::AddGlobalTestEnvironment(new Environment), true);
}  // namespace

// Valid only between SetUp and TearDown; g_app is null otherwise.
app::Application& application() { return *g_app; }
display::Stage& stage() { return g_app->stage(); }
render::Renderer& renderer() { return g_app->renderer(); }

core::Ref<display::BitmapData> renderStage() {
  renderer().renderFrame(stage());
  return renderer().readPixels({0, 0, double(stage().stageWidth()), double(stage().stageHeight())});
}

void clearStage() { stage().removeChildren(); }

// Pads to eight digits: 0xFF00 becomes "0000FF00".
std::string hex(uint32_t p) {
  char b[16];
  std::snprintf(b, sizeof b, "%08X", p);
  return b;
}

}  // namespace platform::test
