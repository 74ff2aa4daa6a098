/*
 * Starts the program, restarts the game inside it and shuts it down. main and launch both load the
 * settings and then run prepare, which builds the application, its window and the root display
 * object and starts the preload; main alone goes on, through create, into the event loop. Settings
 * have to be loaded before prepare, because it reads Config for antialiasing and error handling.
 * When the preloader reports completion the root object takes over, and reloadGame makes that same
 * call on a fresh root after resetting the engine's static state.
 */
#include "engine/ApplicationMain.h"

#include <string>

#include "core/ClassBuilder.h"
#include "core/Maps.h"
#include "core/Trace.h"
#include "box2D/registerClasses.h"
#include "core/registerClasses.h"
#include "engine/Config.h"
#include "engine/Engine.h"
#include "engine/GameDataHooks.h"
#include "engine/ManifestResources.h"
#include "engine/Universal.h"
#include "engine/registerClasses.h"
#include "engine/seams/Seams.h"
#include "graphics/registerClasses.h"
#include "io/zrf/RecordClasses.h"
#include "models/registerClasses.h"
#include "platform/app/Application.h"
#include "platform/app/UncaughtErrors.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/events/UncaughtErrorEvent.h"
#include "platform/registerClasses.h"
#include "scripts/TessaryPreloader.h"
#include "scripts/registerClasses.h"
#include "utils/registerClasses.h"
#include "zrf/registerClasses.h"

using com::tessary::Config;
using com::tessary::Engine;
namespace seams = com::tessary::seams;

// Plain pointer to the object owned_ holds; shutdown clears it before that object is destroyed.
platform::app::Application* ApplicationMain::app = nullptr;
core::Ref<Universal> ApplicationMain::universal;
// Listeners run at the start of reloadGame; entries that are not functions are skipped there.
core::Ref<core::Array> ApplicationMain::reloadListeners = core::make<core::Array>();
std::unique_ptr<platform::app::Application> ApplicationMain::owned_;

namespace {
// Gives the all-static ApplicationMain a class object that scripts can find by name; it has no
// state of its own.
class ApplicationMainClass : public core::Object {
  DD_OBJECT(ApplicationMainClass)
};
DD_DEFINE_CLASS(ApplicationMainClass, "ApplicationMain")
void ApplicationMainClass::registerClass() {
  core::ClassBuilder<ApplicationMainClass>(staticClass())
      .staticValue("universal", [] { return core::Dynamic(ApplicationMain::universal); })
      .staticField("reloadListeners", &ApplicationMain::reloadListeners)
      .staticFunction("main", [](core::Args) { return core::Dynamic(ApplicationMain::main()); })
      .staticFunction("create", [](core::Args a) { return core::Dynamic(ApplicationMain::create(core::arg(a, 0))); })
      .staticFunction("reloadGame", [](core::Args) {
        ApplicationMain::reloadGame();
        return core::Dynamic();
      });
}

// Every "IMG_BASE" in line replaced by base.
std::string withBase(std::string line, const std::string& base) {
  // The search resumes behind the inserted text, so a base that itself contains the token cannot
  // loop forever. With base "img/2x", "IMG_BASE/a.png" becomes "img/2x/a.png".
  static const std::string token = "IMG_BASE";
  for (size_t at = line.find(token); at != std::string::npos; at = line.find(token, at + base.size()))
    line.replace(at, token.size(), base);
  return line;
}

// Copies the start-up settings whose names are window or context attributes.
void applyOverrides(platform::app::WindowAttributes& w, const core::Dynamic& config) {
  // A config that is not a string map, such as the null that main passes, leaves the attributes as
  // prepare set them.
  auto* map = config.as<core::StringMap>();
  if (!map) return;
  for (auto& [name, v] : *map) {
    // A null x or y empties the optional instead of becoming 0. Names outside this chain are
    // ignored.
    if (name == "width") w.width = v.toInt();
    else if (name == "height") w.height = v.toInt();
    else if (name == "frameRate") w.frameRate = v.toFloat();
    else if (name == "title") w.title = v.toString();
    else if (name == "resizable") w.resizable = v.toBool();
    else if (name == "borderless") w.borderless = v.toBool();
    else if (name == "fullscreen") w.fullscreen = v.toBool();
    else if (name == "hidden") w.hidden = v.toBool();
    else if (name == "maximized") w.maximized = v.toBool();
    else if (name == "minimized") w.minimized = v.toBool();
    else if (name == "x") w.x = v.isNull() ? std::optional<int>() : std::optional<int>(v.toInt());
    else if (name == "y") w.y = v.isNull() ? std::optional<int>() : std::optional<int>(v.toInt());
    else if (name == "antialiasing") w.context.antialiasing = v.toInt();
    else if (name == "background") w.context.background = static_cast<uint32_t>(v.toInt());
    else if (name == "colorDepth") w.context.colorDepth = v.toInt();
    else if (name == "depth") w.context.depth = v.toBool();
    else if (name == "stencil") w.context.stencil = v.toBool();
    else if (name == "hardware") w.context.hardware = v.toBool();
    else if (name == "vsync") w.context.vsync = v.toBool();
    else if (name == "type") w.context.type = v.toString();
  }
}
}  // namespace

void ApplicationMain::registerAllClasses() {
  // Lower layers first; the game model registers its readers and behaviour
  // data with its own classes.
  core::registerClasses();
  platform::registerClasses();
  zrf::registerClasses();
  com::tessary::io::zrf::registerClasses();
  box2D::registerClasses();
  com::tessary::utils::registerClasses();
  com::tessary::graphics::registerClasses();
  com::tessary::models::registerClasses();
  com::tessary::registerClasses();
  scripts::registerClasses();
}

namespace {
void loadSettings() {
  // Tracing is switched on before the settings exist, so that loading them can already trace, and
  // is set up again with the default argument once Config is filled.
  Universal::am = &ApplicationMainClass::staticClass();
  Universal::setupTracing(true);
  Config::load();
  seams::input().loadInputConfig();
  Universal::setupTracing();
}
}  // namespace

// Returns the event loop's exit code, so it comes back only when the loop ends.
int ApplicationMain::main() {
  // The program plays the packaged game: the engine reads its data through the
  // loader and the game model.
  com::tessary::GameDataHooks::install();
  loadSettings();
  return create(core::Dynamic());
}

// Unlike main, this installs no GameDataHooks and returns once the preload has been started,
// without entering the event loop.
void ApplicationMain::launch(const core::Dynamic& config) {
  loadSettings();
  prepare(config);
}

int ApplicationMain::create(const core::Dynamic& config) {
  prepare(config);
  // 13.
  return app->exec();
}

void ApplicationMain::prepare(const core::Dynamic& config) {
  // 1-3.
  platform::app::Application::Meta meta;
  meta.build = "1";
  meta.company = "Tessary";
  meta.file = "Dusk and Dunes";
  meta.name = "Dusk and Dunes";
  meta.packageName = "com.tessary.duskanddunes";
  meta.version = "1.0.0";
  // On a repeated call the new application is built before the assignment destroys the earlier
  // one; app still points at the old object until the next line.
  owned_ = std::make_unique<platform::app::Application>(meta);
  app = owned_.get();
  // Comes before steps 10 and 12, which walk the library lists of ManifestResources.
  ManifestResources::init(config);
  // 4-6.
  platform::app::WindowAttributes attrs;
  attrs.title = "Dusk and Dunes";
  attrs.width = 960;
  attrs.height = 600;
  attrs.frameRate = 65;
  attrs.context.antialiasing = Config::antialias ? 2 : 0;
  attrs.context.background = 0;
  attrs.context.colorDepth = 32;
  attrs.context.depth = true;
  attrs.context.hardware = true;
  attrs.context.stencil = true;
  attrs.context.vsync = true;
  // The caller's values replace the defaults above only while the application has no window yet.
  if (!app->window()) applyOverrides(attrs, config);
  app->createWindow(attrs);
  // 7.
  if (!Config::releaseMode)
    app->rootLoaderInfo().uncaughtErrorEvents().addEventListener(
        "uncaughtError", [](platform::events::Event& e) { uncaughtErrorHandler(e); });
  // 8, 9.
  Universal::initWindow(app->window());
  universal = core::make<Universal>();
  app->rootContainer()->addChild(universal);
  // 10.
  const std::string base = Engine::IMG_BASE;
  core::Dynamic list = seams::graphics().getConfigText("config/preloadPaths.txt");
  if (list.isString()) {
    const std::string& text = list.asString();
    for (const core::Dynamic& l : ManifestResources::preloadLibraries->items()) {
      auto* lib = l.as<platform::assets::AssetLibrary>();
      if (!lib) continue;
      size_t start = 0;
      // Walks the text line by line and skips empty lines. For "a\n\nb" (size 4) start takes the
      // values 0, 2 and 3, giving "a", nothing and "b"; then it becomes 5 and the loop ends.
      while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) lib->preload[withBase(text.substr(start, end - start), base)] = true;
        start = end + 1;
      }
    }
  }
  // 11.
  auto preloader = core::make<scripts::TessaryPreloader>();
  // The callback holds this root object itself and does not look up the static when it fires.
  core::Ref<Universal> root = universal;
  preloader->onComplete.add([root] { root->preloaderComplete(); });
  // Progress and completion pass from the application's preloader to the scripts' one, whose
  // onComplete then starts the root. These captured references keep the scripts' preloader alive
  // after this function returns.
  app->preloader().onProgress.add([preloader](int loaded, int total) { preloader->onUpdate(loaded, total); });
  app->preloader().onComplete.add([preloader] { preloader->onLoaded(); });
  // 12.
  for (const core::Dynamic& l : ManifestResources::preloadLibraries->items())
    if (auto* lib = l.as<platform::assets::AssetLibrary>()) app->preloader().addLibrary(core::Ref<platform::assets::AssetLibrary>(lib));
  for (const core::Dynamic& n : ManifestResources::preloadLibraryNames->items()) app->preloader().addLibraryName(n.toString());
  // Started last: listeners and libraries are all in place, so even a load that finishes at once
  // is noticed.
  app->preloader().load();
}

void ApplicationMain::reloadGame() {
  // Unprotected: a throwing listener stops the reload before any reset.
  for (size_t i = 0; i < reloadListeners->size(); ++i) {
    // Held in a local, so the function outlives a listener that edits the list. The size is read
    // again on each pass, so listeners added meanwhile run too.
    core::Dynamic fn = (*reloadListeners)[i];
    if (auto* f = fn.as<core::Function>()) f->call({});
  }
  // These resets run while the old root is still attached; it is replaced only after
  // Engine::resetStatics.
  seams::behaviors().resetScript();
  seams::graphics().resetG();
  seams::actors().resetActor();
  seams::gameData().resetFont();
  seams::gameData().resetGameModel();
  seams::input().resetJoystick();
  seams::gameData().resetSoundChannel();
  seams::gameData().resetAnimation();
  seams::actors().resetCollision();
  seams::actors().resetCollisionPoint();
  seams::actors().resetCollisionInfo();
  seams::sceneDisplay().resetTileLayer();
  seams::graphics().resetTweenManager();
  seams::graphics().resetUtils();
  seams::gameData().resetData();
  seams::input().resetInput();
  Engine::resetStatics();

  // Moving the reference out leaves the static null during the removal, while old keeps the object
  // alive until the function ends.
  core::Ref<Universal> old = std::move(universal);
  if (old && old->parent()) old->parent()->removeChild(old.get());
  // Bindings are loaded again after resetInput and before the new root starts.
  seams::input().loadInputConfig();
  universal = core::make<Universal>();
  if (app) app->rootContainer()->addChild(universal);
  // No preload runs on a reload, so the call that normally follows it is made directly. Without an
  // application the new root is started but not displayed.
  universal->preloaderComplete();
}

// Prefers the thrown error and falls back to the event's text when there is none; an event of
// another class is traced by its type. prepare attaches this only when releaseMode is off.
void ApplicationMain::uncaughtErrorHandler(platform::events::Event& event) {
  if (auto* e = dynamic_cast<platform::events::UncaughtErrorEvent*>(&event))
    DD_TRACE(e->error ? platform::app::errorText(e->error) : e->text);
  else
    DD_TRACE(event.type);
}

// The order matters: engine statics go first, while root and application still exist, then the
// root is detached and released, and the application is destroyed last, when neither app nor
// Engine::stage points to it any more.
void ApplicationMain::shutdown() {
  Engine::resetStatics();
  if (universal && universal->parent()) universal->parent()->removeChild(universal.get());
  universal = nullptr;
  Engine::stage = nullptr;
  app = nullptr;
  owned_.reset();
}

// Forwards to the class above, which cannot be named outside this file because it sits in an
// unnamed namespace.
void ApplicationMain::registerClass() { ApplicationMainClass::registerClass(); }
