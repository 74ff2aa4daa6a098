#pragma once
// The graphic resource of an actor type: its animations by identifier, one
// of them the default. Owns its animations, which load and unload their
// frames with the sprite's atlas.

#include <cstdint>
#include <string>

#include "core/Maps.h"
#include "models/Resource.h"

namespace com::tessary::models::actor {

class Animation;

class Sprite : public Resource {
  DD_OBJECT(Sprite)

 public:
  Sprite(int32_t ID, int32_t atlasID, std::string name, int32_t defaultAnimation, bool readableImages);

  int32_t defaultAnimation;
  // Animation identifier to Animation.
  core::Ref<core::IntMap> animations;
  // False lets frames become texture-only under the configuration's
  // disposeImages.
  bool readableImages;

  // The default animation's frame size; 0 without a default animation.
  int32_t get_width() const;
  int32_t get_height() const;
  Animation* animation(int32_t id) const;

  void loadGraphics() override;
  void unloadGraphics() override;
  // -1: every animation; else the one animation (none: nothing). Then the
  // engine's live actors of a type of this sprite rebuild their displays.
  void reloadGraphics(int32_t subID = -1) override;
};

}  // namespace com::tessary::models::actor
