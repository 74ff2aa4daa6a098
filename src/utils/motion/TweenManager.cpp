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
  const std::type_info* type = &typeid(*o);
  if (type == lastTween) return static_cast<TweenObject*>(o);
  auto* tween = dynamic_cast<TweenObject*>(o);
  if (tween) lastTween = type;
  return tween;
}
}  // namespace

core::Ref<core::Array>& TweenManager::activeObjects = *new core::Ref<core::Array>(withRoom());
core::Ref<core::Array>& TweenManager::finishedObjects = *new core::Ref<core::Array>(withRoom());
uint32_t TweenManager::step_ = 0;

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

ptrdiff_t TweenManager::indexOf(const TweenObject& tween, size_t hint) noexcept {
  const auto& items = activeObjects->items();
  const core::Object* self = &tween;
  if (tween.listIndex_ >= 0) {
    const auto at = static_cast<size_t>(tween.listIndex_);
    if (at < items.size() && items[at].holds(self)) return static_cast<ptrdiff_t>(at);
  }
  if (hint < items.size() && items[hint].holds(self)) return static_cast<ptrdiff_t>(hint);
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].holds(self)) return static_cast<ptrdiff_t>(i);
  return -1;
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

void TweenManager::settle(const core::Ref<TweenObject>& tween, size_t hint) {
  // A tween no longer listed was cancelled, settled by a nested finish, taken
  // out by a script, or belongs to lists dropped by resetStatics: nothing to
  // move.
  if (!tween->finished) return;
  const ptrdiff_t at = indexOf(*tween, hint);
  if (at < 0) return;
  removeAt(static_cast<size_t>(at));
  finishedObjects->push(core::Dynamic(tween));
}

void TweenManager::update(int32_t elapsed) {
  for (auto& items = finishedObjects->items(); !items.empty(); items.pop_back())
    if (TweenObject* t = listedTween(items.back())) t->updated = false;
  const uint32_t stamp = ++step_;
  // The list is read anew at each entry: a callback's resetStatics replaces
  // it, and a script may have changed it.
  for (size_t i = activeObjects->size(); i-- > 0;) {
    const auto& items = activeObjects->items();
    if (i >= items.size()) continue;
    TweenObject* listed = listedTween(items[i]);
    if (!listed || listed->lastStep_ == stamp) continue;
    core::Ref<TweenObject> tween(listed);
    tween->lastStep_ = stamp;
    // Where the walk found it, should a script have moved it.
    tween->listIndex_ = static_cast<int32_t>(i);
    tween->update(elapsed);
    if (tween->finished) settle(tween, i);
  }
}

void TweenManager::markActive(core::Ref<TweenObject> tween) {
  // A tween listed already keeps its one entry: a second one would advance it
  // twice a step and outlive a cancel or finish, which take out one entry.
  if (!tween || isListed(*tween)) return;
  tween->listIndex_ = static_cast<int32_t>(activeObjects->size());
  // Stamped with the current step, so a tween started during a step's walk
  // waits for the next step.
  tween->lastStep_ = step_;
  activeObjects->push(core::Dynamic(std::move(tween)));
}

void TweenManager::cancel(core::Ref<TweenObject> tween) {
  if (!tween) return;
  const ptrdiff_t at = indexOf(*tween);
  if (at < 0) return;
  tween->active = false;
  tween->paused = false;
  tween->updated = false;
  tween->finished = false;
  removeAt(static_cast<size_t>(at));
}

void TweenManager::finish(core::Ref<TweenObject> tween) {
  if (!tween) return;
  const ptrdiff_t at = indexOf(*tween);
  if (at < 0) return;
  // A run that has already ended (finish called from its own onComplete) is
  // only moved: its callbacks ran once for this run.
  if (!tween->finished) {
    tween->paused = false;
    const int64_t rest = static_cast<int64_t>(tween->duration) - tween->time;
    tween->update(static_cast<int32_t>(
        std::clamp<int64_t>(rest, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
  }
  settle(tween, static_cast<size_t>(at));
}

core::Ref<TweenTimer> TweenManager::timer(int32_t ms) {
  auto t = core::make<TweenTimer>();
  t->tween(ms);
  return t;
}

void TweenManager::resetStatics() {
  activeObjects = withRoom();
  finishedObjects = withRoom();
}

}  // namespace com::tessary::utils::motion
