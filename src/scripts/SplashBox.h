#pragma once
// An empty class of the game, kept so that it is found by name like every
// other class.

#include "core/Object.h"

namespace scripts {

class SplashBox : public core::Object {
  DD_OBJECT(SplashBox)
};

}  // namespace scripts
