#pragma once
// The engine singleton: the running game's state (the 95 fields below, in
// their declaration order), its static settings, the fixed-step frame loop,
// listener dispatch, timed tasks, camera, zoom, shake, pause, full screen,
// shaders and the statistics overlay. Reached from everywhere through
// Engine::engine, which owns it; the engine owns the current scene's state,
// its physics world and its display stack, and refers to the root display
// object that holds that stack.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "box2D/collision/B2AABB.h"
#include "core/Array.h"
#include "core/Dynamic.h"
#include "core/Maps.h"
#include "core/Ref.h"

class Universal;
namespace core {
template <class T>
class ClassBuilder;
}
namespace platform::display {
class Shape;
class Sprite;
class Stage;
}  // namespace platform::display
namespace platform::text {
class StatsOverlay;
}
namespace box2D::dynamics {
class B2DebugDraw;
class B2World;
}  // namespace box2D::dynamics
namespace com::tessary::graphics {
class G;
}
namespace com::tessary::graphics::transitions {
class Transition;
}
namespace com::tessary::behavior {
class BehaviorManager;
}
namespace com::tessary::graphics::shaders {
class PostProcess;
}
namespace com::tessary::event {
class EventMaster;
}
namespace com::tessary::models {
class Actor;
class Region;
class Scene;
class SoundChannel;
class Terrain;
namespace actor {
class ActorType;
class Collision;
}  // namespace actor
}  // namespace com::tessary::models
namespace com::tessary::models::scene {
class ActorInstance;
class Layer;
}  // namespace com::tessary::models::scene
namespace com::tessary::models::actor {
class ActorType;
class Group;
}  // namespace com::tessary::models::actor
namespace com::tessary::models::scene::layers {
class RegularLayer;
}
namespace box2D::common::math {
class B2Vec2;
}
namespace box2D::collision::shapes {
class B2Shape;
}
namespace box2D::dynamics {
class B2Body;
}
namespace box2D::dynamics::joints {
class B2DistanceJoint;
class B2Joint;
class B2LineJoint;
class B2RevoluteJoint;
}  // namespace box2D::dynamics::joints

namespace com::tessary {

class Engine : public core::Object {
  DD_OBJECT(Engine)
 public:
  using Transition = graphics::transitions::Transition;
  template <class T>
  using Ref = core::Ref<T>;
  using Obj = core::Ref<core::Object>;
  using List = core::Ref<core::Array>;
  using Sprite = platform::display::Sprite;
  using Shape = platform::display::Shape;

  // Builds the engine over the root display object and begins the first scene.
  explicit Engine(Ref<Universal> root);
  // An engine whose constructor did not run (by-name empty instances).
  Engine();
  ~Engine() override;

  std::string toString() const override { return "Engine"; }

  // ---- instance fields, in declaration order ----
  double zoomMultiplier = 0;
  bool isHUDZoomable = false;
  Ref<box2D::dynamics::B2World> world;
  double gravityX = 0;
  double gravityY = 0;
  double physicalWidth = 0;
  double physicalHeight = 0;
  Ref<Transition> leave;
  Ref<Transition> enter;
  int32_t sceneToEnter = 0;
  int32_t shakeTimer = 0;
  double shakeIntensity = 0;
  bool isShaking = false;
  Ref<models::Scene> scene;
  Ref<models::Actor> camera;
  bool sceneInitialized = false;
  List channels;
  List tasks;
  Ref<core::IntMap> regions;
  Ref<core::IntMap> terrainRegions;
  Ref<core::IntMap> joints;
  Ref<Universal> root;
  Ref<Shape> colorLayer;
  Ref<Shape> maskLayer;
  Ref<Sprite> master;
  Ref<models::scene::Layer> hudLayer;
  Ref<Sprite> transitionLayer;
  Ref<Sprite> debugLayer;
  Ref<graphics::G> g;
  Ref<core::IntMap> groups;
  Ref<core::StringMap> reverseGroups;
  Ref<core::IntMap> allActors;
  int32_t nextID = 0;
  Ref<core::IntMap> actorsOfType;
  Ref<core::IntMap> recycledActorsOfType;
  List actorsToCreateInNextScene;
  Ref<core::IntMap> layers;
  Ref<core::StringMap> layersByName;
  List interactiveLayers;
  List backgroundLayers;
  Ref<core::StringMap> dynamicTiles;
  List animatedTiles;
  Ref<models::scene::Layer> topLayer;
  Ref<models::scene::Layer> bottomLayer;
  Ref<models::scene::Layer> middleLayer;
  Ref<core::IntMap> layersToDraw;
  bool tileUpdated = false;
  Ref<core::IntMap> loadedAtlases;
  Ref<core::IntMap> atlasesToLoad;
  Ref<core::IntMap> atlasesToUnload;
  List actorsToCreate;
  Ref<core::StringMap> gameAttributes;
  Ref<core::StringMap> savableAttributes;
  Ref<behavior::BehaviorManager> behaviors;
  double lastTime = 0;
  double acc = 0;
  double mx = 0;
  double my = 0;
  Ref<core::IntMap> collisionPairs;
  List disableCollisionList;
  bool keyPollOccurred = false;
  Ref<core::StringMap> whenKeyPressedListeners;
  bool hasKeyPressedListeners = false;
  List whenAnyKeyPressedListeners;
  List whenAnyKeyReleasedListeners;
  List whenAnyGamepadPressedListeners;
  List whenAnyGamepadReleasedListeners;
  Ref<core::ObjectMap> whenTypeGroupCreatedListeners;
  Ref<core::ObjectMap> whenTypeGroupDiesListeners;
  Ref<core::IntMap> typeGroupPositionListeners;
  Ref<core::IntMap> collisionListeners;
  Ref<core::ObjectMap> soundListeners;
  Ref<core::IntMap> channelListeners;
  List whenUpdatedListeners;
  List whenDrawingListeners;
  List whenMousePressedListeners;
  List whenMouseReleasedListeners;
  List whenMouseMovedListeners;
  List whenMouseDraggedListeners;
  List whenPausedListeners;
  List fullscreenListeners;
  List screenSizeListeners;
  List gameScaleListeners;
  List whenSwipedListeners;
  List whenMTStartListeners;
  List whenMTDragListeners;
  List whenMTEndListeners;
  List whenFocusChangedListeners;
  List nativeListeners;
  Obj shader;
  Ref<Sprite> shaderLayer;
  List shaders;
  bool isFullScreen = false;
  bool ignoreResize = false;
  Ref<platform::text::StatsOverlay> stats;

  // ---- statics, in declaration order ----
  static std::string DOODAD;
  static std::string INTERNAL_SHIFT;
  static std::string INTERNAL_CTRL;
  static std::string INTERNAL_COMMAND;
  static bool NO_PHYSICS;
  static bool DEBUG_DRAW;
  static std::string IMG_BASE;
  static double SCALE;
  static bool checkedWideScreen;
  static bool isStandardIOS;
  static bool isExtendedIOS;
  static bool isIPhone6;
  static bool isIPhone6Plus;
  static bool isIPhoneX;
  static bool isIPhoneXMax;
  static bool isIPhoneXR;
  static bool isTabletIOS;
  static Ref<Engine> engine;
  static bool landscape;
  static bool limitCameraToScene;
  static double cameraX;
  static double cameraY;
  static double screenScaleX;
  static double screenScaleY;
  static double unzoomedScaleX;
  static double unzoomedScaleY;
  static int32_t screenOffsetX;
  static int32_t screenOffsetY;
  static int32_t screenWidth;
  static int32_t screenHeight;
  static int32_t sceneWidth;
  static int32_t sceneHeight;
  static int32_t screenWidthHalf;
  static int32_t screenHeightHalf;
  static bool paused;
  static bool started;
  static bool inFocus;
  static Ref<event::EventMaster> events;
  static int32_t ITERATIONS;
  static double physicsScale;
  static int32_t paddingLeft;
  static int32_t paddingRight;
  static int32_t paddingTop;
  static int32_t paddingBottom;
  static core::Dynamic ngID;   // String, null at start
  static core::Dynamic ngKey;  // String, null at start
  static Obj movieClip;
  static Ref<platform::display::Stage> stage;
  static int32_t STEP_SIZE;
  static int32_t MS_PER_SEC;
  static double elapsedTime;
  static double timeScale;
  static int32_t totalElapsedTime;
  static bool debug;
  static Ref<box2D::dynamics::B2DebugDraw> debugDrawer;

  // The uniform [0, 1) source of the screen shake; tests replace it.
  static std::function<double()> random;

  // ---- static functions ----
  static void resetStatics();
  static double toPhysicalUnits(double v) { return v / physicsScale; }
  static double toPixelUnits(double v) { return v * physicsScale; }
  static void invokeListeners(core::Array* list);
  static void invokeListeners2(core::Array* list, const core::Dynamic& a);
  static void invokeListeners3(core::Array* list, const core::Dynamic& a, const core::Dynamic& b);
  static void invokeListeners4(core::Array* list, const core::Dynamic& a, const core::Dynamic& b,
                               const core::Dynamic& c);
  static void invokeListeners5(core::Array* list, const core::Dynamic& a, const core::Dynamic& b,
                               const core::Dynamic& c, const core::Dynamic& d);
  static void invokeListeners6(core::Array* list, const core::Dynamic& a, const core::Dynamic& b,
                               const core::Dynamic& c, const core::Dynamic& d, const core::Dynamic& e);

  // ---- start ----
  void begin(int32_t initSceneID);
  // Replaces the per-scene fields by new empty ones, loads the scene's
  // records and builds its world, layers and actors (EngineSceneLoad.cpp).
  void loadScene(int32_t sceneID);

  // ---- frame loop ----
  void onUpdate(const core::Dynamic& event);
  // The enter-frame work for a timer value (onUpdate reads the timer).
  void frame(double currTime);
  void postUpdate(double currTime);
  void update(double elapsed);
  void draw();
  void focusChanged(bool lost);
  void onFocus(const core::Dynamic& event);
  void onFocusLost(const core::Dynamic& event);

  // ---- window ----
  void onWindowResize(const core::Dynamic& event);
  void onWindowRestore();
  void onWindowMaximize();
  void onWindowFullScreen();
  void onKeyDown(const core::Dynamic& event);

  // ---- dispatch ----
  void handleCollision(models::Actor* actor, models::actor::Collision* record);
  void soundFinished(int32_t channelNum);

  // ---- tasks, camera, zoom, shake, pause ----
  void addTask(const core::Dynamic& task);
  void removeTask(const core::Dynamic& task);
  void shakeScreen(double intensity, double duration);
  void stopShakingScreen();
  void cameraFollow(models::Actor* actor);
  void moveCamera(double x, double y);
  void setZoom(double zoom, bool resize = true);
  void pause();
  void unpause();
  bool isPaused() const { return paused; }

  // ---- window modes, screen, shaders, overlay ----
  void setFullScreen(bool on);
  void toggleFullScreen() { setFullScreen(!isFullScreen); }
  bool isInFullScreen() const;
  void reloadScreen();
  void setColorBackground(core::Object* background);
  // Installs the pass with the passes of its effect's chain, head first.
  void addShader(graphics::shaders::PostProcess* pass);
  void clearShaders();
  void toggleShadersForHUD();
  void resetShaders();
  void setStatsVisible(bool on);

  // ---- actors: the registry and recycling (EngineActors.cpp) ----
  models::Actor* getActor(int32_t ID) const;
  // The registry's own list for the type, or a new empty one.
  core::Ref<core::Array> getActorsOfType(models::actor::ActorType* type);
  // The type's pool list, or null.
  core::Ref<core::Array> getRecycledActorsOfType(models::actor::ActorType* type);
  void removeActor(models::Actor* actor);
  void recycleActor(models::Actor* actor);
  models::Actor* getRecycledActorOfType(models::actor::ActorType* type, double x, double y, int32_t layerConst);
  models::Actor* getRecycledActorOfTypeOnLayer(models::actor::ActorType* type, double x, double y,
                                               int32_t layerID);
  void optimizePool();
  void createActorInNextScene(models::actor::ActorType* type, double x, double y, int32_t layer);

  // ---- actors: joints, regions and terrain regions (EngineRegions.cpp) ----
  using Body = box2D::dynamics::B2Body;
  int32_t nextJointID() const;
  void addJoint(box2D::dynamics::joints::B2Joint* joint);
  box2D::dynamics::joints::B2Joint* getJoint(int32_t ID) const;
  void destroyJoint(box2D::dynamics::joints::B2Joint* joint);
  box2D::dynamics::joints::B2DistanceJoint* createStickJoint(Body* one, Body* two, int32_t jointID = -1,
                                                             bool collide = false, double damping = 0,
                                                             double frequency = 0);
  box2D::dynamics::joints::B2DistanceJoint* createCustomStickJoint(Body* one, double x1, double y1, Body* two,
                                                                   double x2, double y2);
  // anchor in pixels, null: body one's local centre of mass.
  box2D::dynamics::joints::B2RevoluteJoint* createHingeJoint(Body* one, Body* two = nullptr,
                                                             const core::Dynamic& anchor = core::Dynamic(),
                                                             int32_t jointID = -1, bool collide = false,
                                                             bool limit = false, bool motor = false, double lower = 0,
                                                             double upper = 0, double torque = 0, double speed = 0);
  // axis null: (1, 0); a given axis is normalised in place.
  box2D::dynamics::joints::B2LineJoint* createSlidingJoint(Body* one, Body* two = nullptr,
                                                           const core::Dynamic& axis = core::Dynamic(),
                                                           int32_t jointID = -1, bool collide = false,
                                                           bool limit = false, bool motor = false, double lower = 0,
                                                           double upper = 0, double force = 0, double speed = 0);
  int32_t nextRegionID() const;
  void addRegion(models::Region* region);
  models::Region* createRegion(double x, double y, const core::Ref<box2D::collision::shapes::B2Shape>& shape,
                               bool offset = false);
  models::Region* createBoxRegion(double x, double y, double w, double h);
  models::Region* createCircularRegion(double x, double y, double r);
  void removeRegion(int32_t ID);
  models::Region* getRegion(int32_t ID) const;
  core::IntMap* getRegions() const { return regions.get(); }
  bool isInRegion(models::Actor* actor, models::Region* region) const;
  int32_t nextTerrainRegionID() const;
  void addTerrainRegion(models::Terrain* terrain);
  models::Terrain* createTerrainRegion(double x, double y, const core::Ref<box2D::collision::shapes::B2Shape>& shape,
                                       bool offset = false, int32_t groupID = 1);
  models::Terrain* createBoxTerrainRegion(double x, double y, double w, double h, int32_t groupID = 1);
  models::Terrain* createCircularTerrainRegion(double x, double y, double r, int32_t groupID = 1);
  void removeTerrainRegion(int32_t ID);
  models::Terrain* getTerrainRegion(int32_t ID) const;
  core::IntMap* getTerrainRegions() const { return terrainRegions.get(); }

  float getPhysicalWidth() const { return static_cast<float>(physicalWidth); }
  float getPhysicalHeight() const { return static_cast<float>(physicalHeight); }

  // ---- scenes: switching, layers, game attributes, groups, units (the scenes work) ----
  using RegularLayer = models::scene::layers::RegularLayer;
  using Layer = models::scene::Layer;
  // Requests a change of scene; ignored while a transition is active. A
  // missing or zero-duration transition is replaced by a plain one.
  void switchScene(int32_t sceneID, Ref<Transition> leave = nullptr, Ref<Transition> enter = nullptr);
  // Changes scene at once to sceneToEnter.
  void enterScene();
  // True while the leaving or the entering transition is active.
  bool isTransitioning() const;
  bool isTransitioningOut() const;
  // Tears the current scene's run-time state down.
  void cleanup();

  // Layer positions of the scripting interface.
  static constexpr int32_t FRONT = 0, MIDDLE = 1, BACK = 2;
  // -1 gives null; an unknown identifier traces and gives the top layer when
  // warn is set.
  RegularLayer* getLayerById(int32_t ID, bool warn = true) const;
  RegularLayer* getLayerByName(const std::string& name, bool warn = true) const;
  Layer* getLayerByOrder(int32_t position) const;
  // refType 0: ref is an identifier in decimal; otherwise a name.
  RegularLayer* getLayer(int32_t refType, const std::string& ref) const;
  int32_t getTopLayer() const;
  int32_t getMiddleLayer() const;
  int32_t getBottomLayer() const;
  int32_t getNumberOfActorsWithinLayer(RegularLayer* layer) const;
  int32_t getNumberOfLayers() const;
  int32_t getOrderOfLayer(RegularLayer* layer) const;
  void moveLayerToOrder(RegularLayer* layer, int32_t order);
  // Rebuilds the drawing-order table and the three layer fields from master.
  void refreshLayers();
  int32_t getNextLayerID() const;
  void insertLayer(const Ref<RegularLayer>& layer, int32_t order);
  void removeLayer(RegularLayer* layer);
  // An actor is on at most one layer; the HUD keeps its body awake and
  // remembers the layer it came from.
  void moveActorToLayer(models::Actor* actor, Layer* layer);
  void removeActorFromLayer(models::Actor* actor, Layer* layer);
  // The back or front actor layer, or the next actor layer below or above;
  // a HUD actor stays where it is.
  void sendToBack(models::Actor* actor);
  void bringToFront(models::Actor* actor);
  void sendBackward(models::Actor* actor);
  void bringForward(models::Actor* actor);

  // Scene loading: the steps loadScene runs in order, each callable alone.
  void initPhysics();
  // Starts with initLayers.
  void loadTerrain();
  void initLayers();
  void loadRegions();
  void loadTerrainRegions();
  void loadActors();
  void loadCamera();
  void loadJoints();
  void loadDeferredActors();
  // Starts the scripts of the actors the load made, in creation order.
  void initActorScripts();
  models::Actor* createActor(models::scene::ActorInstance* instance);
  // Null (traced) without a type; the new actor's scripts run at once.
  models::Actor* createActorOfType(models::actor::ActorType* type, double x, double y, int32_t layerID);
  // Attaches the enabled behaviours of values to manager; initialise starts
  // their scripts.
  static void initBehaviors(behavior::BehaviorManager* manager, core::StringMap* values, core::Object* parent,
                            Engine* engine, bool initialise);

  // The scene's behaviours: attribute values and messages; null or nothing
  // without a behaviour manager.
  core::Dynamic getValue(const std::string& behaviorName, const std::string& attributeName) const;
  void setValue(const std::string& behaviorName, const std::string& attributeName, const core::Dynamic& value);
  core::Dynamic say(const std::string& behaviorName, const std::string& msg, const core::Ref<core::Array>& args);
  core::Dynamic shout(const std::string& msg, const core::Ref<core::Array>& args);
  void setGameAttribute(const std::string& name, const core::Dynamic& value);
  core::Dynamic getGameAttribute(const std::string& name) const;
  // The group of that identifier; -1000 with an actor stands for its group.
  models::actor::Group* getGroup(int32_t ID, models::Actor* actor = nullptr) const;
  // The group of that name, else the Actors group.
  models::actor::Group* getGroupByName(const std::string& name) const;
  void enableGlobalSleeping();
  void disableGlobalSleeping();
  void setOffscreenTolerance(int32_t top, int32_t left, int32_t bottom, int32_t right);
  void setScrollFactor(int32_t layerID, double x, std::optional<double> y = std::nullopt);
  void setLayerScrollFactor(RegularLayer* layer, double x, std::optional<double> y = std::nullopt);
  // Both components in place; the vector itself is returned.
  static box2D::common::math::B2Vec2& vToPhysicalUnits(box2D::common::math::B2Vec2& v);
  static box2D::common::math::B2Vec2& vToPixelUnits(box2D::common::math::B2Vec2& v);
  // The by-name members of the scenes work, added to the engine's table.
  static void registerSceneMembers(core::ClassBuilder<Engine>& b);
  // The actor registry's, the joints', the regions' and the terrain regions' members.
  static void registerRegistryMembers(core::ClassBuilder<Engine>& b);
  // A vector conversion called by name: the caller's vector, converted in place.
  static core::Dynamic convertVectorByName(
      core::Args a, box2D::common::math::B2Vec2& (*convert)(box2D::common::math::B2Vec2&));

 private:
  // The step's walk over the timed tasks, and the number of the last walk.
  void runTasks();
  uint32_t taskWalk_ = 0;
  // The draw's actor pass: the drawing listeners of the actors on layers,
  // each drawing into its layer's overlay from the actor's position.
  void drawActors();
  // Marks the scene layers (background colour, scene, HUD) that lie under
  // transitionLayer in the root as covered in the frame, or clears the marks:
  // the renderer then leaves them out of the frame, and nothing else changes.
  void coverSceneLayers(bool covered);
  // The actors drawn this frame, kept apart from the registry that their
  // listeners may change; reused from frame to frame.
  std::vector<Ref<models::Actor>> drawing_;
  // A body-less actor leaves the regions holding it (removal and recycling).
  void leaveRegions(models::Actor& actor);
  // Registers a joint made in the world under id (-1: the next identifier).
  template <class J>
  J* registerJoint(J* joint, int32_t id);
  // Registration ids of the seven stage and window handlers, for removal.
  struct Handlers;
  Handlers* handlers_ = nullptr;
  void installHandlers();
  void removeHandlers();
  void removeEnterFrame();
  // The statistics overlay at the stage's top-right corner.
  void placeStats();
  // The scene load's fresh registries and listener tables.
  void newSceneFields();
  // Unloads the loaded atlases the scene does not need and loads the missing
  // ones; empties both request maps.
  void loadAtlases();
  // The sound channel of the number, or null outside 0 to 31.
  models::SoundChannel* channel(int32_t channelNum) const;
  // The world's screen box in physics units, refreshed every step; the world
  // refers to this storage.
  box2D::collision::B2AABB screenBounds_;
  // Whether the last zoom cut the view to it, so that a screen reload zooms
  // again the way the game asked.
  bool zoomResizes_ = true;
};

}  // namespace com::tessary
