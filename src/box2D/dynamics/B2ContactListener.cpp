#include "box2D/dynamics/B2ContactListener.h"

#include "box2D/dynamics/B2Fixture.h"
#include "box2D/dynamics/ContactOwner.h"
#include "box2D/dynamics/contacts/B2Contact.h"
#include "core/ClassBuilder.h"

namespace box2D::dynamics {

using contacts::B2Contact;

int32_t B2ContactListener::KEY_LOCK = 0;
core::Ref<B2ContactListener> B2ContactListener::b2_defaultListener;
B2ContactListener::PreSolveHook B2ContactListener::preSolveHook = nullptr;
B2ContactListener::FreePointsHook B2ContactListener::freePointsHook = nullptr;

namespace {

using Kind = ContactOwner::Kind;

Kind kindOf(const ContactOwner* o) { return o ? o->contactOwnerKind() : Kind::Plain; }

// The region and the other owner when the pair is a region pair: exactly one owner is a
// region and the other is not a terrain piece.
bool regionPair(ContactOwner* a, ContactOwner* b, ContactOwner*& region, ContactOwner*& other) {
  const Kind ka = kindOf(a), kb = kindOf(b);
  if (ka == Kind::Region && kb != Kind::Region && kb != Kind::Terrain) {
    region = a;
    other = b;
    return true;
  }
  if (kb == Kind::Region && ka != Kind::Region && ka != Kind::Terrain) {
    region = b;
    other = a;
    return true;
  }
  return false;
}

bool joinsRegion(const B2Contact* c, const ContactOwner* region) {
  if (!c) return false;
  const ContactOwner* a = c->m_fixtureA ? c->m_fixtureA->m_userData : nullptr;
  if (kindOf(a) == Kind::Region && a == region) return true;
  const ContactOwner* b = c->m_fixtureB ? c->m_fixtureB->m_userData : nullptr;
  return kindOf(b) == Kind::Region && b == region;
}

}  // namespace

void B2ContactListener::beginContact(B2Contact* contact) {
  const int32_t key = KEY_LOCK;
  KEY_LOCK = static_cast<int32_t>(static_cast<uint32_t>(key) + 1u);
  contact->key = key;
  contact->m_registered = true;
  ContactOwner* ownerA = contact->m_fixtureA->m_userData;
  ContactOwner* ownerB = contact->m_fixtureB->m_userData;
  ContactOwner* region = nullptr;
  ContactOwner* other = nullptr;
  if (regionPair(ownerA, ownerB, region, other)) {
    region->addActor(other);
    if (other) other->addRegionContactEntry(key, contact);
    return;
  }
  if (ownerA) ownerA->addContactEntry(key, contact);
  if (ownerB) ownerB->addContactEntry(key, contact);
}

void B2ContactListener::endContact(B2Contact* contact) {
  // Only a registered contact has anything to undo. One that never began touching in this
  // life, or was ended already, is skipped whole, its region exit too: the actor never
  // entered the region through it, or its exit was reported when it ended, so telling the
  // region now would report an exit for an actor that never entered; and its stale key may
  // name another contact's entries.
  if (!contact->m_registered) return;
  contact->m_registered = false;
  const int32_t key = contact->key;
  ContactOwner* ownerA = contact->m_fixtureA->m_userData;
  ContactOwner* ownerB = contact->m_fixtureB->m_userData;
  ContactOwner* region = nullptr;
  ContactOwner* other = nullptr;
  if (regionPair(ownerA, ownerB, region, other)) {
    bool stillInside = false;
    if (other && other->regionContacts) {
      other->removeRegionContactEntry(key);
      for (auto& entry : other->regionContacts->table()) {
        if (joinsRegion(entry.second.as<B2Contact>(), region)) {
          stillInside = true;
          break;
        }
      }
    }
    if (stillInside && !other->recycled) return;
    region->removeActor(other);
    return;
  }
  if (ownerA) ownerA->removeContactEntry(key);
  if (ownerB) ownerB->removeContactEntry(key);
}

void B2ContactListener::preSolve(B2Contact* contact, const collision::B2Manifold* oldManifold) {
  if (preSolveHook) preSolveHook(contact, oldManifold);
}

DD_DEFINE_CLASS(B2ContactListener, "box2D.dynamics.B2ContactListener")

void B2ContactListener::registerClass() {
  b2_defaultListener = core::make<B2ContactListener>();
  core::ClassBuilder<B2ContactListener>(staticClass())
      .ctor<>()
      .staticField("KEY_LOCK", &KEY_LOCK)
      .staticValue("b2_defaultListener", [] { return core::Dynamic(b2_defaultListener); })
      .staticFunction("beginContact",
                      [](core::Args a) {
                        if (auto* c = core::arg(a, 0).as<B2Contact>()) beginContact(c);
                        return core::Dynamic();
                      })
      .staticFunction("endContact",
                      [](core::Args a) {
                        if (auto* c = core::arg(a, 0).as<B2Contact>()) endContact(c);
                        return core::Dynamic();
                      })
      .staticFunction("preSolve",
                      [](core::Args a) {
                        if (auto* c = core::arg(a, 0).as<B2Contact>()) preSolve(c, c->m_oldManifold);
                        return core::Dynamic();
                      })
      .staticFunction("postSolve", [](core::Args) { return core::Dynamic(); });
}

}  // namespace box2D::dynamics
