/*
 * Decides which animation the player shows, from requests that other behaviours send by message
 * and from its own update listener. A looping request is weighed against _CurrentCategory, while
 * _PlayingOneTime shuts out looping requests altogether. The update listener ends a one-time
 * animation and falls back to the facing's default once no category is set. A requester therefore
 * has to clear its category when it is done.
 */
#include "scripts/Design_3_3_AnimationManager.h"

#include "behavior/Script.h"
#include "models/Actor.h"

namespace scripts {

DD_DEFINE_ACTOR_SCRIPT(Design_3_3_AnimationManager)

void Design_3_3_AnimationManager::declare(Declaration<Self>& d) {
  d.behaviour()
      .attr("Playing One Time?", &Self::_PlayingOneTime, false)
      .attr("Current Category", &Self::_CurrentCategory, Dynamic(""))
      .attr("Default Right Animation", &Self::_DefaultRightAnimation)
      .attr("Default Left Animation", &Self::_DefaultLeftAnimation)
      .listAttr("Category Hierarchy", &Self::_CategoryHierarchy,
                {"Ground Pounding", "Ducking", "Wall Sliding", "Falling", "Wall Jumping", "Air Jumping", "Jumping",
                 "Running", "Walking"})
      .attr("Current Index", &Self::_CurrentIndex, false)
      .attr("Requested Index", &Self::_RequestedIndex, false)
      .method("_customBlock_PlayOnce", &Self::_customBlock_PlayOnce)
      .method("_customBlock_LoopAnim", &Self::_customBlock_LoopAnim)
      .method("_customBlock_ClearCat", &Self::_customBlock_ClearCat)
      .method("_customBlock_GetCat", &Self::_customBlock_GetCat)
      .method("_customBlock_CategorySameAs", &Self::_customBlock_CategorySameAs)
      .method("_customBlock_ClearAnimCat", &Self::_customBlock_ClearAnimCat);
}

void Design_3_3_AnimationManager::init() {
  addWhenUpdatedListener(nullptr, bindListener(this, &Self::update));
}

namespace {
// Texts compare by their text forms; null reads as "".
bool sameText(const Dynamic& a, const Dynamic& b) {
  // Each side has its own scratch string, as textOf may return a reference into it.
  std::string sa, sb;
  const std::string& ta = a.isNull() ? sa : textOf(a, sa);
  const std::string& tb = b.isNull() ? sb : textOf(b, sb);
  return ta == tb;
}
}  // namespace

bool Design_3_3_AnimationManager::currentIs(const Dynamic& category) const {
  return sameText(_CurrentCategory, category);
}

// Takes effect at once, whatever category is in force, and leaves that category set.
void Design_3_3_AnimationManager::_customBlock_PlayOnce(const Dynamic& animation) {
  std::string storage;
  actor->setAnimation(textOf(animation, storage));
  _PlayingOneTime = true;
}

void Design_3_3_AnimationManager::_customBlock_LoopAnim(const Dynamic& animation, const Dynamic& requested) {
  if (_PlayingOneTime) return;
  // A category arrives as any value and is kept as its text.
  const Dynamic category = requested.isString() ? requested : Dynamic(requested.isNull() ? "" : requested.toString());
  // With no category in force the request is compared with itself and so passes.
  if (!hasValue(_CurrentCategory)) _CurrentCategory = category;
  _CurrentIndex = false;
  _RequestedIndex = false;
  if (core::Array* hierarchy = _CategoryHierarchy.as<core::Array>()) {
    // Walks from the highest rank down and refuses the request if the current category turns up
    // first. With "Jumping" in force, "Walking" is refused at "Jumping"; the other way round,
    // "Jumping" is met first and wins. A requested category outside the list loses to a listed
    // current one, while an unlisted current one yields to any request.
    for (size_t i = 0; i < hierarchy->size(); ++i) {
      const Dynamic& entry = (*hierarchy)[i];
      // Tested before the current category, so that repeating the category in force is accepted.
      if (sameText(entry, category)) _RequestedIndex = true;
      if (sameText(entry, _CurrentCategory)) {
        _CurrentIndex = true;
        if (!_RequestedIndex) return;
      }
    }
  }
  std::string storage;
  actor->setAnimation(textOf(animation, storage));
  _CurrentCategory = category;
}

void Design_3_3_AnimationManager::_customBlock_ClearCat() {
  _CurrentCategory = getDefaultValue(_CurrentCategory);
}

Dynamic Design_3_3_AnimationManager::_customBlock_GetCat() {
  return _CurrentCategory;
}

bool Design_3_3_AnimationManager::_customBlock_CategorySameAs(const Dynamic& category) {
  return currentIs(category);
}

void Design_3_3_AnimationManager::_customBlock_ClearAnimCat(const Dynamic& category) {
  // Clears only the sender's own category: the jump behaviour sends "Jumping" in its ground
  // updates without disturbing a "Walking" in force.
  if (currentIs(category)) _customBlock_ClearCat();
}

void Design_3_3_AnimationManager::update(core::Args) {
  if (!enabled(*this)) return;
  if (_PlayingOneTime) {
    if (actor->isAnimationPlaying()) return;
    // Falls through, so the default can appear in this same update; with a category set, the next
    // looping request picks the animation.
    _PlayingOneTime = false;
  }
  if (hasValue(_CurrentCategory)) return;
  std::string storage;
  const Dynamic& animation = actorFlag(*actor, names::facingRight) ? _DefaultRightAnimation : _DefaultLeftAnimation;
  actor->setAnimation(textOf(animation, storage));
}

}  // namespace scripts
