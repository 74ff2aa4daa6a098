/*
 * Plays an animation model's frames as a bitmap centred on its own origin. update moves the frame
 * index by the animation's own timer, or copies the model's shared position, and updateBitmap then
 * shows the matching image. With a filter list set, that image is a filtered copy, made when its
 * frame is first shown and kept until set_filter or framesUpdated drops it. The duration list is
 * the model's own until a setter replaces it with a private one.
 */
#include "graphics/BitmapAnimation.h"

#include <algorithm>

#include "core/ClassBuilder.h"
#include "engine/Config.h"
#include "engine/Engine.h"
#include "graphics/G.h"
#include "platform/display/BitmapFilter.h"
#include "utils/Utils.h"

namespace com::tessary::graphics {

DD_DEFINE_CLASS(BitmapAnimation, "com.tessary.graphics.BitmapAnimation")

namespace pd = platform::display;
using models::actor::Animation;

namespace {
core::Ref<pd::BitmapData> firstFrame(const core::Ref<Animation>& model) {
  return model && !model->frames.empty() ? model->frames[0] : nullptr;
}
}  // namespace

// The base is initialised before model, so firstFrame reads the animation while the parameter
// still holds it; the move comes after.
BitmapAnimation::BitmapAnimation(core::Ref<Animation> animation)
    : pd::Bitmap(firstFrame(animation)), model(std::move(animation)) {
  centre();
  timer = 0;
  frameIndex = 0;
  individualDurations = false;
  durations = model ? model->durations : nullptr;
  // The frame count comes from the durations, not the images, so the two can differ; modelFrame
  // checks its index for that reason.
  numFrames = durations ? durations->get_length() : 0;
  setSmoothing(Config::antialias);
  // With no frame or a single one there is nothing to play, so the animation starts out finished.
  finished = numFrames < 2;
  // The cache's lists are null until the first filter list, but made now,
  // with room for every frame: an actor sets its filters on every switch of
  // animation, its first switch to this one too, and that switch must not
  // allocate in the middle of play.
  for (core::Ref<core::Array>* list : {&spareFrames_, &spareFilteredFrames_}) {
    *list = core::make<core::Array>();
    (*list)->items().reserve(static_cast<size_t>(std::max(numFrames, 0)));
  }
  updateBitmap();
}

// Shifts the bitmap by half its scaled size: a 40 by 30 frame at scale 2 is placed at x -40, y
// -30.
void BitmapAnimation::centre() {
  if (!model) return;
  setX(static_cast<double>(-model->frameWidth) * 0.5 * Engine::SCALE);
  setY(static_cast<double>(-model->frameHeight) * 0.5 * Engine::SCALE);
}

core::Ref<pd::BitmapData> BitmapAnimation::modelFrame(int32_t i) const {
  if (!model || i < 0 || static_cast<size_t>(i) >= model->frames.size()) return nullptr;
  return model->frames[static_cast<size_t>(i)];
}

// A missing list or an index outside it counts as a duration of 0.
int32_t BitmapAnimation::duration(int32_t i) const {
  if (!durations || i < 0 || i >= durations->get_length()) return 0;
  return (*durations)[static_cast<size_t>(i)].toInt();
}

void BitmapAnimation::updateBitmap() {
  const int32_t i = frameIndex;
  core::Ref<pd::BitmapData> image;
  // A null filter shows the model's image itself, while an empty list still goes through the cache
  // and shows a copy.
  if (!filter) {
    image = modelFrame(i);
  } else {
    // Lists a script wrote null by name are started again, empty.
    if (!filteredFrames) filteredFrames = core::make<core::Array>();
    if (!frames) frames = core::make<core::Array>();
    while (filteredFrames->get_length() <= i) filteredFrames->push(core::Dynamic(false));
    while (frames->get_length() <= i) frames->push(core::Dynamic());
    const size_t k = static_cast<size_t>(i);
    // The flag tells whether the copy is current. Editing the filter list in place does not clear
    // it, so a copy already made stays as it is until the flag is reset.
    if (!(*filteredFrames)[k].toBool()) {
      core::Ref<pd::BitmapData> source = modelFrame(i);
      (*frames)[k] = source ? core::Dynamic(applyFilters((*frames)[k].asRef<pd::BitmapData>(), *source, *filter))
                            : core::Dynamic();
      (*filteredFrames)[k] = core::Dynamic(true);
    }
    image = (*frames)[k].asRef<pd::BitmapData>();
  }
  // Setting the image switches smoothing off.
  setBitmapData(std::move(image));
  setSmoothing(Config::antialias);
}

void BitmapAnimation::update(double elapsed) {
  // A synced looping animation only follows the model's shared position. Its own timer and any
  // frame set by hand are overwritten here.
  if (model && model->sync && model->looping) {
    const int32_t old = frameIndex;
    timer = model->sharedTimer;
    frameIndex = model->sharedFrameIndex;
    if (frameIndex != old) updateBitmap();
    return;
  }
  timer += elapsed;
  if (numFrames < 1) return;
  const int32_t d = duration(frameIndex);
  // The test is strict and at most one frame passes per call. With a duration of 100, a timer of
  // 95 plus 10 gives 105, so the next frame starts at 5; at exactly 100 the frame stays. An
  // elapsed time of 250 from 0 leaves 150 for the next call.
  if (!(timer > d)) return;
  const int32_t before = frameIndex;
  timer -= d;
  ++frameIndex;
  // With three frames, index 2 steps to 3, which is past the end: looping goes back to 0,
  // otherwise the index returns to 2 and the last image stays.
  if (frameIndex >= numFrames) {
    if (model && model->looping) {
      frameIndex = 0;
    } else {
      finished = true;
      frameIndex = before;
    }
  }
  if (frameIndex != before) updateBitmap();
}

void BitmapAnimation::setFrame(int32_t frame) {
  // An index out of range selects frame 0. The timer restarts and finished is cleared even if the
  // frame does not change.
  if (frame < 0 || frame >= numFrames) frame = 0;
  if (frame != frameIndex) {
    frameIndex = frame;
    updateBitmap();
  }
  timer = 0;
  finished = false;
}

void BitmapAnimation::reset() {
  timer = 0;
  frameIndex = 0;
  finished = false;
  updateBitmap();
}

core::Ref<core::Array> BitmapAnimation::set_filter(core::Ref<core::Array> list) {
  filter = list;
  // Fresh lists: the ones made with the animation the first time, then the
  // old ones emptied, made anew only when something else holds the old ones.
  auto fresh = [](core::Ref<core::Array>& a, core::Ref<core::Array>& spare) {
    // A count of 1 means that only this animation holds the list. Clearing one that a script also
    // holds would empty it in the script's hands.
    if (!a && spare)
      a = std::move(spare);
    else if (a && a->refCount() == 1)
      a->clear();
    else
      a = core::make<core::Array>();
  };
  fresh(filteredFrames, spareFilteredFrames_);
  fresh(frames, spareFrames_);
  // Room for every frame at once: the lists do not grow while filled.
  filteredFrames->items().reserve(static_cast<size_t>(std::max(numFrames, 0)));
  frames->items().reserve(static_cast<size_t>(std::max(numFrames, 0)));
  for (int32_t i = 0; i < numFrames; ++i) {
    filteredFrames->push(core::Dynamic(false));
    frames->push(core::Dynamic());
  }
  // The new lists hold no copies yet, so this filters the current frame only; the others wait
  // until they are shown.
  updateBitmap();
  return list;
}

void BitmapAnimation::framesUpdated() {
  // The replaced images may have another size, so the offset is worked out again from the model.
  centre();
  // The filtered copies were made from the replaced images (and at their
  // size): each is made again when its frame shows next.
  if (filteredFrames)
    for (size_t i = 0; i < filteredFrames->size(); ++i) {
      (*filteredFrames)[i] = core::Dynamic(false);
      // The old copy must go along with its flag, because applyFilters draws into whatever target
      // it is given and creates one at the source's size only for null.
      if (frames && i < frames->size()) (*frames)[i] = core::Dynamic();
    }
  updateBitmap();
}

core::Ref<pd::BitmapData> BitmapAnimation::applyFilters(core::Ref<pd::BitmapData> target, const pd::BitmapData& source,
                                                        const core::Array& filters) {
  if (!target) target = pd::BitmapData::create(source.width(), source.height());
  // An empty list shows the frame unfiltered.
  if (filters.empty()) {
    target->copyPixels(source, source.rect(), platform::geom::Point());
    return target;
  }
  // The first filter reads the source and writes the target; later ones read and write the target,
  // so their effects add up. The source, which may be the model's shared image, is never written.
  const pd::BitmapData* from = &source;
  for (size_t i = 0; i < filters.size(); ++i) {
    if (auto* f = filters[i].as<pd::BitmapFilter>()) {
      target->applyFilter(*from, from->rect(), utils::Utils::zero->value(), *f);
      from = target.get();
    }
  }
  return target;
}

void BitmapAnimation::setFrameDurations(int32_t ms) {
  if (!durations) return;
  // A new list is filled because the current one may belong to the model, and writing there would
  // change its timing for other users.
  auto own = core::make<core::Array>();
  for (size_t i = 0; i < durations->size(); ++i) own->push(core::Dynamic(ms));
  durations = own;
  individualDurations = true;
}

void BitmapAnimation::setFrameDuration(int32_t frame, int32_t ms) {
  // The first change copies the list: setting frame 1 to 50 in 100, 100, 100 gives 100, 50, 100
  // here and leaves the model's list alone. Later changes write to that copy directly.
  if (!individualDurations) {
    durations = durations ? durations->copy() : core::make<core::Array>();
    individualDurations = true;
  }
  // Own durations written null by name are none: there is no frame to set.
  if (durations && frame >= 0 && frame < durations->get_length())
    (*durations)[static_cast<size_t>(frame)] = core::Dynamic(ms);
}

core::Ref<pd::BitmapData> BitmapAnimation::getCurrentImage() const {
  // If images may be disposed of and the model's are not readable, callers get the shared UNLOADED
  // image; draw skips the frame instead.
  if (Config::disposeImages && model && !model->checkImageReadable()) return Animation::UNLOADED;
  return bitmapData();
}

void BitmapAnimation::draw(G& g, double x, double y, double angle, double) {
  if (Config::disposeImages && model && !model->checkImageReadable()) return;
  // The frame is placed like an image of the context (its alpha included).
  g.drawImage(bitmapData(), x, y, core::Dynamic(angle));
}

void BitmapAnimation::registerClass() {
  using B = BitmapAnimation;
  // Writing filter by name goes through set_filter and so renews the cache. The lists are plain
  // fields that a script can set to null, hence the null checks in the methods above.
  core::ClassBuilder<B>(staticClass())
      .parent<pd::Bitmap>()
      .implements(AbstractAnimation::CLASS_PATH)
      .constructor([](core::Args a) -> core::Ref<core::Object> {
        return core::make<B>(core::arg(a, 0).asRef<Animation>());
      })
      .field("model", &B::model)
      .field("frameIndex", &B::frameIndex)
      .field("timer", &B::timer)
      .field("finished", &B::finished)
      .field("durations", &B::durations)
      .field("individualDurations", &B::individualDurations)
      .field("frames", &B::frames)
      .field("numFrames", &B::numFrames)
      .property("filter", [](const B& b) { return b.filter; }, &B::set_filter)
      .field("filteredFrames", &B::filteredFrames)
      .method("update", &B::update)
      .method("getCurrentFrame", &B::getCurrentFrame)
      .method("getNumFrames", &B::getNumFrames)
      .method("setFrame", &B::setFrame)
      .method("isFinished", &B::isFinished)
      .method("activate", &B::activate)
      .method("reset", &B::reset)
      .dynamicMethod("draw",
                     [](B& b, core::Args a) {
                       // Without a drawing context as first argument the call does nothing.
                       if (auto* g = core::arg(a, 0).as<G>())
                         b.draw(*g, core::arg(a, 1).toFloat(), core::arg(a, 2).toFloat(), core::arg(a, 3).toFloat(),
                                core::arg(a, 4).toFloat());
                       return core::Dynamic();
                     })
      .method("getFrameDurations", &B::getFrameDurations)
      .method("setFrameDurations", &B::setFrameDurations)
      .method("setFrameDuration", &B::setFrameDuration)
      .method("getCurrentImage", &B::getCurrentImage)
      .method("updateBitmap", &B::updateBitmap)
      .method("set_filter", &B::set_filter)
      .method("framesUpdated", &B::framesUpdated)
      .staticFunction("applyFilters", [](core::Args a) {
        auto* source = core::arg(a, 1).as<pd::BitmapData>();
        auto* list = core::arg(a, 2).as<core::Array>();
        // If the source or the filter list is missing, the target comes back as it was passed.
        if (!source || !list) return core::arg(a, 0);
        return core::Dynamic(applyFilters(core::arg(a, 0).asRef<pd::BitmapData>(), *source, *list));
      });
}

}  // namespace com::tessary::graphics
