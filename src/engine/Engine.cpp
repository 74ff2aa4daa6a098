#include "engine/Engine.h"

#include <algorithm>
#include <random>

#include "core/ClassBuilder.h"
#include "core/ListenerList.h"
#include "core/Reflect.h"
#include "core/Trace.h"
#include "engine/Config.h"
#include "engine/event/EventMaster.h"
#include "engine/seams/Seams.h"
#include "graphics/transitions/Transition.h"
#include "models/PhysicsMode.h"

#ifdef DD_ENGINE_WITH_PLATFORM
#include "engine/Universal.h"
#include "platform/app/Window.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/EventNames.h"
#include "platform/sys/Random.h"
#include "platform/sys/Timer.h"
#include "platform/text/StatsOverlay.h"
#endif

namespace com::tessary {

using core::Dynamic;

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
Engine::Obj Engine::stage;
int32_t Engine::STEP_SIZE = 10;
int32_t Engine::MS_PER_SEC = 1000;
double Engine::elapsedTime = 0.0;
double Engine::timeScale = 1.0;
int32_t Engine::totalElapsedTime = 0;
bool Engine::debug = false;
Engine::Obj Engine::debugDrawer;

#ifdef DD_ENGINE_WITH_PLATFORM
std::function<double()> Engine::random = [] { return platform::sys::random(); };
#else
std::function<double()> Engine::random = [] {
  static std::mt19937_64 gen{std::random_device{}()};
  return static_cast<double>(gen() >> 11) * 0x1.0p-53;
};
#endif

namespace {

using core::Name;
using core::truncToInt;

// The position a traced listener string carries: the dispatching operation.
const core::TracePos& dispatchPos(int arity) {
  static const core::TracePos pos[6] = {
      {"Engine", 1, "com.tessary.Engine", "invokeListeners"},  {"Engine", 2, "com.tessary.Engine", "invokeListeners2"},
      {"Engine", 3, "com.tessary.Engine", "invokeListeners3"}, {"Engine", 4, "com.tessary.Engine", "invokeListeners4"},
      {"Engine", 5, "com.tessary.Engine", "invokeListeners5"}, {"Engine", 6, "com.tessary.Engine", "invokeListeners6"},
  };
  return pos[arity - 1];
}

// Display properties of objects whose classes come later are read and
// written by name.
constexpr Name kX{"x"}, kY{"y"}, kScaleX{"scaleX"}, kScaleY{"scaleY"};
constexpr Name kColorBackground{"colorBackground"}, kInitScreen{"initScreen"};
constexpr Name kLogicalWidth{"logicalWidth"}, kLogicalHeight{"logicalHeight"};

double numberOf(const Engine::Obj& o, const Name& n) { return o ? core::getField(*o, n).toFloat() : 0.0; }
void setNumber(const Engine::Obj& o, const Name& n, double v) {
  if (o) core::setField(*o, n, Dynamic(v));
}
void setXY(const Engine::Obj& o, double x, double y) {
  setNumber(o, kX, x);
  setNumber(o, kY, y);
}

// A static of the root display object's class, 0 when that class is absent.
double universalStatic(const Name& n) {
  const core::Class* u = core::Class::forName("Universal");
  return u ? core::getStatic(*u, n).toFloat() : 0.0;
}

core::Ref<core::Array> newList() { return core::make<core::Array>(); }

const core::Class* universalClass() { return core::Class::forName("Universal"); }

#ifdef DD_ENGINE_WITH_PLATFORM
namespace pd = platform::display;

pd::DisplayObject* asDisplay(const Engine::Obj& o) { return dynamic_cast<pd::DisplayObject*>(o.get()); }
pd::DisplayObjectContainer* asContainer(const Engine::Obj& o) {
  return dynamic_cast<pd::DisplayObjectContainer*>(o.get());
}
pd::Stage* theStage() { return dynamic_cast<pd::Stage*>(Engine::stage.get()); }

// Removes every child below the container, children's children first.
void removeAllChildren(pd::DisplayObjectContainer& c) {
  while (c.numChildren() > 0) {
    core::Ref<pd::DisplayObject> child = c.getChildAt(c.numChildren() - 1);
    if (auto* inner = dynamic_cast<pd::DisplayObjectContainer*>(child.get())) removeAllChildren(*inner);
    c.removeChild(child.get());
  }
}
#endif

double timerNow() {
#ifdef DD_ENGINE_WITH_PLATFORM
  return platform::sys::getTimer();
#else
  return 0.0;
#endif
}

}  // namespace

// Registration ids of the seven stage and window handlers, for their removal.
struct Engine::Handlers {
  uint64_t enterFrame = 0, deactivate = 0, activate = 0, resize = 0;
  uint64_t restore = 0, maximize = 0, fullScreen = 0;
  core::Object* stage = nullptr;  // where the four stage handlers were added
};

Engine::Engine() = default;

Engine::Engine(Obj rootObject) {
  // 1.
  isFullScreen = false;
  ignoreResize = false;
  keyPollOccurred = false;
  sceneInitialized = false;
  isHUDZoomable = false;
  zoomMultiplier = 1.0;
  // 2-4.
  seams::graphics().initialize();
#ifdef DD_ENGINE_WITH_PLATFORM
  shaderLayer = core::make<pd::Sprite>();
  if (pd::DisplayObject* r = asDisplay(rootObject)) {
    r->setMouseChildren(false);
    r->setMouseEnabled(false);
  }
#endif
  // 5.
  if (Config::debugDraw) DEBUG_DRAW = true;
  // 6, 7.
  engine = core::Ref<Engine>(this);
  seams::behaviors().setScriptEngine(this);
  root = std::move(rootObject);
  // 8-10.
  isFullScreen = Config::startInFullScreen;
  unzoomedScaleX = screenScaleX = numberOf(root, kScaleX);
  unzoomedScaleY = screenScaleY = numberOf(root, kScaleY);
  screenOffsetX = truncToInt(numberOf(root, kX));
  screenOffsetY = truncToInt(numberOf(root, kY));
  // 11.
  NO_PHYSICS = Config::physicsMode == models::PhysicsMode::SIMPLE_PHYSICS;
  // 12, 13.
  installHandlers();
  // 14.
  begin(Config::initSceneID);
}

Engine::~Engine() { delete handlers_; }

void Engine::installHandlers() {
#ifdef DD_ENGINE_WITH_PLATFORM
  pd::Stage* st = theStage();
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
#endif
}

void Engine::removeHandlers() {
#ifdef DD_ENGINE_WITH_PLATFORM
  if (!handlers_) return;
  if (auto* st = dynamic_cast<pd::Stage*>(handlers_->stage)) {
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
#endif
}

void Engine::removeEnterFrame() {
#ifdef DD_ENGINE_WITH_PLATFORM
  if (!handlers_) return;
  if (auto* st = dynamic_cast<pd::Stage*>(handlers_->stage)) st->removeEventListener(handlers_->enterFrame);
  handlers_->enterFrame = 0;
#endif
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

void Engine::invokeListeners(core::Array* list) {
  if (list) core::invokeListeners(*list, {}, dispatchPos(1));
}
void Engine::invokeListeners2(core::Array* list, const Dynamic& a) {
  if (list) core::invokeListeners(*list, core::Args(&a, 1), dispatchPos(2));
}
void Engine::invokeListeners3(core::Array* list, const Dynamic& a, const Dynamic& b) {
  if (!list) return;
  const Dynamic v[] = {a, b};
  core::invokeListeners(*list, v, dispatchPos(3));
}
void Engine::invokeListeners4(core::Array* list, const Dynamic& a, const Dynamic& b, const Dynamic& c) {
  if (!list) return;
  const Dynamic v[] = {a, b, c};
  core::invokeListeners(*list, v, dispatchPos(4));
}
void Engine::invokeListeners5(core::Array* list, const Dynamic& a, const Dynamic& b, const Dynamic& c,
                              const Dynamic& d) {
  if (!list) return;
  const Dynamic v[] = {a, b, c, d};
  core::invokeListeners(*list, v, dispatchPos(5));
}
void Engine::invokeListeners6(core::Array* list, const Dynamic& a, const Dynamic& b, const Dynamic& c,
                              const Dynamic& d, const Dynamic& e) {
  if (!list) return;
  const Dynamic v[] = {a, b, c, d, e};
  core::invokeListeners(*list, v, dispatchPos(6));
}

// ---- start ----

void Engine::begin(int32_t initSceneID) {
  // 1.
  loadedAtlases = core::make<core::IntMap>();
  atlasesToLoad = core::make<core::IntMap>();
  atlasesToUnload = core::make<core::IntMap>();
  // 2, 3.
  seams::InputSeam& input = seams::input();
  input.enable();
  input.define(INTERNAL_SHIFT, core::make<core::Array>(std::vector<Dynamic>{Dynamic(16)}));
  input.define(INTERNAL_CTRL, core::make<core::Array>(std::vector<Dynamic>{Dynamic(17)}));
  input.define(INTERNAL_COMMAND, core::make<core::Array>(std::vector<Dynamic>{Dynamic(15)}));
  // 4, 5.
  landscape = Config::landscape;
  double w = universalStatic(kLogicalWidth);
  double h = universalStatic(kLogicalHeight);
  screenWidth = truncToInt(w);
  screenHeight = truncToInt(h);
  screenWidthHalf = truncToInt(w * 0.5);
  screenHeightHalf = truncToInt(0.5 * h);
  // 6-8.
  seams::GameDataSeam& data = seams::gameData();
  data.dataGet();
  data.gameModelGet();
  data.loadScenes();
  for (int32_t id : data.activeAtlasIDs()) atlasesToLoad->set(id, Dynamic(id));
  // 9.
  g = seams::graphics().newG();
  // 10, 11.
  started = true;
  tileUpdated = false;
  shakeTimer = 0;
  shakeIntensity = 0.01;
  isShaking = false;
  enter = nullptr;
  leave = nullptr;
  cameraX = cameraY = 0.0;
  acc = 0.0;
  lastTime = timerNow();
  sceneWidth = truncToInt(w);
  sceneHeight = truncToInt(h);
  // 12.
#ifdef DD_ENGINE_WITH_PLATFORM
  if (auto* r = asContainer(root)) {
    colorLayer = core::make<pd::Shape>();
    r->addChild(core::cast<pd::DisplayObject>(colorLayer));
    master = core::make<pd::Sprite>();
    r->addChild(core::cast<pd::DisplayObject>(master));
    hudLayer = seams::sceneDisplay().newHudLayer();
    if (!asDisplay(hudLayer)) hudLayer = core::make<pd::Sprite>();
    r->addChild(core::cast<pd::DisplayObject>(hudLayer));
    transitionLayer = core::make<pd::Sprite>();
    r->addChild(core::cast<pd::DisplayObject>(transitionLayer));
    debugLayer = core::make<pd::Sprite>();
    r->addChild(core::cast<pd::DisplayObject>(debugLayer));
    if (shaderLayer) r->addChild(core::cast<pd::DisplayObject>(shaderLayer));
    if (auto* u = dynamic_cast<Universal*>(r); u && u->maskLayer) r->addChild(u->maskLayer);
  }
#endif
  // 13, 14.
  actorsToCreateInNextScene = newList();
  gameAttributes = core::make<core::StringMap>();
  savableAttributes = core::make<core::StringMap>();
  // 15.
  setStatsVisible(Config::showConsole);
  // 16: the values are shared with the game model, not copied.
  if (core::Ref<core::StringMap> defaults = data.defaultAttributes())
    for (auto& [key, value] : *defaults) gameAttributes->set(key, value);
  // 17.
  channels = newList();
  for (int32_t i = 0; i < 32; ++i) channels->push(Dynamic(data.newChannel(*this, i)));
  // 18.
  sceneToEnter = initSceneID;
  loadScene(initSceneID);
  sceneInitialized = true;
}

void Engine::newSceneFields() {
  collisionPairs = core::make<core::IntMap>();
  tasks = newList();
  scene = nullptr;
  behaviors = nullptr;
  groups = core::make<core::IntMap>();
  reverseGroups = core::make<core::StringMap>();
  disableCollisionList = newList();
  actorsOfType = core::make<core::IntMap>();
  recycledActorsOfType = core::make<core::IntMap>();
  regions = core::make<core::IntMap>();
  terrainRegions = core::make<core::IntMap>();
  joints = core::make<core::IntMap>();
  dynamicTiles = core::make<core::StringMap>();
  animatedTiles = newList();
  allActors = core::make<core::IntMap>();
  nextID = 0;
  whenKeyPressedListeners = core::make<core::StringMap>();
  hasKeyPressedListeners = false;
  whenAnyKeyPressedListeners = newList();
  whenAnyKeyReleasedListeners = newList();
  whenAnyGamepadPressedListeners = newList();
  whenAnyGamepadReleasedListeners = newList();
  whenTypeGroupCreatedListeners = core::make<core::ObjectMap>();
  whenTypeGroupDiesListeners = core::make<core::ObjectMap>();
  typeGroupPositionListeners = core::make<core::IntMap>();
  collisionListeners = core::make<core::IntMap>();
  soundListeners = core::make<core::ObjectMap>();
  channelListeners = core::make<core::IntMap>();
  for (List* l : {&whenUpdatedListeners, &whenDrawingListeners, &whenMousePressedListeners,
                  &whenMouseReleasedListeners, &whenMouseMovedListeners, &whenMouseDraggedListeners,
                  &whenPausedListeners, &fullscreenListeners, &screenSizeListeners, &gameScaleListeners,
                  &whenSwipedListeners, &whenMTStartListeners, &whenMTDragListeners, &whenMTEndListeners,
                  &whenFocusChangedListeners, &nativeListeners})
    *l = newList();
  layers = core::make<core::IntMap>();
  layersByName = core::make<core::StringMap>();
  interactiveLayers = newList();
  backgroundLayers = newList();
  layersToDraw = core::make<core::IntMap>();
  topLayer = bottomLayer = middleLayer = nullptr;
  world = nullptr;
  camera = nullptr;
  gravityX = gravityY = 0;
  paddingLeft = paddingRight = paddingTop = paddingBottom = 0;
}

void Engine::loadScene(int32_t sceneID) {
  // The per-scene state is replaced here; the scene itself (its layers,
  // actors, regions, world and camera) is built by the scene work.
  newSceneFields();
  cameraX = cameraY = 0.0;
  sceneWidth = screenWidth;
  sceneHeight = screenHeight;
  if (!seams::gameData().buildScene(*this, sceneID)) {
    DD_TRACE("Could not load scene: " + std::to_string(sceneID));
    removeEnterFrame();
  }
}

// ---- frame loop ----

void Engine::onUpdate(const Dynamic& event) {
  (void)event;
  frame(timerNow());
}

void Engine::frame(double currTime) {
  double elapsed = std::min(currTime - lastTime, 200.0);
  acc += elapsed;
  elapsedTime = elapsed;
  totalElapsedTime += truncToInt(elapsed);

  if (leave) {
    if (leave->isComplete()) {
      leave->deactivate();
      if (enter && !enter->isComplete()) enter->start();
      // The leaving cover is cleaned up even when the entering transition
      // is already complete, or it would stay on the screen.
      leave->cleanup();
      leave = nullptr;
      sceneInitialized = false;
      seams::gameData().cleanup(*this);
      loadScene(sceneToEnter);
      sceneInitialized = true;
    }
  } else {
    if (enter && enter->isComplete()) {
      enter->deactivate();
      enter->cleanup();
      enter = nullptr;
    }
    if (!sceneInitialized) return;
  }
  postUpdate(currTime);
}

void Engine::postUpdate(double currTime) {
  while (acc > STEP_SIZE) {
    update(STEP_SIZE);
    acc -= STEP_SIZE;
    seams::input().update();
  }
  lastTime = currTime;

  if (allActors) {
    seams::ActorSeam& actors = seams::actors();
    const core::Ref<core::IntMap> held = allActors;  // kept while listeners may replace it
    for (auto& entry : *held) {
      Dynamic value = entry.second;
      core::Object* a = actors.asActor(value);
      if (!a) continue;
      seams::ActorView v = actors.view(*a);
      if (v.physicsMode == 0 && !v.hasBody) continue;
      if (v.dead || v.dying)
        actors.removeActor(*this, *a);
      else if (v.updateMatrix || v.resetOrigin)
        actors.updateDrawingMatrix(*a, true);
      else if (v.smoothMove && (v.drawX != v.realX || v.drawY != v.realY))
        actors.updateDrawingMatrix(*a, false);
    }
  }
  draw();
}

void Engine::update(double elapsed) {
  if (!scene) return;
  seams::ActorSeam& actors = seams::actors();
  seams::PhysicsSeam& physics = seams::physics();
  seams::InputSeam& input = seams::input();

  // 1.
  seams::graphics().updateTweens(truncToInt(elapsed));
  // 2.
  if (!NO_PHYSICS && world) {
    double lx = (cameraX / SCALE - paddingLeft) / physicsScale;
    double ly = (cameraY / SCALE - paddingTop) / physicsScale;
    double ux = (paddingLeft + screenWidth + paddingRight) / physicsScale + lx;
    double uy = (paddingTop + screenHeight + paddingBottom) / physicsScale + ly;
    physics.setScreenBounds(*world, lx, ly, ux, uy);
  }
  // 3.
  {
    int x = truncToInt(input.mouseX() / SCALE);
    int y = truncToInt(input.mouseY() / SCALE);
    if (input.mousePressed()) {
      seams::behaviors().setMousePressedAt(x, y);
      invokeListeners(whenMousePressedListeners.get());
    }
    if (input.mouseReleased()) {
      seams::behaviors().setMouseReleasedAt(x, y);
      invokeListeners(whenMouseReleasedListeners.get());
    }
    if (x != mx || y != my) {
      mx = x;
      my = y;
      invokeListeners(whenMouseMovedListeners.get());
      if (input.mouseDown() && !input.mousePressed()) invokeListeners(whenMouseDraggedListeners.get());
    }
  }
  // 4.
  if (tasks) {
    seams::BehaviorSeam& b = seams::behaviors();
    size_t i = 0;
    while (tasks && i < tasks->size()) {
      Dynamic task = (*tasks)[i];
      core::Object* t = task.asObject();
      bool done = !t || b.taskDone(*t);
      if (!done) {
        b.taskUpdate(*t, STEP_SIZE);
        done = b.taskDone(*t);
      }
      if (!done) {
        ++i;
        continue;
      }
      if (tasks) tasks->remove(task);
    }
  }
  // 5.
  if (hasKeyPressedListeners && whenKeyPressedListeners) {
    const core::Ref<core::StringMap> held = whenKeyPressedListeners;  // kept while listeners may replace it
    for (auto& entry : *held) {
      const std::string& name = entry.first;
      bool p = input.pressed(name);
      bool r = input.released(name);
      if (p || r) {
        Dynamic list = entry.second;
        invokeListeners3(list.as<core::Array>(), Dynamic(p), Dynamic(r));
      }
    }
    keyPollOccurred = true;
  }
  // 6.
  invokeListeners2(whenUpdatedListeners.get(), Dynamic(elapsed));
  // 7.
  if (!NO_PHYSICS && world) {
    Obj w = world;
    physics.step(*w, 0.01, 3, 3);
    physics.clearForces(*w);
    if (DEBUG_DRAW) physics.drawDebugData(*w);
  }
  // 8.
  if (regions && regions->size() > 0) {
    const core::Ref<core::IntMap> held = regions;  // kept while listeners may replace it
    for (auto& entry : *held) {
      Dynamic value = entry.second;
      if (core::Object* r = actors.asRegion(value)) actors.regionInnerUpdate(*r, elapsed, true);
    }
  }
  // 9, 10.
  if (disableCollisionList) disableCollisionList->clear();
  if (collisionPairs) collisionPairs->clear();
  // 11.
  seams::gameData().updateAnimations(elapsed);
  // 12.
  if (allActors) {
    const core::Ref<core::IntMap> held = allActors;  // kept while listeners may replace it
    for (auto& entry : *held) {
      Dynamic value = entry.second;
      core::Object* a = actors.asActor(value);
      if (!a) continue;
      seams::ActorView v = actors.view(*a);
      if (v.dead || v.recycled) continue;
      double left = cameraX / SCALE;
      double top = cameraY / SCALE;
      bool onScreen = (v.physicsMode != 0 || (v.hasBody && v.bodyActive)) &&
                      v.colX + v.cacheWidth >= left - paddingLeft && v.colY + v.cacheHeight >= top - paddingTop &&
                      v.colX < paddingRight + (left + screenWidth) && v.colY < paddingBottom + (top + screenHeight);
      actors.setOnScreenCache(*a, onScreen || v.isHUD);
      if (v.physicsMode != 0) {
        if (v.killLeaveScreen && !onScreen)
          actors.recycleActor(*this, *a);
        else if (onScreen || v.alwaysSimulate || v.isHUD)
          actors.innerUpdate(*a, elapsed, false);
      } else if (v.hasBody) {
        if (v.killLeaveScreen && !onScreen)
          actors.recycleActor(*this, *a);
        else if (v.bodyActive || v.alwaysSimulate || v.isHUD)
          actors.innerUpdate(*a, elapsed, false);
      }
      if (actors.view(*a).dead && disableCollisionList) disableCollisionList->push(value);
    }
  }
  // 13.
  keyPollOccurred = false;
  if (disableCollisionList)
    for (const Dynamic& d : disableCollisionList->items())
      if (core::Object* a = actors.asActor(d)) actors.setHandlesCollisions(*a, false);
  // 14.
  if (animatedTiles) {
    seams::SceneDisplaySeam& display = seams::sceneDisplay();
    for (size_t i = 0; i < animatedTiles->size(); ++i) {
      Dynamic tile = (*animatedTiles)[i];
      if (core::Object* t = tile.asObject()) tileUpdated = display.updateTile(*t, elapsed) || tileUpdated;
    }
  }
  // 15.
  if (leave && leave->isActive())
    leave->update(elapsed);
  else if (enter && enter->isActive())
    enter->update(elapsed);
  // 16.
  if (layers) {
    seams::SceneDisplaySeam& display = seams::sceneDisplay();
    const core::Ref<core::IntMap> held = layers;  // kept while listeners may replace it
    for (auto& entry : *held) {
      Dynamic layer = entry.second;
      if (core::Object* l = layer.asObject()) display.updateLayerPosition(*l, cameraX, cameraY, elapsed);
    }
  }
  // 17.
  if (DEBUG_DRAW && !NO_PHYSICS) setXY(debugLayer, -cameraX, -cameraY);
  // 18.
  if (isShaking) {
    shakeTimer -= STEP_SIZE;
    if (shakeTimer > 0) {
      double r1 = random();
      double r2 = random();
      double dx = r1 * (screenWidth * (shakeIntensity * 2)) - screenWidth * shakeIntensity;
      double dy = r2 * (screenHeight * (shakeIntensity * 2)) - screenHeight * shakeIntensity;
      setXY(master, dx * SCALE, dy * SCALE);
    } else {
      stopShakingScreen();
    }
  }
}

void Engine::draw() {
  // 1, 2.
  seams::sceneDisplay().clearOverlays(*this);
  seams::GraphicsSeam& graphics = seams::graphics();
  graphics.beginFrameDrawing(*this);
  // 3.
  seams::actors().drawActors(*this);
  // 4.
  seams::sceneDisplay().redrawTiles(*this, tileUpdated);
  tileUpdated = false;
  // 5.
  graphics.drawScene(*this);
  invokeListeners4(whenDrawingListeners.get(), Dynamic(g), Dynamic(0), Dynamic(0));
  // 6.
  graphics.visitStringCache();
  // 7.
  if (leave && leave->isActive())
    leave->draw(nullptr);
  else if (enter && enter->isActive())
    enter->draw(nullptr);
  // 8.
  if (shaders && !shaders->empty())
    if (core::Object* first = (*shaders)[0].asObject()) graphics.capture(*first);
}

void Engine::focusChanged(bool lost) {
  if (whenFocusChangedListeners) invokeListeners2(whenFocusChangedListeners.get(), Dynamic(lost));
}

void Engine::onFocus(const Dynamic&) {
  if (!inFocus) {
    inFocus = true;
    focusChanged(false);
  }
}

void Engine::onFocusLost(const Dynamic&) {
  if (inFocus) {
    inFocus = false;
    focusChanged(true);
  }
}

// ---- window ----

#ifdef DD_ENGINE_WITH_PLATFORM
namespace {
platform::app::Window* stageWindow() {
  pd::Stage* st = theStage();
  return st ? st->window() : nullptr;
}
}  // namespace
#endif

void Engine::onWindowResize(const Dynamic&) {
#ifdef DD_ENGINE_WITH_PLATFORM
  platform::app::Window* w = stageWindow();
  if (w && isFullScreen && !w->fullscreenFlag() && !w->minimized() && !ignoreResize) setFullScreen(false);
#endif
}

void Engine::onWindowRestore() {
#ifdef DD_ENGINE_WITH_PLATFORM
  platform::app::Window* w = stageWindow();
  if (w && isFullScreen && !w->fullscreenFlag()) w->setFullscreenFlag(true);
#endif
}

void Engine::onWindowMaximize() { onWindowRestore(); }

void Engine::onWindowFullScreen() {
  if (!isFullScreen) setFullScreen(true);
}

void Engine::onKeyDown(const Dynamic& event) {
  // A keyboard event, or its key code.
  int32_t keyCode = event.toInt();
  if (core::Object* o = event.asObject()) keyCode = core::getField(*o, "keyCode").toInt();
  if (isFullScreen && keyCode == 27) setFullScreen(false);
}

// ---- dispatch ----

void Engine::handleCollision(core::Object* actor, core::Object* record) {
  if (!actor || !record) return;
  seams::ActorSeam& actors = seams::actors();
  seams::CollisionView e = actors.collision(*record);
  if (!e.otherActor) return;
  seams::ActorView self = actors.view(*actor);
  seams::ActorView other = actors.view(*e.otherActor);

  // 1, 2.
  int32_t t1 = self.typeID;
  int32_t t2 = other.typeID;
  auto groupOf = [&](core::Object* shape, core::Object* owner) -> int32_t {
    if (NO_PHYSICS || !shape) return owner ? actors.view(*owner).groupID : 0;
    int32_t gid = actors.shapeGroupID(*shape);
    if (gid == -1000)
      if (core::Object* a = actors.shapeActor(*shape)) gid = actors.view(*a).groupID;
    return gid;
  };
  int32_t g1 = groupOf(NO_PHYSICS ? nullptr : e.thisShape, e.thisActor ? e.thisActor : actor) + 1000000;
  int32_t g2 = groupOf(NO_PHYSICS ? nullptr : e.otherShape, e.otherActor) + 1000000;

  // 3.
  // Held, so that a listener replacing the pair table cannot free them.
  core::Ref<core::IntMap> mine;
  core::Ref<core::IntMap> theirs;
  if (collisionPairs) {
    auto setOf = [&](int32_t id) {
      if (!collisionPairs->exists(id)) collisionPairs->set(id, Dynamic(core::make<core::IntMap>()));
      return collisionPairs->get(id).asRef<core::IntMap>();
    };
    mine = setOf(self.ID);
    theirs = setOf(other.ID);
    if ((mine && mine->exists(other.ID)) || (theirs && theirs->exists(self.ID))) return;
  }

  auto pass = [&](int32_t k1, int32_t k2, bool firstStep) {
    if (firstStep) {
      Dynamic inner = collisionListeners ? collisionListeners->get(k1) : Dynamic();
      if (auto* m = inner.as<core::IntMap>()) {
        Dynamic list = m->get(k2);
        if (auto* l = list.as<core::Array>()) {
          invokeListeners2(l, Dynamic(record));
          if (l->empty()) m->remove(k2);
        }
      }
    }
    if (k1 != k2) {
      Dynamic inner = collisionListeners ? collisionListeners->get(k2) : Dynamic();
      if (auto* m = inner.as<core::IntMap>()) {
        Dynamic list = m->get(k1);
        if (auto* l = list.as<core::Array>()) {
          Obj mirrored = actors.mirrored(*record);
          invokeListeners2(l, Dynamic(mirrored));
          if (l->empty()) m->remove(k1);
        }
      }
    }
  };
  // 4.
  if (t1 >= 0 || t2 >= 0) pass(t1, t2, !e.otherCollidedWithTerrain);
  // 5.
  if (g1 > 0 && g2 > 0) pass(g1, g2, true);
  // 6.
  if (mine || theirs) {
    if (mine) mine->set(other.ID, Dynamic(false));
    if (theirs) theirs->set(self.ID, Dynamic(false));
  }
}

void Engine::soundFinished(int32_t channelNum) {
  if (!channels || channelNum < 0 || channelNum > 31 || static_cast<size_t>(channelNum) >= channels->size()) return;
  Dynamic channel = (*channels)[channelNum];
  core::Object* ch = channel.asObject();
  if (!ch) return;
  seams::GameDataSeam& data = seams::gameData();
  if (soundListeners) {
    Obj clip = data.currentClip(*ch);
    Dynamic list = clip ? soundListeners->get(clip) : Dynamic();
    data.clearCurrentSound(*ch);
    if (auto* l = list.as<core::Array>()) invokeListeners(l);
  } else {
    data.clearCurrentSound(*ch);
  }
  if (channelListeners && channelListeners->exists(channelNum)) {
    Dynamic list = channelListeners->get(channelNum);
    invokeListeners(list.as<core::Array>());
  }
}

// ---- tasks, camera, zoom, shake, pause ----

void Engine::addTask(const Dynamic& task) {
  if (tasks) tasks->push(task);
}

void Engine::removeTask(const Dynamic& task) {
  if (tasks) tasks->remove(task);
}

void Engine::shakeScreen(double intensity, double duration) {
  shakeTimer = truncToInt(MS_PER_SEC * duration);
  isShaking = true;
  shakeIntensity = intensity;
}

void Engine::stopShakingScreen() {
  shakeTimer = 0;
  isShaking = false;
  setXY(master, 0, 0);
}

void Engine::cameraFollow(core::Object* actor) {
  if (!actor) return;
  seams::ActorView v = seams::actors().view(*actor);
  moveCamera(v.colX + v.cacheWidth * 0.5, v.colY + v.cacheHeight * 0.5);
}

void Engine::moveCamera(double x, double y) {
  double cx = x;
  double cy = y;
  // Without a camera actor (the empty scene) the view follows the point.
  if (camera) {
    seams::actors().setLocation(*camera, x, y);
    seams::ActorView v = seams::actors().view(*camera);
    cx = v.realX;
    cy = v.realY;
  }
  cameraX = cx - screenWidthHalf;
  cameraY = cy - screenHeightHalf;
  if (limitCameraToScene) {
    cameraX = std::max(0.0, std::min(static_cast<double>(sceneWidth - screenWidth), cameraX));
    cameraY = std::max(0.0, std::min(static_cast<double>(sceneHeight - screenHeight), cameraY));
  }
  cameraX *= SCALE;
  cameraY *= SCALE;
  if (zoomMultiplier != 1 && isHUDZoomable) setXY(hudLayer, -cameraX / SCALE, -cameraY / SCALE);
}

void Engine::setZoom(double zoom, bool resize) {
  if (zoom <= 0) {
    DD_TRACE("You cannot set Zoom less than or equal to 0");
    return;
  }
  zoomMultiplier = zoom;
  screenScaleX = unzoomedScaleX * zoom;
  setNumber(root, kScaleX, screenScaleX);
  screenScaleY = unzoomedScaleY * zoom;
  setNumber(root, kScaleY, screenScaleY);
  if (resize) {
    screenWidth = truncToInt(universalStatic(kLogicalWidth) * (1 / zoom));
    screenWidthHalf = truncToInt(screenWidth * 0.5);
    screenHeight = truncToInt((1 / zoom) * universalStatic(kLogicalHeight));
    screenHeightHalf = truncToInt(screenHeight * 0.5);
  }
  if (scene) setColorBackground(core::getField(*scene, kColorBackground).asObject());
#ifdef DD_ENGINE_WITH_PLATFORM
  if (pd::DisplayObject* r = asDisplay(root))
    r->setScrollRect(platform::geom::Rectangle{0, 0, screenWidth * SCALE, screenHeight * SCALE});
#endif
  if (camera) {
    seams::ActorView v = seams::actors().view(*camera);
    moveCamera(v.realX, v.realY);
  }
  if (!isHUDZoomable) {
    setNumber(hudLayer, kScaleX, 1 / zoom);
    setNumber(hudLayer, kScaleY, 1 / zoom);
  }
}

bool Engine::isTransitioning() const { return (enter && enter->isActive()) || (leave && leave->isActive()); }

void Engine::pause() {
  if (isTransitioning()) {
    DD_TRACE("Cannot pause while scene is transitioning.");
    return;
  }
  paused = true;
  if (allActors) {
    seams::ActorSeam& actors = seams::actors();
    const core::Ref<core::IntMap> held = allActors;  // kept while listeners may replace it
    for (auto& entry : *held) {
      Dynamic value = entry.second;
      if (core::Object* a = actors.asActor(value)) actors.pause(*a);
    }
  }
  invokeListeners2(whenPausedListeners.get(), Dynamic(true));
}

void Engine::unpause() {
  paused = false;
  if (allActors) {
    seams::ActorSeam& actors = seams::actors();
    const core::Ref<core::IntMap> held = allActors;  // kept while listeners may replace it
    for (auto& entry : *held) {
      Dynamic value = entry.second;
      if (core::Object* a = actors.asActor(value)) actors.unpause(*a);
    }
  }
  invokeListeners2(whenPausedListeners.get(), Dynamic(false));
}

// ---- window modes, screen, shaders, overlay ----

void Engine::setFullScreen(bool on) {
  DD_TRACE(std::string("Set fullScreen: ") + (on ? "true" : "false"));
  if (isFullScreen == on) return;
  ignoreResize = true;
  isFullScreen = on;
  reloadScreen();
  invokeListeners(fullscreenListeners.get());
  ignoreResize = false;
}

bool Engine::isInFullScreen() const {
#ifdef DD_ENGINE_WITH_PLATFORM
  pd::Stage* st = theStage();
  return st && st->displayState() == pd::StageDisplayState::FullScreenInteractive;
#else
  return false;
#endif
}

void Engine::reloadScreen() {
  // 1.
  const std::string oldBase = IMG_BASE;
  const double oldScale = SCALE;
  const int32_t oldWidth = screenWidth;
  const int32_t oldHeight = screenHeight;
  // 2.
  if (root) {
    const Dynamic full(isFullScreen);
    core::callMethod(*root, kInitScreen, core::Args(&full, 1));
  }
  // 3.
  screenWidth = truncToInt(universalStatic(kLogicalWidth));
  screenWidthHalf = truncToInt(screenWidth * 0.5);
  screenHeight = truncToInt(universalStatic(kLogicalHeight));
  screenHeightHalf = truncToInt(screenHeight * 0.5);
  // 4.
  if (scene) setColorBackground(core::getField(*scene, kColorBackground).asObject());
  // 6.
  if (IMG_BASE != oldBase) seams::gameData().reloadScaledResources();
  // 7.
  if (SCALE != oldScale) {
    if (debugDrawer) seams::physics().setDebugDrawScale(*debugDrawer, SCALE * 10);
    if (g) seams::graphics().setDrawingScale(*g, SCALE);
    if (root) seams::graphics().updateScaleListeners(*root);
    seams::actors().scaleChanged(*this);
    if (camera) {
      seams::ActorView v = seams::actors().view(*camera);
      moveCamera(v.realX, v.realY);
    }
  }
  // 8.
  unzoomedScaleX = screenScaleX = numberOf(root, kScaleX);
  unzoomedScaleY = screenScaleY = numberOf(root, kScaleY);
  screenOffsetX = truncToInt(numberOf(root, kX));
  screenOffsetY = truncToInt(numberOf(root, kY));
  // A zoom survives the new screen set-up: the root is scaled and clipped
  // again, and the view size follows the zoom.
  if (zoomMultiplier != 1) setZoom(zoomMultiplier);
  // 5.
  bool sizeChanged = screenWidth != oldWidth || screenHeight != oldHeight;
  // 9.
  placeStats();
  // 10.
  resetShaders();
  // 11, 12.
  if (SCALE != oldScale) invokeListeners(gameScaleListeners.get());
  if (sizeChanged) invokeListeners(screenSizeListeners.get());
}

void Engine::setColorBackground(core::Object* background) {
  // Without a background (the empty scene, a failed load) nothing is drawn.
  if (!background || !colorLayer) return;
  seams::sceneDisplay().drawColorBackground(*background, *colorLayer, truncToInt(screenWidth * SCALE),
                                            truncToInt(screenHeight * SCALE));
}

void Engine::addShader(core::Object* pass) {
  if (!pass) return;
  seams::GraphicsSeam& graphics = seams::graphics();
  if (shaders) {
    DD_TRACE("Enabling a shader over an existing shader. Clearing existing shader first.");
    clearShaders();
  }
  shaders = newList();
  shaders->push(Dynamic(graphics.shaderModel(*pass)));
  for (Obj p = graphics.parentModel(*pass); p; p = graphics.parentModel(*p)) shaders->unshift(Dynamic(p));
#ifdef DD_ENGINE_WITH_PLATFORM
  if (auto* layer = asContainer(shaderLayer))
    for (const Dynamic& p : shaders->items())
      if (auto* d = p.as<pd::DisplayObject>()) layer->addChild(core::Ref<pd::DisplayObject>(d));
#endif
}

void Engine::clearShaders() {
#ifdef DD_ENGINE_WITH_PLATFORM
  if (auto* layer = asContainer(shaderLayer)) removeAllChildren(*layer);
#endif
  seams::graphics().renderToBackBuffer();
  shaders = newList();
}

void Engine::toggleShadersForHUD() {
#ifdef DD_ENGINE_WITH_PLATFORM
  auto* r = asContainer(root);
  pd::DisplayObject* s = asDisplay(shaderLayer);
  pd::DisplayObject* h = asDisplay(hudLayer);
  if (r && s && h && s->parent() == r && h->parent() == r) r->swapChildren(s, h);
#endif
}

void Engine::resetShaders() {
  if (!shaders) return;
  for (size_t i = 0; i < shaders->size(); ++i) {
    Dynamic pass = (*shaders)[i];
    if (core::Object* p = pass.asObject()) seams::graphics().rebuild(*p);
  }
}

void Engine::setStatsVisible(bool on) {
  if (on == static_cast<bool>(stats)) return;
#ifdef DD_ENGINE_WITH_PLATFORM
  pd::Stage* st = theStage();
  if (on) {
    if (!st) return;
    auto overlay = core::make<platform::text::StatsOverlay>();
    st->addChild(overlay);
    stats = overlay;
    placeStats();
  } else {
    if (auto* d = asDisplay(stats); d && d->parent()) d->parent()->removeChild(d);
    stats = nullptr;
  }
#else
  if (!on) stats = nullptr;
#endif
}

void Engine::placeStats() {
#ifdef DD_ENGINE_WITH_PLATFORM
  pd::Stage* st = theStage();
  auto* overlay = dynamic_cast<platform::text::StatsOverlay*>(stats.get());
  if (!st || !overlay) return;
  overlay->setX(st->stageWidth() - overlay->width());
  overlay->setY(0);
#endif
}

// ---- access by name ----

DD_DEFINE_CLASS(Engine, "com.tessary.Engine")

void Engine::registerClass() {
  using E = Engine;
  core::ClassBuilder<E> b(staticClass());
  b.constructor([](core::Args a) {
     Obj r;
     const core::Class* u = universalClass();
     if (core::Object* o = core::arg(a, 0).asObject(); o && u && o->getClass().isSubclassOf(*u)) r = Obj(o);
     return core::Ref<core::Object>(core::make<E>(r));
   }).emptyConstructor([] { return core::Ref<core::Object>(core::make<E>()); });

  b.field("zoomMultiplier", &E::zoomMultiplier)
      .field("isHUDZoomable", &E::isHUDZoomable)
      .field("world", &E::world)
      .field("gravityX", &E::gravityX)
      .field("gravityY", &E::gravityY)
      .field("physicalWidth", &E::physicalWidth)
      .field("physicalHeight", &E::physicalHeight)
      .field("leave", &E::leave)
      .field("enter", &E::enter)
      .field("sceneToEnter", &E::sceneToEnter)
      .field("shakeTimer", &E::shakeTimer)
      .field("shakeIntensity", &E::shakeIntensity)
      .field("isShaking", &E::isShaking)
      .field("scene", &E::scene)
      .field("camera", &E::camera)
      .field("sceneInitialized", &E::sceneInitialized)
      .field("channels", &E::channels)
      .field("tasks", &E::tasks)
      .field("regions", &E::regions)
      .field("terrainRegions", &E::terrainRegions)
      .field("joints", &E::joints)
      .computed(
          "root", [](const E& e) { return e.root; },
          [](E& e, Obj v) {
            const core::Class* u = universalClass();
            e.root = v && u && v->getClass().isSubclassOf(*u) ? v : nullptr;
          })
      .field("colorLayer", &E::colorLayer)
      .field("maskLayer", &E::maskLayer)
      .field("master", &E::master)
      .field("hudLayer", &E::hudLayer)
      .field("transitionLayer", &E::transitionLayer)
      .field("debugLayer", &E::debugLayer)
      .field("g", &E::g)
      .field("groups", &E::groups)
      .field("reverseGroups", &E::reverseGroups)
      .field("allActors", &E::allActors)
      .field("nextID", &E::nextID)
      .field("actorsOfType", &E::actorsOfType)
      .field("recycledActorsOfType", &E::recycledActorsOfType)
      .field("actorsToCreateInNextScene", &E::actorsToCreateInNextScene)
      .field("layers", &E::layers)
      .field("layersByName", &E::layersByName)
      .field("interactiveLayers", &E::interactiveLayers)
      .field("backgroundLayers", &E::backgroundLayers)
      .field("dynamicTiles", &E::dynamicTiles)
      .field("animatedTiles", &E::animatedTiles)
      .field("topLayer", &E::topLayer)
      .field("bottomLayer", &E::bottomLayer)
      .field("middleLayer", &E::middleLayer)
      .field("layersToDraw", &E::layersToDraw)
      .field("tileUpdated", &E::tileUpdated)
      .field("loadedAtlases", &E::loadedAtlases)
      .field("atlasesToLoad", &E::atlasesToLoad)
      .field("atlasesToUnload", &E::atlasesToUnload)
      .field("actorsToCreate", &E::actorsToCreate)
      .field("gameAttributes", &E::gameAttributes)
      .field("savableAttributes", &E::savableAttributes)
      .field("behaviors", &E::behaviors)
      .field("lastTime", &E::lastTime)
      .field("acc", &E::acc)
      .field("mx", &E::mx)
      .field("my", &E::my)
      .field("collisionPairs", &E::collisionPairs)
      .field("disableCollisionList", &E::disableCollisionList)
      .field("keyPollOccurred", &E::keyPollOccurred)
      .field("whenKeyPressedListeners", &E::whenKeyPressedListeners)
      .field("hasKeyPressedListeners", &E::hasKeyPressedListeners)
      .field("whenAnyKeyPressedListeners", &E::whenAnyKeyPressedListeners)
      .field("whenAnyKeyReleasedListeners", &E::whenAnyKeyReleasedListeners)
      .field("whenAnyGamepadPressedListeners", &E::whenAnyGamepadPressedListeners)
      .field("whenAnyGamepadReleasedListeners", &E::whenAnyGamepadReleasedListeners)
      .field("whenTypeGroupCreatedListeners", &E::whenTypeGroupCreatedListeners)
      .field("whenTypeGroupDiesListeners", &E::whenTypeGroupDiesListeners)
      .field("typeGroupPositionListeners", &E::typeGroupPositionListeners)
      .field("collisionListeners", &E::collisionListeners)
      .field("soundListeners", &E::soundListeners)
      .field("channelListeners", &E::channelListeners)
      .field("whenUpdatedListeners", &E::whenUpdatedListeners)
      .field("whenDrawingListeners", &E::whenDrawingListeners)
      .field("whenMousePressedListeners", &E::whenMousePressedListeners)
      .field("whenMouseReleasedListeners", &E::whenMouseReleasedListeners)
      .field("whenMouseMovedListeners", &E::whenMouseMovedListeners)
      .field("whenMouseDraggedListeners", &E::whenMouseDraggedListeners)
      .field("whenPausedListeners", &E::whenPausedListeners)
      .field("fullscreenListeners", &E::fullscreenListeners)
      .field("screenSizeListeners", &E::screenSizeListeners)
      .field("gameScaleListeners", &E::gameScaleListeners)
      .field("whenSwipedListeners", &E::whenSwipedListeners)
      .field("whenMTStartListeners", &E::whenMTStartListeners)
      .field("whenMTDragListeners", &E::whenMTDragListeners)
      .field("whenMTEndListeners", &E::whenMTEndListeners)
      .field("whenFocusChangedListeners", &E::whenFocusChangedListeners)
      .field("nativeListeners", &E::nativeListeners)
      .field("shader", &E::shader)
      .field("shaderLayer", &E::shaderLayer)
      .field("shaders", &E::shaders)
      .field("isFullScreen", &E::isFullScreen)
      .field("ignoreResize", &E::ignoreResize)
      .field("stats", &E::stats);

  b.method("begin", &E::begin)
      .method("loadScene", &E::loadScene)
      .method("onUpdate", &E::onUpdate)
      .method("postUpdate", &E::postUpdate)
      .method("update", &E::update)
      .method("draw", &E::draw)
      .method("focusChanged", &E::focusChanged)
      .method("onFocus", &E::onFocus)
      .method("onFocusLost", &E::onFocusLost)
      .method("onWindowResize", &E::onWindowResize)
      .method("onWindowRestore", &E::onWindowRestore)
      .method("onWindowMaximize", &E::onWindowMaximize)
      .method("onWindowFullScreen", &E::onWindowFullScreen)
      .method("onKeyDown", &E::onKeyDown)
      .method("handleCollision", &E::handleCollision)
      .method("soundFinished", &E::soundFinished)
      .method("addTask", &E::addTask)
      .method("removeTask", &E::removeTask)
      .method("shakeScreen", &E::shakeScreen)
      .method("stopShakingScreen", &E::stopShakingScreen)
      .method("cameraFollow", &E::cameraFollow)
      .method("moveCamera", &E::moveCamera)
      .method("setZoom", &E::setZoom, {true})
      .method("pause", &E::pause)
      .method("unpause", &E::unpause)
      .method("isPaused", &E::isPaused)
      .method("isTransitioning", &E::isTransitioning)
      .method("setFullScreen", &E::setFullScreen)
      .method("toggleFullScreen", &E::toggleFullScreen)
      .method("isInFullScreen", &E::isInFullScreen)
      .method("reloadScreen", &E::reloadScreen)
      .method("setColorBackground", &E::setColorBackground)
      .method("addShader", &E::addShader)
      .method("clearShaders", &E::clearShaders)
      .method("toggleShadersForHUD", &E::toggleShadersForHUD)
      .method("resetShaders", &E::resetShaders)
      .method("setStatsVisible", &E::setStatsVisible)
      .method("getPhysicalWidth", &E::getPhysicalWidth)
      .method("getPhysicalHeight", &E::getPhysicalHeight);

  // Statics: the first four are listed but not reachable by name.
  b.listedStatic("DOODAD").listedStatic("INTERNAL_SHIFT").listedStatic("INTERNAL_CTRL").listedStatic("INTERNAL_COMMAND");
  b.staticField("NO_PHYSICS", &NO_PHYSICS)
      .staticField("DEBUG_DRAW", &DEBUG_DRAW)
      .staticField("IMG_BASE", &IMG_BASE)
      .staticField("SCALE", &SCALE)
      .staticField("checkedWideScreen", &checkedWideScreen)
      .staticField("isStandardIOS", &isStandardIOS)
      .staticField("isExtendedIOS", &isExtendedIOS)
      .staticField("isIPhone6", &isIPhone6)
      .staticField("isIPhone6Plus", &isIPhone6Plus)
      .staticField("isIPhoneX", &isIPhoneX)
      .staticField("isIPhoneXMax", &isIPhoneXMax)
      .staticField("isIPhoneXR", &isIPhoneXR)
      .staticField("isTabletIOS", &isTabletIOS)
      .staticField("engine", &engine)
      .staticField("landscape", &landscape)
      .staticField("limitCameraToScene", &limitCameraToScene)
      .staticField("cameraX", &cameraX)
      .staticField("cameraY", &cameraY)
      .staticField("screenScaleX", &screenScaleX)
      .staticField("screenScaleY", &screenScaleY)
      .staticField("unzoomedScaleX", &unzoomedScaleX)
      .staticField("unzoomedScaleY", &unzoomedScaleY)
      .staticField("screenOffsetX", &screenOffsetX)
      .staticField("screenOffsetY", &screenOffsetY)
      .staticField("screenWidth", &screenWidth)
      .staticField("screenHeight", &screenHeight)
      .staticField("sceneWidth", &sceneWidth)
      .staticField("sceneHeight", &sceneHeight)
      .staticField("screenWidthHalf", &screenWidthHalf)
      .staticField("screenHeightHalf", &screenHeightHalf)
      .staticField("paused", &paused)
      .staticField("started", &started)
      .staticField("inFocus", &inFocus)
      .staticField("events", &events)
      .staticField("ITERATIONS", &ITERATIONS)
      .staticField("physicsScale", &physicsScale)
      .staticField("paddingLeft", &paddingLeft)
      .staticField("paddingRight", &paddingRight)
      .staticField("paddingTop", &paddingTop)
      .staticField("paddingBottom", &paddingBottom)
      .staticField("ngID", &ngID)
      .staticField("ngKey", &ngKey)
      .staticField("movieClip", &movieClip)
      .staticField("stage", &stage)
      .staticField("STEP_SIZE", &STEP_SIZE)
      .staticField("MS_PER_SEC", &MS_PER_SEC)
      .staticField("elapsedTime", &elapsedTime)
      .staticField("timeScale", &timeScale)
      .staticField("totalElapsedTime", &totalElapsedTime)
      .staticField("debug", &debug)
      .staticField("debugDrawer", &debugDrawer);

  auto list = [](core::Args a, size_t i) { return core::arg(a, i).as<core::Array>(); };
  b.staticFunction("resetStatics", [](core::Args) { resetStatics(); return Dynamic(); })
      .listedStatic("initBehaviors")
      .staticMethod("toPhysicalUnits", &E::toPhysicalUnits)
      .staticMethod("toPixelUnits", &E::toPixelUnits)
      .listedStatic("vToPhysicalUnits")
      .listedStatic("vToPixelUnits")
      .staticFunction("invokeListeners", [list](core::Args a) { invokeListeners(list(a, 0)); return Dynamic(); })
      .staticFunction("invokeListeners2", [list](core::Args a) { invokeListeners2(list(a, 0), core::arg(a, 1)); return Dynamic(); })
      .staticFunction("invokeListeners3", [list](core::Args a) {
        invokeListeners3(list(a, 0), core::arg(a, 1), core::arg(a, 2));
        return Dynamic();
      })
      .staticFunction("invokeListeners4", [list](core::Args a) {
        invokeListeners4(list(a, 0), core::arg(a, 1), core::arg(a, 2), core::arg(a, 3));
        return Dynamic();
      })
      .staticFunction("invokeListeners5", [list](core::Args a) {
        invokeListeners5(list(a, 0), core::arg(a, 1), core::arg(a, 2), core::arg(a, 3), core::arg(a, 4));
        return Dynamic();
      })
      .staticFunction("invokeListeners6", [list](core::Args a) {
        invokeListeners6(list(a, 0), core::arg(a, 1), core::arg(a, 2), core::arg(a, 3), core::arg(a, 4), core::arg(a, 5));
        return Dynamic();
      });
}

}  // namespace com::tessary
