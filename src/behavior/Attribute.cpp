/*
 * Turns the stored value of a behaviour attribute into what scripts work with. getRealValue()
 * chooses by the type text: plain kinds pass through, resources and scenes are looked up by
 * identifier, and lists and maps become empty containers when nothing is stored. A non-null result
 * is kept in realValue and returned from then on; a null one is not kept, so the next call tries
 * again.
 */
#include "behavior/Attribute.h"

#include "core/ClassBuilder.h"
#include "core/Maps.h"
#include "engine/Data.h"
#include "models/Font.h"
#include "models/GameModel.h"
#include "models/Sound.h"
#include "models/actor/ActorType.h"
#include "utils/LazyIntMap.h"

namespace com::tessary::behavior {

DD_DEFINE_CLASS(Attribute, "com.tessary.behavior.Attribute")

void Attribute::registerClass() {
  core::ClassBuilder<Attribute>(staticClass())
      .ctor<int32_t, std::string, std::string, core::Dynamic, std::string, core::Dynamic, bool>()
      .field("ID", &Attribute::ID)
      .field("fieldName", &Attribute::fieldName)
      .field("fullName", &Attribute::fullName)
      .field("type", &Attribute::type)
      .field("defaultValue", &Attribute::defaultValue)
      .field("value", &Attribute::value)
      .field("realValue", &Attribute::realValue)
      .field("parent", &Attribute::parent)
      .field("hidden", &Attribute::hidden)
      .method("getRealValue", &Attribute::getRealValue);
}

// realValue is left null, which is how getRealValue() knows that nothing has been resolved yet.
Attribute::Attribute(int32_t ID, std::string fieldName, std::string fullName, core::Dynamic value,
                     std::string type, core::Dynamic parent, bool hidden)
    : ID(ID),
      fieldName(std::move(fieldName)),
      fullName(std::move(fullName)),
      type(std::move(type)),
      value(std::move(value)),
      parent(std::move(parent)),
      hidden(hidden) {}

namespace {

// A stored value as a number: numbers directly, anything else by parsing its
// text form (null's is "null", which holds none: NaN).
double asNumber(const core::Dynamic& v) {
  if (v.isNumber()) return v.toFloat();
  return core::parseFloat(v.isString() ? v.asString() : v.toString());
}

// A stored value as an integer: numbers truncated, anything else parsed from
// its text form; null when there is no digit.
core::Dynamic asInteger(const core::Dynamic& v) {
  if (v.isNumber()) return core::Dynamic(v.toInt());
  return core::parseInt(v.isString() ? v.asString() : v.toString());
}

// Null does not count as empty, since its text form is "null"; callers therefore test for null
// separately.
bool isEmptyText(const core::Dynamic& v) {
  return v.isString() ? v.asString().empty() : v.toString().empty();
}

// The resource under the stored identifier when it is of kind T.
template <class T>
core::Dynamic resourceOf(const core::Dynamic& stored) {
  // Identifier -1 stands for no resource. Comparing as a number catches both -1 and the text "-1";
  // text without a number gives NaN, passes this test and is stopped by the null check on id.
  if (stored.isNull() || asNumber(stored) == -1) return {};
  core::Dynamic id = asInteger(stored);
  if (id.isNull()) return {};
  core::Dynamic r = Data::get().resources->get(id.toInt());
  // An identifier that belongs to a resource of another kind gives null, so a sound attribute
  // never yields a font.
  return r.as<T>() ? r : core::Dynamic();
}

}  // namespace

core::Dynamic Attribute::getRealValue() {
  if (!realValue.isNull()) return realValue;
  core::Dynamic out;
  if (type == "int" || type == "float" || type == "number" || type == "bool" || type == "boolean" ||
      type == "color" || type == "text" || type == "control" || type == "effect" || type == "animation" ||
      type == "game-attribute" || type == "actorgroup" || type == "region" || type == "joint") {
    // Handed on exactly as stored, without any check that the value fits the type.
    out = value;
  } else if (type == "sound") {
    out = resourceOf<models::Sound>(value);
  } else if (type == "actortype") {
    out = resourceOf<models::actor::ActorType>(value);
  } else if (type == "font") {
    out = resourceOf<models::Font>(value);
  } else if (type == "scene") {
    // No stored value, or an empty text, names scene 0.
    core::Dynamic id = value.isNull() || isEmptyText(value) ? core::Dynamic(0) : asInteger(value);
    // Text without digits leaves id null and so finds no scene, unlike empty text, which means
    // scene 0.
    if (!id.isNull())
      if (core::IntMap* scenes = models::GameModel::get().scenes.get()) out = scenes->get(id.toInt());
  } else if (type == "list") {
    // The new array is kept in realValue below, so later calls return the same one and what a
    // script adds to it is still there. Maps work the same way.
    out = value.isNull() || isEmptyText(value) ? core::Dynamic(core::make<core::Array>()) : value;
  } else if (type == "map") {
    out = value.isNull() || isEmptyText(value) ? core::Dynamic(core::make<core::StringMap>()) : value;
  } else if (type == "actor") {
    if (!value.isNull()) {
      const std::string text = value.isString() ? value.asString() : value.toString();
      // "thisactor" gives the parent, while "7" gives the integer 7 and not an actor; text without
      // digits gives null.
      out = text == "thisactor" ? parent : core::parseInt(text);
    }
  }
  if (!out.isNull()) realValue = out;
  return out;
}

}  // namespace com::tessary::behavior
