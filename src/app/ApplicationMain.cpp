/*
 * Brings the game up, restarts it in place and takes it down. main() and launch() load the
 * settings and then reach prepare(), which builds the application, manifest, window, root object
 * and preloader in that order; main() gets there through create(), which goes on into the event
 * loop. On a first start the preloader's completion calls preloaderComplete() on the root, while
 * reloadGame() swaps the root and makes that call itself. The unnamed-namespace classes expose the
 * same statics to scripts by name.
 */
#include "app/ApplicationMain.h"

#include <string>
#include <utility>

#include "app/ManifestResources.h"
#include "behavior/Script.h"
#include "core/ClassBuilder.h"
#include "core/Maps.h"
#include "core/Trace.h"
#include "engine/Config.h"
#include "engine/Data.h"
#include "engine/Engine.h"
#include "engine/Universal.h"
#include "graphics/G.h"
#include "input/Input.h"
#include "input/Joystick.h"
#include "models/Font.h"
#include "models/GameModel.h"
#include "models/SoundChannel.h"
#include "models/Actor.h"
#include "models/actor/Animation.h"
#include "models/scene/TileLayer.h"
#include "models/actor/Collision.h"
#include "models/actor/CollisionPoint.h"
#include "models/collision/CollisionInfo.h"
#include "platform/app/Application.h"
#include "platform/app/UncaughtErrors.h"
#include "platform/app/WindowObject.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/events/EventObject.h"
#include "platform/events/UncaughtErrorEvent.h"
#include "scripts/TessaryPreloader.h"
#include "utils/Utils.h"
#include "utils/motion/TweenManager.h"

using com::tessary::Config;
using com::tessary::Engine;

// Borrowed from owned_: set by prepare() and cleared by shutdown(). Code that may run outside that
// span has to test it for null.
platform::app::Application* ApplicationMain::app = nullptr;
core::Ref<Universal> ApplicationMain::universal;
// Made during static initialisation, so listeners can be added before there is an application.
// Neither reloadGame() nor shutdown() empties it, so a listener stays in force for later reloads.
core::Ref<core::Array> ApplicationMain::reloadListeners = core::make<core::Array>();
std::unique_ptr<platform::app::Application> ApplicationMain::owned_;

namespace {
// The application as scripts see it by name: a handle that reads
// ApplicationMain::app at each use, so that one kept past the application's
// end answers null instead of reaching the application that is gone.
class ApplicationHandle : public core::Object {
  DD_OBJECT(ApplicationHandle)
 public:
  // The one handle, made on first use; null while there is no application.
  static core::Dynamic current() {
    static core::Ref<ApplicationHandle> handle;
    // Tested before the handle, which is static and outlives the application: after shutdown() a
    // new lookup answers null even though the handle object still exists.
    if (!ApplicationMain::app) return core::Dynamic();
    if (!handle) handle = core::make<ApplicationHandle>();
    return core::Dynamic(handle);
  }
};
DD_DEFINE_CLASS(ApplicationHandle, "platform.app.Application")
void ApplicationHandle::registerClass() {
  core::ClassBuilder<ApplicationHandle>(staticClass())
      .computed("window",
                [](const ApplicationHandle&) {
                  // Read afresh at each access and not stored in the handle, since app may have
                  // been cleared since the script obtained it.
                  platform::app::Application* app = ApplicationMain::app;
                  return core::Dynamic(platform::app::WindowObject::of(app ? app->window() : nullptr));
                })
      // The application's identity, a copy: writing it changes nothing.
      .computed("meta", [](const ApplicationHandle&) {
        platform::app::Application* app = ApplicationMain::app;
        if (!app) return core::Dynamic();
        const platform::app::Application::Meta& m = app->meta();
        auto map = core::make<core::StringMap>();
        for (const auto& [key, value] : {std::pair<const char*, const std::string*>{"build", &m.build},
                                         {"company", &m.company},
                                         {"file", &m.file},
                                         {"name", &m.name},
                                         {"packageName", &m.packageName},
                                         {"version", &m.version}})
          map->set(key, core::Dynamic(*value));
        return core::Dynamic(map);
      });
}

// Has no members of its own; it exists to carry ApplicationMain's statics into the class registry,
// and loadSettings() hands its class object to Universal::am.
class ApplicationMainClass : public core::Object {
  DD_OBJECT(ApplicationMainClass)
};
DD_DEFINE_CLASS(ApplicationMainClass, "ApplicationMain")
void ApplicationMainClass::registerClass() {
  core::ClassBuilder<ApplicationMainClass>(staticClass())
      .staticValue("app", [] { return ApplicationHandle::current(); })
      .staticValue("universal", [] { return core::Dynamic(ApplicationMain::universal); })
      .staticField("reloadListeners", &ApplicationMain::reloadListeners)
      .staticFunction("main", [](core::Args) { return core::Dynamic(ApplicationMain::main()); })
      .staticFunction("create", [](core::Args a) { return core::Dynamic(ApplicationMain::create(core::arg(a, 0))); })
      .staticFunction("reloadGame",
                      [](core::Args) {
                        ApplicationMain::reloadGame();
                        return core::Dynamic();
                      })
      // An event by name is an event object: its type is traced.
      .staticFunction("uncaughtErrorHandler", [](core::Args a) {
        auto* seen = core::arg(a, 0).as<platform::events::EventObject>();
        // Only the type text is carried over. The plain Event built here makes the handler trace
        // that text, and an argument that is no event object is traced as "uncaughtError".
        platform::events::Event event(seen ? seen->type : std::string("uncaughtError"));
        ApplicationMain::uncaughtErrorHandler(event);
        return core::Dynamic();
      });
}

// Every "IMG_BASE" in line replaced by base.
std::string withBase(std::string line, const std::string& base) {
  static const std::string token = "IMG_BASE";
  // The search resumes behind the inserted text, so a base that itself contains the token cannot
  // loop. With base "2x", "assets/IMG_BASE/a.png" is cut at 7, becomes "assets/2x/a.png", and the
  // search goes on at 9.
  for (size_t at = line.find(token); at != std::string::npos; at = line.find(token, at + base.size()))
    line.replace(at, token.size(), base);
  return line;
}

// Sets the context attribute called name; false when the context has none.
bool setContextAttribute(platform::app::WindowAttributes::Context& c, const std::string& name, const core::Dynamic& v) {
  // Names are compared exactly, including case. A null type is stored as empty text, because the
  // text form of null would be the word "null".
  if (name == "antialiasing") c.antialiasing = v.toInt();
  else if (name == "background") c.background = static_cast<uint32_t>(v.toInt());
  else if (name == "colorDepth") c.colorDepth = v.toInt();
  else if (name == "depth") c.depth = v.toBool();
  else if (name == "stencil") c.stencil = v.toBool();
  else if (name == "hardware") c.hardware = v.toBool();
  else if (name == "vsync") c.vsync = v.toBool();
  else if (name == "type") c.type = v.isNull() ? std::string() : v.toString();
  else return false;
  return true;
}

// Copies the start-up settings whose names are window attributes, else context
// attributes; any other name is ignored.
void applyOverrides(platform::app::WindowAttributes& w, const core::Dynamic& config) {
  auto* map = config.as<core::StringMap>();
  // Null, or anything that is not a string map, leaves the attributes as the caller filled them.
  if (!map) return;
  for (auto& [name, v] : *map) {
    // Window names are tried first, so a name reaches the context only when no window attribute
    // claims it. A null x or y is stored as no value, where a plain conversion to int would force
    // a number.
    if (name == "allowHighDPI") w.allowHighDPI = v.toBool();
    else if (name == "alwaysOnTop") w.alwaysOnTop = v.toBool();
    else if (name == "borderless") w.borderless = v.toBool();
    else if (name == "element") w.element = v;
    else if (name == "frameRate") w.frameRate = v.toFloat();
    else if (name == "fullscreen") w.fullscreen = v.toBool();
    else if (name == "height") w.height = v.toInt();
    else if (name == "hidden") w.hidden = v.toBool();
    else if (name == "maximized") w.maximized = v.toBool();
    else if (name == "minimized") w.minimized = v.toBool();
    else if (name == "parameters") w.parameters = v;
    else if (name == "resizable") w.resizable = v.toBool();
    else if (name == "title") w.title = v.toString();
    else if (name == "width") w.width = v.toInt();
    else if (name == "x") w.x = v.isNull() ? std::optional<int>() : std::optional<int>(v.toInt());
    else if (name == "y") w.y = v.isNull() ? std::optional<int>() : std::optional<int>(v.toInt());
    else if (name == "context") {
      // The object given takes the place of the built context: what it leaves
      // out is the platform's default, not the game's choice.
      w.context = platform::app::WindowAttributes::Context();
      // A "context" that is not a map still resets the context to the platform's defaults; it just
      // adds nothing on top. Unknown keys inside it are dropped.
      if (auto* given = v.as<core::StringMap>())
        for (auto& [key, value] : *given) setContextAttribute(w.context, key, value);
    } else {
      setContextAttribute(w.context, name, v);
    }
  }
}
}  // namespace

namespace {
// Tracing is set up twice: first with true, so that it is in place while configuration and
// controls load, then again once Config is filled. Universal::am is set ahead of both calls.
void loadSettings() {
  Universal::am = &ApplicationMainClass::staticClass();
  Universal::setupTracing(true);
  Config::load();
  com::tessary::Input::loadInputConfig();
  Universal::setupTracing();
}
}  // namespace

int ApplicationMain::main() {
  loadSettings();
  return create(core::Dynamic());
}

// Returns as soon as preloading has been started; nothing here waits for the assets or runs a
// frame.
void ApplicationMain::launch(const core::Dynamic& config) {
  loadSettings();
  prepare(config);
}

// Does not load the settings. prepare() reads Config::antialias and Config::releaseMode, so a
// caller other than main() must have them loaded beforehand.
int ApplicationMain::create(const core::Dynamic& config) {
  prepare(config);
  // The event loop runs until the window closes.
  return app->exec();
}

// Needs no application or window, only a loaded Config, so the attributes can be computed on their
// own.
platform::app::WindowAttributes ApplicationMain::windowAttributes(const core::Dynamic& config) {
  platform::app::WindowAttributes attrs;
  attrs.allowHighDPI = false;
  attrs.alwaysOnTop = false;
  attrs.borderless = false;
  attrs.element = core::Dynamic();
  attrs.frameRate = 65;
  attrs.fullscreen = false;
  attrs.height = 600;
  attrs.hidden = false;
  attrs.maximized = false;
  attrs.minimized = false;
  attrs.parameters = core::Dynamic(core::make<core::StringMap>());
  attrs.resizable = false;
  attrs.title = "Dusk and Dunes";
  attrs.width = 960;
  attrs.x = attrs.y = std::nullopt;
  // The configuration decides between 2 and 0 here, but a start-up setting named "antialiasing"
  // still wins, as overrides are applied afterwards.
  attrs.context.antialiasing = Config::antialias ? 2 : 0;
  attrs.context.background = 0;
  attrs.context.colorDepth = 32;
  attrs.context.depth = true;
  attrs.context.hardware = true;
  attrs.context.stencil = true;
  attrs.context.type.clear();
  attrs.context.vsync = true;
  // Must stay last, or the fixed values would overwrite the settings. With width 1280 and vsync
  // false the result is 1280 x 600 without vsync and the other context values kept; a "context"
  // holding only vsync would instead reset those others to the platform's defaults.
  applyOverrides(attrs, config);
  return attrs;
}

// The steps depend on each other: the window needs the application, the root object needs the
// window's stage, and the preload list needs the libraries the manifest step found. config always
// reaches the manifest step, but the window attributes use it only while the application has no
// window yet.
void ApplicationMain::prepare(const core::Dynamic& config) {
  // The application with the game's identity, and the asset manifest.
  platform::app::Application::Meta meta;
  meta.build = "1";
  meta.company = "Tessary";
  meta.file = "Dusk and Dunes";
  meta.name = "Dusk and Dunes";
  meta.packageName = "com.tessary.duskanddunes";
  meta.version = "1.0.0";
  owned_ = std::make_unique<platform::app::Application>(meta);
  // Set at once, because the steps below and the script handle reach the application through app,
  // not through owned_.
  app = owned_.get();
  ManifestResources::init(config);
  // The window: 960 x 600 at 65 frames a second, unless the start-up
  // settings say otherwise.
  app->createWindow(windowAttributes(app->window() ? core::Dynamic() : config));
  // Uncaught errors are traced, outside release mode.
  if (!Config::releaseMode)
    app->rootLoaderInfo().uncaughtErrorEvents().addEventListener(
        "uncaughtError", [](platform::events::Event& e) { uncaughtErrorHandler(e); });
  // The root display object on the stage.
  Universal::initWindow(app->window());
  // Created after initWindow() has been given the window. The static reference and the root
  // container both hold it, so reloadGame() and shutdown() have to release it from both.
  universal = core::make<Universal>();
  app->rootContainer()->addChild(universal);
  // The preload list marks the assets every library preloads.
  const std::string base = Engine::IMG_BASE;
  // Without the list nothing is marked here, and preloading goes on all the same.
  if (std::optional<std::string> list = com::tessary::utils::Utils::getConfigText("config/preloadPaths.txt")) {
    const std::string& text = *list;
    // Reaches only libraries that are already loaded; those waiting in preloadLibraryNames have no
    // object to mark yet.
    for (const core::Dynamic& l : ManifestResources::preloadLibraries->items()) {
      auto* lib = l.as<platform::assets::AssetLibrary>();
      if (!lib) continue;
      size_t start = 0;
      // Text "a\n\nb" has size 4: the spans 0 to 1, 2 to 2 and 3 to 4 give "a", an empty line that
      // is skipped, and "b"; then start is 5 and the loop ends.
      while (start <= text.size()) {
        size_t end = text.find('\n', start);
        // Also what ends the loop after a last line without a newline: npos plus 1 wraps to 0, and
        // the text would be read from the start again.
        if (end == std::string::npos) end = text.size();
        if (end > start) lib->preload[withBase(text.substr(start, end - start), base)] = true;
        start = end + 1;
      }
    }
  }
  // The preloader's display follows the loading and ends it.
  auto preloader = core::make<scripts::TessaryPreloader>();
  // The listener captures this reference by value, so it stays tied to the root made here even if
  // universal names another one later.
  core::Ref<Universal> root = universal;
  preloader->onComplete.add([root] { root->preloaderComplete(); });
  // Two preloaders meet here: the application's loads the assets, the scripts' one shows the
  // progress. The listeners are attached before load(), so that even a completion raised during
  // that call is seen.
  app->preloader().onProgress.add([preloader](int loaded, int total) { preloader->onUpdate(loaded, total); });
  app->preloader().onComplete.add([preloader] { preloader->onLoaded(); });
  // Preloading starts.
  for (const core::Dynamic& l : ManifestResources::preloadLibraries->items())
    if (auto* lib = l.as<platform::assets::AssetLibrary>()) app->preloader().addLibrary(core::Ref<platform::assets::AssetLibrary>(lib));
  for (const core::Dynamic& n : ManifestResources::preloadLibraryNames->items()) app->preloader().addLibraryName(n.toString());
  // Comes after every library and library name has been queued and every listener attached.
  app->preloader().load();
}

// Restarts the game inside the running application: window, manifest lists and Config stay as they
// are, while static state, controls and the root object are made anew.
void ApplicationMain::reloadGame() {
  // Unprotected: a throwing listener stops the reload before any reset.
  for (size_t i = 0; i < reloadListeners->size(); ++i) {
    // The local copy keeps the function alive during its call, even if the listener takes itself
    // out of the array. Entries that are not functions are skipped.
    core::Dynamic fn = (*reloadListeners)[i];
    if (auto* f = fn.as<core::Function>()) f->call({});
  }
  // Every class with static state, in this order, the engine last.
  com::tessary::behavior::Script::resetStatics();
  com::tessary::graphics::G::resetStatics();
  com::tessary::models::Actor::resetStatics();
  com::tessary::models::Font::resetStatics();
  com::tessary::models::GameModel::resetStatics();
  com::tessary::models::Joystick::resetStatics();
  com::tessary::models::SoundChannel::resetStatics();
  com::tessary::models::actor::Animation::resetStatics();
  com::tessary::models::actor::Collision::resetStatics();
  com::tessary::models::actor::CollisionPoint::resetStatics();
  com::tessary::models::collision::CollisionInfo::resetStatics();
  com::tessary::models::scene::TileLayer::resetStatics();
  com::tessary::utils::motion::TweenManager::resetStatics();
  com::tessary::utils::Utils::resetStatics();
  com::tessary::Data::resetStatics();
  com::tessary::Input::resetStatics();
  Engine::resetStatics();

  // old keeps the previous root alive until this method returns, so it is not destroyed in the
  // middle of removeChild() or while the new root starts.
  core::Ref<Universal> old = std::move(universal);
  if (old && old->parent()) old->parent()->removeChild(old.get());
  // Needed again because Input::resetStatics() ran above. It comes before the new root is made,
  // the same order as on a first start.
  com::tessary::Input::loadInputConfig();
  universal = core::make<Universal>();
  // Without an application the new root is still created and started, only attached to no
  // container.
  if (app) app->rootContainer()->addChild(universal);
  // No preloader runs on a reload, so the step that its completion triggers on a first start is
  // called directly.
  universal->preloaderComplete();
}

void ApplicationMain::uncaughtErrorHandler(platform::events::Event& event) {
  // An uncaught error event is traced by its error object when it has one, else by its text; any
  // other event has only its type to show.
  if (auto* e = dynamic_cast<platform::events::UncaughtErrorEvent*>(&event))
    DD_TRACE(e->error ? platform::app::errorText(e->error) : e->text);
  else
    DD_TRACE(event.type);
}

// Undoes prepare() from the inside out: engine state first, while root, stage and application
// still exist, then the root, then the application that holds the root container. The root may be
// null, so this also works when prepare() stopped before making it.
void ApplicationMain::shutdown() {
  Engine::resetStatics();
  if (universal && universal->parent()) universal->parent()->removeChild(universal.get());
  universal = nullptr;
  Engine::stage = nullptr;
  // Cleared before the application is destroyed, so code that runs during its destruction finds
  // null and not a half-destroyed object.
  app = nullptr;
  owned_.reset();
}

// Both classes live in an unnamed namespace, so this method is how other code gets them
// registered.
void ApplicationMain::registerClass() {
  ApplicationHandle::registerClass();
  ApplicationMainClass::registerClass();
}
