#include "behavior/Behavior.h"

#include "behavior/ActorScript.h"
#include "behavior/Attribute.h"
#include "behavior/SceneScript.h"
#include "core/ClassBuilder.h"
#include "core/Reflect.h"
#include "core/ThrownString.h"
#include "core/Trace.h"
#include "engine/Engine.h"
#include "models/Actor.h"

namespace com::tessary::behavior {

DD_DEFINE_CLASS(Behavior, "com.tessary.behavior.Behavior")

void Behavior::registerClass() {
  using B = Behavior;
  core::ClassBuilder<B>(staticClass())
      .computed(
          "parent", [](const B& b) { return core::Dynamic(b.parent); },
          [](B& b, const core::Dynamic& v) { b.parent = v.asObject(); })
      .computed(
          "engine", [](const B& b) { return b.engine; }, [](B& b, Engine* e) { b.engine = e; })
      .field("enabled", &B::enabled)
      .field("drawable", &B::drawable)
      .field("isEvent", &B::isEvent)
      .field("ID", &B::ID)
      .field("name", &B::name)
      .field("type", &B::type)
      .field("classname", &B::classname)
      .field("script", &B::script)
      // The script class by its dotted name, as the class statics give classes.
      .computed("cls", [](const B& b) { return b.cls ? core::Dynamic(b.cls->name()) : core::Dynamic(); })
      .field("attributes", &B::attributes)
      .method("initScript", &B::initScript, {core::Dynamic(false)})
      .method("initAttributes", &B::initAttributes);
}

Behavior::Behavior(core::Object* parent, Engine* engine, int32_t ID, std::string name, std::string classname,
                   bool enabled, bool drawable, core::Ref<core::StringMap> attributes, std::string type,
                   bool isEvent)
    : parent(parent),
      engine(engine),
      enabled(enabled),
      drawable(drawable),
      isEvent(isEvent),
      ID(ID),
      name(std::move(name)),
      type(std::move(type)),
      classname(std::move(classname)),
      attributes(std::move(attributes)) {
  // The name comes from a data file and the registry holds every class:
  // only script classes are made.
  if (this->engine)
    if (const core::Class* c = core::Class::forName(this->classname);
        c && c->isSubclassOf(Script::staticClass()))
      cls = c;
}

Behavior::~Behavior() {
  dropScript();
}

void Behavior::dropScript() {
  if (!script) return;
  core::Ref<Script> old = std::move(script);
  old->dispose();
}

void Behavior::initScript(bool ignore) {
  // Arguments for the class's constructor: (0, actor, engine) for an actor
  // script, (0, engine) for a scene script; the engine is passed as null.
  core::Ref<core::Object> made;
  bool constructed = false;
  if (!cls) {
    DD_TRACE("Could not init Behavior: " + name + " with " + classname);
  } else if (type == "actor") {
    if (parent && parent->getClass().isSubclassOf(Engine::staticClass())) {
      DD_TRACE("Actor behavior " + name +
               " failed to init because parent is scene.  Open and save the scene to resolve this error.");
    } else {
      const core::Dynamic args[] = {core::Dynamic(0), core::Dynamic(parent), core::Dynamic()};
      made = cls->createInstance(args);
      constructed = true;
    }
  } else if (parent && &parent->getClass() == &models::Actor::staticClass()) {
    // Exactly an actor: regions and terrain pieces, which derive from it, may
    // carry scene behaviours.
    DD_TRACE("Scene behavior " + name +
             " failed to init because parent is actor.  Open and save the actor to resolve this error.");
  } else {
    const core::Dynamic args[] = {core::Dynamic(0), core::Dynamic()};
    made = cls->createInstance(args);
    constructed = true;
  }

  dropScript();
  core::Ref<Script> s = core::cast<Script>(made);
  if (!s) {
    // A script class without a constructor by name makes nothing either.
    if (constructed) DD_TRACE("Could not init Behavior: " + name + " with " + classname);
    // The fallback: an empty scene script without behaviour, attributes or init.
    script = core::make<SceneScript>();
    return;
  }
  script = s;
  s->wrapper = core::Ref<Behavior>(this);
  initAttributes();
  if (ignore) return;
  try {
    s->init();
    s->scriptInit = true;
  } catch (const core::FatalThrownString&) {
    throw;
  } catch (const core::ThrownString& e) {
    DD_TRACE("Error in when created for behavior: " + name + "\n" + e.text());
  }
}

namespace {

// The identifier in a converted value: its integer, null when it has none.
core::Dynamic identifierOf(const core::Dynamic& v) {
  if (v.isNumber()) return core::Dynamic(v.toInt());
  return core::parseInt(v.isString() ? v.asString() : v.toString());
}

core::Ref<core::Array> copyList(const core::Dynamic& v) {
  auto* list = v.as<core::Array>();
  return list ? list->copy() : core::make<core::Array>();
}

template <class Map>
void copyEntries(Map& from, core::StringMap& to) {
  for (auto& [key, value] : from) to.set(core::Dynamic(key).toString(), value);
}

core::Ref<core::StringMap> copyMap(const core::Dynamic& v) {
  auto out = core::make<core::StringMap>();
  if (auto* m = v.as<core::StringMap>())
    copyEntries(*m, *out);
  else if (auto* m = v.as<core::IntMap>())
    copyEntries(*m, *out);
  else if (auto* m = v.as<core::ObjectMap>())
    copyEntries(*m, *out);
  return out;
}

}  // namespace

void Behavior::initAttributes() {
  if (!script || !attributes) return;
  Script& s = *script;
  for (auto& entry : *attributes) {
    core::Ref<Attribute> a = entry.second.asRef<Attribute>();
    if (!a || a->hidden) continue;
    // An actor script's own actor is set by its constructor, never copied.
    if (a->type == "actor" && a->fieldName == "actor" && dynamic_cast<ActorScript*>(&s)) continue;
    try {
      std::string storage;
      const core::Name fieldName(s.internalName(a->fieldName, storage));
      const std::string& t = a->type;
      if (t == "actor" && a->value.toString() == "thisactor") {
        // The owner itself when it is an actor; a scene behaviour has none.
        core::setField(s, fieldName, core::Dynamic(dynamic_cast<models::Actor*>(parent)));
      } else if (t == "actor" && a->getRealValue().as<models::Actor>()) {
        core::setField(s, fieldName, a->getRealValue());
      } else if (t == "actor" || t == "region" || t == "actorgroup") {
        // The scene's actor, region or group of the identifier. A value
        // without one names region or group 0, but no actor: an actor
        // attribute left empty must not hand the behaviour whichever actor
        // has identifier 0, for it to move, hide or kill.
        core::Dynamic value;
        core::Dynamic id = identifierOf(a->getRealValue());
        if (id.isNull() && t != "actor") id = core::Dynamic(0);
        if (!id.isNull() && engine) {
          const core::Ref<core::IntMap>& table = t == "actor"    ? engine->allActors
                                                 : t == "region" ? engine->regions
                                                                 : engine->groups;
          if (table) value = table->get(id.toInt());
        }
        core::setField(s, fieldName, value);
      } else if (t == "joint") {
        // A joint attribute leaves the field as the constructor made it.
      } else if (t == "list") {
        core::setField(s, fieldName, core::Dynamic(copyList(a->getRealValue())));
      } else if (t == "map") {
        core::setField(s, fieldName, core::Dynamic(copyMap(a->getRealValue())));
      } else {
        core::setField(s, fieldName, a->getRealValue());
      }
    } catch (const core::FatalThrownString&) {
      throw;
    } catch (const core::ThrownString& e) {
      DD_TRACE("Could not init attribute: " + a->fieldName + " - " + e.text());
    }
  }
}

}  // namespace com::tessary::behavior
