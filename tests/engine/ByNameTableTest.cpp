// Every member the engine's classes register reaches scripts by name: a table
// of (class, member, kind) rows, each read, written or called through the
// reflection layer over a begun engine, its data loader, game model and scene.
// A class of the table may register no name the table lacks.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "EngineFakes.h"
#include "TraceCapture.h"
#include "behavior/BehaviorManager.h"
#include "box2D/collision/shapes/B2CircleShape.h"
#include "box2D/collision/shapes/B2PolygonShape.h"
#include "box2D/common/ValueRef.h"
#include "box2D/common/math/B2Vec2.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2World.h"
#include "box2D/dynamics/joints/B2DistanceJoint.h"
#include "box2D/dynamics/joints/B2DistanceJointDef.h"
#include "box2D/dynamics/joints/B2Joint.h"
#include "core/Reflect.h"
#include "core/ValueRef.h"
#include "core/ThrownString.h"
#include "io/AttributeValues.h"
#include "io/BehaviorReader.h"
#include "io/ShapeReader.h"
#include "io/zrf/Typedefs.h"
#include "io/zrf/actortype/ZrfAnimation.h"
#include "io/zrf/game/ZrfGame.h"
#include "io/zrf/scene/ZrfScene.h"
#include "io/zrf/scene/ZrfTile.h"
#include "io/zrf/shape/ZrfPoint.h"
#include "io/zrf/shape/ZrfPolygon.h"
#include "io/zrf/snippet/ZrfAttributeDef.h"
#include "io/zrf/snippet/ZrfSnippetDef.h"
#include "models/Region.h"
#include "models/SoundChannel.h"
#include "models/actor/ActorType.h"
#include "models/background/ColorBackground.h"
#include "models/actor/Animation.h"
#include "models/actor/Sprite.h"
#include "models/collision/Grid.h"
#include "models/Sound.h"
#include "models/scene/AutotileFormat.h"
#include "models/scene/Corners.h"
#include "models/scene/RegionDef.h"
#include "models/scene/Tile.h"
#include "models/scene/TileLayer.h"
#include "models/scene/Tileset.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Tileset.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/SoundTransform.h"
#include "models/Terrain.h"
#include "platform/app/WindowObject.h"
#include "platform/assets/Assets.h"
#include "platform/events/SignalObject.h"
#include "support/ByNameRows.h"
#include "support/GameDataSet.h"
#include "utils/PointObject.h"
#include "utils/LazyIntMap.h"
#include "utils/LazyStringMap.h"
#include "utils/motion/TweenTimer.h"
#include "zrf/io/ZrfReader.h"
#include "zrfwriter/ZrfWriter.h"

namespace engine_test {
namespace {

namespace rz = com::tessary::io::zrf;
using core::Dynamic;
using Check = std::function<void(const Dynamic& result)>;

// The 123 instance methods of the engine, by family.
const std::vector<std::string> kEngineMethods = {
    // frame loop
    "onUpdate", "postUpdate", "update", "draw", "focusChanged", "onFocus", "onFocusLost",
    // construction and start
    "begin", "onWindowResize", "onWindowRestore", "onWindowMaximize", "onWindowFullScreen", "onKeyDown",
    // scene loading
    "loadScene", "initPhysics", "loadTerrain", "initLayers", "loadRegions", "loadTerrainRegions", "loadActors",
    "loadCamera", "loadJoints", "loadDeferredActors", "initActorScripts", "createActor", "createActorOfType",
    // window modes, screen reload, shaders, overlay
    "setFullScreen", "toggleFullScreen", "isInFullScreen", "reloadScreen", "setColorBackground", "addShader",
    "clearShaders", "toggleShadersForHUD", "resetShaders", "setStatsVisible",
    // scene switching
    "switchScene", "enterScene", "isTransitioning", "isTransitioningOut", "cleanup",
    // actor registry and recycling
    "getActor", "getActorsOfType", "getRecycledActorsOfType", "removeActor", "recycleActor",
    "getRecycledActorOfType", "getRecycledActorOfTypeOnLayer", "optimizePool", "createActorInNextScene",
    // layer management
    "getLayerById", "getLayerByName", "getLayerByOrder", "getLayer", "getTopLayer", "getMiddleLayer",
    "getBottomLayer", "moveActorToLayer", "removeActorFromLayer", "sendToBack", "bringToFront", "sendBackward",
    "bringForward", "getNumberOfActorsWithinLayer", "getNumberOfLayers", "getOrderOfLayer", "moveLayerToOrder",
    "refreshLayers", "getNextLayerID", "insertLayer", "removeLayer",
    // collision and sound dispatch
    "handleCollision", "soundFinished",
    // timed tasks, camera, zoom, shake, pause
    "addTask", "removeTask", "shakeScreen", "stopShakingScreen", "cameraFollow", "moveCamera", "setZoom", "pause",
    "unpause", "isPaused",
    // scene messages, game attributes, groups, settings
    "getValue", "setValue", "say", "shout", "setGameAttribute", "getGameAttribute", "getGroup", "getGroupByName",
    "getPhysicalWidth", "getPhysicalHeight", "enableGlobalSleeping", "disableGlobalSleeping",
    "setOffscreenTolerance", "setScrollFactor", "setLayerScrollFactor",
    // joints, regions, terrain regions
    "nextJointID", "addJoint", "getJoint", "destroyJoint", "createStickJoint", "createCustomStickJoint",
    "createHingeJoint", "createSlidingJoint", "nextRegionID", "addRegion", "createRegion", "createBoxRegion",
    "createCircularRegion", "removeRegion", "getRegion", "getRegions", "isInRegion", "nextTerrainRegionID",
    "addTerrainRegion", "createTerrainRegion", "createBoxTerrainRegion", "createCircularTerrainRegion",
    "removeTerrainRegion", "getTerrainRegion", "getTerrainRegions"};

// Checks the list against the class in both directions: a method the class registers and the list
// lacks fails the test, and so does a listed name the class no longer registers. Adding, renaming
// or dropping an engine method therefore means changing the list and the count together.
TEST(EngineClass, ResolvesAllItsMethodsByName) {
  // The length is checked first because the next comparison goes through sets, where a name typed
  // twice in the list would vanish unnoticed.
  ASSERT_EQ(kEngineMethods.size(), 123u);
  const core::Class& c = Engine::staticClass();
  // Both sides are copied into sets so that the order of registration and the grouping of the list
  // by family do not matter; just the names are compared.
  EXPECT_EQ(std::set<std::string>(c.methodNames().begin(), c.methodNames().end()),
            std::set<std::string>(kEngineMethods.begin(), kEngineMethods.end()));
  // A set folds duplicates together, so the comparison above would still pass with one name
  // registered twice. The raw list of 123 shows it: one doubled name would make it 124.
  EXPECT_EQ(c.methodNames().size(), 123u) << "no method is registered twice";
  auto engine = core::make<Engine>();
  // Each name is looked up twice, once as a member of the class and once as a value on an
  // instance. The methods are fetched but not called here; calls with arguments and results belong
  // to the table further down.
  for (const std::string& name : kEngineMethods) {
    const core::Member* m = c.findMember(core::Name(name));
    // The type is checked along with the lookup, since a field of the same name would resolve too.
    // The pointer test comes first in the condition, so a name that does not resolve is reported
    // without being dereferenced.
    ASSERT_TRUE(m && m->type == core::Member::Type::Method) << name;
    // Reading a method like a field has to give a function value, which is how a script would
    // store it or hand it on as a callback.
    EXPECT_TRUE(core::getField(*engine, core::Name(name)).as<core::Function>()) << name;
  }
  // The one metadata entry of the class.
  ASSERT_EQ(c.metadata().size(), 1u);
  // The lookup gives a pointer, null when the member has no such entry. It has to be asserted
  // before the text is compared, because the comparison dereferences it.
  const std::string* note = c.metadataOf("getLayer", "deprecated");
  ASSERT_TRUE(note);
  EXPECT_EQ(*note, "Use getLayerById or getLayerByName");
  // The counterpart of the lookup above: the entry belongs to one member, so asking for the same
  // key on a neighbouring method finds nothing.
  EXPECT_FALSE(c.metadataOf("getLayerById", "deprecated"));
}

// The kind of a row chooses the branch of exercise and with it what has to hold: Field and Static
// are read, written and restored, ReadOnly has to throw on a write, StaticReadOnly has to refuse
// one by returning false, and Method and StaticFunction are fetched as functions and then called.
enum class Kind { Field, ReadOnly, Method, Static, StaticReadOnly, StaticFunction };

// Gives the words for the trace line of a failing row. The switch has no default, so a compiler
// that warns about unhandled enumerators points here when a kind is added; the final return covers
// a value outside the list.
const char* kindName(Kind k) {
  switch (k) {
    case Kind::Field: return "field";
    case Kind::ReadOnly: return "read-only field";
    case Kind::Method: return "method";
    case Kind::Static: return "static";
    case Kind::StaticReadOnly: return "read-only static";
    case Kind::StaticFunction: return "static function";
  }
  return "?";
}

// One line of a table. The defaults of the last two members let a row stop after its kind: {D,
// "loadAll", Kind::Method} calls the method without arguments and looks at no result, so it asks
// just that the name resolves and the call goes through.
struct Row {
  std::string cls;
  std::string member;
  Kind kind;
  // For a Field or Static row the first element alone is used. An empty list is passed on as a
  // null pointer, which leaves the choice of a value to writeAndRestore. Read-only rows ignore the
  // list.
  std::vector<Dynamic> args = {};  // for calls; for a write, the value to write when the made one will not do
  // For fields this runs on the value read before the write, so it sees whatever the rows above
  // left behind. An empty function is skipped rather than called.
  Check check = nullptr;           // on the value read or the call's result
};

// What a row's class is reached through: an instance for instance members.
using Targets = std::map<std::string, core::Ref<core::Object>>;

using bynamerows::sameValue;

// Reads, writes or calls the row's member by name; a failure names the row.
void exercise(const Row& row, const Targets& targets) {
  // The trace stays in force until the function returns, so it is also attached to failures raised
  // inside the row's own check, which does not know the row it belongs to.
  SCOPED_TRACE(row.cls + "." + row.member + " (" + kindName(row.kind) + ")");
  const core::Class* cls = core::Class::forName(row.cls);
  // A fatal assertion leaves this function and no more: the loop in the test carries on with the
  // next row, so one bad name does not hide the rest. The rows after it may still fail in turn if
  // they build on its effect.
  ASSERT_TRUE(cls) << "no class " << row.cls;
  const core::Name name(row.member);
  switch (row.kind) {
    // The three instance kinds share the lookup of the member and of the object to use, and part
    // ways after that.
    case Kind::Field:
    case Kind::ReadOnly:
    case Kind::Method: {
      const core::Member* m = cls->findMember(name);
      ASSERT_TRUE(m) << "does not resolve";
      auto found = targets.find(row.cls);
      // A class with instance rows needs an entry in the targets. Classes whose rows are all
      // static functions, such as the shape reader, have none and do not come this way.
      ASSERT_NE(found, targets.end()) << "no instance";
      core::Object& self = *found->second;
      if (row.kind == Kind::Method) {
        // The registered type has to agree with the row, so a method turned into a field, or the
        // reverse, is caught even where reading it would still give something.
        ASSERT_EQ(m->type, core::Member::Type::Method);
        EXPECT_TRUE(core::getField(self, name).as<core::Function>());
        // This is the real call, with its real side effects on the shared engine. Rows further
        // down count on them, so a row's position in the table is part of its meaning.
        Dynamic result = core::callMethod(self, name, core::Args(row.args));
        if (row.check) row.check(result);
        // Leaves the switch from inside the if, so the field handling below is not reached for a
        // method.
        break;
      }
      ASSERT_EQ(m->type, core::Member::Type::Field);
      Dynamic value = core::getField(self, name);
      if (row.check) row.check(value);
      if (row.kind == Kind::ReadOnly) {
        // The value written is the one just read, so it has the right type and cannot be refused
        // for a mismatch. What has to throw is the write itself, which for an instance field means
        // a ThrownString.
        EXPECT_THROW(core::setField(self, name, value), core::ThrownString);
      } else {
        // The helper works through two closures, one to read and one to write, which lets it serve
        // instance and static members alike. The member's kind and object class go along for the
        // case that it has to make a value itself. It answers with a text that is empty on
        // success, so a failure prints its own reason.
        EXPECT_EQ(bynamerows::writeAndRestore(
                      row.args.empty() ? nullptr : &row.args[0], [&] { return core::getField(self, name); },
                      [&](const Dynamic& v) { core::setField(self, name, v); }, m->kind, m->objectClass),
                  "");
      }
      break;
    }
    // Statics are reached through the class alone, so no target is looked up and a row works for a
    // class that has no instance here.
    case Kind::Static:
    case Kind::StaticReadOnly: {
      // Statics have a lookup of their own, separate from findMember: a member registered as an
      // instance field does not satisfy a row that calls it static.
      const core::StaticMember* s = cls->findStatic(name);
      ASSERT_TRUE(s) << "does not resolve";
      Dynamic value = core::getStatic(*cls, name);
      if (row.check) row.check(value);
      if (row.kind == Kind::StaticReadOnly) {
        // Unlike the write to a read-only instance field, which throws, a refused static write is
        // reported by the return value, so the two cases need different checks.
        EXPECT_FALSE(core::setStatic(*cls, name, value));
      } else {
        EXPECT_EQ(bynamerows::writeAndRestore(
                      row.args.empty() ? nullptr : &row.args[0], [&] { return core::getStatic(*cls, name); },
                      [&](const Dynamic& v) { core::setStatic(*cls, name, v); }, s->kind, s->objectClass),
                  "");
      }
      break;
    }
    case Kind::StaticFunction: {
      // The lookup is asserted before the name is fetched and called, so a missing function is
      // reported as unresolved and not as a failed call.
      ASSERT_TRUE(cls->findStatic(name)) << "does not resolve";
      EXPECT_TRUE(core::getStatic(*cls, name).as<core::Function>());
      // The call goes by class and name, with no object. As with methods, it takes effect on the
      // real loader, model or manager.
      Dynamic result = core::callStatic(*cls, name, core::Args(row.args));
      if (row.check) row.check(result);
      break;
    }
  }
}

// Every name the class registers has a row of the table.
void expectEveryNameListed(const std::string& clsName, const std::vector<Row>& rows) {
  // This covers the direction that exercise cannot: exercise proves that what a row names exists,
  // this proves that what exists has a row. Together they make the table and the registration
  // equal.
  const core::Class* cls = core::Class::forName(clsName);
  ASSERT_TRUE(cls) << clsName;
  // Collects the member names of this class's rows. A set is enough, since a member may have
  // several rows, as readShapes has for a good record and for an unsuitable object.
  std::set<std::string> listed;
  for (const Row& r : rows)
    if (r.cls == clsName) listed.insert(r.member);
  // A copy is taken because the method and static names are appended to it; the class's own list
  // stays as it is.
  std::vector<std::string> names = cls->fieldNames();
  names.insert(names.end(), cls->methodNames().begin(), cls->methodNames().end());
  names.insert(names.end(), cls->staticNames().begin(), cls->staticNames().end());
  // The check is not fatal, so a single run lists all the names that lack a row.
  for (const std::string& n : names) EXPECT_TRUE(listed.count(n)) << clsName << "." << n << " has no row";
}

// Makes a check that the result is an object of type T. It says nothing of the contents: an empty
// array passes where an array is asked for. Rows that care about contents bring a check of their
// own.
template <class T>
Check isA(std::string what) {
  // The description is captured by copy because the check is stored in the row and runs long after
  // the argument is gone.
  return [what](const Dynamic& v) { EXPECT_TRUE(v.as<T>()) << "expected " << what << ", got " << v.toString(); };
}
// The expected value is fixed when the table is built, before any row has run. A row comparing
// with a list or lookup of the loader therefore also shows that the rows before it did not replace
// that object. Use a lambda that reads the state itself where the value is due to change.
Check equals(Dynamic expected) {
  return [expected](const Dynamic& v) { EXPECT_TRUE(sameValue(v, expected)) << v.toString(); };
}
// Used where an unsuitable or missing argument has to give null back instead of raising an error,
// and for results that are null by design.
Check isNull() {
  return [](const Dynamic& v) { EXPECT_TRUE(v.isNull()) << v.toString(); };
}

// Each call puts the vector into a new object. Copies of the resulting Dynamic share that object,
// which the vertex rows depend on: they hand the vectors over in a list and then look at them
// again through the variables of the test.
Dynamic vec(double x, double y) {
  return Dynamic(core::make<box2D::common::ValueRef<box2D::common::math::B2Vec2>>(box2D::common::math::B2Vec2(x, y)));
}
// Wraps the items in a new script array. Items that are objects go in as references, so a function
// that alters an element alters what the caller still holds.
Dynamic list(std::vector<Dynamic> items) { return Dynamic(core::make<core::Array>(std::move(items))); }

// A record of the engine's schema, written and read back.
template <class R, class F>
core::Ref<R> writtenRecord(F fill) {
  // The writer comes first because the record is constructed on it, and it uses the same type
  // definitions as the reader below; both sides have to agree on them for the bytes to be
  // understood.
  auto w = core::make<zrf::io::ZrfWriter>(rz::Typedefs::get());
  auto record = core::make<R>(*w);
  // The space for the record is claimed before the fill function runs, as the setters called there
  // store into it.
  record->allocateNew();
  // The writer is passed along with the record for fills that need it; the ones in this file leave
  // that parameter unnamed.
  fill(*record, *w);
  auto reader = core::make<zrf::io::ZrfReader>(rz::Typedefs::get(), false, true);
  // Finishing names the record as the root of the data. Going through bytes and a reader gives the
  // test a record as the game would get it from a file, not the writer's own object.
  reader->readData(w->finish(Dynamic(record)));
  return reader->getRoot().template asRef<R>();
}

// Adds to the engine test the records that the reader rows take as arguments: the game's own file,
// opened for real, and a small scene, polygon and behaviour definition whose values the tables
// know.
class ByNameTable : public EngineTest {
 protected:
  void SetUp() override {
    // The base set-up runs before anything else here, since the tests work on the engine it
    // provides.
    EngineTest::SetUp();
    auto bytes = platform::assets::getBytes(com::tessary::Data::GAME_FILE);
    // A fatal failure in the set-up keeps the test body from running, so the tables can use these
    // members without checking them again.
    ASSERT_TRUE(bytes);
    gameReader = core::make<zrf::io::ZrfReader>(rz::Typedefs::get(), false, true);
    gameReader->readData(bytes->bytes());
    game = gameReader->getRoot().asRef<rz::game::ZrfGame>();
    ASSERT_TRUE(game);
    // The scene has no contents of its own. Its lists serve as arguments for the scene and
    // attribute readers, whose rows ask for a table of the right type and not for entries.
    scene = writtenRecord<rz::scene::ZrfScene>([](rz::scene::ZrfScene& s, zrf::io::ZrfWriter&) {
      gamedata::fillEmptyScene(s);
    });
    // Two points, (1.5, -1.5) and (3, -3). The readPoints row expects two results and compares the
    // second, so x and y differ in sign to show a swap of the two.
    polygon = writtenRecord<rz::shape::ZrfPolygon>([](rz::shape::ZrfPolygon& p, zrf::io::ZrfWriter&) {
      // The length is fixed when the list is created and has to match the number of passes of the
      // loop below, here two.
      auto& points = p.createPoints(2);
      for (double x : {1.5, 3.0}) {
        // getNext moves the list's cursor on with each call, so the point has to be fetched once
        // and kept in a reference; calling it for x and again for y would fill two different
        // points.
        auto& point = points.getNext<rz::shape::ZrfPoint>();
        point.setX(x);
        point.setY(-x);
      }
    });
    // A definition with one attribute, number 12, of type int with the default 7. Two rows depend
    // on these numbers: readAttributeDef has to give 7, and the behaviour read from the definition
    // has to hold an attribute under the key "12", the number as text.
    definition = writtenRecord<rz::snippet::ZrfSnippetDef>([](rz::snippet::ZrfSnippetDef& d, zrf::io::ZrfWriter&) {
      d.setId(4);
      d.setName("Mover");
      d.setClassname("Mover");
      auto& attrs = d.createAttributes(1);
      auto& a = attrs.getNext<rz::snippet::ZrfAttributeDef>();
      a.setId(12);
      a.setName("speed");
      a.setType("int");
      // The default is stored as a number and the type as the word "int"; the row reading it
      // passes the same word, so the two have to stay in step.
      a.setDefaultValue(Dynamic(7));
    });
  }

  // Kept as a member and not as a local of the set-up, because the loader rows also write this
  // reader into the gameZrf and sceneListZrf fields.
  core::Ref<zrf::io::ZrfReader> gameReader;
  // The root of the game file, argument of the model's readers for shapes, atlases, formats,
  // groups and attributes. The counts checked there come from that file.
  core::Ref<rz::game::ZrfGame> game;
  // The made-up scene record; it is not the scene the engine is running, which the test reaches
  // through the engine.
  core::Ref<rz::scene::ZrfScene> scene;
  // Its point list is what the shape reader turns into point objects.
  core::Ref<rz::shape::ZrfPolygon> polygon;
  // Serves both as a whole, for reading a behaviour, and through its attribute list. That list is
  // also handed to readPoints as a list of the wrong element type, which has to give null.
  core::Ref<rz::snippet::ZrfSnippetDef> definition;
};

// Walks one table over one engine, so the rows form a sequence: identifiers count up, actors are
// pooled and handed out again, the scene is unloaded and then loaded. A new row belongs where it
// does not shift the numbers the later ones expect, and before the resets at the end.
TEST_F(ByNameTable, EveryRowResolvesAndWorks) {
  namespace m = com::tessary::models;
  using box2D::dynamics::B2Body;
  auto one = addActor(41, 0);
  auto two = addActor(42, 0);
  // The joint rows and the loose joint below need two bodies, so the test stops here rather than
  // pass null bodies on.
  ASSERT_TRUE(one->body && two->body);
  // Made before the table so that it takes identifier 0. The rows rely on that: getRegion(0) has
  // to be this one and nextRegionID has to answer 1.
  auto region = core::Ref<m::Region>(engine->createBoxRegion(0, 0, 10, 10));
  // The same arrangement for terrain regions, which are numbered separately: this one is 0 and the
  // next is 1.
  auto terrain = core::Ref<m::Terrain>(engine->createBoxTerrainRegion(0, 0, 10, 10));
  auto& data = com::tessary::Data::get();
  auto& model = m::GameModel::get();
  auto sceneObject = core::Ref<m::Scene>(engine->scene);
  ASSERT_TRUE(sceneObject);
  // A window object over no window. Its size reads as 0, it is not minimized and its three
  // notification lists are null, which is what the window rows compare with.
  auto window = core::make<platform::app::WindowObject>(nullptr);
  platform::events::Signal<> signal;
  // Counts the calls of both listeners. It and the signal are locals declared before the table, so
  // they outlive the rows that refer to them.
  int fired = 0;
  signal.add([&fired] { ++fired; });
  auto signalHolder = core::make<FakeObject>();
  auto signalObject = platform::events::SignalObject::into(*signalHolder, &signal);
  const Dynamic none;
  // Has to run before the table: the oldTrace row expects a trace function to have been
  // remembered, and calls it.
  Universal::setupTracing();
  // A square listed the wrong way round, and two points to swap.
  const Dynamic square[] = {vec(-1, -0.5), vec(-1, 0.5), vec(1, 0.5), vec(1, -0.5)};
  // Named, because the ReverseVertices row looks at them after the call. Before it they are (1,2)
  // and (3,4); afterwards p reads 3,4 and q reads 1,2.
  const Dynamic p = vec(1, 2), q = vec(3, 4);
  // Reads the coordinates by name, as a script would, and turns them into one text, so that two
  // vectors can be compared in a single line.
  auto xy = [](const Dynamic& v) {
    return core::getField(v, "x").toString() + "," + core::getField(v, "y").toString();
  };
  const Dynamic bodyOne(one->body.get()), bodyTwo(two->body.get());
  // A tween stopped before the table lists it again, and one running.
  namespace mo = com::tessary::utils::motion;
  // Started with a duration of 100 and cancelled at once, so it exists but is not listed. The rows
  // then list it, advance it by 10 and finish it, and its time goes to 10 and on to 100.
  auto waiting = core::make<mo::TweenTimer>();
  waiting->tween(100);
  mo::TweenManager::cancel(waiting);
  // Lasts 30, longer than the 10 by which the update row advances the listed tweens, so it has not
  // run out when the cancel row stops it.
  auto running = mo::TweenManager::timer(30);
  // An actor of a type in its pool, one to remove, and a joint, a region and
  // a terrain region that the engine does not hold yet.
  auto pooledType = core::make<m::actor::ActorType>(60, 4, "Pooled", 3, -1, core::make<core::StringMap>(), nullptr,
                                                   1, false, true, false);
  // The actor is given the pooled type by hand. Object and number both have to be set: the
  // registries below are keyed by the number 60, and the rows pass the type object.
  auto pooled = addActor(43);
  pooled->type = pooledType;
  pooled->typeID = 60;
  // Entered in the pool and in the list of its type before it has been recycled. The first two
  // rows that pass the type can then check those lists, and the recycleActor row after them does
  // the recycling.
  engine->recycledActorsOfType->set(60, list({Dynamic(pooled)}));
  engine->actorsOfType->set(60, list({Dynamic(pooled)}));
  // A separate actor for removeActor, since the pooled one is used up by the rows that recycle it
  // and the first two carry the joints.
  auto removed = addActor(44);
  box2D::dynamics::joints::B2DistanceJointDef looseDef;
  looseDef.initialize(one->body.get(), two->body.get(), one->body->getPosition(), two->body->getPosition());
  // Created in the world directly and not through the engine, so the world counts it while the
  // engine has no number for it. The addJoint row then shows the engine giving it one.
  auto loose = core::Ref<box2D::dynamics::joints::B2Joint>(engine->world->createJoint(looseDef));
  // Created without being added to the engine, which leaves the numbering at 1 for the rows. The
  // terrain region below is made the same way.
  auto looseRegion = m::Region::create(engine.get(), 0, 0, {}, platform::geom::Rectangle(0, 0, 4, 4));
  auto looseTerrain =
      m::Terrain::create(engine.get(), 0, 0, {box2D::collision::shapes::B2PolygonShape::asBox(1, 1)}, 1);

  // The names the classes are registered under. Rows, targets and the final completeness check all
  // go by these strings, so a name that is misspelt shows up as a missing class.
  const std::string E = "com.tessary.Engine";
  const std::string D = "com.tessary.Data";
  const std::string GM = "com.tessary.models.GameModel";
  const std::string SR = "com.tessary.io.ShapeReader";
  const std::string AV = "com.tessary.io.AttributeValues";
  const std::string BR = "com.tessary.io.BehaviorReader";
  const std::string SC = "com.tessary.models.Scene";
  const std::string TM = "com.tessary.utils.motion.TweenManager";
  const std::string U = "Universal";
  const std::string W = "platform.app.Window";
  const std::string S = "platform.events.Signal";
  // The entries hold references to the loader and the model, so both objects can still be reached
  // here after the last rows have cleared the static instances.
  Targets targets = {{E, engine}, {D, core::Ref<core::Object>(&data)}, {GM, core::Ref<core::Object>(&model)},
                     {SC, sceneObject}, {U, root}, {W, window}, {S, signalObject}};

  // The whole table, arguments included, is built before the first row runs. Objects created
  // inside a row therefore exist from the start, and expected values given through equals are
  // those of this moment.
  const std::vector<Row> rows = {
      // The actor registry and recycling: a pooled actor recycled and handed
      // out again, then dropped from the pool; another removed for good.
      {E, "getActor", Kind::Method, {41}, equals(Dynamic(one.get()))},
      {E, "getActorsOfType", Kind::Method, {none}, isA<core::Array>("a new empty list")},
      {E, "getActorsOfType", Kind::Method, {Dynamic(pooledType)},
       [&pooled](const Dynamic& v) {
         auto* list = v.as<core::Array>();
         ASSERT_TRUE(list);
         // The position has to be 0: the list was set up with this one actor.
         EXPECT_EQ(list->indexOf(Dynamic(pooled)), 0);
       }},
      {E, "getRecycledActorsOfType", Kind::Method, {none}, isNull()},
      {E, "getRecycledActorsOfType", Kind::Method, {Dynamic(pooledType)},
       [this](const Dynamic& v) { EXPECT_EQ(v.asObject(), engine->recycledActorsOfType->get(60).asObject()); }},
      {E, "recycleActor", Kind::Method, {Dynamic(pooled)},
       [this, &pooled](const Dynamic&) {
         // Recycling does two things, and both are checked: the flag on the actor is set, and the
         // actor leaves the table of live actors while the object itself lives on.
         EXPECT_TRUE(pooled->recycled);
         EXPECT_FALSE(engine->allActors->exists(pooled->ID));
       }},
      {E, "getRecycledActorOfType", Kind::Method, {Dynamic(pooledType), 5, 6, 0},
       [this, &pooled](const Dynamic& v) {
         // The same object has to come back, not a new actor of the type. The following lines
         // check that it is in use again: no longer marked as recycled, at the new x, and back in
         // the table of live actors.
         EXPECT_EQ(v.asObject(), pooled.get()) << "the pooled actor again";
         EXPECT_FALSE(pooled->recycled);
         EXPECT_EQ(pooled->getX(), 5);
         EXPECT_TRUE(engine->allActors->exists(pooled->ID));
       }},
      {E, "recycleActor", Kind::Method, {Dynamic(pooled)},
       [&pooled](const Dynamic&) { EXPECT_TRUE(pooled->recycled); }},
      {E, "getRecycledActorOfTypeOnLayer", Kind::Method, {Dynamic(pooledType), 7, 8, 0},
       [&pooled](const Dynamic& v) {
         // The variant that takes a layer has to find the pooled actor as well, which is why the
         // row before recycles it once more. The position 7, 8 differs from the 5, 6 used earlier,
         // so a stale position would show.
         EXPECT_EQ(v.asObject(), pooled.get());
         EXPECT_EQ(pooled->getX(), 7);
         EXPECT_EQ(pooled->getY(), 8);
       }},
      {E, "recycleActor", Kind::Method, {Dynamic(pooled)}},
      {E, "optimizePool", Kind::Method, {},
       [this, &pooled](const Dynamic&) {
         // Works on the actor recycled by the row just above. Clearing the pool destroys it and
         // leaves an empty list under the type's number; the list itself stays, as the next line
         // reads its size.
         EXPECT_TRUE(pooled->destroyed);
         EXPECT_EQ(engine->recycledActorsOfType->get(60).as<core::Array>()->size(), 0u);
       }},
      {E, "removeActor", Kind::Method, {Dynamic(removed)},
       [this, &removed](const Dynamic&) {
         // In contrast to recycling, removal marks the actor as destroyed. It also disappears from
         // the table of live actors.
         EXPECT_TRUE(removed->destroyed);
         EXPECT_FALSE(engine->allActors->exists(removed->ID));
       }},
      {E, "createActorInNextScene", Kind::Method, {none, 5, 6, 0},
       [this](const Dynamic&) { EXPECT_EQ(engine->actorsToCreateInNextScene->size(), 1u); }},
      // Joints: the defaults left out are the operations' own.
      {E, "nextJointID", Kind::Method, {}, equals(Dynamic(0))},
      {E, "createStickJoint", Kind::Method, {bodyOne, bodyTwo},
       [this](const Dynamic& j) {
         auto* joint = j.as<box2D::dynamics::joints::B2DistanceJoint>();
         ASSERT_TRUE(joint);
         // The row before asked for the next identifier and got 0, and this joint still receives
         // 0: asking does not use a number up.
         EXPECT_EQ(engine->getJoint(0), joint) << "registered under the next identifier";
       }},
      {E, "createCustomStickJoint", Kind::Method, {bodyOne, 0, 0, bodyTwo, 10, 0},
       isA<box2D::dynamics::joints::B2DistanceJoint>("a stick joint")},
      {E, "createHingeJoint", Kind::Method, {bodyOne}, isA<box2D::dynamics::joints::B2Joint>("a hinge joint")},
      {E, "createSlidingJoint", Kind::Method, {bodyOne, none, vec(0, 1)},
       isA<box2D::dynamics::joints::B2Joint>("a sliding joint")},
      {E, "getJoint", Kind::Method, {3}, isA<box2D::dynamics::joints::B2Joint>("the fourth joint")},
      {E, "addJoint", Kind::Method, {Dynamic(loose)},
       [this, &loose](const Dynamic&) {
         // Joints 0 to 3 were made by the four create rows, so the loose joint becomes number 4.
         EXPECT_EQ(loose->ID, 4) << "the next identifier";
         EXPECT_EQ(engine->getJoint(4), loose.get());
       }},
      {E, "destroyJoint", Kind::Method, {Dynamic(loose)},
       [this](const Dynamic&) {
         // Once destroyed, the number no longer finds a joint.
         EXPECT_FALSE(engine->getJoint(4));
         // The world held five joints, the four from the create rows and the loose one. Four are
         // left, so the joint was taken out of the world and not merely out of the engine's table.
         EXPECT_EQ(engine->world->getJointCount(), 4);
       }},
      // Regions and terrain regions.
      {E, "nextRegionID", Kind::Method, {}, equals(Dynamic(1))},
      {E, "addRegion", Kind::Method, {Dynamic(looseRegion)},
       [this, &looseRegion](const Dynamic&) {
         // Region 0 was made before the table, so this one gets 1, the number nextRegionID
         // announced two rows earlier. It is looked up again to show that it was stored under that
         // number.
         EXPECT_EQ(looseRegion->ID, 1);
         EXPECT_EQ(engine->getRegion(1), looseRegion.get());
       }},
      {E, "createRegion", Kind::Method, {0, 0, Dynamic(core::make<box2D::collision::shapes::B2CircleShape>(1.0))},
       isA<m::Region>("a region")},
      {E, "createBoxRegion", Kind::Method, {100, 50, 40, 20}, isA<m::Region>("a region")},
      {E, "createCircularRegion", Kind::Method, {0, 0, 30}, isA<m::Region>("a region")},
      {E, "getRegion", Kind::Method, {0}, equals(Dynamic(region.get()))},
      {E, "getRegions", Kind::Method, {}, equals(Dynamic(engine->regions.get()))},
      {E, "isInRegion", Kind::Method, {Dynamic(one.get()), Dynamic(region.get())}, equals(Dynamic(false))},
      {E, "removeRegion", Kind::Method, {3},
       [this](const Dynamic&) { EXPECT_FALSE(engine->getRegion(3)); }},
      {E, "nextTerrainRegionID", Kind::Method, {}, equals(Dynamic(1))},
      {E, "addTerrainRegion", Kind::Method, {Dynamic(looseTerrain)},
       [this, &looseTerrain](const Dynamic&) {
         // The same as for regions, with the terrain regions' own numbering: the one made before
         // the table is 0 and this one becomes 1.
         EXPECT_EQ(looseTerrain->ID, 1);
         EXPECT_EQ(engine->getTerrainRegion(1), looseTerrain.get());
       }},
      {E, "createTerrainRegion", Kind::Method,
       {0, 0, Dynamic(core::make<box2D::collision::shapes::B2CircleShape>(1.0))},
       [](const Dynamic& t) {
         auto* made = t.as<m::Terrain>();
         ASSERT_TRUE(made);
         // The row leaves the group out. The 1 expected here is the value the model's
         // TERRAIN_GROUP_ID row asks for.
         EXPECT_EQ(made->groupID, 1) << "the default group";
       }},
      {E, "createBoxTerrainRegion", Kind::Method, {0, 0, 10, 10, 5},
       [](const Dynamic& t) {
         auto* made = t.as<m::Terrain>();
         ASSERT_TRUE(made);
         // The last argument of the row is the group, so it has to override the default of 1.
         EXPECT_EQ(made->groupID, 5);
       }},
      {E, "createCircularTerrainRegion", Kind::Method, {0, 0, 30}, isA<m::Terrain>("a terrain region")},
      {E, "getTerrainRegion", Kind::Method, {0}, equals(Dynamic(terrain.get()))},
      {E, "getTerrainRegions", Kind::Method, {}, equals(Dynamic(engine->terrainRegions.get()))},
      {E, "removeTerrainRegion", Kind::Method, {3},
       [this](const Dynamic&) { EXPECT_FALSE(engine->getTerrainRegion(3)); }},
      // The shared behaviour start of scenes and actors, callable by name.
      {E, "initBehaviors", Kind::StaticFunction,
       {Dynamic(engine->behaviors), Dynamic(core::make<core::StringMap>()), Dynamic(engine.get()),
        Dynamic(engine.get()), true}},

      // The data loader.
      {D, "gameZrf", Kind::Field, {Dynamic(gameReader)}},
      {D, "resourceListZrf", Kind::Field, {}, isA<zrf::io::ZrfReader>("the resource file's reader")},
      {D, "sceneListZrf", Kind::Field, {Dynamic(gameReader)}},
      {D, "behaviorListZrf", Kind::Field, {}, isA<zrf::io::ZrfReader>("the behaviour file's reader")},
      {D, "resources", Kind::Field, {}, isA<com::tessary::utils::LazyIntMap>("the resource table")},
      {D, "resourceMap", Kind::Field, {}, isA<com::tessary::utils::LazyStringMap>("the resource table by name")},
      {D, "behaviors", Kind::Field, {}, isA<com::tessary::utils::LazyIntMap>("the behaviour table")},
      {D, "resourceLookup", Kind::Field, {}, equals(Dynamic(data.resourceLookup.get()))},
      {D, "resourceNameLookup", Kind::Field, {}, equals(Dynamic(data.resourceNameLookup.get()))},
      {D, "behaviorLookup", Kind::Field, {}, equals(Dynamic(data.behaviorLookup.get()))},
      {D, "behaviorReader", Kind::Field, {}, isA<rz::snippet::ZrfSnippetDef>("the definition cursor")},
      {D, "resourceReaderPool", Kind::ReadOnly, {}, isA<core::StringMap>("the pool by record type name")},
      {D, "actorTypesLoaded", Kind::Field},
      {D, "readers", Kind::Field, {},
       [](const Dynamic& v) {
         auto* readers = v.as<core::Array>();
         ASSERT_TRUE(readers);
         // The count changes when the loader gains or loses a reader. The second test also picks
         // one out of this list by position, so its order matters too.
         EXPECT_EQ(readers->size(), 6u);
       }},
      {D, "loadAll", Kind::Method},
      {D, "loadReaders", Kind::Method},
      {D, "scanBehaviorZrf", Kind::Method},
      {D, "scanResourceZrf", Kind::Method},
      {D, "loadResourceFromZrf", Kind::Method, {99}, isNull()},
      {D, "loadResourceFromZrfByName", Kind::Method, {"nothing"}, isNull()},
      {D, "loadBehaviorFromZrf", Kind::Method, {99}, isNull()},
      {D, "readResource", Kind::Method, {"ZrfCustomBlock", none}, isNull()},
      {D, "loadAllResourcesOfType", Kind::Method, {none}},
      {D, "getAllActorTypes", Kind::Method, {}, isA<core::Array>("a new list")},
      {D, "loadAtlas", Kind::Method, {5}},
      {D, "unloadAtlas", Kind::Method, {5}},
      {D, "reloadScaledResources", Kind::Method},
      {D, "instance", Kind::StaticReadOnly, {}, equals(Dynamic(&data))},
      {D, "get", Kind::StaticFunction, {}, equals(Dynamic(&data))},

      // The root display object's statics.
      {U, "window", Kind::StaticReadOnly, {}, isNull()},
      {U, "oldTrace", Kind::Static, {},
       [](const Dynamic& v) {
         auto* fn = v.as<core::Function>();
         ASSERT_TRUE(fn) << "the remembered trace function";
         // The capture has to exist before the function is called, otherwise the line would go
         // past it. It lasts until the end of the lambda.
         TraceCapture traces;
         (*fn)("from a script");
         // Exactly one line is expected, with nothing added to the text.
         EXPECT_EQ(traces.lines, std::vector<std::string>{"from a script"});
       }},

      // The game model and its readers of the game record.
      {GM, "groupsCollidesWith", Kind::Field},
      {GM, "gameAttributes", Kind::Field, {}, isA<core::StringMap>("the default game attributes")},
      {GM, "shapes", Kind::Field},
      {GM, "atlases", Kind::Field},
      {GM, "scenes", Kind::Field, {}, isA<core::IntMap>("the scene list")},
      {GM, "autotileFormats", Kind::Field},
      {GM, "groups", Kind::ReadOnly, {},
       [](const Dynamic& v) {
         auto* groups = v.as<core::Array>();
         ASSERT_TRUE(groups);
         // The rows that read the groups from the game file return lists of their own; this count
         // is that of the model's own list.
         EXPECT_EQ(groups->size(), 5u) << "the built-in groups";
       }},
      {GM, "collisionGroups", Kind::ReadOnly, {}, isA<core::Array>("the pairs")},
      // The loader's loadAll above opened the scene list file again.
      {GM, "loadScenes", Kind::Method, {}, [&model](const Dynamic&) { EXPECT_EQ(model.scenes->size(), 3u); }},
      {GM, "readShapes", Kind::Method, {Dynamic(game)}, isA<core::IntMap>("a new shape table")},
      {GM, "readAtlases", Kind::Method, {Dynamic(game)},
       [](const Dynamic& v) {
         auto* atlases = v.as<core::IntMap>();
         ASSERT_TRUE(atlases);
         // The number of atlases in the game file opened by the fixture; it has to follow that
         // file.
         EXPECT_EQ(atlases->size(), 3u);
       }},
      {GM, "readAutotileFormats", Kind::Method, {Dynamic(game)}, isA<core::IntMap>("a new format table")},
      {GM, "readGroups", Kind::Method, {Dynamic(game)}, isA<core::Array>("the file's groups")},
      {GM, "readCollisionGroups", Kind::Method, {Dynamic(game)}, isA<core::Array>("the file's pairs")},
      {GM, "readShapes", Kind::Method, {Dynamic(engine.get())}, isNull()},
      {GM, "INHERIT_GROUP_ID", Kind::StaticReadOnly, {}, equals(Dynamic(-1000))},
      {GM, "REGIONS_GROUP_ID", Kind::StaticReadOnly, {}, equals(Dynamic(-2))},
      {GM, "PLAYERS_GROUP_ID", Kind::StaticReadOnly, {}, equals(Dynamic(0))},
      {GM, "TERRAIN_GROUP_ID", Kind::StaticReadOnly, {}, equals(Dynamic(1))},
      {GM, "DOODADS_GROUP_ID", Kind::StaticReadOnly, {}, equals(Dynamic(2))},
      {GM, "ACTORS_GROUP_ID", Kind::StaticReadOnly, {}, equals(Dynamic(3))},
      {GM, "instance", Kind::StaticReadOnly, {}, equals(Dynamic(&model))},
      {GM, "collisionMap", Kind::StaticReadOnly, {},
       [](const Dynamic& v) {
         auto* rows = v.as<core::Array>();
         ASSERT_TRUE(rows);
         ASSERT_EQ(rows->size(), 4u);
         auto* row = rows->get(3).as<core::Array>();
         ASSERT_TRUE(row);
         EXPECT_EQ(row->size(), 4u);
         // The last cell of the four-by-four table. The sizes are asserted first, so both lookups
         // stay within the table.
         EXPECT_FALSE(row->get(3).toBool());
       }},
      {GM, "readGameAttributes", Kind::StaticFunction, {Dynamic(game)},
       [](const Dynamic& v) {
         auto* attributes = v.as<core::StringMap>();
         ASSERT_TRUE(attributes);
         // Looks for one attribute the game file is known to define, which shows the map was
         // filled from the file and is not just an empty one.
         EXPECT_TRUE(attributes->exists(std::string("lives")));
       }},
      {GM, "get", Kind::StaticFunction, {}, equals(Dynamic(&model))},

      // The shape reader: points read as point objects.
      {SR, "readPoints", Kind::StaticFunction, {Dynamic(&polygon->getPoints())},
       [](const Dynamic& v) {
         auto* points = v.as<core::Array>();
         ASSERT_TRUE(points);
         ASSERT_EQ(points->size(), 2u);
         // The second point is compared, not the first, so a reader that kept returning the first
         // element would fail. Its values, 3 and -3, were written by the fixture.
         auto* second = points->get(1).as<com::tessary::utils::PointObject>();
         ASSERT_TRUE(second);
         EXPECT_EQ(second->x, 3.0);
         EXPECT_EQ(second->y, -3.0);
       }},
      {SR, "readPoints", Kind::StaticFunction, {Dynamic(&definition->getAttributes())}, isNull()},
      {SR, "readPoint", Kind::StaticFunction,
       {Dynamic(writtenRecord<rz::shape::ZrfPoint>([](rz::shape::ZrfPoint& p, zrf::io::ZrfWriter&) { p.setX(1.5); }))},
       [](const Dynamic& v) {
         auto* point = v.as<com::tessary::utils::PointObject>();
         ASSERT_TRUE(point);
         // The other coordinate was left unset when the record was written, so x alone is
         // compared.
         EXPECT_EQ(point->x, 1.5);
       }},
      {SR, "createCircle", Kind::StaticFunction, {8, 4, 0, 32, 16},
       [](const Dynamic& v) {
         auto* c = v.as<box2D::collision::shapes::B2CircleShape>();
         ASSERT_TRUE(c);
         // The 8 passed in becomes 0.8, a scale of ten to one. The -0.4 on the next line agrees
         // with 4 + 8 - 32 / 2 = -4 at the same scale: the left edge plus the radius, measured
         // from the middle of the width.
         EXPECT_DOUBLE_EQ(c->m_radius, 0.8);
         EXPECT_DOUBLE_EQ(c->m_p.x, -0.4);
       }},
      {SR, "createPolygon", Kind::StaticFunction,
       {"ZrfPolygon", list({vec(0, 0), vec(20, 0), vec(20, 10), vec(0, 10)}), 20, 10},
       isA<box2D::collision::shapes::B2Shape>("a polygon")},
      {SR, "createPolygon", Kind::StaticFunction, {"ZrfCircle", list({}), 0, 0}, isNull()},
      {SR, "CheckVertexDirection", Kind::StaticFunction, {list({vec(-1, -0.5), vec(-1, 0.5), vec(1, 0.5)})},
       equals(Dynamic(false))},
      {SR, "EnsureCorrectVertexDirection", Kind::StaticFunction,
       {list({square[0], square[1], square[2], square[3]})},
       [&](const Dynamic& v) {
         // False is the answer for a list that was in the wrong order, and by then the order has
         // been corrected.
         EXPECT_FALSE(v.toBool()) << "the order was reversed";
         // The reversal writes into the vectors it was given. The first, which was (-1, -0.5), now
         // reads as the last one did, (1, -0.5), and the last reads as the first.
         EXPECT_EQ(xy(square[0]) + " " + xy(square[3]), "1,-0.5 -1,-0.5") << "the same vectors, new values";
       }},
      {SR, "ReverseVertices", Kind::StaticFunction, {list({p, q})},
       [&](const Dynamic&) { EXPECT_EQ(xy(p) + " " + xy(q), "3,4 1,2"); }},
      {SR, "getWidth", Kind::StaticFunction, {list({vec(-5, 0), vec(-3, 0)})}, equals(Dynamic(5.0))},
      {SR, "getHeight", Kind::StaticFunction, {list({})}, equals(Dynamic(-10000000.0))},

      // The attribute values and the behaviour reader.
      {AV, "readBehaviors", Kind::StaticFunction, {Dynamic(&scene->getSnippets())},
       isA<core::StringMap>("the behaviour values")},
      {AV, "readBehaviorProperties", Kind::StaticFunction, {Dynamic(&scene->getSnippets())},
       isA<core::StringMap>("a value map")},
      {AV, "readAttribute", Kind::StaticFunction, {"int", none}, isNull()},
      {AV, "readAttributeDef", Kind::StaticFunction, {"int", Dynamic(&definition->getAttributes().getNext<rz::snippet::ZrfAttributeDef>())},
       equals(Dynamic(7))},
      {AV, "readList", Kind::StaticFunction, {none}, isNull()},
      {AV, "readMap", Kind::StaticFunction, {none}, isNull()},
      {BR, "readBehavior", Kind::StaticFunction, {Dynamic(definition)},
       [](const Dynamic& v) {
         auto* b = v.as<com::tessary::behavior::Behavior>();
         ASSERT_TRUE(b);
         EXPECT_EQ(b->name, "Mover");
         // The attribute is looked up by its number as text, 12 from the definition, not by its
         // name "speed".
         EXPECT_TRUE(b->attributes->exists(std::string("12")));
       }},
      {BR, "readAttribute", Kind::StaticFunction, {none, true}, isNull()},

      // The scene and its readers.
      {SC, "ID", Kind::Field, {}, equals(Dynamic(6))},
      {SC, "name", Kind::Field, {}, equals(Dynamic("Six"))},
      {SC, "sceneWidth", Kind::Field, {}, equals(Dynamic(320))},
      {SC, "sceneHeight", Kind::Field, {}, equals(Dynamic(200))},
      {SC, "tileWidth", Kind::Field, {}, equals(Dynamic(16))},
      {SC, "tileHeight", Kind::Field, {}, equals(Dynamic(16))},
      {SC, "gravityX", Kind::Field},
      {SC, "gravityY", Kind::Field},
      {SC, "colorBackground", Kind::Field,
       {Dynamic(core::make<com::tessary::models::background::ColorBackground>(0x336699))}},
      {SC, "layers", Kind::Field, {}, isA<core::IntMap>("the layers")},
      {SC, "actors", Kind::Field, {}, isA<core::IntMap>("the placements")},
      {SC, "behaviorValues", Kind::Field, {}, isA<core::StringMap>("the behaviour values")},
      {SC, "atlases", Kind::ReadOnly, {},
       [](const Dynamic& v) {
         auto* atlases = v.as<core::Array>();
         ASSERT_TRUE(atlases);
         EXPECT_EQ(atlases->size(), 0u);
       }},
      {SC, "retainsAtlases", Kind::Field},
      {SC, "wireframes", Kind::Field, {}, isA<core::Array>("the outlines")},
      {SC, "joints", Kind::Field, {}, isA<core::IntMap>("the joints")},
      {SC, "regions", Kind::Field, {}, isA<core::IntMap>("the regions")},
      {SC, "terrainRegions", Kind::Field, {}, isA<core::IntMap>("the terrain regions")},
      {SC, "animatedTiles", Kind::Field, {}, isA<core::Array>("the animated tiles")},
      {SC, "currW", Kind::Field},
      {SC, "currH", Kind::Field},
      {SC, "getID", Kind::Method, {}, equals(Dynamic(6))},
      {SC, "unload", Kind::Method, {},
       [&sceneObject](const Dynamic&) {
         // Unloading drops the layer and actor tables altogether rather than emptying them. Every
         // row that reads them therefore has to come before this one or after the load below.
         EXPECT_FALSE(sceneObject->layers);
         EXPECT_FALSE(sceneObject->actors);
       }},
      {SC, "load", Kind::Method, {},
       [&sceneObject](const Dynamic&) {
         // The row before left both tables null, so finding them here proves that load made them
         // anew. The width has to be the 320 it was before the unload.
         EXPECT_TRUE(sceneObject->layers);
         EXPECT_TRUE(sceneObject->actors);
         EXPECT_EQ(sceneObject->sceneWidth, 320);
       }},
      {SC, "shapeList", Kind::ReadOnly, {}, isA<core::Array>("the working shapes")},
      {SC, "readActors", Kind::Method, {Dynamic(&scene->getActorInstances())}, isA<core::IntMap>("the placements")},
      {SC, "readActorInstance", Kind::Method, {none}, isNull()},
      {SC, "readJoints", Kind::Method, {Dynamic(&scene->getJoints())}, isA<core::IntMap>("the joints")},
      {SC, "readJoint", Kind::Method, {none}, isNull()},
      {SC, "readRegions", Kind::Method, {Dynamic(&scene->getRegions())}, isA<core::IntMap>("the regions")},
      {SC, "readRegion", Kind::Method, {none}, isNull()},
      {SC, "addPolygonRegion", Kind::Method, {none}},
      {SC, "readTerrainRegions", Kind::Method, {Dynamic(&scene->getTerrainRegions())},
       isA<core::IntMap>("the terrain regions")},
      {SC, "readTerrainRegion", Kind::Method, {none}, isNull()},
      {SC, "addPolygonTerrain", Kind::Method, {none}},
      {SC, "readWireframes", Kind::Method, {Dynamic(&scene->getTerrain())}, isA<core::Array>("the outlines")},
      {SC, "readRawLayers", Kind::Method, {none, 0}, isA<core::IntMap>("an empty table")},
      {SC, "readRawLayer", Kind::Method, {none, 0}, isNull()},
      {SC, "readAllLayers", Kind::Method, {Dynamic(&scene->getLayers()), Dynamic(core::make<core::IntMap>())},
       isA<core::IntMap>("the layers")},
      {SC, "readColorBackground", Kind::Method, {none}, isNull()},
      {SC, "readAtlases", Kind::Method, {Dynamic(&scene->getAtlasMembers())}, isA<core::Array>("the atlas list")},

      // The tween lists are the manager's own.
      {TM, "activeObjects", Kind::StaticReadOnly, {},
       [](const Dynamic& v) {
         // Compares identity, not contents: a script has to see the manager's own list, so that
         // later changes show in it.
         EXPECT_EQ(v.asObject(), com::tessary::utils::motion::TweenManager::activeObjects.get());
       }},
      {TM, "finishedObjects", Kind::StaticReadOnly, {},
       [](const Dynamic& v) {
         EXPECT_EQ(v.asObject(), com::tessary::utils::motion::TweenManager::finishedObjects.get());
       }},
      // A stopped tween listed again, advanced, finished; a running one stopped.
      {TM, "markActive", Kind::StaticFunction, {Dynamic(waiting)},
       [&waiting](const Dynamic&) { EXPECT_TRUE(mo::TweenManager::isListed(*waiting)); }},
      {TM, "update", Kind::StaticFunction, {10}, [&waiting](const Dynamic&) { EXPECT_EQ(waiting->time, 10); }},
      {TM, "finish", Kind::StaticFunction, {Dynamic(waiting)},
       [&waiting](const Dynamic&) {
         EXPECT_TRUE(waiting->finished);
         // The update row had left the time at 10. Finishing jumps to the full duration of 100,
         // and the tween then has to be on the list of finished ones.
         EXPECT_EQ(waiting->time, 100);
         EXPECT_TRUE(mo::TweenManager::finishedObjects->contains(Dynamic(waiting)));
       }},
      {TM, "cancel", Kind::StaticFunction, {Dynamic(running)},
       [&running](const Dynamic&) {
         // Cancelling takes the tween off the list and clears its active flag.
         EXPECT_FALSE(mo::TweenManager::isListed(*running));
         EXPECT_FALSE(running->active);
       }},
      {TM, "timer", Kind::StaticFunction, {50},
       [](const Dynamic& v) {
         auto* made = v.as<mo::TweenTimer>();
         ASSERT_TRUE(made);
         EXPECT_EQ(made->duration, 50);
         // A timer needs no further call to start, unlike the tween at the top of the test, which
         // was set going with tween.
         EXPECT_TRUE(mo::TweenManager::isListed(*made)) << "already running";
       }},
      {TM, "resetStatics", Kind::StaticFunction, {},
       [](const Dynamic&) {
         // Both lists still exist after the reset and are empty. The tweens the rows above had
         // listed no longer count as active or finished.
         EXPECT_EQ(mo::TweenManager::activeObjects->size(), 0u);
         EXPECT_EQ(mo::TweenManager::finishedObjects->size(), 0u);
       }},

      // The window object without a window (the start-up tests walk it over
      // the program's own), and a parameterless event as an object.
      {W, "width", Kind::ReadOnly, {}, equals(Dynamic(0))},
      {W, "height", Kind::ReadOnly, {}, equals(Dynamic(0))},
      {W, "minimized", Kind::ReadOnly, {}, equals(Dynamic(false))},
      // Without a window there are no notification lists to reach.
      {W, "onRestore", Kind::ReadOnly, {}, isNull()},
      {W, "onMaximize", Kind::ReadOnly, {}, isNull()},
      {W, "onFullscreen", Kind::ReadOnly, {}, isNull()},
      {S, "dispatch", Kind::Method, {}, [&fired](const Dynamic&) { EXPECT_EQ(fired, 1); }},
      {S, "add", Kind::Method, {Dynamic(core::Function::make([&fired](core::Args) { fired += 10; return Dynamic(); }))},
       [&signal](const Dynamic& id) {
         EXPECT_EQ(signal.size(), 2u);
         // Calls both listeners: the first adds 1 and the one a script function stands behind adds
         // 10. With the 1 from the dispatch row before, the counter reaches 12.
         signal.dispatch();
         // The identifier comes back to the script as a number and has to be converted before it
         // can be used for removal. Succeeding here shows that it survived the trip through a
         // Dynamic.
         EXPECT_TRUE(signal.remove(static_cast<platform::events::SignalId>(id.toFloat())));
       }},
      {S, "remove", Kind::Method, {12345}, equals(Dynamic(false))},

      // Last, as they drop the loader and the model the rows above run over.
      {D, "resetStatics", Kind::StaticFunction, {},
       [](const Dynamic&) { EXPECT_FALSE(com::tessary::Data::instance); }},
      {GM, "resetStatics", Kind::StaticFunction, {},
       [](const Dynamic&) { EXPECT_FALSE(m::GameModel::instance); }},
  };
  // The rows run strictly in the order of the table, and a failing row does not stop the ones
  // after it.
  for (const Row& row : rows) exercise(row, targets);
  // 1 from the dispatch row, then 1 and 10 from the dispatch inside the add row. Any other total
  // means that a listener was missed or called twice.
  EXPECT_EQ(fired, 12) << "the dispatch by name, then the listener added by name";
  EXPECT_TRUE(core::getField(*engine, "getLayer").as<core::Function>());

  // The engine is not in this list because the test at the top compares its method names with a
  // list of their own. The root object's names are compared in the test below, where most of its
  // rows are.
  for (const std::string& cls : {D, GM, SR, AV, BR, SC, TM, S}) expectEveryNameListed(cls, rows);
}


// The members of the scenes', tiles' and resources' classes.
TEST_F(ByNameTable, SceneTileAndResourceRowsResolveAndWork) {
  namespace m = com::tessary::models;
  namespace ms = com::tessary::models::scene;
  using platform::geom::Point;
  using platform::geom::Rectangle;
  const Dynamic none;
  // Tileset and tile refer to each other, so the tileset is made first with no tiles, the tile is
  // given its address, and the tile is added afterwards.
  auto tileset = core::make<ms::Tileset>(21, 4, "Ground", 2, 1, 16, 16, false, std::vector<core::Ref<ms::Tile>>{});
  auto tile = core::make<ms::Tile>(0, 0, "", 1, std::vector<int32_t>{}, nullptr, nullptr, tileset.get());
  tileset->tiles.push_back(tile);
  // Two rows by two columns with no tiles yet, enough for the rows that set a tile at row 1,
  // column 0, read it back and clear it.
  auto layer = core::make<ms::TileLayer>(0, engine->scene.get(), 2, 2);
  auto corners = core::make<ms::Corners>(Point(0, 0), Point(1, 0), Point(0, 1), Point(1, 1));
  // A format with a single set of corners. The rows expect an array length of 2, the one look plus
  // an entry for the flags that have none.
  auto format = core::make<ms::AutotileFormat>("Plain", 2, 1, 1, std::vector<core::Ref<ms::Corners>>{corners});
  auto image = platform::display::BitmapData::create(64, 32, true, 0);
  // The rectangle is 4 by 5 so that width and height cannot be confused; the simpleBounds row asks
  // for the height, 5.
  auto region = core::make<ms::RegionDef>(ms::RegionDef::Shapes{}, 1, "Box", 0, 0, 0, Rectangle(0, 0, 4, 5));
  auto sprite = core::make<m::actor::Sprite>(30, 4, "Hero", 0, false);
  auto animation = writtenRecord<rz::actortype::ZrfAnimation>([](rz::actortype::ZrfAnimation& r, zrf::io::ZrfWriter&) {
    r.setId(2);
    r.setName("walk");
    r.setWidth(16);
    r.setHeight(16);
    r.setNumFrames(1);
    r.setAcross(1);
    r.setDown(1);
  });
  // Used twice over: as a proper record for the tile reader, which has to give a tile with the
  // identifier 3, and as a record of the wrong type for the animation reader and for AR, which
  // have to give null.
  auto tileRecord = writtenRecord<rz::scene::ZrfTile>([](rz::scene::ZrfTile& r, zrf::io::ZrfWriter&) {
    r.setId(3);
    r.setAutotile(-1);
  });
  auto behavior = core::make<com::tessary::behavior::Behavior>(nullptr, nullptr, 4, "Mover", "Mover", true, true,
                                                               core::make<core::StringMap>(), "", false);
  // A plain pointer into the engine's list of channels. Using the engine's own channel and not a
  // new one lets the play and fade rows act on one that is set up.
  auto* channel = engine->channels->get(0).as<m::SoundChannel>();
  ASSERT_TRUE(channel);
  auto window = core::make<platform::app::WindowObject>(nullptr);

  const std::string T = "com.tessary.models.scene.Tile";
  const std::string TS = "com.tessary.models.scene.Tileset";
  const std::string TL = "com.tessary.models.scene.TileLayer";
  const std::string AF = "com.tessary.models.scene.AutotileFormat";
  const std::string C = "com.tessary.models.scene.Corners";
  const std::string RD = "com.tessary.models.scene.RegionDef";
  const std::string SPR = "com.tessary.io.SpriteReader";
  const std::string TR = "com.tessary.io.TilesetReader";
  const std::string AR = "com.tessary.io.AbstractReader";
  const std::string A = "com.tessary.models.actor.Animation";
  const std::string SCH = "com.tessary.models.SoundChannel";
  const std::string B = "com.tessary.behavior.Behavior";
  const std::string U = "Universal";
  const std::string W = "platform.app.Window";
  const std::string D = "com.tessary.Data";
  auto& data = com::tessary::Data::get();
  // Taken by position from the six readers the loader keeps. It serves as the instance through
  // which the members of AR are called, and it refuses the tile record and the type name
  // "nothing".
  auto spriteReader = data.readers->get(4);
  // Not constant, unlike the tables: the animation is entered further down, once it has been made.
  Targets targets = {{T, tile},     {TS, tileset},   {TL, layer},    {AF, format},
                     {C, corners},  {RD, region},    {SCH, core::Ref<core::Object>(channel)},
                     {B, behavior}, {U, root},       {W, window},    {AR, spriteReader.asRef<core::Object>()},
                     {D, core::Ref<core::Object>(&data)}};

  const std::vector<Row> rows = {
      {T, "getSource", Kind::Method, {16, 16},
       [](const Dynamic& v) {
         // A rectangle travels in a Dynamic as a boxed value, and valueIn gives a pointer to it,
         // or null when something else is inside; hence the assertion before it is dereferenced.
         const Rectangle* r = core::valueIn<Rectangle>(v);
         ASSERT_TRUE(r);
         // The size is passed in unscaled, and the rectangle comes back multiplied by the engine's
         // scale. Tile and frame are both the first, so it starts at the origin.
         EXPECT_EQ(*r, Rectangle(0, 0, 16 * Engine::SCALE, 16 * Engine::SCALE));
       }},
      {T, "createAutotileAnimations", Kind::Method, {Dynamic(image), Dynamic(format)},
       [](const Dynamic& v) {
         auto* strips = v.as<core::Array>();
         ASSERT_TRUE(strips);
         // The number equals the format's array length of 2.
         EXPECT_EQ(strips->size(), 2u) << "one strip per look: the corners, and none for the other flags";
       }},
      {T, "createAutotileAnimations", Kind::Method, {Dynamic(image), none}, isNull()},
      {T, "dummyRect", Kind::Static, {},
       [](const Dynamic& v) { EXPECT_EQ(core::valueIn<Rectangle>(v), &ms::Tile::dummyRect) << "the static itself"; }},
      {T, "sourceRect", Kind::StaticFunction, {core::wrapValue(Point(2, 1)), 5},
       [](const Dynamic& v) {
         // The result is the shared static rectangle itself, so each call overwrites the previous
         // answer. A caller that needs to keep it has to copy it.
         EXPECT_EQ(core::valueIn<Rectangle>(v), &ms::Tile::dummyRect);
         // Column 2 lies two widths in, and the extra 5 is added on top: a width of 16 would give
         // 37. The formula uses the current width, so the check holds at any scale.
         EXPECT_EQ(ms::Tile::dummyRect.x, 2 * ms::Tile::dummyRect.width + 5);
       }},
      {TS, "convertPixels", Kind::Method, {Dynamic(image)}, isA<platform::display::BitmapData>("the padded sheet")},
      {TS, "convertPixels", Kind::Method, {none}, isNull()},
      {TS, "getImageSourceForTile", Kind::Method, {0, 16, 16},
       [](const Dynamic& v) { EXPECT_TRUE(core::valueIn<Rectangle>(v)) << "a rectangle"; }},
      {TS, "temp", Kind::Static, {},
       [](const Dynamic& v) { EXPECT_EQ(core::valueIn<Rectangle>(v), &ms::Tileset::temp); }},
      {TL, "tilemaps", Kind::ReadOnly, {}, isA<core::ObjectMap>("the tile maps by tileset")},
      {TL, "getTilemap", Kind::Method, {Dynamic(core::make<platform::display::Tileset>(image))},
       [&layer](const Dynamic& v) {
         EXPECT_TRUE(v.asObject());
         // The layer starts without tile maps, so a count of 1 shows that the lookup made and
         // stored one.
         EXPECT_EQ(layer->tilemaps().size(), 1u) << "made on first use";
       }},
      {TL, "autotileFlagPointMap", Kind::StaticReadOnly, {},
       [](const Dynamic& v) {
         auto* map = v.as<core::IntMap>();
         ASSERT_TRUE(map);
         EXPECT_EQ(map->size(), 8u);
       }},
      {TL, "cacheSource", Kind::StaticReadOnly, {}, isA<core::IntMap>("the source rectangles")},
      {AF, "autotileArrayLength", Kind::Field, {}, equals(Dynamic(2))},
      {AF, "defaultAnimationIndex", Kind::Field},
      {AF, "name", Kind::Field, {}, equals(Dynamic("Plain"))},
      {AF, "id", Kind::Field, {}, equals(Dynamic(2))},
      {AF, "tilesAcross", Kind::Field},
      {AF, "tilesDown", Kind::Field},
      {AF, "animIndex", Kind::ReadOnly, {},
       [](const Dynamic& v) {
         auto* index = v.as<core::Array>();
         ASSERT_TRUE(index);
         // The index has a fixed size that does not depend on the format: this one has a single
         // set of corners and still gets 256 entries.
         EXPECT_EQ(index->size(), 256u);
       }},
      {AF, "animCorners", Kind::ReadOnly, {},
       [&corners](const Dynamic& v) {
         auto* looks = v.as<core::Array>();
         ASSERT_TRUE(looks);
         ASSERT_GE(looks->size(), 1u);
         // The format keeps the very object it was built with, in first place.
         EXPECT_EQ(looks->get(0).asObject(), corners.get());
       }},
      {C, "tl", Kind::Field}, {C, "tr", Kind::Field}, {C, "bl", Kind::Field},
      {C, "br", Kind::Field, {},
       [&corners](const Dynamic& v) { EXPECT_EQ(core::valueIn<Point>(v), &corners->br) << "the corner itself"; }},
      {RD, "simpleBounds", Kind::Field, {},
       [](const Dynamic& v) { EXPECT_EQ(core::valueIn<Rectangle>(v)->height, 5); }},
      {RD, "x", Kind::Field},
      {RD, "y", Kind::Field},
      {RD, "shape", Kind::Field, {Dynamic(core::make<box2D::collision::shapes::B2CircleShape>(1.0))}},
      {RD, "shapes", Kind::ReadOnly, {}, isA<core::Array>("the shapes")},
      {RD, "ID", Kind::Field, {}, equals(Dynamic(1))},
      {RD, "name", Kind::Field, {}, equals(Dynamic("Box"))},
      {RD, "shapeID", Kind::Field},
      {SPR, "readAnimation", Kind::StaticFunction, {Dynamic(animation), Dynamic(sprite)},
       isA<m::actor::Animation>("the animation")},
      {SPR, "readAnimation", Kind::StaticFunction, {Dynamic(tileRecord), Dynamic(sprite)}, isNull()},
      {SPR, "readSimpleShapes", Kind::StaticFunction, {Dynamic(animation)}, isA<core::IntMap>("the hitboxes")},
      {SPR, "readShapes", Kind::StaticFunction, {Dynamic(animation), 16, 16}, isA<core::IntMap>("the fixtures")},
      {TR, "readTile", Kind::StaticFunction, {Dynamic(tileRecord), Dynamic(tileset)},
       [](const Dynamic& v) {
         auto* t = v.as<ms::Tile>();
         ASSERT_TRUE(t);
         EXPECT_EQ(t->tileID, 3);
       }},
      // A reader reads only records of its own type.
      {AR, "read", Kind::Method, {Dynamic(tileRecord)}, isNull()},
      {AR, "accepts", Kind::Method, {"nothing"}, equals(Dynamic(false))},
      {D, "readResource", Kind::Method, {"ZrfSprite", Dynamic(tileRecord)}, isNull()},
      {A, "UNLOADED", Kind::StaticReadOnly},
      {A, "allAnimations", Kind::StaticReadOnly, {}, isA<core::Array>("the shared clock's animations")},
      {SCH, "transform", Kind::Field, {},
       [channel](const Dynamic& v) {
         // Compares addresses: reading the field gives access to the channel's own transform and
         // not to a copy, so a script that changes the result changes the channel.
         EXPECT_EQ(core::valueIn<platform::media::SoundTransform>(v), &channel->transform);
       }},
      {B, "cls", Kind::ReadOnly, {}, isNull()},
      {U, "onAdded", Kind::Method, {none}, [this](const Dynamic&) { EXPECT_TRUE(root->maskLayer); }},
      {U, "initWindow", Kind::StaticFunction, {Dynamic(window)}},
  };

  // The tile's, tileset's and layer's state, the animation's, the sound
  // channel's, the behaviour's and the root's: each field written and read
  // back, each call made with real arguments.
  auto animationObject = core::make<m::actor::Animation>(
      2, "walk", sprite.get(), core::make<core::IntMap>(), core::make<core::IntMap>(), true, false, 16, 16, 0, 0,
      core::make<core::Array>(std::vector<Dynamic>{Dynamic(100)}), 1, 1, 1);
  // Added before any row of either table runs. Without it, the instance rows of the animation
  // would stop at the missing target.
  targets[A] = animationObject;
  auto sheet = core::make<platform::display::Tileset>(image);
  auto sound = core::make<m::Sound>(9, "Beep", false, false, 0, 1, "ogg", -1);  // its audio never loaded
  // Kept in order like the first table: graphics are loaded before the update and unloaded after
  // it, a tile is set before it is read and cleared last, and the call that reloads the game
  // closes the list.
  const std::vector<Row> moreRows = {
      {T, "tileID", Kind::Field}, {T, "collisionID", Kind::Field}, {T, "metadata", Kind::Field},
      {T, "frameIndex", Kind::Field}, {T, "currFrame", Kind::Field}, {T, "currTime", Kind::Field},
      {T, "updateSource", Kind::Field},
      {T, "autotileFormat", Kind::Field, {Dynamic(format)}},
      {T, "autotileMergeSet", Kind::Field, {Dynamic(core::make<core::IntMap>())}},
      {T, "pixels", Kind::Field, {Dynamic(image)}},
      {T, "data", Kind::Field, {Dynamic(sheet)}},
      {T, "parent", Kind::ReadOnly, {}, [&tileset](const Dynamic& v) { EXPECT_EQ(v.asObject(), tileset.get()); }},
      {T, "autotiles", Kind::ReadOnly, {}, isNull()},
      {T, "durations", Kind::ReadOnly, {}, isA<core::Array>("the frame durations")},
      {T, "frames", Kind::ReadOnly, {}, isNull()},
      {T, "loadAnimationPixels", Kind::Method, {Dynamic(image)}},
      {T, "loadGraphics", Kind::Method},
      {T, "update", Kind::Method, {Dynamic(16)}},
      {T, "unloadGraphics", Kind::Method},
      {TS, "framesAcross", Kind::Field}, {TS, "framesDown", Kind::Field}, {TS, "tileWidth", Kind::Field},
      {TS, "tileHeight", Kind::Field}, {TS, "readableImages", Kind::Field}, {TS, "graphicsLoaded", Kind::Field},
      {TS, "pixels", Kind::Field, {Dynamic(image)}},
      {TS, "flTileset", Kind::Field, {Dynamic(sheet)}},
      {TS, "tiles", Kind::ReadOnly, {},
       [&tile](const Dynamic& v) {
         auto* list = v.as<core::Array>();
         ASSERT_TRUE(list);
         // The size is asserted before the first element is taken. The one tile is the one added
         // to the tileset at the top of the test.
         ASSERT_EQ(list->size(), 1u);
         EXPECT_EQ(list->get(0).asObject(), tile.get());
       }},
      {TS, "sheetMap", Kind::ReadOnly, {}, isA<core::IntMap>("the sheet's tile indices")},
      {TS, "setupFLTileset", Kind::Method},
      {TL, "layerID", Kind::Field}, {TL, "numRows", Kind::Field}, {TL, "numCols", Kind::Field},
      {TL, "noTiles", Kind::Field},
      {TL, "grid", Kind::Field, {Dynamic(core::make<m::collision::Grid>(32, 32, 16, 16))}},
      {TL, "scene", Kind::ReadOnly, {}, [this](const Dynamic& v) { EXPECT_EQ(v.asObject(), engine->scene.get()); }},
      {TL, "setTileAt", Kind::Method, {Dynamic(1), Dynamic(0), Dynamic(tile)}},
      {TL, "getTileAt", Kind::Method, {Dynamic(1), Dynamic(0)},
       [&tile](const Dynamic& v) { EXPECT_EQ(v.asObject(), tile.get()) << "the tile just set"; }},
      {TL, "rows", Kind::ReadOnly, {},
       [&tile](const Dynamic& v) {
         auto* rows = v.as<core::Array>();
         ASSERT_TRUE(rows);
         ASSERT_EQ(rows->size(), 2u);
         // The outer index is the row and the inner one the column, matching the setTileAt row
         // above with its 1 and 0. The tile's number is read by name, which shows that the nested
         // arrays hold objects a script can use.
         EXPECT_EQ(core::getField(rows->get(1).as<core::Array>()->get(0), "tileID").toInt(), tile->tileID);
       }},
      {TL, "autotileData", Kind::ReadOnly, {}, isA<core::Array>("the autotile flags by row")},
      {TL, "updateAutotile", Kind::Method, {Dynamic(1), Dynamic(0)}},
      {TL, "updateAutotilesNear", Kind::Method, {Dynamic(1), Dynamic(0)}},
      {TL, "draw", Kind::Method, {Dynamic(0), Dynamic(0)}},
      {TL, "updateScale", Kind::Method},
      {TL, "setPosition", Kind::Method, {Dynamic(3), Dynamic(4)}},
      {TL, "mountGrid", Kind::Method},
      {TL, "clear", Kind::Method, {},
       [&layer](const Dynamic&) { EXPECT_EQ(layer->getTileAt(1, 0), nullptr) << "every cell emptied"; }},
      {TL, "resetStatics", Kind::StaticFunction},
      {A, "animID", Kind::Field}, {A, "animName", Kind::Field}, {A, "looping", Kind::Field},
      {A, "sync", Kind::Field}, {A, "frameWidth", Kind::Field}, {A, "frameHeight", Kind::Field},
      {A, "originX", Kind::Field}, {A, "originY", Kind::Field}, {A, "sharedTimer", Kind::Field},
      {A, "sharedFrameIndex", Kind::Field}, {A, "imgWidth", Kind::Field}, {A, "imgHeight", Kind::Field},
      {A, "frameCount", Kind::Field}, {A, "framesAcross", Kind::Field}, {A, "framesDown", Kind::Field},
      {A, "graphicsLoaded", Kind::Field},
      {A, "simpleShapes", Kind::Field, {Dynamic(core::make<core::IntMap>())}},
      {A, "physicsShapes", Kind::Field, {Dynamic(core::make<core::IntMap>())}},
      {A, "durations", Kind::Field, {list({Dynamic(50), Dynamic(60)})}},
      {A, "parent", Kind::ReadOnly, {}, [&sprite](const Dynamic& v) { EXPECT_EQ(v.asObject(), sprite.get()); }},
      {A, "checkImageReadable", Kind::Method},
      {A, "loadGraphics", Kind::Method},
      {A, "update", Kind::Method, {Dynamic(16)}},
      {A, "unloadGraphics", Kind::Method},
      {A, "updateAll", Kind::StaticFunction, {Dynamic(16)}},
      {A, "resetStatics", Kind::StaticFunction},
      {SCH, "volume", Kind::Field}, {SCH, "panning", Kind::Field}, {SCH, "channelNum", Kind::Field},
      {SCH, "looping", Kind::Field}, {SCH, "paused", Kind::Field}, {SCH, "position", Kind::Field},
      {SCH, "currentSource", Kind::Field,
       {Dynamic(core::make<platform::media::Sound>(nullptr, nullptr, 0.0))}},
      {SCH, "currentSound", Kind::Field,
       {Dynamic(core::make<platform::media::SoundChannel>(0, platform::media::SoundTransform()))}},
      {SCH, "currentClip", Kind::Field, {Dynamic(sound)}},
      {SCH, "tweenVolume", Kind::Field},
      {SCH, "playSound", Kind::Method, {Dynamic(sound), Dynamic(0)}},
      {SCH, "loopSound", Kind::Method, {Dynamic(sound), Dynamic(0)}},
      {SCH, "setPause", Kind::Method, {Dynamic(true)}},
      {SCH, "setVolume", Kind::Method, {Dynamic(0.5)},
       [channel](const Dynamic&) { EXPECT_EQ(channel->volume, 0.5); }},
      {SCH, "setPanning", Kind::Method, {Dynamic(0.25)},
       [channel](const Dynamic&) { EXPECT_EQ(channel->panning, 0.25); }},
      {SCH, "fadeInSound", Kind::Method, {Dynamic(0.1)}},
      {SCH, "fadeOutSound", Kind::Method, {Dynamic(0.1)}},
      {SCH, "fadeSound", Kind::Method, {Dynamic(0.1), Dynamic(0.5)}},
      {SCH, "tweenUpdated", Kind::Method},
      {SCH, "looped", Kind::Method},
      {SCH, "stopped", Kind::Method},
      {SCH, "stopSound", Kind::Method},
      {SCH, "masterVolume", Kind::Static}, {SCH, "mute", Kind::Static},
      {SCH, "resetStatics", Kind::StaticFunction},
      {B, "parent", Kind::Field, {Dynamic(tile)}},
      {B, "engine", Kind::Field, {Dynamic(engine)}},
      {B, "enabled", Kind::Field}, {B, "drawable", Kind::Field}, {B, "isEvent", Kind::Field},
      {B, "ID", Kind::Field}, {B, "name", Kind::Field}, {B, "type", Kind::Field}, {B, "classname", Kind::Field},
      {B, "script", Kind::Field},
      {B, "attributes", Kind::Field, {Dynamic(core::make<core::StringMap>())}},
      {B, "initAttributes", Kind::Method},
      {B, "initScript", Kind::Method, {Dynamic(false)}},
      {U, "maskLayer", Kind::Field},
      {U, "initScreen", Kind::Method, {Dynamic(false)}},
      {U, "initServices", Kind::Method},
      {U, "preloaderComplete", Kind::Method},
      {U, "am", Kind::StaticReadOnly}, {U, "window", Kind::StaticReadOnly},
      {U, "windowWidth", Kind::Static}, {U, "windowHeight", Kind::Static}, {U, "logicalWidth", Kind::Static},
      {U, "logicalHeight", Kind::Static}, {U, "oldTrace", Kind::Static, {Dynamic(core::Function::make([](core::Args) { return Dynamic(); }))}},
      {U, "getDesiredScale", Kind::StaticFunction, {Dynamic(800), Dynamic(600), Dynamic(400), Dynamic(300)},
       equals(Dynamic(2))},
      {U, "setupTracing", Kind::StaticFunction, {Dynamic(false)}},
      {U, "addReloadListener", Kind::StaticFunction, {Dynamic(core::Function::make([](core::Args) { return Dynamic(); }))}},
      {U, "reloadGame", Kind::StaticFunction},
  };
  // This table runs completely before the next one, so the calls there that reset statics or
  // reload the game cannot disturb it.
  for (const Row& row : rows) exercise(row, targets);
  for (const Row& row : moreRows) exercise(row, targets);
  // Both tables are joined because the rows of one class are spread over them: getSource of the
  // tile is in the first and tileID in the second. Checked separately, each table would seem to
  // lack the other's names.
  std::vector<Row> all = rows;
  all.insert(all.end(), moreRows.begin(), moreRows.end());
  // The data loader has a row here but is left out of this list, as the test above already holds
  // its full set of names against the class.
  for (const std::string& cls : {AF, C, RD, SPR, TR, AR, T, TS, TL, A, SCH, B, U}) expectEveryNameListed(cls, all);
}

}  // namespace
}  // namespace engine_test
