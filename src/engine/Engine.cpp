// The engine's statics, its construction and start, and the stage and window
// handlers it installs. The frame loop, the scene switch, dispatch, the screen
// and the by-name table live in the Engine*.cpp files beside this one.
#include "behavior/BehaviorManager.h"
#include "engine/Engine.h"

#include "behavior/Script.h"
#include "box2D/dynamics/B2DebugDraw.h"
#include "box2D/dynamics/B2World.h"
#include "core/Trace.h"
#include "engine/Config.h"
#include "engine/Data.h"
#include "engine/Universal.h"
#include "engine/event/EventMaster.h"
#include "graphics/G.h"
#include "graphics/GLUtil.h"
#include "graphics/transitions/Transition.h"
#include "input/Input.h"
#include "models/Atlas.h"
#include "models/GameModel.h"
#include "models/PhysicsMode.h"
#include "models/Actor.h"
#include "models/Scene.h"
#include "models/scene/Layer.h"
#include "platform/display/BlendMode.h"
#include "models/SoundChannel.h"
#include "platform/app/Window.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/EventNames.h"
#include "platform/sys/Random.h"
#include "platform/sys/Timer.h"
#include "platform/text/StatsOverlay.h"

namespace com::tessary {

using core::Dynamic;
using core::truncToInt;

// ---- statics: start values ----
std::string Engine::DOODAD;
std::string Engine::INTERNAL_SHIFT = "iSHIFT";
std::string Engine::INTERNAL_CTRL = "iCTRL";
std::string Engine::INTERNAL_COMMAND = "iCOMMAND";
bool Engine::NO_PHYSICS = false;
bool Engine::DEBUG_DRAW = false;
std::string Engine::IMG_BASE;
double Engine::SCALE = 1.0;
bool Engine::checkedWideScreen = false;
bool Engine::isStandardIOS = false;
bool Engine::isExtendedIOS = false;
bool Engine::isIPhone6 = false;
bool Engine::isIPhone6Plus = false;
bool Engine::isIPhoneX = false;
bool Engine::isIPhoneXMax = false;
bool Engine::isIPhoneXR = false;
bool Engine::isTabletIOS = false;
core::Ref<Engine> Engine::engine;
bool Engine::landscape = false;
bool Engine::limitCameraToScene = true;
double Engine::cameraX = 0.0;
double Engine::cameraY = 0.0;
double Engine::screenScaleX = 0.0;
double Engine::screenScaleY = 0.0;
double Engine::unzoomedScaleX = 0.0;
double Engine::unzoomedScaleY = 0.0;
int32_t Engine::screenOffsetX = 0;
int32_t Engine::screenOffsetY = 0;
int32_t Engine::screenWidth = 0;
int32_t Engine::screenHeight = 0;
int32_t Engine::sceneWidth = 0;
int32_t Engine::sceneHeight = 0;
int32_t Engine::screenWidthHalf = 0;
int32_t Engine::screenHeightHalf = 0;
bool Engine::paused = false;
bool Engine::started = false;
bool Engine::inFocus = true;
core::Ref<event::EventMaster> Engine::events = core::make<event::EventMaster>();
int32_t Engine::ITERATIONS = 3;
double Engine::physicsScale = 10.0;
int32_t Engine::paddingLeft = 0;
int32_t Engine::paddingRight = 0;
int32_t Engine::paddingTop = 0;
int32_t Engine::paddingBottom = 0;
Dynamic Engine::ngID;
Dynamic Engine::ngKey;
Engine::Obj Engine::movieClip;
core::Ref<platform::display::Stage> Engine::stage;
int32_t Engine::STEP_SIZE = 10;
int32_t Engine::MS_PER_SEC = 1000;
double Engine::elapsedTime = 0.0;
double Engine::timeScale = 1.0;
int32_t Engine::totalElapsedTime = 0;
bool Engine::debug = false;
core::Ref<box2D::dynamics::B2DebugDraw> Engine::debugDrawer;

std::function<double()> Engine::random = [] { return platform::sys::random(); };

// Registration ids of the seven stage and window handlers, for their removal.
struct Engine::Handlers {
  uint64_t enterFrame = 0, deactivate = 0, activate = 0, resize = 0;
  uint64_t restore = 0, maximize = 0, fullScreen = 0;
  platform::display::Stage* stage = nullptr;  // where the four stage handlers were added
};

Engine::Engine() = default;

Engine::Engine(Ref<Universal> rootObject) {
  isFullScreen = false;
  ignoreResize = false;
  keyPollOccurred = false;
  sceneInitialized = false;
  isHUDZoomable = false;
  zoomMultiplier = 1.0;
  // The texture helpers, the post-processing host and a root that passes no
  // mouse events to its children.
  graphics::GLUtil::initialize();
  shaderLayer = core::make<Sprite>();
  if (rootObject) {
    rootObject->setMouseChildren(false);
    rootObject->setMouseEnabled(false);
  }
  if (Config::debugDraw) DEBUG_DRAW = true;
  // The scripts reach this engine before any listener is installed.
  engine = core::Ref<Engine>(this);
  try {
    behavior::Script::engine = this;
    root = std::move(rootObject);
    // The window mode and the root's placement as the screen set-up left them.
    isFullScreen = Config::startInFullScreen;
    unzoomedScaleX = screenScaleX = root ? root->scaleX() : 0.0;
    unzoomedScaleY = screenScaleY = root ? root->scaleY() : 0.0;
    screenOffsetX = root ? truncToInt(root->x()) : 0;
    screenOffsetY = root ? truncToInt(root->y()) : 0;
    NO_PHYSICS = Config::physicsMode == models::PhysicsMode::SIMPLE_PHYSICS;
    installHandlers();
    begin(Config::initSceneID);
  } catch (...) {
    // The failed new frees this object without its destructor, so nothing may
    // keep it: the statics (the engine's must not release it), the stage's
    // handlers and the world's screen bounds.
    removeHandlers();
    if (world && world->getScreenBounds() == &screenBounds_) world->setScreenBounds(nullptr);
    if (engine.get() == this) engine.detach();
    if (behavior::Script::engine == this) behavior::Script::engine = nullptr;
    throw;
  }
}

Engine::~Engine() {
  delete handlers_;
  if (world && world->getScreenBounds() == &screenBounds_) world->setScreenBounds(nullptr);
}

void Engine::installHandlers() {
  platform::display::Stage* st = stage.get();
  if (!st) return;
  handlers_ = new Handlers();
  handlers_->stage = st;
  // Each handler holds the engine, so an engine dropped by a reload inside
  // its own frame lives until that handler returns.
  core::Ref<Engine> self(this);
  namespace names = platform::events::names;
  handlers_->enterFrame = st->addEventListener(names::ENTER_FRAME, [self](platform::events::Event&) { self->onUpdate({}); });
  handlers_->deactivate = st->addEventListener(names::DEACTIVATE, [self](platform::events::Event&) { self->onFocusLost({}); });
  handlers_->activate = st->addEventListener(names::ACTIVATE, [self](platform::events::Event&) { self->onFocus({}); });
  handlers_->resize = st->addEventListener(names::RESIZE, [self](platform::events::Event&) { self->onWindowResize({}); });
  if (platform::app::Window* w = st->window()) {
    handlers_->restore = w->onRestore.add([self] { self->onWindowRestore(); });
    handlers_->maximize = w->onMaximize.add([self] { self->onWindowMaximize(); });
    handlers_->fullScreen = w->onFullscreen.add([self] { self->onWindowFullScreen(); });
  }
}

void Engine::removeHandlers() {
  if (!handlers_) return;
  if (platform::display::Stage* st = handlers_->stage) {
    for (uint64_t id : {handlers_->enterFrame, handlers_->deactivate, handlers_->activate, handlers_->resize})
      st->removeEventListener(id);
    if (platform::app::Window* w = st->window()) {
      w->onRestore.remove(handlers_->restore);
      w->onMaximize.remove(handlers_->maximize);
      w->onFullscreen.remove(handlers_->fullScreen);
    }
  }
  delete handlers_;
  handlers_ = nullptr;
}

void Engine::removeEnterFrame() {
  if (!handlers_) return;
  if (platform::display::Stage* st = handlers_->stage) st->removeEventListener(handlers_->enterFrame);
  handlers_->enterFrame = 0;
}

// ---- statics ----

void Engine::resetStatics() {
  if (engine) {
    engine->removeHandlers();
    if (engine->stats) engine->setStatsVisible(false);
  }
  NO_PHYSICS = false;
  DEBUG_DRAW = false;
  IMG_BASE.clear();
  SCALE = 1.0;
  checkedWideScreen = isStandardIOS = isExtendedIOS = isIPhone6 = isIPhone6Plus = isTabletIOS = false;
  engine = nullptr;
  landscape = false;
  cameraX = cameraY = 0.0;
  screenScaleX = screenScaleY = unzoomedScaleX = unzoomedScaleY = 0.0;
  screenOffsetX = screenOffsetY = screenWidth = screenHeight = sceneWidth = sceneHeight = screenWidthHalf = 0;
  paused = false;
  screenHeightHalf = 0;
  started = false;
  events = core::make<event::EventMaster>();
  ITERATIONS = 3;
  physicsScale = 10.0;
  paddingLeft = paddingRight = paddingTop = 0;
  ngID = Dynamic("");
  paddingBottom = 0;
  ngKey = Dynamic("");
  movieClip = nullptr;
  stage = nullptr;
  STEP_SIZE = 10;
  MS_PER_SEC = 1000;
  elapsedTime = 0.0;
  timeScale = 1.0;
  totalElapsedTime = 0;
  debug = false;
  debugDrawer = nullptr;
}

// ---- start ----

void Engine::begin(int32_t initSceneID) {
  loadedAtlases = core::make<core::IntMap>();
  atlasesToLoad = core::make<core::IntMap>();
  atlasesToUnload = core::make<core::IntMap>();
  // The input listeners, and the internal controls of the modifier keys.
  Input::enable();
  Input::define(INTERNAL_SHIFT, core::make<core::Array>(std::vector<Dynamic>{Dynamic(16)}));
  Input::define(INTERNAL_CTRL, core::make<core::Array>(std::vector<Dynamic>{Dynamic(17)}));
  Input::define(INTERNAL_COMMAND, core::make<core::Array>(std::vector<Dynamic>{Dynamic(15)}));
  // The view is the root's logical size.
  landscape = Config::landscape;
  const double w = Universal::logicalWidth;
  const double h = Universal::logicalHeight;
  screenWidth = truncToInt(w);
  screenHeight = truncToInt(h);
  screenWidthHalf = truncToInt(w * 0.5);
  screenHeightHalf = truncToInt(0.5 * h);
  // The game data and the game model with its scene list; the atlases marked
  // active load with the first scene.
  Data::get();
  models::GameModel& model = models::GameModel::get();
  // The scene list is read once per game model; an engine made again over
  // the same model keeps it.
  if (!model.scenes) model.loadScenes();
  for (auto& entry : *model.atlases)
    if (auto* atlas = entry.second.as<models::Atlas>(); atlas && atlas->active)
      atlasesToLoad->set(atlas->ID, Dynamic(atlas->ID));
  g = core::make<graphics::G>();
  // Timing, shake, transitions and camera start afresh.
  started = true;
  tileUpdated = false;
  shakeTimer = 0;
  shakeIntensity = 0.01;
  isShaking = false;
  enter = nullptr;
  leave = nullptr;
  cameraX = cameraY = 0.0;
  acc = 0.0;
  lastTime = platform::sys::getTimer();
  sceneWidth = truncToInt(w);
  sceneHeight = truncToInt(h);
  // The display stack, bottom to top, and the root's letterbox above it all.
  if (root) {
    colorLayer = core::make<Shape>();
    root->addChild(colorLayer);
    master = core::make<Sprite>();
    root->addChild(master);
    hudLayer = core::make<models::scene::Layer>(-1, "__hud__", -1, 0, 0, 1,
                                                platform::display::BlendMode::Normal, nullptr);
    root->addChild(hudLayer);
    transitionLayer = core::make<Sprite>();
    root->addChild(transitionLayer);
    debugLayer = core::make<Sprite>();
    root->addChild(debugLayer);
    if (shaderLayer) root->addChild(shaderLayer);
    if (root->maskLayer) root->addChild(root->maskLayer);
  }
  actorsToCreateInNextScene = core::make<core::Array>();
  gameAttributes = core::make<core::StringMap>();
  savableAttributes = core::make<core::StringMap>();
  setStatsVisible(Config::showConsole);
  // The game model's default attributes: the values are shared, not copied.
  if (model.gameAttributes)
    for (auto& [key, value] : *model.gameAttributes) gameAttributes->set(key, value);
  channels = core::make<core::Array>();
  for (int32_t i = 0; i < 32; ++i) channels->push(Dynamic(core::make<models::SoundChannel>(this, i)));
  sceneToEnter = initSceneID;
  loadScene(initSceneID);
  sceneInitialized = true;
}

models::SoundChannel* Engine::channel(int32_t channelNum) const {
  if (!channels || channelNum < 0 || channelNum > 31 || static_cast<size_t>(channelNum) >= channels->size())
    return nullptr;
  return (*channels)[static_cast<size_t>(channelNum)].as<models::SoundChannel>();
}

}  // namespace com::tessary
