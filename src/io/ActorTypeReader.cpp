/*
 * Turns one actor type record into an ActorType resource. accepts compares the record's type name
 * with the descriptor's, and read relies on that match, since it casts the record without a check
 * of its own. read fills a body definition first, then takes the physics mode and flags, then
 * builds the behaviour map, and hands all of it to the new ActorType.
 */
#include "io/ActorTypeReader.h"

#include "behavior/BehaviorInstance.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2BodyDef.h"
#include "core/ClassBuilder.h"
#include "io/AttributeValues.h"
#include "io/zrf/Typedefs.h"
#include "io/zrf/actortype/ZrfActorType.h"
#include "models/PhysicsMode.h"
#include "models/actor/ActorType.h"

namespace com::tessary::io {

using box2D::dynamics::B2Body;

DD_DEFINE_CLASS(ActorTypeReader, "com.tessary.io.ActorTypeReader")

void ActorTypeReader::registerClass() { core::ClassBuilder<ActorTypeReader>(staticClass()).parent<AbstractReader>().ctor<>(); }

bool ActorTypeReader::accepts(const std::string& typeName) const {
  // The descriptors exist once the typedef set is built.
  static const std::string own = (zrf::Typedefs::get(), zrf::actortype::ZrfActorType::ZRF_ACTOR_TYPE->getName());
  return typeName == own;
}

core::Ref<models::Resource> ActorTypeReader::read(::zrf::core::ZrfObject& object) const {
  auto& r = static_cast<zrf::actortype::ZrfActorType&>(object);
  const int32_t id = r.getId(), atlasID = r.getAtlasID();
  std::string name = r.getName();

  auto def = core::make<box2D::dynamics::B2BodyDef>();
  const int32_t bodyType = r.getBodyType();
  // Only 0 and 1 are told apart; every other value gives a dynamic body, so 2 and 7 have the same
  // effect.
  def->type = bodyType == 0 ? B2Body::b2_staticBody : bodyType == 1 ? B2Body::b2_kinematicBody : B2Body::b2_dynamicBody;
  def->fixedRotation = r.getFixedRotation();
  def->linearDamping = r.getLinearDamping();
  def->angularDamping = r.getAngularDamping();
  def->friction = r.getFriction();
  def->bounciness = r.getRestitution();
  def->mass = r.getMass();
  def->aMass = r.getInertia();
  def->allowSleep = false;
  def->awake = true;
  def->bullet = r.getContinuous();
  def->active = true;
  def->ignoreGravity = r.getIgnoreGravity();

  const int32_t sprite = r.getSprite(), groupID = r.getGroupID();
  const int32_t mode = models::PhysicsMode::fromInt(r.getPhysicsMode());
  const bool autoScale = r.getAutoScale(), pausable = r.getPausable();
  // Static and kinematic types ignore gravity whatever the record says. The body definition keeps
  // the stored flag, so a static type stored with false has false in def while true goes to the
  // ActorType.
  const bool ignoreGravity = def->ignoreGravity || def->type == B2Body::b2_staticBody || def->type == B2Body::b2_kinematicBody;

  auto behaviorValues = AttributeValues::readBehaviors(r.getSnippets());
  const int32_t eventID = r.getEventSnippetID();
  // A negative identifier means there is no event behaviour. Otherwise it joins the snippets' map
  // under its decimal identifier, starting with an empty value map.
  if (eventID >= 0)
    behaviorValues->set(std::to_string(eventID),
                        core::Dynamic(core::make<behavior::BehaviorInstance>(eventID, core::make<core::StringMap>())));

  return core::make<models::actor::ActorType>(id, atlasID, std::move(name), groupID, sprite, behaviorValues, def, mode,
                                              autoScale, pausable, ignoreGravity);
}

}  // namespace com::tessary::io
