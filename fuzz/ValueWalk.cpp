/*
 * Walks a data value by mutual recursion: value() sorts a dynamic into list, record or plain
 * value, record() passes what each getter answers back to value(), and list() goes on to value()
 * or record() by the kind of list. They share one count of spent values and one path of open
 * objects, pushed on entry and popped on exit. The count is not reset between walks, so a second
 * walk() on the same object has only what the first left over.
 */
#include "ValueWalk.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/Reflect.h"
#include "io/AttributeValues.h"
#include "io/zrf/actortype/ZrfActorType.h"
#include "io/zrf/game/ZrfGame.h"
#include "io/zrf/snippet/ZrfAttribute.h"
#include "io/zrf/snippet/ZrfAttributeDef.h"
#include "io/zrf/snippet/ZrfSnippetDef.h"
#include "zrf/core/ComposedType.h"
#include "zrf/core/ZrfObject.h"
#include "zrf/io/ZrfBoolList.h"
#include "zrf/io/ZrfDynamicList.h"
#include "zrf/io/ZrfFloatList.h"
#include "zrf/io/ZrfIntList.h"
#include "zrf/io/ZrfList.h"
#include "zrf/io/ZrfStringList.h"

namespace fuzzing {

namespace rz = com::tessary::io::zrf;
using com::tessary::io::AttributeValues;

bool ValueWalk::spend() {
  // Counts before comparing: with the default limit of 20000 the 20000th call still answers true
  // and the 20001st false.
  return ++values_ <= maxValues_;
}

void ValueWalk::value(const ::core::Dynamic& v, int depth) {
  if (!spend()) return;
  if (auto* l = v.as<zrf::io::ZrfListBase>()) return list(*l, depth);
  if (auto* r = v.as<zrf::core::ZrfObject>()) return record(*r, depth);
  (void)v.toString();  // plain values: strings were decoded by the read
}

void ValueWalk::record(zrf::core::ZrfObject& r, int depth) {
  if (depth > maxDepth_) return;
  const zrf::core::ComposedType& type = r.getZrfType();
  // The type is part of the key because a record and the first record nested in it can share one
  // address; by address alone the inner one would be taken for a repeat.
  const std::pair<int64_t, const void*> key{r.getAddress(), &type};
  // Looks only at the objects open right now, so a record reached from two siblings is walked
  // twice, while one that contains itself is not entered again.
  if (std::find(path_.begin(), path_.end(), key) != path_.end()) return;
  path_.push_back(key);
  decodeAttributes(r);
  std::vector<const zrf::core::ComposedType*> chain;
  // Collected from the record's own type up to the root and then read backwards, which puts
  // parents' fields first. The cap of 64 types ends the climb even if the parent links form a
  // ring.
  for (const zrf::core::ComposedType* t = &type; t && chain.size() < 64; t = t->getParent())
    chain.push_back(t);
  for (auto t = chain.rbegin(); t != chain.rend(); ++t) {
    for (const zrf::core::ZrfField* f : (*t)->getFields()) {
      std::string getter = "get" + f->getName();
      // Field "name" gives "getname", and raising index 3 gives "getName". The cast to unsigned
      // char matters because toupper is undefined for negative char values.
      getter[3] = static_cast<char>(std::toupper(static_cast<unsigned char>(getter[3])));
      if (!::core::hasField(r, getter)) continue;
      // A member list cursor is re-pointed by the next call of its getter:
      // walk it whole before asking for the next field.
      value(::core::callMethod(r, getter, {}), depth + 1);
    }
  }
  path_.pop_back();
}

void ValueWalk::list(zrf::io::ZrfListBase& l, int depth) {
  if (depth > maxDepth_ || l.getAddress() == 0) return;
  // Lists carry a null type, so a list's key never equals that of a record at the same address.
  const std::pair<int64_t, const void*> key{l.getAddress(), nullptr};
  if (std::find(path_.begin(), path_.end(), key) != path_.end()) return;
  path_.push_back(key);
  const int32_t n = l.length();
  // The budget is tested for each element, so a huge length read from damaged data cannot keep the
  // loop going. An element of a dynamic list is charged here and once more in value().
  for (int32_t i = 0; i < n && spend(); ++i) {
    if (auto* ints = dynamic_cast<zrf::io::ZrfIntList*>(&l))
      (void)ints->readInt();
    else if (auto* floats = dynamic_cast<zrf::io::ZrfFloatList*>(&l))
      (void)floats->readFloat();
    else if (auto* bools = dynamic_cast<zrf::io::ZrfBoolList*>(&l))
      (void)bools->readBool();
    else if (auto* strings = dynamic_cast<zrf::io::ZrfStringList*>(&l))
      (void)strings->readString();
    else if (auto* dynamics = dynamic_cast<zrf::io::ZrfDynamicList*>(&l))
      value(dynamics->readObject(), depth + 1);
    else if (auto* records = dynamic_cast<zrf::io::ZrfList*>(&l))
      record(records->getNextObject(), depth + 1);
  }
  path_.pop_back();
}

void ValueWalk::decodeAttributes(zrf::core::ZrfObject& r) {
  if (auto* game = dynamic_cast<rz::game::ZrfGame*>(&r)) {
    (void)AttributeValues::readMap(game->getGameAttributes());
  } else if (auto* def = dynamic_cast<rz::snippet::ZrfSnippetDef*>(&r)) {
    // As the behaviour reader decodes each attribute's default.
    auto& defs = def->getAttributes();
    // Draws on the same budget as the walk, so a long attribute list leaves fewer values for the
    // fields visited afterwards.
    for (int32_t i = 0, n = defs.length(); i < n && spend(); ++i) {
      auto& attributeDef = defs.getNext<rz::snippet::ZrfAttributeDef>();
      (void)AttributeValues::readAttributeDef(attributeDef.getType(), attributeDef);
    }
  } else if (auto* actor = dynamic_cast<rz::actortype::ZrfActorType*>(&r)) {
    (void)AttributeValues::readBehaviors(actor->getSnippets());
  } else if (auto* attribute = dynamic_cast<rz::snippet::ZrfAttribute*>(&r)) {
    (void)AttributeValues::readAttribute(attribute->getType(), *attribute);
  } else if (auto* attributeDef = dynamic_cast<rz::snippet::ZrfAttributeDef*>(&r)) {
    (void)AttributeValues::readAttributeDef(attributeDef->getType(), *attributeDef);
  }
}

}  // namespace fuzzing
