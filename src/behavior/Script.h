#pragma once
// The base of every behaviour and event class of the game, and the scripting
// interface through which they reach the engine: a script's own bookkeeping
// (its behaviour, property-change listener tables, name map, attribute tweens,
// init flag), the three hooks a script class overrides (init, forwardMessage,
// disableThisBehavior), the listener registrations, and the static calls.
// A script owns its listener tables and attribute tweens; it refers to the
// engine through the plain static `engine`.
//
// Layout. Every static call is declared here, one section per family; each
// family is defined and registered for access by name in its own file,
// src/behavior/script/<Family>.cpp, whose register<Family>() the registration
// of Script calls (script/Families.cpp lists them). Each family's section,
// file and line in Families.cpp belong to one engineer:
//   behaviour work: Tasks, Listeners, Values, SceneBehaviors, GameAttributes,
//                   Regions, Scenes, Transitions (and the class core above
//                   the families, in Script.cpp);
//   scripting-call work: every other family (Layers, InputCalls, Actors,
//                   Physics, Sound, Backgrounds, Tiles, Images, ImageText,
//                   System, Saving, Web, Services, Atlases, Filters).
// A new family adds its section below, its file, and one line in Families.cpp;
// its calls join the static-call table test (tests/behavior/).

#include <cstdint>
#include <string>
#include <string_view>

#include "core/Function.h"
#include "core/Maps.h"
#include "platform/geom/Rectangle.h"

namespace core {
template <class T>
class ClassBuilder;
template <class T>
class ValueRef;
}
namespace box2D::common {
template <class T>
using ValueRef = core::ValueRef<T>;
}
namespace box2D::common::math {
class B2Vec2;
}
namespace box2D::collision::shapes {
class B2Shape;
}
namespace box2D::dynamics::joints {
class B2Joint;
}
namespace com::tessary {
class Engine;
}
namespace com::tessary::graphics::transitions {
class Transition;
}
namespace com::tessary::models {
class Actor;
class Font;
class Region;
class Scene;
class Sound;
class Terrain;
}  // namespace com::tessary::models
namespace com::tessary::models::actor {
class ActorType;
class Collision;
class CollisionPoint;
class Group;
}  // namespace com::tessary::models::actor
namespace com::tessary::models::scene {
class Tile;
class TileLayer;
}  // namespace com::tessary::models::scene
namespace com::tessary::models::scene::layers {
class RegularLayer;
}
namespace com::tessary::graphics {
class BitmapWrapper;
}
namespace com::tessary::utils {
class PointObject;
}
namespace com::tessary::utils::motion {
class EasingFunction;
template <class T>
class OwnerLink;
}  // namespace com::tessary::utils::motion

namespace platform::display {
class BitmapData;
class BitmapFilter;
class ColorMatrixFilter;
}  // namespace platform::display
namespace platform::events {
class EventObject;
}
namespace platform::io {
class ByteArray;
}

namespace com::tessary::behavior {

class Behavior;
class TimedTask;

class Script : public core::Object {
  DD_OBJECT(Script)

 public:
  using Dynamic = core::Dynamic;
  template <class T>
  using Ref = core::Ref<T>;

  Script();
  ~Script() override;

  // ---- instance fields, in declaration order ----
  // The behaviour that owns this script; null in a fallback script.
  Ref<Behavior> wrapper;
  // Attribute field name to its core::Array of listener functions.
  Ref<core::StringMap> propertyChangeListeners;
  // Two-key listener function to the core::Array of its two listener lists.
  Ref<core::ObjectMap> equalityPairs;
  bool checkProperties = false;
  // Attribute name as the behaviour data spells it to the field holding it.
  Ref<core::StringMap> nameMap;
  // Attribute field name to the TweenFloat that tweens it.
  Ref<core::StringMap> attributeTweens;
  bool scriptInit = false;

  // ---- hooks a script class overrides ----
  // A message that no method of the script answers.
  virtual void forwardMessage(const std::string& msg);
  // Runs once when the behaviour is created (or first enabled).
  virtual void init();
  // Disables this script's behaviour in the scene's manager.
  virtual void disableThisBehavior();

  // ---- the class core (Script.cpp) ----
  // The field name for an attribute name: its nameMap entry, else the name.
  std::string toInternalName(const std::string& name) const;
  // The same without a copy: a view of the entry, of the name given, or of
  // storage, which holds the text form of an entry that is not a text.
  std::string_view internalName(std::string_view name, std::string& storage) const;
  // Drops every property-change listener; the pairs and the flag stay.
  void clearListeners();
  // The group of one side of a collision, as a collision handler passes it:
  // that side's actor and shape (a fixture) and the collision record.
  models::actor::Group* internalGetGroup(models::Actor* a, const Dynamic& shape, const Dynamic& collision);
  // Called when the script leaves its behaviour: clears the listener tables
  // and the pairs and cancels the attribute tweens, whose callbacks refer to
  // this script.
  void dispose();

  // Number tweens of the script's own numeric fields; a null duration is one
  // second, a null easing the linear curve.
  void tweenNumber(const std::string& name, double target, const Dynamic& duration,
                   Ref<utils::motion::EasingFunction> easing);
  void abortTweenNumber(const std::string& name);
  void pauseTweens();
  void unpauseTweens();

  // ---- statics of the class core ----
  // The engine the scripting interface reaches; set by the engine's constructor.
  static Engine* engine;
  static constexpr int32_t FRONT = 0;
  static constexpr int32_t MIDDLE = 1;
  static constexpr int32_t BACK = 2;
  static constexpr int32_t CHANNELS = 32;
  // The actor the engine made last; cleared with the scene.
  static Ref<models::Actor> lastCreatedActor;
  // Declared for scripts; no call sets it.
  static Ref<box2D::dynamics::joints::B2Joint> lastCreatedJoint;
  // The region the region calls made last.
  static Ref<models::Region> lastCreatedRegion;
  // Declared for scripts; no call sets it.
  static Ref<models::Terrain> lastCreatedTerrainRegion;
  // Where the mouse was last pressed and released, in whole scene pixels.
  static double mpx, mpy, mrx, mry;
  static Ref<box2D::common::ValueRef<box2D::common::math::B2Vec2>> dummyVec;
  static bool imageApiAutoscale;
  static platform::geom::Rectangle dummyRect;
  static Ref<utils::PointObject> dummyPoint;
  static inline const std::string BASE_64_ENCODINGS =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  static inline const std::string BASE_64_PADDING = "=";

  // Empties the engine and the last-created statics, zeroes the mouse
  // positions and turns image autoscaling on; the scratch objects stay.
  static void resetStatics();

  // =====================================================================
  // Behaviour work's families
  // =====================================================================

  // ---- Listeners (script/Listeners.cpp) ----
  // Each files func in the list its name says. A null actor means this
  // script's actor, else the engine, for the update and drawing listeners;
  // the other actor and region targets trace when null and file nothing. An
  // actor script's actor records every pair, so the function goes with it. A
  // null function is not filed.
  void addMobileKeyboardListener(const Dynamic& type, Ref<core::Function> func);
  void addMobileAdListener(const Dynamic& type, Ref<core::Function> func);
  void addGameCenterListener(const Dynamic& type, Ref<core::Function> func);
  void addWhenCreatedListener(models::Actor* a, Ref<core::Function> func);
  void addWhenKilledListener(models::Actor* a, Ref<core::Function> func);
  void addWhenUpdatedListener(models::Actor* a, Ref<core::Function> func);
  void addWhenDrawingListener(models::Actor* a, Ref<core::Function> func);
  void addActorEntersRegionListener(models::Region* r, Ref<core::Function> func);
  void addActorExitsRegionListener(models::Region* r, Ref<core::Function> func);
  void addActorPositionListener(models::Actor* a, Ref<core::Function> func);
  // key: an actor type's identifier, or a group's plus 1000000.
  void addActorTypeGroupPositionListener(const Dynamic& key, Ref<core::Function> func);
  void addSwipeListener(Ref<core::Function> func);
  // The desktop has no multi-touch: these file nothing.
  void addMultiTouchStartListener(Ref<core::Function> func);
  void addMultiTouchMoveListener(Ref<core::Function> func);
  void addMultiTouchEndListener(Ref<core::Function> func);
  void addKeyStateListener(const std::string& control, Ref<core::Function> func);
  void addAnyKeyPressedListener(Ref<core::Function> func);
  void addAnyKeyReleasedListener(Ref<core::Function> func);
  void addAnyGamepadPressedListener(Ref<core::Function> func);
  void addAnyGamepadReleasedListener(Ref<core::Function> func);
  void addMousePressedListener(Ref<core::Function> func);
  void addMouseReleasedListener(Ref<core::Function> func);
  void addMouseMovedListener(Ref<core::Function> func);
  void addMouseDraggedListener(Ref<core::Function> func);
  void addMouseOverActorListener(models::Actor* a, Ref<core::Function> func);
  // Property changes reported by the behaviour manager's setAttribute; key2
  // null watches one attribute, else the pair. A null function is not filed.
  void addPropertyChangeListener(const std::string& key, const Dynamic& key2, Ref<core::Function> func);
  // Runs the listeners of the key with (value, list); nothing before the
  // first registration.
  void propertyChanged(const std::string& key, const Dynamic& value);
  void addCollisionListener(models::Actor* a, Ref<core::Function> func);
  // Makes the outer entries of both keys; files under key2 in key1's map.
  void addSceneCollisionListener(const Dynamic& key1, const Dynamic& key2, Ref<core::Function> func);
  // Keyed by the actor type or group object itself.
  void addWhenTypeGroupCreatedListener(core::Object* typeOrGroup, Ref<core::Function> func);
  void addWhenTypeGroupKilledListener(core::Object* typeOrGroup, Ref<core::Function> func);
  // A Sound files under the sound, anything else under its channel number.
  void addSoundListener(const Dynamic& soundOrChannel, Ref<core::Function> func);
  void addFocusChangeListener(Ref<core::Function> func);
  void addPauseListener(Ref<core::Function> func);
  void addFullscreenListener(Ref<core::Function> func);
  void addGameScaleListener(Ref<core::Function> func);
  void addScreenSizeListener(Ref<core::Function> func);

  // ---- Values (script/Values.cpp) ----
  // Equality of these calls: Booleans equal the numbers 1 and 0, a string
  // equals an object whose text form it is, numbers never equal strings.
  static bool sameAs(const Dynamic& one, const Dynamic& two);
  static bool sameAsAny(const Dynamic& o, const Dynamic& one, const Dynamic& two);
  static bool asBoolean(const Dynamic& o);
  // Byte order, null first; whichWay below 0 asks "before", else "after".
  static bool strCompare(const Dynamic& one, const Dynamic& two, int32_t whichWay);
  static bool strCompareBefore(const Dynamic& a, const Dynamic& b);
  static bool strCompareAfter(const Dynamic& a, const Dynamic& b);
  static double asNumber(const Dynamic& value);
  static bool hasValue(const Dynamic& value);
  static bool isPrimitive(const Dynamic& value);
  static Dynamic getDefaultValue(const Dynamic& value);
  // The scene's group of that name, else the Actors group.
  static models::actor::Group* getGroupByName(const std::string& name);

  // ---- GameAttributes (script/GameAttributes.cpp) ----
  static void setGameAttribute(const std::string& name, const Dynamic& value);
  static Dynamic getGameAttribute(const std::string& name);
  static void setSavable(const std::string& name, bool state);

  // ---- Tasks (script/Tasks.cpp) ----
  // A function called with its task after delay milliseconds (truncated),
  // or every interval; bound to the actor when one is given.
  static Ref<TimedTask> runLater(double delay, Ref<core::Function> toExecute, models::Actor* actor = nullptr);
  static Ref<TimedTask> runPeriodically(double interval, Ref<core::Function> toExecute,
                                        models::Actor* actor = nullptr);
  // The logic step in milliseconds.
  static int32_t getStepSize();

  // ---- SceneBehaviors (script/SceneBehaviors.cpp) ----
  static bool sceneHasBehavior(const std::string& behaviorName);
  static void enableBehaviorForScene(const std::string& behaviorName);
  static void disableBehaviorForScene(const std::string& behaviorName);
  static bool isBehaviorEnabledForScene(const std::string& behaviorName);
  static Dynamic getValueForScene(const std::string& behaviorName, const std::string& attributeName);
  static void setValueForScene(const std::string& behaviorName, const std::string& attributeName,
                               const Dynamic& value);
  static Dynamic shoutToScene(const std::string& msg, const Ref<core::Array>& args);
  static Dynamic sayToScene(const std::string& behaviorName, const std::string& msg,
                            const Ref<core::Array>& args);

  // ---- Regions (script/Regions.cpp) ----
  static models::Region* getLastCreatedRegion();
  // Every region of the scene, in the table's order.
  static Ref<core::Array> getAllRegions();
  static models::Region* getRegion(int32_t regionID);
  // A missing region is traced and nothing happens.
  static void removeRegion(int32_t regionID);
  static models::Region* createBoxRegion(double x, double y, double w, double h);
  static models::Region* createCircularRegion(double x, double y, double r);
  static bool isInRegion(models::Actor* a, models::Region* r);
  // The actors inside, a new array; a missing region is traced and gives an
  // empty one.
  static Ref<core::Array> getActorsInRegion(models::Region* r);

  // ---- Scenes (script/Scenes.cpp) ----
  static Ref<models::Scene> getScene();
  static int32_t getCurrentScene();
  // The first scene of that exact name; 0 with a trace when there is none.
  static int32_t getIDForScene(const std::string& sceneName);
  static std::string getCurrentSceneName();
  static int32_t getSceneWidth();
  static int32_t getSceneHeight();
  static int32_t getTileWidth();
  static int32_t getTileHeight();
  static void switchScene(int32_t sceneID, Ref<graphics::transitions::Transition> leave = nullptr,
                          Ref<graphics::transitions::Transition> enter = nullptr);
  static void reloadCurrentScene(Ref<graphics::transitions::Transition> leave = nullptr,
                                 Ref<graphics::transitions::Transition> enter = nullptr);

  // ---- Transitions (script/Transitions.cpp) ----
  // Durations in seconds; a null colour is opaque black.
  using TransitionRef = Ref<graphics::transitions::Transition>;
  // The pixel sizes are fixed; the second argument has no effect.
  static TransitionRef createPixelizeOut(double duration, int32_t unused);
  static TransitionRef createPixelizeIn(double duration, int32_t unused);
  static TransitionRef createBubblesOut(double duration, const Dynamic& color);
  static TransitionRef createBubblesIn(double duration, const Dynamic& color);
  static TransitionRef createBlindsOut(double duration, const Dynamic& color);
  static TransitionRef createBlindsIn(double duration, const Dynamic& color);
  static TransitionRef createRectangleOut(double duration, const Dynamic& color);
  static TransitionRef createRectangleIn(double duration, const Dynamic& color);
  // From the engine's layer container to its colour layer.
  static TransitionRef createSlideTransition(double duration, const Dynamic& direction);
  static TransitionRef createSlideUpTransition(double duration);
  static TransitionRef createSlideDownTransition(double duration);
  static TransitionRef createSlideLeftTransition(double duration);
  static TransitionRef createSlideRightTransition(double duration);
  // From the engine's root.
  static TransitionRef createCrossfadeTransition(double duration);
  static TransitionRef createFadeOut(double duration, const Dynamic& color);
  static TransitionRef createFadeIn(double duration, const Dynamic& color);
  static TransitionRef createCircleOut(double duration, const Dynamic& color);
  static TransitionRef createCircleIn(double duration, const Dynamic& color);

  // =====================================================================
  // Scripting-call work's families (one section each, as above)
  // =====================================================================

  // Argument and result kinds of these families.
  using Callback = core::Ref<core::Function>;
  using Image = core::Ref<platform::display::BitmapData>;
  using Filter = core::Ref<platform::display::ColorMatrixFilter>;
  using SceneLayer = core::Ref<models::scene::layers::RegularLayer>;
  using Wrapper = core::Ref<graphics::BitmapWrapper>;
  using Easing = core::Ref<utils::motion::EasingFunction>;
  using Type = core::Ref<models::actor::ActorType>;

  // ---- sound (script/Sound.cpp) ----
  static void mute();
  static void unmute();
  static core::Ref<models::Sound> getSound(int32_t ID);
  static core::Ref<models::Sound> getSoundByName(const std::string& name);
  static void playSound(const core::Ref<models::Sound>& sound);
  static void loopSound(const core::Ref<models::Sound>& sound);
  static void playSoundOnChannel(const core::Ref<models::Sound>& sound, int32_t channel);
  static void loopSoundOnChannel(const core::Ref<models::Sound>& sound, int32_t channel);
  static void stopSoundOnChannel(int32_t channel);
  static void pauseSoundOnChannel(int32_t channel);
  static void resumeSoundOnChannel(int32_t channel);
  static void setVolumeForChannel(double volume, int32_t channel);
  static void setPanningForChannel(double panning, int32_t channel);
  static void stopAllSounds();
  static void setVolumeForAllSounds(double volume);
  static void fadeInSoundOnChannel(int32_t channel, double time);
  static void fadeOutSoundOnChannel(int32_t channel, double time);
  static void fadeSoundOnChannel(int32_t channel, double time, double volume);
  static void fadeInForAllSounds(double time);
  static void fadeOutForAllSounds(double time);
  static void fadeForAllSounds(double time, double volume);
  static double getPositionForChannel(int32_t channel);
  static void setPositionForChannel(int32_t channel, int32_t position);
  static double getSoundLengthForChannel(int32_t channel);
  static double getSoundLength(const core::Ref<models::Sound>& sound);

  // ---- layers, camera and screen (script/Layers.cpp) ----
  // A null layer does nothing; its opacity reads 0. A mode is a blend-mode
  // name of the scene data or a display-list code; null is normal.
  static void setBlendModeForLayer(const SceneLayer& layer, const Dynamic& mode);
  static void showTileLayer(const SceneLayer& layer);
  static void hideTileLayer(const SceneLayer& layer);
  // value is an opacity from 0 to 1, duration in seconds.
  static void fadeTileLayerTo(const SceneLayer& layer, double value, double duration,
                              const Ref<utils::motion::EasingFunction>& easing);
  // The display opacity as a percentage.
  static double getTileLayerOpacity(const SceneLayer& layer);
  // Layer identifiers, not layers.
  static int32_t getTopLayer();
  static int32_t getMiddleLayer();
  static int32_t getBottomLayer();
  // Null for a background layer and for null.
  static Ref<models::scene::TileLayer> getTileLayerAt(const SceneLayer& layer);
  static double getScreenX();
  static double getScreenY();
  static double getScreenXCenter();
  static double getScreenYCenter();
  static void startShakingScreen(double intensity = 0.05, double duration = 0.5);
  static void stopShakingScreen();
  static Ref<models::Actor> getCamera();
  // Where the drawing context draws from now on, within the current drawing
  // listener: an interactive layer's overlay (a background layer or null
  // changes nothing), the overlay of an actor's layer, or the scene's
  // transition layer.
  static void setDrawingLayer(const SceneLayer& layer);
  static void setDrawingLayerToActorLayer(const Ref<models::Actor>& actor);
  static void setDrawingLayerToSceneLayer();

  // ---- backgrounds (script/Backgrounds.cpp) ----
  // -2 is no colour: for color, no background at all; for color2, one flat
  // colour instead of a gradient.
  static void setColorBackground(int32_t color, int32_t color2 = -2);
  // A null layer means every background layer; an interactive one, none.
  static void setScrollSpeedForBackground(const SceneLayer& layer, double x, double y);
  static void setScrollFactorForLayer(const SceneLayer& layer, double x, double y);
  static void changeBackground(const SceneLayer& layer, const std::string& name);
  static void changeBackgroundImage(const SceneLayer& layer, const Image& image);
  // New layers at a child position of the layer stack, clamped from 0 (the
  // back) to the number of layers (the front). An unknown background name
  // adds nothing.
  static void addBackground(const std::string& backgroundName, const std::string& layerName, int32_t order);
  static void addBackgroundFromImage(const Image& image, bool tiled, const std::string& layerName, int32_t order);
  static void addTileLayer(const std::string& layerName, int32_t order);

  // ---- tiles (script/Tiles.cpp) ----
  // -1 when the name is no tileset.
  static int32_t getTilesetIDByName(const std::string& name);
  // What a cell holds; a missing tile (an empty cell, a cell outside the
  // grid, a background or null layer) reads null, false, -1 or "".
  static Ref<models::scene::Tile> getTileAt(int32_t row, int32_t col, const SceneLayer& layer);
  static bool tileExistsAt(int32_t row, int32_t col, const SceneLayer& layer);
  // With a null layer: whether any interactive layer has a solid tile there.
  static bool tileCollisionAt(int32_t row, int32_t col, const SceneLayer& layer);
  // The cell of a pixel position, floored: a column for axis 0, else a row.
  static int32_t getTilePosition(const Dynamic& axis, double value);
  static int32_t getTileIDAt(int32_t row, int32_t col, const SceneLayer& layer);
  static int32_t getTileColIDAt(int32_t row, int32_t col, const SceneLayer& layer);
  static std::string getTileDataAt(int32_t row, int32_t col, const SceneLayer& layer);
  static int32_t getTilesetIDAt(int32_t row, int32_t col, const SceneLayer& layer);
  // Puts the tileset's tile into a cell of an interactive layer, after
  // removing what the cell held; a tile with a collision shape makes the cell
  // solid without physics, else a tile body. A cell outside the grid, or a
  // null or background layer, changes nothing.
  static void setTileAt(int32_t row, int32_t col, const SceneLayer& layer, int32_t tilesetID, int32_t tileID);
  // Empties the cell and removes its collision; an empty cell changes nothing.
  static void removeTileAt(int32_t row, int32_t col, const SceneLayer& layer);
  // The invisible static "Terrain" actor carrying one tile's body, filed in
  // the engine's dynamic tiles under the cell's key.
  static void createDynamicTile(const Ref<box2D::collision::shapes::B2Shape>& shape, double x, double y,
                                int32_t layerID, double width, double height);
  // The solid tile an actor touched in a collision, its metadata, or its
  // column (axis 0) or row; null, "" or -1 for a collision with no tile and
  // for a null record or point.
  static Ref<models::scene::Tile> getTileForCollision(const Ref<models::actor::Collision>& event,
                                                      const Ref<models::actor::CollisionPoint>& point);
  static std::string getTileDataForCollision(const Ref<models::actor::Collision>& event,
                                             const Ref<models::actor::CollisionPoint>& point);
  static int32_t getTilePositionForCollision(const Dynamic& axis, const Ref<models::actor::Collision>& event,
                                             const Ref<models::actor::CollisionPoint>& point);

  // ---- input (script/InputCalls.cpp) ----
  static bool isMouseDown();
  static bool isMousePressed();
  static bool isMouseReleased();
  // The pointer on the screen, in game units.
  static double getMouseX();
  static double getMouseY();
  // The pointer in the scene, in game units.
  static double getMouseWorldX();
  static double getMouseWorldY();
  // Where the mouse was last pressed and released (mpx, mpy, mrx, mry).
  static double getMousePressedX();
  static double getMousePressedY();
  static double getMouseReleasedX();
  static double getMouseReleasedY();
  static void showCursor();
  static void hideCursor();
  // "" below 32, from 127 to 159, and for a value that is no character.
  static std::string charFromCharCode(int32_t code);
  // The named controls: held, pressed in this step, released in this step;
  // a name that names no control reads false and is not simulated.
  static bool isCtrlDown();
  static bool isShiftDown();
  static void simulateKeyPress(const std::string& control);
  static void simulateKeyRelease(const std::string& control);
  static bool isKeyDown(const std::string& control);
  static bool isKeyPressed(const std::string& control);
  static bool isKeyReleased(const std::string& control);

  // ---- actors (script/Actors.cpp) ----
  static Ref<models::Actor> getLastCreatedActor();
  // Each stores its result, null included, in lastCreatedActor. createActor
  // takes a layer identifier, createRecycledActor a layer position (FRONT,
  // MIDDLE, BACK), createRecycledActorOnLayer a layer (null: the top one). A
  // null type is traced and gives null.
  static Ref<models::Actor> createActor(const Type& type, double x, double y, int32_t layerID);
  static Ref<models::Actor> createRecycledActor(const Type& type, double x, double y, int32_t position);
  static Ref<models::Actor> createRecycledActorOnLayer(const Type& type, double x, double y,
                                                       const SceneLayer& layer);
  // Into the recycle pool of its type; null does nothing.
  static void recycleActor(const Ref<models::Actor>& actor);
  // Made when the next scene loads, on the layer of that identifier.
  static void createActorInNextScene(const Type& type, double x, double y, int32_t layerID);
  // Null when the resource is missing (traced) or of another kind.
  static Type getActorTypeByName(const std::string& name);
  static Type getActorType(int32_t ID);
  static Ref<core::Array> getAllActorTypes();
  // The live actors of the type; a new empty array for null (traced).
  static Ref<core::Array> getActorsOfType(const Type& type);
  static Ref<models::Actor> getActor(int32_t ID);
  static Ref<models::actor::Group> getActorGroup(int32_t ID);

  // ---- physics (script/Physics.cpp) ----
  // In the world's own units: no pixel conversion.
  static void setGravity(double x, double y);
  // The world's own gravity, or without a world dummyVec holding the
  // engine's gravity.
  static core::Ref<box2D::common::ValueRef<box2D::common::math::B2Vec2>> getGravity();
  static void enableContinuousCollisions();
  static double toPhysicalUnits(double value);
  static double toPixelUnits(double value);
  // Fast movement of the actor collides reliably: its body becomes a bullet
  // swept against the terrain (in simple collision, its continuous flag).
  static void makeActorNotPassThroughTerrain(const Ref<models::Actor>& actor);
  // Undoes it; the world stops sweeping once no body is a bullet any more.
  static void makeActorPassThroughTerrain(const Ref<models::Actor>& actor);

  // ---- game state, fonts, random and system (script/System.cpp) ----
  static void pause();
  static void unpause();
  static void pauseAll();
  static void unpauseAll();
  static void toggleFullScreen();
  static int32_t getScreenWidth();
  static int32_t getScreenHeight();
  static int32_t getStageWidth();
  static int32_t getStageHeight();
  static void setOffscreenTolerance(double top, double left, double bottom, double right);
  static bool isTransitioning();
  static void setTimeScale(double factor);
  static core::Ref<models::Font> getFont(int32_t ID);
  static double randomFloat();
  static double randomFloatBetween(double a, double b);
  static int32_t randomInt(int32_t a, int32_t b);
  static void enableDebugDrawing();
  static void disableDebugDrawing();
  static std::string gameURL();
  [[noreturn]] static void exitGame();

  // ---- saving and loading (script/Saving.cpp) ----
  static void saveGame(const std::string& fileName, const Callback& onComplete);
  static void loadGame(const std::string& fileName, const Callback& onComplete);
  static void saveData(const std::string& fileName, const std::string& tag, const Dynamic& value,
                       const Callback& onComplete);
  static Dynamic loadData(const std::string& fileName, const std::string& tag, const Callback& onComplete);
  static bool checkData(const std::string& fileName, const std::string& tag);

  // ---- web (script/Web.cpp) ----
  // The scheme and host of the status-sharing page simpleTweet opens.
  static constexpr const char* SHARE_BASE = "https://share.example.org";
  static void openURLInBrowser(const std::string& address);
  static void visitURL(const std::string& address, const Callback& onComplete = nullptr);
  static void postToURL(const std::string& address, const std::string& variables = "",
                        const Callback& onComplete = nullptr);
  static void defaultURLHandler(const core::Ref<platform::events::EventObject>& event);
  static std::string convertToPseudoUnicode(const std::string& text);
  static void simpleTweet(const std::string& message, const std::string& link);

  // ---- outside services (script/Services.cpp) ----
  static void newgroundsShowAd();
  static void newgroundsSetMedalPosition(int32_t x, int32_t y);
  static void newgroundsUnlockMedal(const std::string& medal);
  static void newgroundsSubmitScore(const std::string& board, double value);
  static void newgroundsShowScore(const std::string& board);
  static void newgroundsHelper(const Dynamic& event);
  static void kongregateInitAPI();
  static void kongregateSubmitStat(const std::string& name, double value);
  static bool kongregateIsGuest();
  static std::string kongregateGetUsername();
  static int32_t kongregateGetUserID();
  static void initGooglePlayGames();
  static void stopGooglePlayGames();
  static bool getGPGConnectionInfo(int32_t info);
  static void showGPGAchievements();
  static void showGPGLeaderboards();
  static void showGPGLeaderboard(const std::string& id);
  static void showGPGQuests();
  static void unlockGPGAchievement(const std::string& id);
  static void incrementGPGAchievement(const std::string& id, int32_t steps);
  static void submitGPGScore(const std::string& id, int32_t score);
  static void updateGPGEvent(const std::string& id, int32_t steps);
  static core::Ref<core::Array> getCompletedGPGQuests();
  static void gameCenterInitialize();
  static bool gameCenterIsAuthenticated();
  static std::string gameCenterGetPlayerName();
  static std::string gameCenterGetPlayerID();
  static void gameCenterShowLeaderboard(const std::string& id);
  static void gameCenterShowAchievements();
  static void gameCenterSubmitScore(double score, const std::string& id);
  static void gameCenterSubmitAchievement(const std::string& id, double percent);
  static void gameCenterResetAchievements();
  static void gameCenterShowBanner(const std::string& title, const std::string& message);
  static void showAlert(const std::string& title, const std::string& message);
  static void vibrate(double seconds);
  static void showKeyboard();
  static void hideKeyboard();
  static void setKeyboardText(const std::string& text);
  static void setIconBadgeNumber(int32_t n);

  // ---- atlases (script/Atlases.cpp) ----
  static void loadAtlas(int32_t ID);
  static void unloadAtlas(int32_t ID);
  static bool atlasIsLoaded(int32_t ID);

  // ---- colour filters (script/Filters.cpp) ----
  static Filter createGrayscaleFilter();
  static Filter createSepiaFilter();
  static Filter createNegativeFilter();
  static Filter createTintFilter(int32_t color = 0, double amount = 1);
  static Filter createHueFilter(double angle = 0);
  static Filter createSaturationFilter(double saturation = 0);
  static Filter createBrightnessFilter(double brightness = 0);

  // ---- images (script/Images.cpp) ----
  // Scaled arguments are game units while imageApiAutoscale is on: the
  // value times Engine::SCALE, truncated toward zero.
  static Image newImage(int32_t width, int32_t height);
  static Image captureScreenshot();
  static Image getExternalImage(const std::string& fileName);
  static void loadImageFromURL(const std::string& address, const Callback& onLoaded);
  static Image getSubImage(const Image& image, int32_t x, int32_t y, int32_t width, int32_t height);
  static Image resizeImage(const Image& image, double xScale = 1, double yScale = 1, bool smoothing = true);
  static int32_t imageGetPixel(const Image& image, int32_t x, int32_t y);
  // A null blend mode draws with normal blending; the normal mode (10) copies.
  static void drawImageOnImage(const Image& source, const Image& dest, int32_t x, int32_t y,
                               const Dynamic& blendMode);
  static void clearImage(const Image& image);
  static void clearImagePartially(const Image& image, int32_t x, int32_t y, int32_t width, int32_t height);
  static void clearImageUsingMask(const Image& image, const Image& mask, int32_t x, int32_t y);
  static void retainImageUsingMask(const Image& image, const Image& mask, int32_t x, int32_t y);
  static void fillImage(const Image& image, int32_t color = 0);
  static void filterImage(const Image& image, const core::Ref<platform::display::BitmapFilter>& filter);
  static void imageSetPixel(const Image& image, int32_t x, int32_t y, int32_t color);
  static void imageSwapColor(const Image& image, int32_t from = 0, int32_t to = 0);
  static void flipImageHorizontal(const Image& image);
  static void flipImageVertical(const Image& image);
  // Renders with the font's bitmap font at its scale and letter spacing, in
  // its own colours; x and y are scaled.
  static void drawTextOnImage(const Image& image, const std::string& text, int32_t x, int32_t y,
                              const Ref<models::Font>& font);
  // The actor's current frame itself (drawing on it changes what the actor
  // shows); null for a null actor.
  static Image getImageForActor(const Ref<models::Actor>& actor);
  // Placed at (x, y) relative to the actor's anchor, in front of its other
  // children or, with BACK, behind them; listed in its attached images.
  static void attachImageToActor(const Wrapper& wrapper, const Ref<models::Actor>& actor, int32_t x,
                                 int32_t y, int32_t position = FRONT);
  // Out of its parent and of its owner's attached images; nothing without a
  // parent.
  static void removeImage(const Wrapper& wrapper);
  // Attached wrappers are placed at (x, y) in game units, smoothed as the
  // game draws, and listed in their layer's attached images once.
  static void attachImageToHUD(const Wrapper& wrapper, int32_t x, int32_t y);
  // position BACK puts it behind the layer's other children; a background
  // or null layer takes nothing.
  static void attachImageToLayer(const Wrapper& wrapper, const SceneLayer& layer, int32_t x, int32_t y,
                                 int32_t position = FRONT);
  // Child indices in the wrapper's parent; -1 without one.
  static void setOrderForImage(const Wrapper& wrapper, int32_t index);
  static int32_t getOrderForImage(const Wrapper& wrapper);
  static void bringImageBack(const Wrapper& wrapper);
  static void bringImageForward(const Wrapper& wrapper);
  static void bringImageToBack(const Wrapper& wrapper);
  static void bringImagetoFront(const Wrapper& wrapper);
  static void setXForImage(const Wrapper& wrapper, double x);
  static void setYForImage(const Wrapper& wrapper, double y);
  static void setOriginForImage(const Wrapper& wrapper, double x, double y);
  // The wrapper's own filters followed by this one, on its inner bitmap.
  static void setFilterForImage(const Wrapper& wrapper, const Ref<platform::display::BitmapFilter>& filter);
  static void clearFiltersForImage(const Wrapper& wrapper);
  // Tweens of the wrapper's tween set, from the values it has now; durations
  // in seconds.
  static void moveImageTo(const Wrapper& wrapper, double x, double y, double duration = 1,
                          const Easing& easing = nullptr);
  static void moveImageBy(const Wrapper& wrapper, double dx, double dy, double duration = 1,
                          const Easing& easing = nullptr);
  // Angles in degrees.
  static void spinImageTo(const Wrapper& wrapper, double angle, double duration = 1, const Easing& easing = nullptr);
  static void spinImageBy(const Wrapper& wrapper, double angle, double duration = 1, const Easing& easing = nullptr);
  static void fadeImageTo(const Wrapper& wrapper, double alpha, double duration = 1, const Easing& easing = nullptr);
  static void growImageTo(const Wrapper& wrapper, double scaleX = 1, double scaleY = 1, double duration = 1,
                          const Easing& easing = nullptr);

  // ---- images in text form (script/ImageText.cpp) ----
  // Null for a null image.
  static Dynamic imageToText(const Image& image);
  // Null for null text.
  static Image imageFromText(const Dynamic& text);
  static std::string toBase64(const core::Ref<platform::io::ByteArray>& bytes);
  static core::Ref<platform::io::ByteArray> fromBase64(const std::string& text);

 private:
  friend class BehaviorManager;
  // This script's class, asked of it once: the behaviour manager's by-name
  // reads and writes look their members up in it at every call, and the
  // virtual call would cost as much as the rest of the lookup. A script is
  // reached through its behaviour only once constructed, so the class asked
  // is the script's own.
  const core::Class& memberClass() const {
    if (!memberClass_) memberClass_ = &getClass();
    return *memberClass_;
  }
  mutable const core::Class* memberClass_ = nullptr;
  // What the number tweens' callbacks hold of this script: cleared when it
  // goes, so a tween that outlives it (one a script took out of
  // attributeTweens, or kept) calls nothing. Made by the first tweenNumber.
  Ref<utils::motion::OwnerLink<Script>> tweenLink_;

  // The registration step of the listener calls: this script's actor, when
  // it is an actor script, records each pair it files.
  models::Actor* scriptActor() const;
  void traceNullTarget(const char* what) const;
  // Appends func to list and records the pair; false when nothing is filed.
  bool file(core::Array* list, const Ref<core::Function>& func);
  bool fileOnEngine(Ref<core::Array> Engine::*list, const Ref<core::Function>& func);
};

// The registration of each family's members on Script, one per family file.
namespace script {
void registerCore(core::ClassBuilder<Script>& b);
// Behaviour work.
void registerListeners(core::ClassBuilder<Script>& b);
void registerValues(core::ClassBuilder<Script>& b);
void registerGameAttributes(core::ClassBuilder<Script>& b);
void registerTasks(core::ClassBuilder<Script>& b);
void registerSceneBehaviors(core::ClassBuilder<Script>& b);
void registerRegions(core::ClassBuilder<Script>& b);
void registerScenes(core::ClassBuilder<Script>& b);
void registerTransitions(core::ClassBuilder<Script>& b);
// Scripting-call work.
void registerLayers(core::ClassBuilder<Script>& b);
void registerBackgrounds(core::ClassBuilder<Script>& b);
void registerTiles(core::ClassBuilder<Script>& b);
void registerInputCalls(core::ClassBuilder<Script>& b);
void registerActors(core::ClassBuilder<Script>& b);
void registerPhysics(core::ClassBuilder<Script>& b);
void registerSound(core::ClassBuilder<Script>& b);
void registerSystem(core::ClassBuilder<Script>& b);
void registerSaving(core::ClassBuilder<Script>& b);
void registerWeb(core::ClassBuilder<Script>& b);
void registerServices(core::ClassBuilder<Script>& b);
void registerAtlases(core::ClassBuilder<Script>& b);
void registerFilters(core::ClassBuilder<Script>& b);
void registerImages(core::ClassBuilder<Script>& b);
void registerImageText(core::ClassBuilder<Script>& b);

// Every family in turn (script/Families.cpp).
void registerFamilies(core::ClassBuilder<Script>& b);
}  // namespace script

}  // namespace com::tessary::behavior
