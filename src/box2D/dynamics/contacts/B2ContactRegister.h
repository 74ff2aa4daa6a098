// One entry of the contact factory's table: how to make and retire contacts of one pair
// of shape types, which type goes first, and the free list of retired contacts, which
// it owns (linked through their m_next).
#pragma once

#include <cstdint>

#include "core/Ref.h"

namespace core {
class Class;
}

namespace box2D::dynamics::contacts {

class B2Contact;

class B2ContactRegister {
 public:
  // Reflection: the class registered under the dotted name (reached through ValueRef handles).
  static core::Class& staticClass();
  static void registerClass();

  using CreateFcn = core::Ref<B2Contact> (*)();
  using DestroyFcn = void (*)(B2Contact* contact);

  CreateFcn createFcn = nullptr;
  DestroyFcn destroyFcn = nullptr;
  int32_t primary = 0;  // the shape type that must be fixture A
  core::Ref<B2Contact> pool;
  int32_t poolCount = 0;
};

}  // namespace box2D::dynamics::contacts
