#pragma once
// "Animation Manager": the one place that decides the player's animation.
// Looping requests carry a category and win by the category hierarchy; a
// one-time animation blocks them until it has finished; with no category the
// default animation of the facing is shown.

#include "behavior/ActorScript.h"
#include "scripts/ScriptFrame.h"
#include "scripts/ScriptSupport.h"

namespace scripts {

class Design_3_3_AnimationManager : public com::tessary::behavior::ActorScript {
  DD_ACTOR_SCRIPT(Design_3_3_AnimationManager)

  bool _PlayingOneTime = false;
  // Category of the looping animation in force; empty when none.
  Dynamic _CurrentCategory;
  Dynamic _DefaultRightAnimation;
  Dynamic _DefaultLeftAnimation;
  // Categories from the highest rank to the lowest.
  Dynamic _CategoryHierarchy;
  // Scratch flags of one request.
  bool _CurrentIndex = false;
  bool _RequestedIndex = false;

  void _customBlock_PlayOnce(const Dynamic& animation);
  void _customBlock_LoopAnim(const Dynamic& animation, const Dynamic& category);
  void _customBlock_ClearCat();
  Dynamic _customBlock_GetCat();
  bool _customBlock_CategorySameAs(const Dynamic& category);
  void _customBlock_ClearAnimCat(const Dynamic& category);

 private:
  void update(core::Args);
  bool currentIs(const Dynamic& category) const;
};

}  // namespace scripts
