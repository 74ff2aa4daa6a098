/*
 * Registers the three maps for access by name and gives them their key lists and text forms.
 * Script calls arrive as dynamic arguments; each binding converts the first one to the map's key
 * type and passes it to the DynamicMap method. A missing argument counts as null, and calls
 * without a result return null.
 */
#include "core/Maps.h"

#include "core/ClassBuilder.h"

namespace core {

DD_DEFINE_CLASS(StringMap, "core.StringMap")
DD_DEFINE_CLASS(IntMap, "core.IntMap")
DD_DEFINE_CLASS(ObjectMap, "core.ObjectMap")

namespace {
// The keys go into a new array, so changes to that array do not touch the map.
template <class M>
Ref<Array> keysOf(const M& map) {
  auto out = make<Array>();
  for (const auto& k : map.table().keys()) out->push(Dynamic(k));
  return out;
}

template <class M>
std::string textOf(const M& map) {
  std::string out = "{";
  bool first = true;
  // The cast gives the loop the non-const table to walk; the loop itself sets nothing. Two entries
  // print as "{a => 1, b => null}", an empty map as "{}".
  for (auto& [k, v] : const_cast<M&>(map).table()) {
    if (!first) out += ", ";
    first = false;
    out += Dynamic(k).toString() + " => " + v.toString();
  }
  return out + "}";
}
}  // namespace

Ref<Array> StringMap::keysArray() const { return keysOf(*this); }
Ref<Array> IntMap::keysArray() const { return keysOf(*this); }
Ref<Array> ObjectMap::keysArray() const { return keysOf(*this); }
std::string StringMap::toString() const { return textOf(*this); }
std::string IntMap::toString() const { return textOf(*this); }
std::string ObjectMap::toString() const { return textOf(*this); }

void StringMap::registerClass() {
  // Keys go through toString, so the Int 1 and the text "1" name the same entry, and a missing key
  // reads as "null".
  ClassBuilder<StringMap>(staticClass())
      .ctor<>()
      .dynamicMethod("get", [](StringMap& m, Args a) { return m.get(arg(a, 0).toString()); })
      .dynamicMethod("set", [](StringMap& m, Args a) { m.set(arg(a, 0).toString(), arg(a, 1)); return Dynamic(); })
      .dynamicMethod("exists", [](StringMap& m, Args a) { return Dynamic(m.exists(arg(a, 0).toString())); })
      .dynamicMethod("remove", [](StringMap& m, Args a) { return Dynamic(m.remove(arg(a, 0).toString())); })
      .method("keys", &StringMap::keysArray)
      .dynamicMethod("clear", [](StringMap& m, Args) { m.clear(); return Dynamic(); });
}

void IntMap::registerClass() {
  // Keys go through toInt: 2.9 becomes 2, and texts, null and objects all become 0, "7" included.
  ClassBuilder<IntMap>(staticClass())
      .ctor<>()
      .dynamicMethod("get", [](IntMap& m, Args a) { return m.get(arg(a, 0).toInt()); })
      .dynamicMethod("set", [](IntMap& m, Args a) { m.set(arg(a, 0).toInt(), arg(a, 1)); return Dynamic(); })
      .dynamicMethod("exists", [](IntMap& m, Args a) { return Dynamic(m.exists(arg(a, 0).toInt())); })
      .dynamicMethod("remove", [](IntMap& m, Args a) { return Dynamic(m.remove(arg(a, 0).toInt())); })
      .method("keys", &IntMap::keysArray)
      .dynamicMethod("clear", [](IntMap& m, Args) { m.clear(); return Dynamic(); });
}

void ObjectMap::registerClass() {
  ClassBuilder<ObjectMap>(staticClass())
      .ctor<>()
      .dynamicMethod("get", [](ObjectMap& m, Args a) { return m.get(arg(a, 0).asObject()); })
      .dynamicMethod("set",
                     [](ObjectMap& m, Args a) {
                       // A key that is no object is dropped here without an error, so scripts
                       // cannot store an entry under null.
                       if (Object* k = arg(a, 0).asObject()) m.set(Ref<Object>(k), arg(a, 1));
                       return Dynamic();
                     })
      .dynamicMethod("exists", [](ObjectMap& m, Args a) { return Dynamic(m.exists(arg(a, 0).asObject())); })
      .dynamicMethod("remove", [](ObjectMap& m, Args a) { return Dynamic(m.remove(arg(a, 0).asObject())); })
      .method("keys", &ObjectMap::keysArray)
      .dynamicMethod("clear", [](ObjectMap& m, Args) { m.clear(); return Dynamic(); });
}

}  // namespace core
