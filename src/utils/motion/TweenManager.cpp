#include "utils/motion/TweenManager.h"

#include <algorithm>
#include <limits>
#include <typeinfo>

#include "core/Array.h"
#include "core/ClassBuilder.h"
#include "utils/motion/TweenTimer.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(TweenManager, "com.tessary.utils.motion.TweenManager")

namespace {
// Room for the tweens of a busy scene at once, so that starting and finishing
// them does not grow the lists in the middle of play.
constexpr size_t kRoom = 64;
core::Ref<core::Array> withRoom() {
  auto list = core::make<core::Array>();
  list->items().reserve(kRoom);
  return list;
}

// The tween an entry holds, or null. The entries are mostly of one class: the
// class last found to be a tween is recognised by its type alone, without a
// full cast for every entry of every step.
TweenObject* listedTween(const core::Dynamic& entry) {
  core::Object* o = entry.asObject();
  if (!o) return nullptr;
  static const std::type_info* lastTween = nullptr;
  const std::type_info& type = typeid(*o);
  if (lastTween && type == *lastTween) return static_cast<TweenObject*>(o);
  auto* tween = dynamic_cast<TweenObject*>(o);
  if (tween) lastTween = &type;
  return tween;
}
}  // namespace

core::Ref<core::Array>& TweenManager::activeObjects = *new core::Ref<core::Array>(withRoom());
core::Ref<core::Array>& TweenManager::finishedObjects = *new core::Ref<core::Array>(withRoom());
uint32_t TweenManager::generation_ = 1;
uint64_t TweenManager::step_ = 0;

void TweenManager::registerClass() {
  core::ClassBuilder<TweenManager>(staticClass())
      // The lists themselves; only resetStatics replaces them.
      .staticField("activeObjects", &activeObjects, true)
      .staticField("finishedObjects", &finishedObjects, true)
      .staticMethod("update", &TweenManager::update)
      .staticMethod("markActive", &TweenManager::markActive)
      .staticMethod("cancel", &TweenManager::cancel)
      .staticMethod("finish", &TweenManager::finish)
      .staticMethod("timer", &TweenManager::timer)
      .staticMethod("resetStatics", &TweenManager::resetStatics);
}

bool TweenManager::isListed(const TweenObject& tween) noexcept {
  const auto& items = activeObjects->items();
  return tween.listIndex_ >= 0 && tween.listGeneration_ == generation_ &&
         static_cast<size_t>(tween.listIndex_) < items.size() &&
         items[static_cast<size_t>(tween.listIndex_)].asObject() == static_cast<const core::Object*>(&tween);
}

void TweenManager::removeAt(size_t index) {
  auto& items = activeObjects->items();
  if (TweenObject* gone = listedTween(items[index])) gone->listIndex_ = -1;
  const size_t last = items.size() - 1;
  if (index != last) {
    std::swap(items[index], items[last]);
    if (TweenObject* moved = listedTween(items[index])) moved->listIndex_ = static_cast<int32_t>(index);
  }
  items.pop_back();
}

void TweenManager::settle(const core::Ref<TweenObject>& tween) {
  // A tween no longer listed was cancelled, settled by a nested finish, or
  // belongs to lists dropped by resetStatics: nothing to move.
  if (!tween->finished || !isListed(*tween)) return;
  removeAt(static_cast<size_t>(tween->listIndex_));
  finishedObjects->push(core::Dynamic(tween));
}

void TweenManager::update(int32_t elapsed) {
  for (auto& items = finishedObjects->items(); !items.empty(); items.pop_back())
    if (TweenObject* t = listedTween(items.back())) t->updated = false;
  const uint64_t stamp = ++step_;
  // The list is read anew at each entry: a callback's resetStatics replaces it.
  for (size_t i = activeObjects->size(); i-- > 0;) {
    if (i >= activeObjects->size()) continue;
    core::Ref<TweenObject> tween(listedTween(activeObjects->items()[i]));
    if (!tween || tween->lastStep_ == stamp) continue;
    tween->lastStep_ = stamp;
    tween->update(elapsed);
    settle(tween);
  }
}

void TweenManager::markActive(core::Ref<TweenObject> tween) {
  // A tween listed already keeps its one entry: a second one would advance it
  // twice a step and outlive a cancel or finish, which take out one entry.
  if (!tween || isListed(*tween)) return;
  tween->listIndex_ = static_cast<int32_t>(activeObjects->size());
  tween->listGeneration_ = generation_;
  // Stamped with the current step, so a tween started during a step's walk
  // waits for the next step.
  tween->lastStep_ = step_;
  activeObjects->push(core::Dynamic(std::move(tween)));
}

void TweenManager::cancel(core::Ref<TweenObject> tween) {
  if (!tween || !isListed(*tween)) return;
  tween->active = false;
  tween->paused = false;
  tween->updated = false;
  tween->finished = false;
  removeAt(static_cast<size_t>(tween->listIndex_));
}

void TweenManager::finish(core::Ref<TweenObject> tween) {
  if (!tween || !isListed(*tween)) return;
  // A run that has already ended (finish called from its own onComplete) is
  // only moved: its callbacks ran once for this run.
  if (!tween->finished) {
    tween->paused = false;
    const int64_t rest = static_cast<int64_t>(tween->duration) - tween->time;
    tween->update(static_cast<int32_t>(
        std::clamp<int64_t>(rest, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
  }
  settle(tween);
}

core::Ref<TweenTimer> TweenManager::timer(int32_t ms) {
  auto t = core::make<TweenTimer>();
  t->tween(ms);
  return t;
}

void TweenManager::resetStatics() {
  ++generation_;
  activeObjects = withRoom();
  finishedObjects = withRoom();
}

}  // namespace com::tessary::utils::motion
