/*
 * Makes the game's script classes known to the class system by calling registerClass on one class
 * after another. It keeps no state and checks no result. As SplashBox and TessaryPreloader show,
 * the description of a constructor and its members lives in the class's own registerClass, so a
 * changed member is edited there and not here.
 */
#include "scripts/registerClasses.h"

#include "scripts/ActorEvents_0.h"
#include "scripts/ActorEvents_21.h"
#include "scripts/ActorEvents_24.h"
#include "scripts/ActorEvents_26.h"
#include "scripts/ActorEvents_28.h"
#include "scripts/ActorEvents_30.h"
#include "scripts/ActorEvents_33.h"
#include "scripts/ActorEvents_35.h"
#include "scripts/ActorEvents_37.h"
#include "scripts/ActorEvents_39.h"
#include "scripts/ActorEvents_42.h"
#include "scripts/ActorEvents_46.h"
#include "scripts/ActorEvents_48.h"
#include "scripts/ActorEvents_51.h"
#include "scripts/ActorEvents_64.h"
#include "scripts/ActorEvents_67.h"
#include "scripts/ActorEvents_71.h"
#include "scripts/ActorEvents_73.h"
#include "scripts/ActorEvents_75.h"
#include "scripts/ActorEvents_78.h"
#include "scripts/Design_0_0_Falling.h"
#include "scripts/Design_11_11_gameB.h"
#include "scripts/Design_15_15_mov1B.h"
#include "scripts/Design_19_19_movATTACKB.h"
#include "scripts/Design_1_1_Walking.h"
#include "scripts/Design_24_24_playerLIFEB.h"
#include "scripts/Design_25_25_enemyShotedB.h"
#include "scripts/Design_29_29_gallinaB.h"
#include "scripts/Design_2_2_Jumping.h"
#include "scripts/Design_30_30_ragnoB.h"
#include "scripts/Design_35_35_rancolorB.h"
#include "scripts/Design_39_39_ranAnimB.h"
#include "scripts/Design_3_3_AnimationManager.h"
#include "scripts/Design_4_4_OnGround.h"
#include "scripts/Design_5_5_AlwaysSimulate.h"
#include "scripts/Design_6_6_Slowdown.h"
#include "scripts/Design_7_7_CameraFollowPlayer.h"
#include "scripts/Design_8_8_shotB.h"
#include "scripts/MyScripts.h"
#include "scripts/SceneEvents_0.h"
#include "scripts/SceneEvents_1.h"
#include "scripts/SceneEvents_2.h"
#include "scripts/SceneEvents_3.h"
#include "scripts/SceneEvents_4.h"
#include "scripts/SceneEvents_5.h"
#include "scripts/SceneEvents_6.h"
#include "scripts/SplashBox.h"
#include "scripts/TessaryPreloader.h"

namespace scripts {

// Must run before one of these classes is looked up by name. A new script class needs both its
// include above and a call here; with the include alone the code still compiles, but this function
// does not register the class. It covers namespace scripts: ARGB and ColorMatrix, for example,
// have a registerClass of their own that is not called from here.
void registerClasses() {
  SplashBox::registerClass();
  TessaryPreloader::registerClass();
  // The game's script classes: scene event classes, behaviours, actor-type
  // event classes and the plain class.
  SceneEvents_0::registerClass();
  SceneEvents_1::registerClass();
  SceneEvents_2::registerClass();
  SceneEvents_3::registerClass();
  SceneEvents_4::registerClass();
  SceneEvents_5::registerClass();
  SceneEvents_6::registerClass();
  // The numbers in these names have gaps (8 is followed by 11, then 15), so the list cannot be
  // checked by counting up; compare it with the includes, which are sorted as text and put 11
  // before 1_1.
  Design_0_0_Falling::registerClass();
  Design_1_1_Walking::registerClass();
  Design_2_2_Jumping::registerClass();
  Design_3_3_AnimationManager::registerClass();
  Design_4_4_OnGround::registerClass();
  Design_5_5_AlwaysSimulate::registerClass();
  Design_6_6_Slowdown::registerClass();
  Design_7_7_CameraFollowPlayer::registerClass();
  Design_8_8_shotB::registerClass();
  Design_11_11_gameB::registerClass();
  Design_15_15_mov1B::registerClass();
  Design_19_19_movATTACKB::registerClass();
  Design_24_24_playerLIFEB::registerClass();
  Design_25_25_enemyShotedB::registerClass();
  Design_29_29_gallinaB::registerClass();
  Design_30_30_ragnoB::registerClass();
  Design_35_35_rancolorB::registerClass();
  Design_39_39_ranAnimB::registerClass();
  // The same holds here, where 0 is followed by 21. Each included class has one call in this
  // function.
  ActorEvents_0::registerClass();
  ActorEvents_21::registerClass();
  ActorEvents_24::registerClass();
  ActorEvents_26::registerClass();
  ActorEvents_28::registerClass();
  ActorEvents_30::registerClass();
  ActorEvents_33::registerClass();
  ActorEvents_35::registerClass();
  ActorEvents_37::registerClass();
  ActorEvents_39::registerClass();
  ActorEvents_42::registerClass();
  ActorEvents_46::registerClass();
  ActorEvents_48::registerClass();
  ActorEvents_51::registerClass();
  ActorEvents_64::registerClass();
  ActorEvents_67::registerClass();
  ActorEvents_71::registerClass();
  ActorEvents_73::registerClass();
  ActorEvents_75::registerClass();
  ActorEvents_78::registerClass();
  MyScripts::registerClass();
}

}  // namespace scripts
