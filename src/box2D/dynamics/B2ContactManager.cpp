/*
 * Keeps the set of contacts in step with what the broad phase reports. findNewContacts hands the
 * manager to the broad phase, whose pairs come back through addPair; a pair that passes the
 * filters gets a contact from the factory, linked into the world's list and both bodies' edge
 * lists. collide then walks the world's list and updates, skips or destroys each contact, and
 * destroy undoes the links addPair made. The list head and the count live in the world, so they
 * must change together with the edge lists.
 */
#include "box2D/common/ByName.h"
#include "box2D/dynamics/B2ContactManager.h"

#include "box2D/collision/B2DynamicTreeBroadPhase.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2ContactFilter.h"
#include "box2D/dynamics/B2ContactListener.h"
#include "box2D/dynamics/B2Fixture.h"
#include "box2D/dynamics/B2World.h"
#include "box2D/dynamics/contacts/B2Contact.h"
#include "core/ClassBuilder.h"
#include "core/ThrownString.h"

namespace box2D::dynamics {

using contacts::B2Contact;
using contacts::B2ContactEdge;

B2ContactManager::B2ContactManager() : m_broadPhase(core::make<collision::B2DynamicTreeBroadPhase>()) {
  if (!B2ContactFilter::b2_defaultFilter) B2ContactFilter::b2_defaultFilter = core::make<B2ContactFilter>();
  if (!B2ContactListener::b2_defaultListener) B2ContactListener::b2_defaultListener = core::make<B2ContactListener>();
  m_contactFilter = B2ContactFilter::b2_defaultFilter;
  m_contactListener = B2ContactListener::b2_defaultListener;
}

B2ContactManager::~B2ContactManager() = default;

// The test for m_world is needed besides the comparison: with a null m_world, a fixture whose body
// has no world would otherwise match, null against null.
bool B2ContactManager::pairable(const B2Fixture* f) const {
  return f && f->m_body && f->m_shape && m_world && f->m_body->m_world == m_world;
}

void B2ContactManager::addPair(core::Object* fixtureA, core::Object* fixtureB) {
  // The broad phase pairs every proxy, those a script made by name too: only fixtures of
  // this world's bodies make contacts; null, other objects, destroyed fixtures and those of
  // other worlds are skipped.
  B2Fixture* a = B2Fixture::from(fixtureA);
  B2Fixture* b = B2Fixture::from(fixtureB);
  if (pairable(a) && pairable(b)) addPair(a, b);
}

// Both fixtures must already be pairable, since their bodies and the world are used unchecked.
void B2ContactManager::addPair(B2Fixture* fixtureA, B2Fixture* fixtureB) {
  B2Body* bodyA = fixtureA->m_body;
  B2Body* bodyB = fixtureB->m_body;
  if (bodyA == bodyB) return;
  // Each edge in bodyB's list names the body at its far end, so this one list is enough to find an
  // existing contact. Both orders are compared because a contact may hold the pair swapped: a
  // request for (f1, f2) must match a contact of (f2, f1).
  for (B2ContactEdge* edge = bodyB->m_contactList; edge; edge = edge->next) {
    if (edge->other != bodyA) continue;
    const B2Fixture* fA = edge->contact->m_fixtureA;
    const B2Fixture* fB = edge->contact->m_fixtureB;
    if ((fA == fixtureA && fB == fixtureB) || (fA == fixtureB && fB == fixtureA)) return;
  }
  if (!bodyB->shouldCollide(bodyA)) return;
  if (!B2ContactFilter::shouldCollide(fixtureA, fixtureB)) return;

  core::Ref<B2Contact> c = m_contactFactory.create(fixtureA, fixtureB);
  if (!c) return;
  // The contact may hold the fixtures the other way round, so fixtures and bodies are read back
  // from it; otherwise m_nodeA could land in the wrong body's list.
  fixtureA = c->m_fixtureA;
  fixtureB = c->m_fixtureB;
  bodyA = fixtureA->m_body;
  bodyB = fixtureB->m_body;

  c->m_created = ++m_contactsCreated;
  c->m_prev = nullptr;
  // The new contact goes to the head: a list X, Y becomes c, X, Y. m_next is set before the head
  // is replaced, or the old list would be lost.
  c->m_next = m_world->m_contactList;
  if (m_world->m_contactList) m_world->m_contactList->m_prev = c.get();
  m_world->m_contactList = c;

  // m_nodeA sits in bodyA's list and names bodyB, m_nodeB the reverse; the duplicate search above
  // depends on this crossing.
  c->m_nodeA.contact = c.get();
  c->m_nodeA.other = bodyB;
  c->m_nodeA.prev = nullptr;
  c->m_nodeA.next = bodyA->m_contactList;
  if (bodyA->m_contactList) bodyA->m_contactList->prev = &c->m_nodeA;
  bodyA->m_contactList = &c->m_nodeA;

  c->m_nodeB.contact = c.get();
  c->m_nodeB.other = bodyA;
  c->m_nodeB.prev = nullptr;
  c->m_nodeB.next = bodyB->m_contactList;
  if (bodyB->m_contactList) bodyB->m_contactList->prev = &c->m_nodeB;
  bodyB->m_contactList = &c->m_nodeB;

  ++m_world->m_contactCount;
}

void B2ContactManager::findNewContacts() {
  (void)world();  // a manager past its world's end has no lists to pair into
  m_broadPhase->updatePairs(*this);
}

B2World& B2ContactManager::world() const {
  // A manager a script holds past its world's end no longer names it.
  if (!m_world) throw core::ThrownString("Null Object Reference");
  return *m_world;
}

void B2ContactManager::destroy(B2Contact* contact) {
  core::Ref<B2Contact> c(contact);  // keeps it alive while it leaves the world's list
  B2Body* bodyA = c->m_fixtureA->m_body;
  B2Body* bodyB = c->m_fixtureB->m_body;
  c->unlinkTouching();
  // The listener reads the contact's key and fixtures, so the end is reported before the factory
  // takes the contact back.
  if (c->isTouching()) B2ContactListener::endContact(c.get());

  // With X, c, Y in the list, X now points to Y and Y back to X. The head moves only when c was
  // first, and Y then becomes the head.
  if (c->m_prev) c->m_prev->m_next = c->m_next;
  if (c->m_next) c->m_next->m_prev = c->m_prev;
  if (m_world->m_contactList == c) m_world->m_contactList = c->m_next;

  if (c->m_nodeA.prev) c->m_nodeA.prev->next = c->m_nodeA.next;
  if (c->m_nodeA.next) c->m_nodeA.next->prev = c->m_nodeA.prev;
  if (&c->m_nodeA == bodyA->m_contactList) bodyA->m_contactList = c->m_nodeA.next;

  if (c->m_nodeB.prev) c->m_nodeB.prev->next = c->m_nodeB.next;
  if (c->m_nodeB.next) c->m_nodeB.next->prev = c->m_nodeB.prev;
  if (&c->m_nodeB == bodyB->m_contactList) bodyB->m_contactList = c->m_nodeB.next;

  m_contactFactory.destroy(c);
  --m_world->m_contactCount;
}

void B2ContactManager::collide() {
  B2Contact* c = world().m_contactList.get();
  while (c) {
    B2Fixture* fixtureA = c->m_fixtureA;
    B2Fixture* fixtureB = c->m_fixtureB;
    B2Body* bodyA = fixtureA->m_body;
    B2Body* bodyB = fixtureB->m_body;
    // With both bodies asleep the contact is left as it is, and a pending filter flag stays set
    // until a later pass finds one of them awake.
    if (!bodyA->isAwake() && !bodyB->isAwake()) {
      c = c->m_next.get();
      continue;
    }
    if (c->m_flags & B2Contact::e_filterFlag) {
      if (!bodyB->shouldCollide(bodyA) || !B2ContactFilter::shouldCollide(fixtureA, fixtureB)) {
        // The successor is read first, since destroy unlinks c and hands it to the factory.
        B2Contact* next = c->m_next.get();
        destroy(c);
        c = next;
        continue;
      }
      c->m_flags &= ~B2Contact::e_filterFlag;
    }
    if (!m_broadPhase->testOverlap(fixtureA->m_proxy, fixtureB->m_proxy)) {
      B2Contact* next = c->m_next.get();
      destroy(c);
      c = next;
      continue;
    }
    c->update(m_contactListener.get());
    c = c->m_next.get();
  }
}

DD_DEFINE_CLASS(B2ContactManager, "box2D.dynamics.B2ContactManager")

void B2ContactManager::registerClass() {
  // By name, m_contactList reads as null and m_contactCount as 0, because the manager has neither;
  // the world holds both.
  core::ClassBuilder<B2ContactManager> b(staticClass());
  common::ByName::requiredField(b, "m_world", &B2ContactManager::m_world);
  common::ByName::requiredField(b, "m_broadPhase", &B2ContactManager::m_broadPhase);
  b.field("m_allocator", &B2ContactManager::m_allocator)
      .field("m_contactFilter", &B2ContactManager::m_contactFilter)
      .field("m_contactListener", &B2ContactManager::m_contactListener)
      .computed("m_contactFactory",
                [](const B2ContactManager& m) {
                  return common::ByName::view(m, const_cast<contacts::B2ContactFactory&>(m.m_contactFactory));
                })
      .computed("m_contactList", [](const B2ContactManager&) { return static_cast<B2Contact*>(nullptr); })
      .computed("m_contactCount", [](const B2ContactManager&) { return 0; })
      .method("findNewContacts", &B2ContactManager::findNewContacts)
      .method("collide", &B2ContactManager::collide)
      .dynamicMethod("addPair",
                     [](B2ContactManager& m, core::Args a) {
                       auto* fa = core::arg(a, 0).as<B2Fixture>();
                       auto* fb = core::arg(a, 1).as<B2Fixture>();
                       if (!fa || !fb) throw core::ThrownString("Null Object Reference");
                       // A fixture off its body, or of another world, has no body list here
                       // to take the contact.
                       if (!m.pairable(fa) || !m.pairable(fb)) throw core::ThrownString("Null Object Reference");
                       m.addPair(fa, fb);
                       return core::Dynamic();
                     })
      .dynamicMethod("destroy", [](B2ContactManager& m, core::Args a) {
        auto* c = core::arg(a, 0).as<B2Contact>();
        if (!c) throw core::ThrownString("Null Object Reference");
        // Only a contact on the world's list is destroyed: one made by name, pooled after an
        // earlier destroy or of another world has links that name no list of this world.
        for (B2Contact* listed = m.world().m_contactList.get(); listed; listed = listed->m_next.get())
          if (listed == c) {
            // The walk must stop here: c has left the list, so its m_next no longer leads along
            // it.
            m.destroy(c);
            break;
          }
        return core::Dynamic();
      });
}

}  // namespace box2D::dynamics
