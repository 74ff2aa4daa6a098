/*
 * Checks the engine's state: which fields and statics can be reached by name, how values written
 * by name are converted, what construction builds, and what resetStatics and loadScene replace or
 * keep. The EngineClass tests have no fixture, so paddingLeft, inFocus and limitCameraToScene are
 * put back by hand. The EngineTest ones start from the engine that SetUp constructs with scene 6
 * loaded, and TearDown resets the engine, input and model statics they share.
 */
#include <gtest/gtest.h>

#include "EngineFakes.h"
#include "TraceCapture.h"
#include "behavior/Script.h"
#include "box2D/dynamics/B2World.h"
#include "core/Reflect.h"
#include "core/ThrownString.h"
#include "engine/event/EventMaster.h"
#include "graphics/GLUtil.h"
#include "graphics/transitions/Transition.h"
#include "models/PhysicsMode.h"

namespace engine_test {
namespace {

// Read before any test runs: the outside-service strings start null.
const bool kNgIDStartedNull = Engine::ngID.isNull() && Engine::ngKey.isNull();

// Compared with fieldNames() as a whole, so order counts as much as spelling: a field added,
// renamed or moved in the engine needs the same change here, and an addition also changes the 95
// checked below.
const std::vector<std::string> kFields = {
    "zoomMultiplier", "isHUDZoomable", "world", "gravityX", "gravityY", "physicalWidth", "physicalHeight", "leave",
    "enter", "sceneToEnter", "shakeTimer", "shakeIntensity", "isShaking", "scene", "camera", "sceneInitialized",
    "channels", "tasks", "regions", "terrainRegions", "joints", "root", "colorLayer", "maskLayer", "master",
    "hudLayer", "transitionLayer", "debugLayer", "g", "groups", "reverseGroups", "allActors", "nextID",
    "actorsOfType", "recycledActorsOfType", "actorsToCreateInNextScene", "layers", "layersByName",
    "interactiveLayers", "backgroundLayers", "dynamicTiles", "animatedTiles", "topLayer", "bottomLayer",
    "middleLayer", "layersToDraw", "tileUpdated", "loadedAtlases", "atlasesToLoad", "atlasesToUnload",
    "actorsToCreate", "gameAttributes", "savableAttributes", "behaviors", "lastTime", "acc", "mx", "my",
    "collisionPairs", "disableCollisionList", "keyPollOccurred", "whenKeyPressedListeners", "hasKeyPressedListeners",
    "whenAnyKeyPressedListeners", "whenAnyKeyReleasedListeners", "whenAnyGamepadPressedListeners",
    "whenAnyGamepadReleasedListeners", "whenTypeGroupCreatedListeners", "whenTypeGroupDiesListeners",
    "typeGroupPositionListeners", "collisionListeners", "soundListeners", "channelListeners", "whenUpdatedListeners",
    "whenDrawingListeners", "whenMousePressedListeners", "whenMouseReleasedListeners", "whenMouseMovedListeners",
    "whenMouseDraggedListeners", "whenPausedListeners", "fullscreenListeners", "screenSizeListeners",
    "gameScaleListeners", "whenSwipedListeners", "whenMTStartListeners", "whenMTDragListeners", "whenMTEndListeners",
    "whenFocusChangedListeners", "nativeListeners", "shader", "shaderLayer", "shaders", "isFullScreen",
    "ignoreResize", "stats"};

// The two neighbouring indexes pin a boundary in the list: debugDrawer at 54 is the 55th name, and
// the 12 from resetStatics to invokeListeners6 make up the 67. A static inserted before them
// shifts both.
TEST(EngineClass, FieldsAndStaticsInDeclarationOrder) {
  const core::Class& c = Engine::staticClass();
  EXPECT_EQ(kFields.size(), 95u);
  EXPECT_EQ(c.fieldNames(), kFields);
  ASSERT_EQ(c.staticNames().size(), 67u);
  EXPECT_EQ(c.staticNames().front(), "DOODAD");
  EXPECT_EQ(c.staticNames()[54], "debugDrawer");
  EXPECT_EQ(c.staticNames()[55], "resetStatics");
  EXPECT_EQ(c.staticNames().back(), "invokeListeners6");
}

TEST(EngineClass, StaticsByName) {
  const core::Class& c = Engine::staticClass();
  EXPECT_EQ(core::getStatic(c, "STEP_SIZE").toInt(), 10);
  EXPECT_EQ(core::getStatic(c, "physicsScale").toFloat(), 10.0);
  // DOODAD is listed by staticNames() and still reads as null, so being listed does not make a
  // static reachable. These names behave like the undeclared nosuch: the read gives null and the
  // write returns false instead of throwing.
  for (const char* hidden : {"DOODAD", "INTERNAL_SHIFT", "INTERNAL_CTRL", "INTERNAL_COMMAND", "nosuch"}) {
    EXPECT_TRUE(core::getStatic(c, hidden).isNull()) << hidden;
    EXPECT_FALSE(core::setStatic(c, hidden, core::Dynamic(1))) << hidden;
  }
  EXPECT_EQ(Engine::INTERNAL_SHIFT, "iSHIFT");
  const core::Dynamic v(25.0);
  EXPECT_EQ(core::callStatic(c, "toPhysicalUnits", core::Args(&v, 1)).toFloat(), 2.5);
  // An integer static takes a float by dropping its fraction, so 4.7 is stored as 4 and not
  // rounded to 5.
  EXPECT_TRUE(core::setStatic(c, "paddingLeft", core::Dynamic(4.7)));
  EXPECT_EQ(Engine::paddingLeft, 4);
  Engine::paddingLeft = 0;
}

// Writes by name convert to the field's type: 2.9 becomes 2 in an integer, 0.5 becomes false and
// 2.0 true in a boolean, and text that is no number becomes 0.0 in a float.
TEST(EngineClass, FieldsByNameConvertAndRefuse) {
  auto e = core::make<Engine>();
  core::setField(*e, "nextID", core::Dynamic(2.9));
  EXPECT_EQ(e->nextID, 2);
  core::setField(*e, "isShaking", core::Dynamic(0.5));
  EXPECT_FALSE(e->isShaking);
  core::setField(*e, "isShaking", core::Dynamic(2.0));
  EXPECT_TRUE(e->isShaking);
  core::setField(*e, "shakeIntensity", core::Dynamic("x"));
  EXPECT_EQ(e->shakeIntensity, 0.0);
  // An object field takes only its class.
  core::setField(*e, "leave", core::Dynamic(core::make<core::Array>()));
  EXPECT_FALSE(e->leave);
  core::setField(*e, "leave", core::Dynamic(core::make<com::tessary::graphics::transitions::Transition>(1.0)));
  EXPECT_TRUE(e->leave);
  core::setField(*e, "root", core::Dynamic(core::make<core::Array>()));
  EXPECT_FALSE(e->root);
  EXPECT_TRUE(core::getField(*e, "DOODAD").isNull());
  EXPECT_TRUE(core::getField(*e, "pause").isObject());  // a bound method
  // Reading and writing differ for names that are not fields: DOODAD reads as null and pause as an
  // object, but writing either one throws.
  EXPECT_THROW(core::setField(*e, "DOODAD", core::Dynamic(1)), core::ThrownString);
  try {
    core::setField(*e, "pause", core::Dynamic(1));
    FAIL();
  } catch (const core::ThrownString& t) {
    EXPECT_EQ(t.text(), "Invalid field:pause");
  }
  EXPECT_EQ(e->toString(), "Engine");
}

// Values are moved off their defaults first, so that a reset can be told from a value left alone.
// SCALE and paused go back to 1 and false, events gets a new object and ngID is an empty string,
// while inFocus and limitCameraToScene keep the false written here.
TEST(EngineClass, ResetStaticsKeepsWhatItShould) {
  EXPECT_TRUE(kNgIDStartedNull);
  Engine::inFocus = false;
  Engine::limitCameraToScene = false;
  Engine::SCALE = 3;
  Engine::paused = true;
  // This reference keeps the old event queue alive across the reset. Were it freed, the new one
  // could land at the same address and the pointer comparison below would fail without cause.
  auto before = Engine::events;
  Engine::resetStatics();  // without stage or engine: only what exists is removed
  EXPECT_EQ(Engine::ngID.toString(), "");
  EXPECT_TRUE(Engine::ngID.isString());
  EXPECT_FALSE(Engine::inFocus);
  EXPECT_FALSE(Engine::limitCameraToScene);
  EXPECT_EQ(Engine::SCALE, 1.0);
  EXPECT_FALSE(Engine::paused);
  EXPECT_NE(Engine::events.get(), before.get());
  Engine::inFocus = true;
  Engine::limitCameraToScene = true;
}

TEST_F(EngineTest, BeginBuildsTheEngineInOrder) {
  // Re-run construction from nothing: the internal controls, the loader, the
  // model, the scripts' engine and the texture helpers are there once it
  // returns.
  resetModel();
  // SetUp has already built an engine, so its controls, model and script engine are cleared first;
  // otherwise the first state logged would show those leftovers.
  com::tessary::Input::resetStatics();
  com::tessary::behavior::Script::engine = nullptr;
  // Sums up the shared state in one string. The pointers are tested before they are followed,
  // because the first call runs with the data and model gone. A script engine other than
  // Engine::engine counts as none.
  auto state = [] {
    const bool built = com::tessary::Data::instance && com::tessary::models::GameModel::instance &&
                       com::tessary::models::GameModel::instance->scenes;
    std::string controls;
    for (auto& [name, control] : *com::tessary::Input::_controlMap)
      controls += " " + name + " " + com::tessary::Input::getKeys(name)->toString();
    Engine* e = com::tessary::behavior::Script::engine;
    return std::string(built ? "(data, model and scene list built;" : "(no data yet;") +
           (controls.empty() ? " no controls" : controls) +
           (e && e == Engine::engine.get() ? "; scripts reach the engine)" : "; no script engine)");
  };
  rec.log(state());
  // The texture helpers are set up again by the next engine.
  com::tessary::graphics::GLUtil::forget();
  engine = core::make<Engine>(root);
  rec.log(state());
  EXPECT_EQ(rec.take(),
            (std::vector<std::string>{
                "(no data yet; no controls; no script engine)",
                "(data, model and scene list built; iSHIFT [16] iCTRL [17] iCOMMAND [15]; scripts reach the engine)"}));
  EXPECT_FALSE(com::tessary::graphics::GLUtil::textureMaxSize.isNull()) << "the texture helpers are set up";
  EXPECT_EQ(com::tessary::behavior::Script::engine, engine.get());
  EXPECT_EQ(Engine::engine.get(), engine.get());
  EXPECT_TRUE(engine->sceneInitialized);
  EXPECT_EQ(engine->sceneToEnter, 6);
  ASSERT_TRUE(engine->scene);
  EXPECT_EQ(engine->scene->name, "Six");
  EXPECT_TRUE(engine->scene->layers);  // its content loaded
  EXPECT_EQ(engine->zoomMultiplier, 1.0);
  EXPECT_EQ(engine->shakeIntensity, 0.01);
  EXPECT_EQ(Engine::unzoomedScaleX, 3);
  ASSERT_TRUE(engine->channels);
  EXPECT_EQ(engine->channels->size(), 32u);
  // The atlases loaded in every scene are loaded with the first scene, and
  // the request map is empty again.
  EXPECT_TRUE(engine->loadedAtlases->exists(4));
  EXPECT_TRUE(engine->loadedAtlases->exists(9));
  EXPECT_FALSE(engine->loadedAtlases->exists(5));
  EXPECT_EQ(engine->atlasesToLoad->size(), 0u);
  // The default attributes are shared, not copied.
  core::Dynamic lives = engine->gameAttributes->get("lives");
  ASSERT_TRUE(lives.isObject());
  EXPECT_EQ(lives.asObject(), com::tessary::models::GameModel::get().gameAttributes->get("lives").asObject());
  EXPECT_TRUE(engine->savableAttributes->size() == 0);
  EXPECT_FALSE(Engine::NO_PHYSICS);
}

// Scene 42 is not in the data set, so the first load ends in scene 6, the configured initSceneID.
// With that set to 99, also absent, the second load has nothing to fall back on: it traces the
// requested 42, not 99, and leaves scene and layers null.
TEST_F(EngineTest, ASceneWithoutDefinitionFallsBackToTheFirstSceneElseTakesTheFailurePath) {
  engine->loadScene(42);
  ASSERT_TRUE(engine->scene);
  EXPECT_EQ(engine->scene->ID, 6);
  engine->cleanup();
  com::tessary::Config::initSceneID = 99;
  TraceCapture traces;
  engine->loadScene(42);
  EXPECT_EQ(traces.lines, std::vector<std::string>{"Could not load scene: 42"});
  EXPECT_FALSE(engine->scene);
  EXPECT_FALSE(engine->layers);
}

TEST_F(EngineTest, TypedFieldsReadAndWriteByName) {
  // The scene, the world, the root and a layer, with the by-name conversions:
  // a value of the field's class is stored, anything else stores null.
  EXPECT_EQ(core::getField(*engine, "scene").asObject(), engine->scene.get());
  EXPECT_EQ(core::getField(*engine, "root").asObject(), root.get());
  EXPECT_EQ(core::getField(*engine, "master").asObject(), engine->master.get());
  ASSERT_TRUE(engine->world);  // the scene's
  EXPECT_EQ(core::getField(*engine, "world").asObject(), engine->world.get());
  box2D::common::math::B2Vec2 gravity(0, 10);
  auto world = core::make<box2D::dynamics::B2World>(&gravity, true);
  core::setField(*engine, "world", core::Dynamic(world));
  EXPECT_EQ(engine->world.get(), world.get());
  // The root is an object but not a world, so this write empties a field that held a valid world:
  // a refused value does not leave the old one in place.
  core::setField(*engine, "world", core::Dynamic(root));
  EXPECT_FALSE(engine->world);
  auto scene = com::tessary::models::GameModel::get().scenes->get(7);
  core::setField(*engine, "scene", scene);
  EXPECT_EQ(engine->scene.get(), scene.asObject());
  auto layer = core::make<platform::display::Sprite>();
  core::setField(*engine, "debugLayer", core::Dynamic(layer));
  EXPECT_EQ(engine->debugLayer.get(), layer.get());
  core::setField(*engine, "colorLayer", core::Dynamic(layer));  // a sprite is not a shape
  EXPECT_FALSE(engine->colorLayer);
  core::setField(*engine, "root", core::Dynamic(layer));
  EXPECT_FALSE(engine->root);
  core::setField(*engine, "root", core::Dynamic(root));
  EXPECT_EQ(engine->root.get(), root.get());
  // A method called by name.
  const core::Dynamic id(3);
  core::callMethod(*engine, "loadScene", core::Args(&id, 1));
  EXPECT_EQ(engine->scene->name, "Three");
  EXPECT_TRUE(core::callMethod(*engine, "isPaused", {}).isBool());
  // Statics of built classes by name.
  core::setStatic(Engine::staticClass(), "stage", core::Dynamic(layer));
  EXPECT_FALSE(Engine::stage);
}

TEST_F(EngineTest, MadeByNameWithARootArgument) {
  // A value of another class is passed to the constructor as null.
  const core::Dynamic notARoot(core::make<core::Array>());
  // While an engine runs, another made by name is refused: it would load the
  // first scene and unload the atlases the running one draws from.
  ASSERT_TRUE(Engine::engine);
  EXPECT_THROW(core::createInstance("com.tessary.Engine", core::Args(&notARoot, 1)), core::ThrownString);
  // Clearing this static is enough for the same call to succeed, although the fixture's own
  // reference still keeps the first engine alive.
  Engine::engine = nullptr;
  core::Ref<core::Object> made = core::createInstance("com.tessary.Engine", core::Args(&notARoot, 1));
  auto* e = dynamic_cast<Engine*>(made.get());
  ASSERT_NE(e, nullptr);
  EXPECT_FALSE(e->root);
  EXPECT_TRUE(e->sceneInitialized);
  EXPECT_EQ(Engine::engine.get(), e);
  // An empty instance runs no constructor.
  core::Ref<core::Object> empty = Engine::staticClass().createEmptyInstance();
  auto* blank = dynamic_cast<Engine*>(empty.get());
  ASSERT_NE(blank, nullptr);
  // Construction sets zoomMultiplier to 1.0 and creates the channels, so 0 and null here show that
  // none of it ran. The running engine is not replaced either.
  EXPECT_EQ(blank->zoomMultiplier, 0);
  EXPECT_FALSE(blank->channels);
  EXPECT_EQ(Engine::engine.get(), e);
}

// The false case after the true one shows that each construction sets the flag again and does not
// just switch it on. Making an engine directly is not refused while another runs, unlike making it
// by name.
TEST_F(EngineTest, OnlySimplePhysicsSwitchesPhysicsOff) {
  for (auto [mode, off] : {std::pair{"NORMAL_PHYSICS", false}, {"SIMPLE_PHYSICS", true}, {"MINIMAL_PHYSICS", false}}) {
    com::tessary::Config::physicsMode = com::tessary::models::PhysicsMode::fromString(mode);
    core::make<Engine>(root);
    EXPECT_EQ(Engine::NO_PHYSICS, off) << mode;
  }
}

TEST_F(EngineTest, SceneLoadReplacesThePerSceneState) {
  // Holding these references keeps the old objects alive through the load, so a different pointer
  // afterwards means a replaced object and an equal one means it was kept.
  auto channels = engine->channels;
  auto attributes = engine->gameAttributes;
  auto next = engine->actorsToCreateInNextScene;
  auto oldListeners = engine->whenUpdatedListeners;
  // The listener, flag, counter and padding get values unlike those of a fresh scene, so the
  // checks after the load cannot pass on untouched fields.
  engine->whenUpdatedListeners->push(core::Dynamic(listener([](core::Args) {})));
  engine->hasKeyPressedListeners = true;
  engine->nextID = 12;
  Engine::paddingTop = 5;
  engine->loadScene(7);
  EXPECT_NE(engine->whenUpdatedListeners.get(), oldListeners.get());
  EXPECT_TRUE(engine->whenUpdatedListeners->empty());
  EXPECT_FALSE(engine->hasKeyPressedListeners);
  EXPECT_EQ(engine->nextID, 0);
  EXPECT_EQ(Engine::paddingTop, 0);
  // The sound channels and game attributes outlive the scene: the same objects go on serving scene
  // 7.
  EXPECT_EQ(engine->channels.get(), channels.get());
  EXPECT_EQ(engine->gameAttributes.get(), attributes.get());
  // The queue was consumed: a new empty one waits for the next scene.
  EXPECT_NE(engine->actorsToCreateInNextScene.get(), next.get());
  EXPECT_TRUE(engine->actorsToCreateInNextScene->empty());
}

}  // namespace
}  // namespace engine_test
