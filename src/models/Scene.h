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

namespace com::tessary::models {

class Resource;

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
  // The width and height of the polygon region being read.
  int32_t currW = 0;
  int32_t currH = 0;

  int32_t getID() const { return ID; }

  // Drops the content; the identity, sizes and atlases stay.
  void unload();
};

}  // namespace com::tessary::models
