#include "scripts/registerClasses.h"

#include "scripts/SplashBox.h"
#include "scripts/TessaryPreloader.h"

namespace scripts {

void registerClasses() {
  SplashBox::registerClass();
  TessaryPreloader::registerClass();
}

}  // namespace scripts
