// The engine's by-name table: every field, method and static that scripts
// reach by name, in declaration order, with the system's conversions.
#include "behavior/BehaviorManager.h"
#include "box2D/dynamics/B2DebugDraw.h"
#include "box2D/dynamics/B2World.h"
#include "core/ClassBuilder.h"
#include "engine/Engine.h"
#include "engine/Universal.h"
#include "engine/event/EventMaster.h"
#include "graphics/G.h"
#include "graphics/shaders/PostProcess.h"
#include "graphics/transitions/Transition.h"
#include "core/ThrownString.h"
#include "models/Actor.h"
#include "models/Scene.h"
#include "models/actor/Collision.h"
#include "models/scene/Layer.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/text/StatsOverlay.h"

namespace com::tessary {

using core::Dynamic;

// Builds the table that lets scripts reach the engine by string name. One builder gathers
// everything in turn: the two ways to make an engine, the instance fields and methods, the members
// two helpers append, and last the statics. Fields and methods are bound by member pointer and
// static variables by address, so a script works on the engine's live state. The names are plain
// strings that the compiler does not compare with the member beside them, so renaming a C++ member
// leaves the script's name as it was. Lambdas stand where arguments must be unpacked by hand.
DD_DEFINE_CLASS(Engine, "com.tessary.Engine")

void Engine::registerClass() {
  using E = Engine;
  // All the registrations below go to this one builder, whether chained or started anew from b, so
  // breaking a chain in two does not change the table. Only the order of the calls decides the
  // order of the members.
  core::ClassBuilder<E> b(staticClass());
  // A root of another class is passed to the constructor as null. While an
  // engine runs, another is refused: its constructor would take the running
  // one's place and load the first scene, unloading the atlases the running
  // scene still draws from, whose tiles name their tilesets without holding
  // them. An empty instance (no constructor run) stays allowed.
  b.constructor([](core::Args a) {
     // The test sits in the by-name constructor alone, so C++ code that makes an Engine directly
     // does not pass through it. Throwing before core::make means that no part of the new engine's
     // constructor has run and the running engine keeps its place.
     if (E::engine) throw core::ThrownString("Engine: an engine is already running");
     // The explicit conversion makes the lambda return a reference to the base Object instead of
     // one to Engine, the same type as the empty constructor below returns.
     return core::Ref<core::Object>(core::make<E>(core::arg(a, 0).asRef<Universal>()));
   }).emptyConstructor([] { return core::Ref<core::Object>(core::make<E>()); });

  // Tables bound with plain field can be set to null by a script, which is why the joint and
  // region operations test theirs before use. Scene loading also puts new objects in many of these
  // members: newSceneFields makes new regions, joints and listener lists each time. A table that a
  // script fetched before the load is then no longer the engine's, and must be fetched by name
  // again.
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
      .field("root", &E::root)
      .field("colorLayer", &E::colorLayer)
      .field("maskLayer", &E::maskLayer)
      .field("master", &E::master)
      .field("hudLayer", &E::hudLayer)
      .field("transitionLayer", &E::transitionLayer)
      .field("debugLayer", &E::debugLayer)
      .field("g", &E::g)
      // The clean-up destroys the scene's actors through these tables (the
      // groups hold the tile layers' terrain actors, which no actor table
      // lists), so a write that is no table leaves them as they were: the
      // actors would otherwise be out of its reach, their cycles never
      // broken, or a terrain actor's last hold would go in the middle of the
      // world's teardown, its body freed while the world still walks it.
      .keptField("groups", &E::groups)
      .keptField("reverseGroups", &E::reverseGroups)
      .keptField("allActors", &E::allActors)
      .field("nextID", &E::nextID)
      .keptField("actorsOfType", &E::actorsOfType)
      .keptField("recycledActorsOfType", &E::recycledActorsOfType)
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

  // Each name is paired with a member function's address, so a listed method must not gain an
  // overload without a cast here to pick one: the bare address would be ambiguous. The braced list
  // after setZoom gives the value for a trailing argument that the script leaves out, here true
  // for the last one. Methods without such a list declare no defaults in this table.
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
  // The helpers receive the builder by reference and append to it, so their members follow the
  // methods above and precede the statics. Moving these calls moves their members in the
  // declaration order that the table keeps.
  registerSceneMembers(b);
  // These methods work on the same joints, regions and terrainRegions members that are bound as
  // fields above, so calls by name and direct access to a table act on the same entries.
  registerRegistryMembers(b);

  // Statics: the first four are listed but not reachable by name.
  b.listedStatic("DOODAD").listedStatic("INTERNAL_SHIFT").listedStatic("INTERNAL_CTRL").listedStatic("INTERNAL_COMMAND");
  // A static is bound by its address, so there is one value for the whole program and a read by
  // name gives its present state. The engine entry is the variable that the constructor's check
  // reads. NO_PHYSICS and physicsScale are read anew by each call that creates a region or joint:
  // a changed scale applies to shapes made afterwards, while those already made keep the sizes
  // computed with the old one.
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

  // Reads argument i as a list, giving null when it is an object of another class. The lambdas
  // below capture this helper by value because they outlive registerClass; a capture by reference
  // would be left pointing at a local that is gone. It has no state of its own, so the copies cost
  // nothing.
  auto list = [](core::Args a, size_t i) { return core::arg(a, i).as<core::Array>(); };
  // staticMethod takes a function's address and works from its signature, while staticFunction
  // takes a lambda that gets the raw arguments and must return a Dynamic. A call without a result
  // therefore returns an empty Dynamic. The two vector conversions hand their whole argument list
  // to convertVectorByName, together with the conversion to apply.
  b.staticFunction("resetStatics", [](core::Args) { resetStatics(); return Dynamic(); })
      .staticMethod("initBehaviors", &E::initBehaviors)
      .staticMethod("toPhysicalUnits", &E::toPhysicalUnits)
      .staticMethod("toPixelUnits", &E::toPixelUnits)
      .staticFunction("vToPhysicalUnits", [](core::Args a) { return convertVectorByName(a, &E::vToPhysicalUnits); })
      .staticFunction("vToPixelUnits", [](core::Args a) { return convertVectorByName(a, &E::vToPixelUnits); })
      .staticFunction("invokeListeners", [list](core::Args a) { invokeListeners(list(a, 0)); return Dynamic(); })
      .staticFunction("invokeListeners2", [list](core::Args a) { invokeListeners2(list(a, 0), core::arg(a, 1)); return Dynamic(); })
      .staticFunction("invokeListeners3", [list](core::Args a) {
        // The digit in these names counts the list as well as the values: invokeListeners3 takes
        // the list at index 0 and two values at 1 and 2, and invokeListeners6 takes five values at
        // 1 to 5. The values stay Dynamic, so listeners receive them without conversion to a fixed
        // type.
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
