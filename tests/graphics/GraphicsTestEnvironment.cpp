/*
 * Registers a global environment that creates the one application and window before the first test
 * and destroys them after the last. The accessors and the stage render work on that shared
 * instance, so they may be called only in between.
 */
#include "GraphicsTestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "engine/registerClasses.h"
#include "platform/app/WindowAttributes.h"

namespace graphics_test {

namespace {
std::unique_ptr<platform::app::Application> g_app;

class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    // The last argument 0 keeps a value already set outside, and the variables must be in place
    // before the application starts SDL and GL.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("PLATFORM_GL_CHECK", "1", 0);
    com::tessary::registerEngineAndBelow();
    g_app = std::make_unique<platform::app::Application>(
        platform::app::Application::Meta{"graphics", "graphics", "dd", "1", "1", "dd.graphics"});
    platform::app::WindowAttributes attrs;
    attrs.title = "graphics tests";
    g_app->createWindow(attrs);
  }
  void TearDown() override { g_app.reset(); }
};

// The initializer runs before main, and the comma expression discards the returned pointer; gtest
// owns the environment.
const bool kRegistered = (::testing::AddGlobalTestEnvironment(new Environment), true);
}  // namespace

platform::app::Application& application() { return *g_app; }
platform::display::Stage& stage() { return g_app->stage(); }
platform::render::Renderer& renderer() { return g_app->renderer(); }

core::Ref<platform::display::BitmapData> renderStage() {
  renderer().renderFrame(stage());
  return renderer().readPixels({0, 0, double(stage().stageWidth()), double(stage().stageHeight())});
}


std::string hex(uint32_t p) {
  char b[16];
  std::snprintf(b, sizeof b, "%08X", p);
  return b;
}

}  // namespace graphics_test
