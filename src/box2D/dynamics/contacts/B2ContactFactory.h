// Makes, pools and reuses contacts: a table of registers indexed by the two fixtures'
// shape types (the two orders of a mixed pair share one register). Owns the registers
// and through them every pooled contact; one factory belongs to each contact manager.
// The pools outlive their factory: the next factory made takes them over, so a world made
// after another (a scene entered again) makes its contacts from those of the last. Every
// factory starts with at least a reserve of each kind, so that the contacts the run holds
// stay as many from scene to scene as long as no scene needs more of a kind at once.
#pragma once

#include <array>
#include <memory>

#include "box2D/dynamics/contacts/B2ContactRegister.h"
#include "core/Dynamic.h"
#include "core/Ref.h"

namespace core {
class Class;
}

namespace box2D::dynamics {
class B2Fixture;
}

namespace box2D::dynamics::contacts {

class B2Contact;

class B2ContactFactory {
 public:
  // Reflection: the class registered under the dotted name (reached through ValueRef handles).
  static core::Class& staticClass();
  static void registerClass();

  // Contacts of each kind a factory starts with, made when the last factory left fewer.
  static constexpr int32_t kReservePerRegister = 64;

  B2ContactFactory();
  ~B2ContactFactory();
  B2ContactFactory(const B2ContactFactory&) = delete;
  // Handed to no contact kind here (each ignores its allocator); kept for scripts.
  core::Dynamic m_allocator;
  B2ContactFactory& operator=(const B2ContactFactory&) = delete;

  void addType(B2ContactRegister::CreateFcn createFcn, B2ContactRegister::DestroyFcn destroyFcn, int32_t type1,
               int32_t type2);
  void initializeRegisters();
  // A reset contact with the kind's first shape type as fixture A, or null for a pair
  // that has no contact kind (edge with edge).
  core::Ref<B2Contact> create(B2Fixture* fixtureA, B2Fixture* fixtureB);
  // Wakes the bodies when the contact had points and puts it back in its pool.
  void destroy(const core::Ref<B2Contact>& contact);
  // Puts a contact of a world that goes back in its pool, as destroy does but for the
  // bodies, which go with the world; a contact something else still holds is left to it.
  void retire(core::Ref<B2Contact> contact);

  B2ContactRegister& getRegister(int32_t type1, int32_t type2) { return *m_registers[type1][type2]; }
  // Contacts of the pair's kind that every factory so far made to make up its reserve:
  // flat once the pools hold the reserve, unless contacts go missing between worlds.
  int64_t reserveMade(int32_t type1, int32_t type2) const;

 private:
  // Puts the contact at the head of its register's pool.
  static void pool(B2ContactRegister& reg, const core::Ref<B2Contact>& contact);

  std::array<std::array<B2ContactRegister*, 3>, 3> m_registers{};
  std::array<std::unique_ptr<B2ContactRegister>, 6> m_storage;
};

}  // namespace box2D::dynamics::contacts
