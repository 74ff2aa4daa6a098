/*
 * Sets up the game's screen and starts the engine. Being added to the stage triggers the first
 * screen set-up, which gathers the configuration, has ScreenLayout compute the numbers and applies
 * them to the window, this object and the engine's static scale fields. When preloading completes,
 * the engine is built over this object and the stage is told of its size. The window and the
 * application class are static pointers that are set from outside, and the code that uses them
 * allows for null.
 */
#include "engine/Universal.h"

#include "core/Array.h"
#include "core/ClassBuilder.h"
#include "core/Reflect.h"
#include "core/Trace.h"
#include "engine/Config.h"
#include "engine/Engine.h"
#include "engine/ScreenLayout.h"
#include "graphics/Scale.h"
#include "platform/app/Application.h"
#include "platform/app/UncaughtErrors.h"
#include "platform/app/Window.h"
#include "platform/app/WindowObject.h"
#include "platform/display/Stage.h"
#include "platform/events/EventNames.h"
#include "platform/events/FullScreenEvent.h"
#include "platform/sys/Log.h"

using com::tessary::Config;
using com::tessary::Engine;
using com::tessary::ScreenLayout;
using platform::display::StageDisplayState;

const core::Class* Universal::am = nullptr;
platform::app::Window* Universal::window = nullptr;
double Universal::windowWidth = 0;
double Universal::windowHeight = 0;
double Universal::logicalWidth = 0;
double Universal::logicalHeight = 0;
core::Dynamic Universal::oldTrace;

DD_DEFINE_CLASS(Universal, "Universal")

Universal::Universal() {
  // The id is kept so that onAdded can remove this listener.
  addedId_ = addEventListener(platform::events::names::ADDED_TO_STAGE,
                              [this](platform::events::Event& e) { onAdded(e); });
}

void Universal::onAdded(platform::events::Event&) {
  // Removed first, so that adding the object to a stage again does not repeat the set-up.
  removeEventListener(addedId_);
  // The shape must exist before initScreen, which draws the bars into it and skips them when it is
  // null.
  maskLayer = core::make<platform::display::Shape>();
  initScreen(Config::startInFullScreen);
}

double Universal::getDesiredScale(double availableWidth, double availableHeight, int32_t gameWidth, int32_t gameHeight) {
  return ScreenLayout::getDesiredScale(availableWidth, availableHeight, gameWidth, gameHeight);
}

void Universal::initScreen(bool full) {
  platform::display::Stage* st = stage();
  // Off the stage there is no screen size to read, so the earlier layout stays as it is.
  if (!st) return;

  // The enabled scales as the shared instances the layout searches for.
  std::vector<const com::tessary::graphics::Scale*> enabled;
  // Entries of another type are skipped. The pointers are borrowed from the configuration's list,
  // which must keep its scales alive until the layout is computed.
  if (Config::scales)
    for (const core::Dynamic& s : Config::scales->items())
      if (auto* scale = s.as<com::tessary::graphics::Scale>()) enabled.push_back(scale);

  ScreenLayout::Input in;
  in.stageWidth = Config::stageWidth;
  in.stageHeight = Config::stageHeight;
  in.gameScale = Config::gameScale;
  in.scaleMode = Config::scaleMode;
  in.scales = &enabled;
  in.scalesText = core::Dynamic(Config::scales).toString();
  in.forceHiResAssets = Config::forceHiResAssets;
  in.full = full;
  in.fullScreenWidth = st->fullScreenWidth();
  in.fullScreenHeight = st->fullScreenHeight();
  // The layout is computed from the screen size read above, before the display state changes
  // below.
  const ScreenLayout::Result r = ScreenLayout::compute(in);

  st->setDisplayState(full ? StageDisplayState::FullScreenInteractive : StageDisplayState::Normal);
  st->setLogicalSize(0, 0);
  // Only windowed set-up asks for a resize, and without a window the rest of the layout is still
  // applied.
  if (r.resizeWindow && window) window->resize(r.windowResizeW, r.windowResizeH);
  // The parent goes back to the origin at scale 1, or its own offset and scale would be added to
  // the root's computed ones.
  if (auto* container = parent()) {
    container->setX(0), container->setY(0);
    container->setScaleX(1), container->setScaleY(1);
  }
  setX(0), setY(0);
  setScaleX(1), setScaleY(1);
  Engine::stage = core::Ref<platform::display::Stage>(st);
  windowWidth = r.windowWidth;
  windowHeight = r.windowHeight;
  // These statics are rewritten by each set-up, so a value read before a switch between windowed
  // and full screen may no longer hold after it.
  Engine::SCALE = r.assetScale;
  Engine::IMG_BASE = r.imgBase;
  setScaleX(r.scaleX);
  setScaleY(r.scaleY);
  setX(r.x);
  setY(r.y);
  logicalWidth = r.logicalWidth;
  logicalHeight = r.logicalHeight;
  Engine::screenScaleX = scaleX();
  Engine::screenScaleY = scaleY();
  if (maskLayer) {
    platform::display::Graphics& g = maskLayer->graphics();
    // Set-up can run again, and without the clear the bars of the earlier layout would remain
    // under the new ones. A layout without bars leaves the shape empty.
    g.clear();
    for (const ScreenLayout::Rect& bar : r.bars) {
      g.beginFill(st->color(), 1);
      g.drawRect(bar.x, bar.y, bar.width, bar.height);
      g.endFill();
    }
  }
  for (const std::string& line : r.traces) DD_TRACE(line);
}

void Universal::preloaderComplete() {
  try {
    core::make<Engine>(core::Ref<Universal>(this));
  } catch (...) {
    // The stage's error handling traces it; unless a listener prevented the
    // event, the error ends the program.
    if (!platform::app::reportUncaughtError(std::current_exception())) throw;
  }
  // Also reached when building the engine threw and a listener prevented the error event, so the
  // stage events below do not prove that an engine exists.
  platform::display::Stage* st = stage();
  if (!st) return;
  // Sent after the engine is built, so that listeners added during its construction receive it
  // too.
  platform::events::Event resize(platform::events::names::RESIZE);
  st->dispatchEvent(resize);
  if (window && window->fullscreenFlag()) {
    platform::events::FullScreenEvent fs(platform::events::names::FULL_SCREEN, true, true);
    st->dispatchEvent(fs);
  }
}

void Universal::initWindow(platform::app::Window* w) {
  // Only the pointer is stored; the window must outlive its use here, or be replaced by another
  // call.
  window = w;
  // Top-left alignment (6) and no scaling (2): the platform neither moves nor
  // scales the content; initScreen does.
  if (platform::app::Application* app = platform::app::Application::current()) {
    app->stage().align = 6;
    app->stage().scaleMode = 2;
  }
}

void Universal::setupTracing(bool force) {
  // Built only while the field is null, so later calls keep the same function. Scripts can reach
  // this field through the class registration, and one set to null is built again by the next
  // call.
  if (oldTrace.isNull())
    oldTrace = core::Dynamic(core::Function::make([](core::Args a) {
      core::trace(core::arg(a, 0).toString(), core::TracePos{"Universal", 0, "Universal", "oldTrace"});
      return core::Dynamic();
    }));
  // The trace switch and the platform's log level change together: release mode without force
  // gives off and level 0, while force gives on and level 5 in either mode.
  const bool on = force || !Config::releaseMode;
  core::setTraceEnabled(on);
  platform::sys::setLogLevel(on ? 5 : 0);
}

void Universal::reloadGame() {
  // The class is known only through its descriptor, so the method is called by name. Before am is
  // set, the call does nothing.
  if (am) core::callStatic(*am, "reloadGame", {});
}

void Universal::addReloadListener(const core::Dynamic& listener) {
  if (!am) return;
  // The local keeps the list alive while the raw pointer below is used. If the static holds no
  // array, the listener is dropped silently.
  core::Dynamic listeners = core::getStatic(*am, "reloadListeners");
  if (auto* list = listeners.as<core::Array>()) list->push(listener);
}

void Universal::registerClass() {
  // The names given here are what scripts and reflection look up, so renaming a C++ member must
  // leave its string unchanged. The class pointer is exposed as its name and the window as a
  // wrapper object, since neither is a script value itself.
  core::ClassBuilder<Universal>(staticClass())
      .parent<platform::display::Sprite>()
      .ctor<>()
      .field("maskLayer", &Universal::maskLayer)
      .method("initScreen", &Universal::initScreen)
      .method("initServices", &Universal::initServices)
      .method("preloaderComplete", &Universal::preloaderComplete)
      // The handler of "addedToStage"; the event itself is not read.
      .dynamicMethod("onAdded",
                     [](Universal& u, core::Args) {
                       // onAdded takes an event by reference, so a fresh one stands in for
                       // whatever the caller passed.
                       platform::events::Event added(platform::events::names::ADDED_TO_STAGE);
                       u.onAdded(added);
                       return core::Dynamic();
                     })
      .staticValue("am", [] { return am ? core::Dynamic(am->name()) : core::Dynamic(); })
      .staticValue("window", [] { return core::Dynamic(platform::app::WindowObject::of(window)); })
      .staticField("windowWidth", &windowWidth)
      .staticField("windowHeight", &windowHeight)
      .staticField("logicalWidth", &logicalWidth)
      .staticField("logicalHeight", &logicalHeight)
      .staticField("oldTrace", &oldTrace)
      .staticMethod("getDesiredScale", &Universal::getDesiredScale)
      .staticFunction("initWindow",
                      [](core::Args a) {
                        // An argument that is not a window object stores null, which turns window
                        // resizing off.
                        auto* w = core::arg(a, 0).as<platform::app::WindowObject>();
                        initWindow(w ? w->window() : nullptr);
                        return core::Dynamic();
                      })
      .staticFunction("setupTracing",
                      [](core::Args a) {
                        setupTracing(core::arg(a, 0).toBool());
                        return core::Dynamic();
                      })
      .staticFunction("reloadGame", [](core::Args) { reloadGame(); return core::Dynamic(); })
      .staticFunction("addReloadListener", [](core::Args a) {
        addReloadListener(core::arg(a, 0));
        return core::Dynamic();
      });
}
