#pragma once
// One level or screen of the game. The game model makes one per scene list
// entry, knowing only its identifier and name. Entering the scene loads its
// content: display layers with their tile grids, actor placements, region
// and terrain definitions with their physics shapes, terrain outlines, joint
// definitions, behaviour values, the colour background and the atlases it
// needs; leaving it unloads that content again. Owns its content until
// unload.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Maps.h"
#include "core/Ref.h"

namespace core {
template <class T>
class ClassBuilder;
}
namespace zrf::io {
class ZrfDynamicList;
class ZrfIntList;
class ZrfList;
}  // namespace zrf::io
namespace platform::io {
class ByteArray;
}
namespace box2D::collision::shapes {
class B2Shape;
}
namespace box2D::dynamics::joints {
class B2JointDef;
}
namespace com::tessary::utils {
class PolyDecompBayazit;
}
namespace com::tessary::io::zrf::scene {
class ZrfActorInstance;
}
namespace com::tessary::io::zrf::scene::physics {
class ZrfJoint;
class ZrfRegion;
class ZrfTerrainRegion;
}  // namespace com::tessary::io::zrf::scene::physics

namespace com::tessary::models {

class Resource;
namespace scene {
class ActorInstance;
class RegionDef;
class TerrainDef;
class TileLayer;
}  // namespace scene

class Scene : public core::Object {
  DD_OBJECT(Scene)

 public:
  Scene(int32_t ID, std::string name);
  ~Scene() override;

  int32_t ID;
  std::string name;
  int32_t sceneWidth = 0;
  int32_t sceneHeight = 0;
  int32_t tileWidth = 0;
  int32_t tileHeight = 0;
  double gravityX = 0;
  double gravityY = 0;
  // A ColorBackground or GradientBackground; null when the scene has none.
  core::Ref<Resource> colorBackground;
  // Layer identifier to Layer or BackgroundLayer.
  core::Ref<core::IntMap> layers;
  // Element identifier to ActorInstance, in record order.
  core::Ref<core::IntMap> actors;
  // Behaviour identifier in decimal to BehaviorInstance.
  core::Ref<core::StringMap> behaviorValues;
  std::vector<int32_t> atlases;
  bool retainsAtlases = false;
  // Wireframe outlines.
  core::Ref<core::Array> wireframes;
  // Joint identifier to B2DistanceJointDef, B2RevoluteJointDef or B2LineJointDef.
  core::Ref<core::IntMap> joints;
  // Region identifier to RegionDef; terrain region identifier to TerrainDef.
  core::Ref<core::IntMap> regions;
  core::Ref<core::IntMap> terrainRegions;
  // Each tile of two or more frames that the tile file places, once.
  core::Ref<core::Array> animatedTiles;
  // The width and height of the polygon region being read, and the physics
  // shapes its decomposition gives.
  int32_t currW = 0;
  int32_t currH = 0;
  std::vector<core::Ref<box2D::collision::shapes::B2Shape>> shapeList;

  // The largest tile grid a scene may have, in cells (2048 x 2048). Why a
  // cap: every interactive layer allocates its cell and autotile grids at the
  // full size whatever its tile file covers, so a damaged scene size (a
  // width in the billions over 1-pixel tiles) would ask for billions of cells
  // a layer, failing the allocation or filling for minutes, before one tile is
  // read. The game's widest scene has 132 x 20 cells.
  static constexpr int64_t MAX_GRID_CELLS = 4194304;

  // Reads the record file "assets/data/scene-<ID>.zrf" and the tile file
  // "assets/data/scene-<ID>.scn" and fills the content. A missing record file
  // throws std::runtime_error; a foreign or damaged one the record library's
  // error. A short tile file keeps what was read.
  void load();
  core::Ref<core::IntMap> readActors(::zrf::io::ZrfList& list);
  // Null when the actor type is missing or not an actor type.
  core::Ref<scene::ActorInstance> readActorInstance(io::zrf::scene::ZrfActorInstance& r);
  core::Ref<core::IntMap> readJoints(::zrf::io::ZrfDynamicList& list);
  core::Ref<box2D::dynamics::joints::B2JointDef> readJoint(const core::Dynamic& record);
  core::Ref<core::IntMap> readRegions(::zrf::io::ZrfList& list);
  core::Ref<scene::RegionDef> readRegion(io::zrf::scene::physics::ZrfRegion& r);
  void addPolygonRegion(const utils::PolyDecompBayazit& piece);
  core::Ref<core::IntMap> readTerrainRegions(::zrf::io::ZrfList& list);
  core::Ref<scene::TerrainDef> readTerrainRegion(io::zrf::scene::physics::ZrfTerrainRegion& r);
  void addPolygonTerrain(const utils::PolyDecompBayazit& piece);
  core::Ref<core::Array> readWireframes(::zrf::io::ZrfList& list);
  // Layer identifier to TileLayer; fills animatedTiles. Null data or a depth
  // below 1 gives an empty table.
  core::Ref<core::IntMap> readRawLayers(platform::io::ByteArray* data, int32_t depth);
  // One layer block at the data's position; null when the data ends before
  // the block's header.
  core::Ref<scene::TileLayer> readRawLayer(platform::io::ByteArray& data, int32_t length);
  core::Ref<core::IntMap> readAllLayers(::zrf::io::ZrfDynamicList& list, core::IntMap& tileLayers);
  core::Ref<Resource> readColorBackground(const core::Dynamic& record);
  std::vector<int32_t> readAtlases(::zrf::io::ZrfIntList& list);
  // Columns and rows of the tile grid; 0 when the grid was refused.
  int32_t gridColumns() const;
  int32_t gridRows() const;

  int32_t getID() const { return ID; }

  // Drops the content; the identity, sizes and atlases stay.
  void unload();

 private:
  // The readers' by-name members (part of registerClass).
  static void registerReaders(core::ClassBuilder<Scene>& b);

  // Set by load when the tile sizes or the cell count are out of range.
  bool gridRefused_ = false;
  // Traces the early end of the tile file once.
  void tileFileEnded(const platform::io::ByteArray& data);
  bool tileFileShort_ = false;
};

}  // namespace com::tessary::models
