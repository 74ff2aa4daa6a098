// The actor's behaviours, named values, messages and listener bookkeeping,
// the start of its scripts, the listener reset of recycling and its
// destruction.
#include "behavior/Behavior.h"
#include "behavior/BehaviorManager.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2BodyDef.h"
#include "box2D/dynamics/B2ContactListener.h"
#include "box2D/dynamics/B2World.h"
#include "box2D/dynamics/contacts/B2Contact.h"
#include "box2D/dynamics/contacts/B2ContactEdge.h"
#include "core/ListenerList.h"
#include "graphics/BitmapAnimation.h"
#include "graphics/BitmapWrapper.h"
#include "models/Actor.h"
#include "models/PhysicsMode.h"
#include "models/actor/ActorTweenProperties.h"
#include "models/actor/Collision.h"
#include "models/collision/Mask.h"
#include "models/scene/Layer.h"
#include "utils/Utils.h"

namespace com::tessary::models {

using core::Dynamic;
using core::make;
using core::Ref;

// ---- starting and resetting ----

void Actor::initScripts() {
  // Actors in minimal mode stop here: their behaviours are not started and their created listeners
  // are not called.
  if (physicsMode == PhysicsMode::MINIMAL_PHYSICS) {
    handlesCollisions = false;
    return;
  }
  handlesCollisions = true;
  // Behaviours start first, so created listeners they register while starting are already in the
  // list when it is invoked below.
  if (behaviors) behaviors->initScripts();
  static const core::TracePos pos{"Actor", 0, "com.tessary.models.Actor", "initScripts"};
  if (whenCreatedListeners) core::invokeListeners(*whenCreatedListeners, {}, pos);
}

// Empties the listener lists in place for the actor's next life; the arrays themselves stay, so
// whoever refers to one still sees the list in use. The two counters return to zero along with the
// lists they count.
void Actor::resetListeners() {
  if (allListeners) allListeners->clear();
  if (allListenerReferences) allListenerReferences->clear();
  // The created listeners go too: kept, each reuse would run those of every
  // earlier life again, and the list would grow with each life. Those the
  // behaviours register when they start again are the new life's.
  for (core::Array* l : {whenCreatedListeners.get(), whenUpdatedListeners.get(), whenDrawingListeners.get(),
                         whenKilledListeners.get(), mouseOverListeners.get(), positionListeners.get(),
                         collisionListeners.get()})
    if (l)
      while (!l->empty()) l->pop();
  positionListenerCount = 0;
  collisionListenerCount = 0;
}

void Actor::cancelTweens() {
  if (tweenProps) tweenProps->cancel();
}

void Actor::removeAttachedImages() {
  if (attachedImages)
    for (const Dynamic& d : attachedImages->items())
      if (auto* image = d.as<graphics::BitmapWrapper>()) {
        // The image falls back to the shared zero anchor, since it no longer follows this actor's
        // animation. It is removed as a child only if it still is one, as it may have been given
        // another parent meanwhile.
        image->cacheParentAnchor = utils::Utils::zero;
        if (image->parent() == this) removeChild(image);
      }
  attachedImages = make<core::Array>();
}

// Tears the actor down in a fixed order: display children, contacts and body, tweens, links to
// partners, then its own references, and the behaviours last. Many other methods test these fields
// for null, and so do nothing once this has run.
void Actor::destroy() {
  if (destroyed) return;
  // Set before any teardown, so a second call, even one made from a listener during the steps
  // below, returns at once.
  destroyed = true;

  if (animationMap)
    for (auto& entry : *animationMap)
      if (auto* a = entry.second.as<graphics::BitmapAnimation>()) a->setVisible(false);
  utils::Utils::removeAllChildren(this);

  if (body && physicsMode == PhysicsMode::NORMAL_PHYSICS) {
    // The contacts are gathered first, with references held, because ending one may change the
    // body's edge list while it is being walked.
    std::vector<Ref<box2D::dynamics::contacts::B2Contact>> ending;
    for (auto* edge = body->getContactList(); edge; edge = edge->next)
      if (edge->contact) ending.emplace_back(edge->contact);
    // Contacts are ended while the body and the contact tables still exist; both are dropped
    // further down.
    for (auto& c : ending) box2D::dynamics::B2ContactListener::endContact(c.get());
    if (bodyInWorld()) world()->destroyBody(body.get());
    // Anyone still holding the body can no longer reach this actor through it.
    body->setUserData(nullptr);
  }
  cancelTweens();
  // This is a static shared by all actors, so it is cleared whichever actor it names, and
  // getLastCollidedActor gives null until another collision sets it.
  lastCollided = nullptr;

  // A partner that keeps a mirror of one of this actor's simple records drops
  // it at its next disposal instead of handing it out every step.
  if (simpleCollisions)
    for (auto& entry : *simpleCollisions)
      if (auto* record = entry.second.as<actor::Collision>())
        if (record->linkedCollision) record->linkedCollision->remove = true;

  // Masks a record may still hold no longer point at this actor; the current
  // one stays attached until the actor goes.
  if (shapeMap)
    for (auto& entry : *shapeMap)
      if (auto* m = entry.second.as<collision::Mask>(); m && m != _mask.get() && m->parent == this) m->assignTo(nullptr);
  animationMap = nullptr;
  currAnimation = nullptr;
  body = nullptr;
  sprite = nullptr;
  shapeMap = nullptr;
  originMap = nullptr;
  // With a null name, switchToDefaultAnimation returns before it touches the maps dropped above.
  defaultAnim = Dynamic();
  currOffset = nullptr;
  currOrigin = nullptr;
  transformMatrix.identity();
  transformPoint = nullptr;
  registry = nullptr;
  allListeners = nullptr;
  allListenerReferences = nullptr;
  whenCreatedListeners = whenUpdatedListeners = whenDrawingListeners = whenKilledListeners = nullptr;
  mouseOverListeners = positionListeners = collisionListeners = nullptr;
  contacts = nullptr;
  regionContacts = nullptr;
  contactCount = collisionsCount = positionListenerCount = collisionListenerCount = 0;

  // This must follow the loop that marks the partners' mirrors for removal, since that loop
  // reaches them through linkedCollision, which is cleared here. Only records of the physics table
  // have their points freed.
  for (Ref<core::IntMap>* table : {&collisions, &simpleCollisions}) {
    if (*table)
      for (auto& entry : **table)
        if (auto* record = entry.second.as<actor::Collision>()) {
          if (table == &collisions) record->freePoints();
          record->linkedCollision = nullptr;
        }
    *table = nullptr;
  }
  // What else would keep actors alive in a ring: the actors of the last
  // probe, the layer that holds this one.
  if (collidedList) collidedList->clear();
  colMask = nullptr;
  layer = nullptr;
  cachedLayer = nullptr;

  if (bodyDef) {
    // The definition is cleared only while it still names this actor, so an owner set since then
    // is left alone.
    if (bodyDef->userData == this) bodyDef->userData = nullptr;
    bodyDef = nullptr;
  }
  if (behaviors) behaviors->destroy();
}

// ---- behaviours ----

void Actor::addBehavior(behavior::Behavior* b) {
  if (behaviors && b) behaviors->add(Ref<behavior::Behavior>(b));
}
bool Actor::hasBehavior(const std::string& name) const { return behaviors && behaviors->hasBehavior(name); }
void Actor::enableBehavior(const std::string& name) {
  if (behaviors) behaviors->enableBehavior(name);
}
void Actor::disableBehavior(const std::string& name) {
  if (behaviors) behaviors->disableBehavior(name);
}
bool Actor::isBehaviorEnabled(const std::string& name) const {
  return behaviors && behaviors->isBehaviorEnabled(name);
}
void Actor::enableAllBehaviors() {
  // Sets the flag on each behaviour directly instead of going through the manager by name, as
  // enableBehavior does.
  if (!behaviors || !behaviors->behaviors) return;
  for (const Dynamic& d : behaviors->behaviors->items())
    if (auto* b = d.as<behavior::Behavior>()) b->enabled = true;
}
Dynamic Actor::getValue(const std::string& behaviorName, const std::string& attributeName) {
  return behaviors ? behaviors->getAttribute(behaviorName, attributeName) : Dynamic();
}
void Actor::setValue(const std::string& behaviorName, const std::string& attributeName, const Dynamic& value) {
  if (behaviors) behaviors->setAttribute(behaviorName, attributeName, value);
}
// Sends the message without naming a behaviour, whereas say addresses one by name. Both return
// null when there is no manager.
Dynamic Actor::shout(const std::string& message, core::Array* args) {
  return behaviors ? behaviors->call(message, Ref<core::Array>(args)) : Dynamic();
}
Dynamic Actor::say(const std::string& behaviorName, const std::string& message, core::Array* args) {
  return behaviors ? behaviors->call2(behaviorName, message, Ref<core::Array>(args)) : Dynamic();
}

// ---- named values ----

void Actor::setActorValue(const std::string& name, const Dynamic& value) {
  if (registry) registry->set(name, value);
}
Dynamic Actor::getActorValue(const std::string& name) const { return registry ? registry->get(name) : Dynamic(); }
// Has three outcomes: null without a registry, as after destroy, otherwise true or false. A name
// whose stored value is null counts as absent.
Dynamic Actor::hasActorValue(const std::string& name) const {
  if (!registry) return Dynamic();
  return Dynamic(!registry->get(name).isNull());
}

// ---- listener bookkeeping ----

void Actor::registerListener(core::Array* list, const Dynamic& listener) {
  // The two tables run in parallel: the index of a list in allListenerReferences is the key of its
  // listeners in allListeners.
  if (!list || !allListenerReferences || !allListeners) return;
  auto& refs = allListenerReferences->items();
  for (size_t i = 0; i < refs.size(); ++i)
    if (refs[i].holds(list)) {
      if (auto* fns = allListeners->get(static_cast<int32_t>(i)).as<core::Array>()) fns->push(listener);
      return;
    }
  allListenerReferences->push(Dynamic(static_cast<const core::Object*>(list)));
  auto fns = make<core::Array>();
  fns->push(listener);
  // refs is a reference to the live items, so its size already includes the list just pushed: for
  // the third list the size is 3 and the key 2.
  allListeners->set(static_cast<int32_t>(refs.size()) - 1, Dynamic(fns));
}

// Takes this actor's listeners out of each list it registered with, leaving those of others in
// place. This matters for lists that outlive the actor.
void Actor::removeAllListeners() {
  if (!allListenerReferences) return;
  const size_t n = allListenerReferences->size();
  // The count is fixed at the start and the current size is checked as well, so the index stays
  // valid if the table shrinks.
  for (size_t i = 0; i < n && i < allListenerReferences->size(); ++i) {
    Ref<core::Array> list = (*allListenerReferences)[i].asRef<core::Array>();
    if (!list) continue;
    Ref<core::Array> fns = allListeners ? allListeners->get(static_cast<int32_t>(i)).asRef<core::Array>() : nullptr;
    if (!fns || fns->empty()) continue;
    for (const Dynamic& f : fns->items()) {
      auto& items = list->items();
      // Walking backwards keeps the remaining indices valid after an erase: in a list a, f, f the
      // entries 2 and 1 go, then 0 is checked and kept.
      for (size_t k = items.size(); k-- > 0;)
        if (items[k] == f) items.erase(items.begin() + static_cast<std::ptrdiff_t>(k));
    }
  }
  // Indices start from 0 again after this; registerListener replaces an old entry in allListeners
  // when its key is reused.
  if (allListenerReferences) allListenerReferences->clear();
}

}  // namespace com::tessary::models
