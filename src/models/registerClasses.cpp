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
#include "models/actor/Group.h"
#include "models/scene/AutotileFormat.h"
#include "models/scene/Corners.h"
#include "models/scene/Tile.h"
#include "models/scene/Tileset.h"
#include "models/background/ImageBackground.h"
#include "models/background/ScrollingBackground.h"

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
  background::ImageBackground::registerClass();
  background::ScrollingBackground::registerClass();
  actor::ActorType::registerClass();
  actor::Group::registerClass();
  actor::Sprite::registerClass();
  actor::Animation::registerClass();
  collision::Hitbox::registerClass();
}

}  // namespace com::tessary::models
