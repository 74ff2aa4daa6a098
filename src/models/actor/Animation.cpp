#include "models/actor/Animation.h"

#include <algorithm>

#include "core/ClassBuilder.h"
#include "core/Trace.h"
#include "engine/Config.h"
#include "engine/Engine.h"
#include "graphics/GLUtil.h"
#include "models/Atlas.h"
#include "models/GameModel.h"
#include "models/actor/Sprite.h"
#include "platform/assets/Assets.h"

namespace com::tessary::models::actor {

DD_DEFINE_CLASS(Animation, "com.tessary.models.actor.Animation")

core::Ref<Animation::Image> Animation::UNLOADED;
// Never destroyed: animations held by other statics may outlive the list.
core::Ref<core::Array>& Animation::allAnimations = *new core::Ref<core::Array>(core::make<core::Array>());

void Animation::registerClass() {
  core::ClassBuilder<Animation>(staticClass())
      .field("animID", &Animation::animID)
      .field("animName", &Animation::animName)
      .field("simpleShapes", &Animation::simpleShapes)
      .field("physicsShapes", &Animation::physicsShapes)
      .field("looping", &Animation::looping)
      .field("sync", &Animation::sync)
      .field("durations", &Animation::durations)
      .field("frameWidth", &Animation::frameWidth)
      .field("frameHeight", &Animation::frameHeight)
      .field("originX", &Animation::originX)
      .field("originY", &Animation::originY)
      .field("sharedTimer", &Animation::sharedTimer)
      .field("sharedFrameIndex", &Animation::sharedFrameIndex)
      .field("imgWidth", &Animation::imgWidth)
      .field("imgHeight", &Animation::imgHeight)
      .field("frameCount", &Animation::frameCount)
      .field("framesAcross", &Animation::framesAcross)
      .field("framesDown", &Animation::framesDown)
      .field("graphicsLoaded", &Animation::graphicsLoaded)
      .computed("parent", [](const Animation& a) { return core::Dynamic(a.parent); })
      .method("loadGraphics", &Animation::loadGraphics)
      .method("unloadGraphics", &Animation::unloadGraphics)
      .method("checkImageReadable", &Animation::checkImageReadable)
      .method("update", &Animation::update)
      // The placeholder is made once and kept for the run.
      .staticField("UNLOADED", &UNLOADED, true)
      // The shared clock's list itself: an animation a script pushes joins the
      // clock. The name cannot be rebound, so the engine's walk always has it.
      .staticField("allAnimations", &allAnimations, true)
      .staticFunction("updateAll", [](core::Args a) { return updateAll(core::arg(a, 0).toFloat()), core::Dynamic(); })
      .staticFunction("resetStatics", [](core::Args) { return resetStatics(), core::Dynamic(); });
}

Animation::Animation(int32_t animID, std::string animName, Sprite* parent, core::Ref<core::IntMap> simpleShapes,
                     core::Ref<core::IntMap> physicsShapes, bool looping, bool sync, int32_t imgWidth,
                     int32_t imgHeight, double originX, double originY, core::Ref<core::Array> durations,
                     int32_t frameCount, int32_t framesAcross, int32_t framesDown)
    : animID(animID),
      animName(std::move(animName)),
      parent(parent),
      simpleShapes(std::move(simpleShapes)),
      physicsShapes(std::move(physicsShapes)),
      looping(looping),
      sync(sync),
      durations(durations ? std::move(durations) : core::make<core::Array>()),
      originX(originX),
      originY(originY),
      imgWidth(imgWidth),
      imgHeight(imgHeight),
      // A negative count would size the frame list by its unsigned value:
      // taken as no frames.
      frameCount(std::max(frameCount, 0)),
      // The frame arithmetic divides by the grid: the reader reports a grid
      // below 1, and no animation holds one.
      framesAcross(std::max(framesAcross, 1)),
      framesDown(std::max(framesDown, 1)) {
  if (!UNLOADED) UNLOADED = Image::create(1, 1);
  frameWidth = core::truncToInt(static_cast<double>(imgWidth) / this->framesAcross);
  frameHeight = core::truncToInt(static_cast<double>(imgHeight) / this->framesDown);
  if (parent)
    fillPlaceholders();
  else
    frames.assign(1, UNLOADED);
}

core::Ref<Animation> Animation::create(int32_t animID, std::string animName, Sprite* parent,
                                       core::Ref<core::IntMap> simpleShapes, core::Ref<core::IntMap> physicsShapes,
                                       bool looping, bool sync, int32_t imgWidth, int32_t imgHeight, double originX,
                                       double originY, core::Ref<core::Array> durations, int32_t frameCount,
                                       int32_t framesAcross, int32_t framesDown) {
  auto a = core::make<Animation>(animID, std::move(animName), parent, std::move(simpleShapes), std::move(physicsShapes),
                                 looping, sync, imgWidth, imgHeight, originX, originY, std::move(durations), frameCount,
                                 framesAcross, framesDown);
  if (!parent) return a;
  if (parent->isAtlasActive()) a->loadGraphics();
  if (a->frameCount >= 2 && a->looping) allAnimations->push(core::Dynamic(a));
  return a;
}

void Animation::fillPlaceholders() { frames.assign(static_cast<size_t>(frameCount), UNLOADED); }

void Animation::loadGraphics() {
  if (graphicsLoaded || !parent) return;
  const std::string path = "assets/graphics/" + Engine::IMG_BASE + "/sprite-" + std::to_string(parent->ID) + "-" +
                           std::to_string(animID) + ".png";
  core::Ref<Image> strip = platform::assets::getBitmapData(path, false);
  if (!strip) {
    fillPlaceholders();
    return;
  }
  if (frameCount == 1) {
    frames.assign(1, strip);
  } else {
    // The grid and the count are fields a script may write: a grid below 1
    // would divide by zero, a negative count size the list by its unsigned
    // value.
    framesAcross = std::max(framesAcross, 1);
    frameCount = std::max(frameCount, 0);
    const int32_t w = core::truncToInt(frameWidth * Engine::SCALE);
    const int32_t h = core::truncToInt(frameHeight * Engine::SCALE);
    frames.resize(static_cast<size_t>(frameCount));
    for (int32_t i = 0; i < frameCount; ++i) {
      auto frame = Image::create(std::max(w, 1), std::max(h, 1), true, 0);
      // copyPixels clips to the strip: a strip smaller than its grid leaves
      // the rest of the frame transparent.
      const double x = static_cast<double>(i % framesAcross) * w, y = static_cast<double>(i / framesAcross) * h;
      frame->copyPixels(*strip, platform::geom::Rectangle(x, y, w, h), platform::geom::Point(0, 0));
      frames[static_cast<size_t>(i)] = frame;
    }
    strip->dispose();
  }
  // Every frame goes to the renderer now, while its atlas loads with the
  // scene, rather than at its first showing in the middle of play.
  const bool dispose = Config::disposeImages && !parent->readableImages;
  for (auto& frame : frames) graphics::GLUtil::uploadTexture(*frame, dispose);
  graphicsLoaded = true;
}

void Animation::unloadGraphics() {
  if (!graphicsLoaded) return;
  for (auto& frame : frames) {
    // Disposing frees the texture of a texture-only frame as well.
    if (frame && frame != UNLOADED) frame->dispose();
    frame = UNLOADED;
  }
  graphicsLoaded = false;
}

bool Animation::checkImageReadable() const {
  if (frames.empty() || frames[0]->readable()) return true;
  // Names the sprite these frames belong to. The resource one identifier
  // below it is no kin of it: the data numbers sprites apart from their actor
  // types, so that name would be another actor's sprite, or nothing.
  DD_TRACE("Can't get actor image with disposeImages enabled: " + (parent ? parent->name : std::string()));
  return false;
}

void Animation::update(double elapsed) {
  sharedTimer += elapsed;
  if (frameCount < 2) return;
  // Durations written null by name are none: every frame lasts 0.
  const double duration = durations ? durations->get(sharedFrameIndex).toFloat() : 0;
  if (sharedTimer > duration) {
    sharedTimer -= duration;
    if (++sharedFrameIndex >= frameCount) sharedFrameIndex = looping ? 0 : sharedFrameIndex - 1;
  }
}

void Animation::updateAll(double elapsed) {
  // The length is read once; the list is read again at each entry, since a
  // script may have shortened it.
  const core::Ref<core::Array> list = allAnimations;
  const size_t n = list->size();
  for (size_t i = 0; i < n && i < list->size(); ++i)
    if (Animation* a = (*list)[i].as<Animation>()) a->update(elapsed);
}

void Animation::resetStatics() { allAnimations = core::make<core::Array>(); }

}  // namespace com::tessary::models::actor
