#include "models/registerClasses.h"

#include "models/Atlas.h"
#include "models/CollisionGroupDef.h"
#include "models/Font.h"
#include "models/GameModel.h"
#include "models/GroupDef.h"
#include "models/PhysicsMode.h"
#include "models/Resource.h"
#include "models/Scene.h"
#include "models/Sound.h"
#include "models/SoundChannel.h"
#include "models/actor/ActorType.h"
#include "models/actor/Animation.h"
#include "models/actor/Sprite.h"
#include "models/collision/Hitbox.h"
#include "models/collision/CollisionInfo.h"
#include "models/collision/Grid.h"
#include "models/collision/Mask.h"
#include "models/collision/Masklist.h"
#include "models/collision/Pixelmask.h"
#include "models/Actor.h"
#include "models/Region.h"
#include "models/Terrain.h"
#include "models/actor/ActorTweenProperties.h"
#include "models/actor/Collision.h"
#include "models/actor/CollisionPoint.h"
#include "box2D/dynamics/B2ContactListener.h"
#include "models/actor/Group.h"
#include "models/scene/AutotileFormat.h"
#include "models/scene/Corners.h"
#include "models/scene/Tile.h"
#include "models/scene/Tileset.h"
#include "models/Background.h"
#include "models/background/ColorBackground.h"
#include "models/background/GradientBackground.h"
#include "models/background/ImageBackground.h"
#include "models/background/ScrollingBackground.h"
#include "models/collision/Grid.h"
#include "models/scene/ActorInstance.h"
#include "models/scene/Autotile.h"
#include "models/scene/DeferredActor.h"
#include "models/scene/Layer.h"
#include "models/scene/RegionDef.h"
#include "models/scene/ScrollingBitmap.h"
#include "models/scene/TerrainDef.h"
#include "models/scene/TileLayer.h"
#include "models/scene/Wireframe.h"
#include "models/scene/layers/BackgroundLayer.h"
#include "models/scene/layers/RegularLayer.h"

namespace com::tessary::models {

void registerClasses() {
  PhysicsMode::registerClass();
  Resource::registerClass();
  Atlas::registerClass();
  GroupDef::registerClass();
  CollisionGroupDef::registerClass();
  GameModel::registerClass();
  Scene::registerClass();
  Font::registerClass();
  Sound::registerClass();
  SoundChannel::registerClass();
  scene::Corners::registerClass();
  scene::AutotileFormat::registerClass();
  scene::Tile::registerClass();
  scene::Tileset::registerClass();
  scene::Autotile::registerClass();
  scene::TileLayer::registerClass();
  scene::layers::RegularLayer::registerClass();
  scene::Layer::registerClass();
  scene::layers::BackgroundLayer::registerClass();
  scene::ScrollingBitmap::registerClass();
  scene::ActorInstance::registerClass();
  scene::RegionDef::registerClass();
  scene::TerrainDef::registerClass();
  scene::Wireframe::registerClass();
  scene::DeferredActor::registerClass();
  Background::registerClass();
  background::ImageBackground::registerClass();
  background::ScrollingBackground::registerClass();
  background::ColorBackground::registerClass();
  background::GradientBackground::registerClass();
  actor::ActorType::registerClass();
  actor::Group::registerClass();
  actor::Sprite::registerClass();
  actor::Animation::registerClass();
  collision::Mask::registerClass();
  collision::Hitbox::registerClass();
  collision::Masklist::registerClass();
  collision::Grid::registerClass();
  collision::Pixelmask::registerClass();
  collision::CollisionInfo::registerClass();
  actor::CollisionPoint::registerClass();
  actor::Collision::registerClass();
  actor::ActorTweenProperties::registerClass();
  Actor::registerClass();
  Region::registerClass();
  Terrain::registerClass();
  // The world hands non-sensor contacts to the collision responses and gives
  // the records of ended contacts their points back through these; a record
  // that nothing holds but the world's caller goes back to the pool.
  box2D::dynamics::B2ContactListener::preSolveHook = &actor::Collision::preSolve;
  box2D::dynamics::B2ContactListener::freePointsHook = [](core::Object* record) {
    if (auto* r = dynamic_cast<actor::Collision*>(record)) {
      r->freePoints();
      // The mirror made for the other actor's listeners links back to this
      // record: left linked, the two would hold each other, and through them
      // both actors, for good, even after a script that kept the record lets
      // it go; and a linked record never goes back to the pool.
      r->linkedCollision = nullptr;
      actor::Collision::recycleUnseen(core::Ref<actor::Collision>(r), 2);
    }
  };
}

}  // namespace com::tessary::models
