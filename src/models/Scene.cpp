/*
 * Registers a scene's fields and record readers for access by name, and drops the scene's content
 * when it is left. The by-name readers check the kind of their arguments and then call the same
 * member functions that load uses, so they also change the same state, such as the shared shape
 * list. Construction sets only the identity; load fills the content and unload sets it back to
 * null, after which the scene can be loaded again.
 */
#include "models/Scene.h"

#include "box2D/collision/shapes/B2Shape.h"
#include "box2D/dynamics/joints/B2JointDef.h"
#include "core/ClassBuilder.h"
#include "io/zrf/scene/ZrfActorInstance.h"
#include "io/zrf/scene/physics/ZrfRegion.h"
#include "io/zrf/scene/physics/ZrfTerrainRegion.h"
#include "io/zrf/shape/ZrfWireframe.h"
#include "models/scene/ActorInstance.h"
#include "models/scene/RegionDef.h"
#include "models/scene/TerrainDef.h"
#include "models/scene/TileLayer.h"
#include "platform/io/ByteArray.h"
#include "utils/PolyDecompBayazit.h"
#include "zrf/io/ZrfDynamicList.h"
#include "zrf/io/ZrfIntList.h"
#include "zrf/io/ZrfList.h"
#include "models/Resource.h"

namespace com::tessary::models {

using core::Dynamic;

DD_DEFINE_CLASS(Scene, "com.tessary.models.Scene")

void Scene::registerClass() {
  // One builder is used throughout: the fields and plain methods are added here, and
  // registerReaders adds the rest to the same builder.
  core::ClassBuilder<Scene> b(staticClass());
  b.ctor<int32_t, std::string>()
      .field("ID", &Scene::ID)
      .field("name", &Scene::name)
      .field("sceneWidth", &Scene::sceneWidth)
      .field("sceneHeight", &Scene::sceneHeight)
      .field("tileWidth", &Scene::tileWidth)
      .field("tileHeight", &Scene::tileHeight)
      .field("gravityX", &Scene::gravityX)
      .field("gravityY", &Scene::gravityY)
      .field("colorBackground", &Scene::colorBackground)
      .field("layers", &Scene::layers)
      .field("actors", &Scene::actors)
      .field("behaviorValues", &Scene::behaviorValues)
      .computed("atlases",
                [](const Scene& s) {
                  // The atlases are a plain vector of numbers, so each read builds a new list;
                  // changing that list does not change the scene.
                  auto list = core::make<core::Array>();
                  for (int32_t id : s.atlases) list->push(Dynamic(id));
                  return Dynamic(list);
                })
      .field("retainsAtlases", &Scene::retainsAtlases)
      .field("wireframes", &Scene::wireframes)
      .field("joints", &Scene::joints)
      .field("regions", &Scene::regions)
      .field("terrainRegions", &Scene::terrainRegions)
      .field("animatedTiles", &Scene::animatedTiles)
      .field("currW", &Scene::currW)
      .field("currH", &Scene::currH)
      // The shapes of the region or terrain region read last.
      .computed("shapeList",
                [](const Scene& s) { return Dynamic(core::Array::of(s.shapeList)); })
      .method("load", &Scene::load)
      .method("unload", &Scene::unload)
      .method("getID", &Scene::getID);
  registerReaders(b);
}

namespace {
// A reader's record or list argument of another kind reads nothing.
template <class R, class Read>
Dynamic readSceneArgument(core::Args a, size_t i, Read read) {
  auto* r = core::arg(a, i).as<R>();
  return r ? read(*r) : Dynamic();
}
// A record list must hold records of the element class the reader walks.
template <class Element, class Read>
Dynamic readSceneList(core::Args a, Read read) {
  auto* list = core::arg(a, 0).as<::zrf::io::ZrfList>();
  // The readers fetch each entry as Element, so the list is checked before it is handed over. A
  // wrong list gives an empty value and no reader runs.
  return list && list->elementsAre<Element>() ? read(*list) : Dynamic();
}
}  // namespace

// Each entry unpacks its arguments, hands them to the member reader and wraps the result. The
// wrappers need the full record types, which is why this source includes their headers while the
// class header only declares them.
void Scene::registerReaders(core::ClassBuilder<Scene>& b) {
  namespace rz = io::zrf::scene;
  using ::zrf::io::ZrfDynamicList;
  b.dynamicMethod("readActors",
                     [](Scene& s, core::Args a) {
                       return readSceneList<rz::ZrfActorInstance>(a, [&s](auto& l) { return Dynamic(s.readActors(l)); });
                     })
      .dynamicMethod("readActorInstance",
                     [](Scene& s, core::Args a) {
                       return readSceneArgument<rz::ZrfActorInstance>(
                           a, 0, [&s](auto& r) { return Dynamic(s.readActorInstance(r)); });
                     })
      .dynamicMethod("readJoints",
                     [](Scene& s, core::Args a) {
                       // Joint lists mix several record kinds, so there is no element check here;
                       // readJoint looks at each record's kind itself.
                       return readSceneArgument<ZrfDynamicList>(a, 0, [&s](auto& l) { return Dynamic(s.readJoints(l)); });
                     })
      .dynamicMethod("readJoint", [](Scene& s, core::Args a) { return Dynamic(s.readJoint(core::arg(a, 0))); })
      .dynamicMethod("readRegions",
                     [](Scene& s, core::Args a) {
                       return readSceneList<rz::physics::ZrfRegion>(a,
                                                                    [&s](auto& l) { return Dynamic(s.readRegions(l)); });
                     })
      .dynamicMethod("readRegion",
                     [](Scene& s, core::Args a) {
                       return readSceneArgument<rz::physics::ZrfRegion>(
                           a, 0, [&s](auto& r) { return Dynamic(s.readRegion(r)); });
                     })
      .dynamicMethod("addPolygonRegion",
                     [](Scene& s, core::Args a) {
                       // The piece is appended to shapeList using the current currW and currH, so
                       // those must already hold the size of the polygon it belongs to. An
                       // argument of another kind adds nothing, and the result is empty either
                       // way.
                       if (auto* piece = core::arg(a, 0).as<utils::PolyDecompBayazit>()) s.addPolygonRegion(*piece);
                       return Dynamic();
                     })
      .dynamicMethod("readTerrainRegions",
                     [](Scene& s, core::Args a) {
                       return readSceneList<rz::physics::ZrfTerrainRegion>(
                           a, [&s](auto& l) { return Dynamic(s.readTerrainRegions(l)); });
                     })
      .dynamicMethod("readTerrainRegion",
                     [](Scene& s, core::Args a) {
                       return readSceneArgument<rz::physics::ZrfTerrainRegion>(
                           a, 0, [&s](auto& r) { return Dynamic(s.readTerrainRegion(r)); });
                     })
      .dynamicMethod("addPolygonTerrain",
                     [](Scene& s, core::Args a) {
                       // Same conditions as addPolygonRegion: the shape goes to the same list and
                       // uses the same current size.
                       if (auto* piece = core::arg(a, 0).as<utils::PolyDecompBayazit>()) s.addPolygonTerrain(*piece);
                       return Dynamic();
                     })
      .dynamicMethod("readWireframes",
                     [](Scene& s, core::Args a) {
                       return readSceneList<io::zrf::shape::ZrfWireframe>(
                           a, [&s](auto& l) { return Dynamic(s.readWireframes(l)); });
                     })
      .dynamicMethod("readRawLayers",
                     [](Scene& s, core::Args a) {
                       // Passed on as a pointer, because readRawLayers accepts null data and
                       // answers with an empty table.
                       return Dynamic(s.readRawLayers(core::arg(a, 0).as<platform::io::ByteArray>(), core::arg(a, 1).toInt()));
                     })
      .dynamicMethod("readRawLayer",
                     [](Scene& s, core::Args a) {
                       // The argument list is captured by value because the block length, the
                       // second argument, is read inside the callback.
                       return readSceneArgument<platform::io::ByteArray>(
                           a, 0, [&s, a](auto& d) { return Dynamic(s.readRawLayer(d, core::arg(a, 1).toInt())); });
                     })
      .dynamicMethod("readAllLayers",
                     [](Scene& s, core::Args a) {
                       // The table is checked before the list is touched, since readAllLayers
                       // takes it by reference. Without a table the result is empty and no layer
                       // record is read.
                       auto* tileLayers = core::arg(a, 1).as<core::IntMap>();
                       if (!tileLayers) return Dynamic();
                       return readSceneArgument<ZrfDynamicList>(
                           a, 0, [&s, tileLayers](auto& l) { return Dynamic(s.readAllLayers(l, *tileLayers)); });
                     })
      .dynamicMethod("readColorBackground",
                     [](Scene& s, core::Args a) { return Dynamic(s.readColorBackground(core::arg(a, 0))); })
      .dynamicMethod("readAtlases", [](Scene& s, core::Args a) {
        // The reader returns a vector of numbers, which is turned into a list for the caller.
        return readSceneArgument<::zrf::io::ZrfIntList>(
            a, 0, [&s](auto& l) { return Dynamic(core::Array::of(s.readAtlases(l))); });
      });
}

// Sizes and gravity start at 0 and the content references at null until load runs.
Scene::Scene(int32_t ID, std::string name) : ID(ID), name(std::move(name)) {}

// Defined here, where Resource and B2Shape are complete types; the header only declares them, and
// releasing the references needs the full definitions.
Scene::~Scene() = default;

// Dropping these references gives up the scene's hold on the content; an object still referenced
// elsewhere lives on. Code that reads these members must expect null until the next load. The
// shapes in shapeList are not cleared here and stay until the next region or terrain region is
// read.
void Scene::unload() {
  behaviorValues = nullptr;
  actors = nullptr;
  layers = nullptr;
  // Clearing this matters for a later load: the layer reader assigns it only when it meets a
  // background record, so an old background would otherwise remain in a scene that has none.
  colorBackground = nullptr;
  animatedTiles = nullptr;
  terrainRegions = nullptr;
  regions = nullptr;
  joints = nullptr;
  wireframes = nullptr;
}

}  // namespace com::tessary::models
