#pragma once
// A plain class of the game with no base, fields or methods; it is found by
// name like the script classes, and nothing creates it.

#include "core/Object.h"

namespace scripts {

class MyScripts : public core::Object {
  DD_OBJECT(MyScripts)
};

}  // namespace scripts
