#include "scripts/registerClasses.h"

#include "scripts/MyScripts.h"
#include "scripts/SceneEvents_0.h"
#include "scripts/SceneEvents_1.h"
#include "scripts/SceneEvents_4.h"
#include "scripts/SceneEvents_5.h"
#include "scripts/SceneEvents_6.h"
#include "scripts/SplashBox.h"
#include "scripts/TessaryPreloader.h"

namespace scripts {

void registerClasses() {
  SplashBox::registerClass();
  TessaryPreloader::registerClass();
  // The game's script classes: scene event classes, then the plain class.
  SceneEvents_0::registerClass();
  SceneEvents_1::registerClass();
  SceneEvents_4::registerClass();
  SceneEvents_5::registerClass();
  SceneEvents_6::registerClass();
  MyScripts::registerClass();
}

}  // namespace scripts
