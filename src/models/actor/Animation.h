#pragma once
// One animation of a sprite: a strip image cut into a grid of frames, with
// per-frame durations, looping and sync flags, an origin and the collision
// shapes of both collision modes. The class also keeps the shared clock that
// every synced display of a looping animation follows. Owns its frames and
// shapes; shares its durations with its displays; its parent is the sprite
// that owns it (a plain pointer).

#include <cstdint>
#include <string>
#include <vector>

#include "core/Array.h"
#include "core/Maps.h"
#include "core/Ref.h"
#include "platform/display/BitmapData.h"

namespace com::tessary::models::actor {

class Sprite;

class Animation : public core::Object {
  DD_OBJECT(Animation)

 public:
  using Image = platform::display::BitmapData;

  // Builds the animation, loads its frames when the parent's atlas is active
  // and puts a looping animation of two or more frames on the shared clock.
  // Without a parent it holds one placeholder frame and stays off the clock.
  static core::Ref<Animation> create(int32_t animID, std::string animName, Sprite* parent,
                                     core::Ref<core::IntMap> simpleShapes, core::Ref<core::IntMap> physicsShapes,
                                     bool looping, bool sync, int32_t imgWidth, int32_t imgHeight, double originX,
                                     double originY, core::Ref<core::Array> durations, int32_t frameCount,
                                     int32_t framesAcross, int32_t framesDown);

  // The shared 1-by-1 placeholder of frames not loaded.
  static core::Ref<Image> UNLOADED;
  // Animations on the shared clock, in registration order. Scripts reach
  // this list itself, so an entry may be null or of another class.
  static core::Ref<core::Array>& allAnimations;

  // One step of the shared clock for every animation on the list, passing
  // over entries that are no animations.
  static void updateAll(double elapsed);
  static void resetStatics();

  int32_t animID;
  std::string animName;
  Sprite* parent;
  // Shape identifier to Hitbox.
  core::Ref<core::IntMap> simpleShapes;
  // Shape identifier to B2FixtureDef.
  core::Ref<core::IntMap> physicsShapes;
  bool looping;
  bool sync;
  // Milliseconds per frame, as Int values.
  core::Ref<core::Array> durations;
  std::vector<core::Ref<Image>> frames;
  int32_t frameWidth;
  int32_t frameHeight;
  double originX;
  double originY;
  double sharedTimer = 0;
  int32_t sharedFrameIndex = 0;
  int32_t imgWidth;
  int32_t imgHeight;
  int32_t frameCount;
  int32_t framesAcross;
  int32_t framesDown;
  bool graphicsLoaded = false;

  // Cuts the strip "assets/graphics/<scale>/sprite-<sprite>-<anim>.png" into
  // frames; a missing strip leaves placeholders and is retried next time.
  void loadGraphics();
  // Drops the frames (and their textures) for placeholders.
  void unloadGraphics();
  // Whether frame 0 still has its pixels; traces the owning sprite's name
  // when it has not.
  bool checkImageReadable() const;
  // One shared-clock step of this animation alone.
  void update(double elapsed);

  // Use create: construction alone neither loads nor registers.
  Animation(int32_t animID, std::string animName, Sprite* parent, core::Ref<core::IntMap> simpleShapes,
            core::Ref<core::IntMap> physicsShapes, bool looping, bool sync, int32_t imgWidth, int32_t imgHeight,
            double originX, double originY, core::Ref<core::Array> durations, int32_t frameCount, int32_t framesAcross,
            int32_t framesDown);

 private:
  void fillPlaceholders();
};

}  // namespace com::tessary::models::actor
