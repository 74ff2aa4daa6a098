#pragma once
// Builds a Sprite with all its animations from a sprite record, each with
// its rectangles for the simple collision mode and fixture definitions for
// the physics mode. No state: the physics shapes take the engine's physics
// scale at the time they are read.

#include <cstdint>

#include "core/Maps.h"
#include "io/AbstractReader.h"

namespace com::tessary::io::zrf::actortype {
class ZrfAnimation;
}
namespace com::tessary::models::actor {
class Animation;
class Sprite;
}  // namespace com::tessary::models::actor

namespace com::tessary::io {

class SpriteReader : public AbstractReader {
  DD_OBJECT(SpriteReader)

 public:
  // "ZrfSprite".
  bool accepts(const std::string& typeName) const override;
  core::Ref<models::Resource> read(::zrf::core::ZrfObject& record) const override;

  // A frame grid below 1 is read as 1, with a trace naming the animation.
  static core::Ref<models::actor::Animation> readAnimation(zrf::actortype::ZrfAnimation& record,
                                                           models::actor::Sprite& sprite);
  // Shape identifier to Hitbox: 4-point polygons only.
  static core::Ref<core::IntMap> readSimpleShapes(zrf::actortype::ZrfAnimation& record);
  // Shape identifier to B2FixtureDef, in physics units of Engine::physicsScale;
  // shapes the physics refuses are skipped.
  static core::Ref<core::IntMap> readShapes(zrf::actortype::ZrfAnimation& record, int32_t frameWidth,
                                            int32_t frameHeight);
};

}  // namespace com::tessary::io
