#include "zrf/io/ZrfDynamicHelper.h"

#include "core/Class.h"
#include "zrf/ZrfError.h"
#include "zrf/core/ComposedType.h"
#include "zrf/core/ZrfObject.h"
#include "zrf/core/ZrfTypes.h"
#include "zrf/io/ZrfBoolList.h"
#include "zrf/io/ZrfDynamicList.h"
#include "zrf/io/ZrfFloatList.h"
#include "zrf/io/ZrfIntList.h"
#include "zrf/io/ZrfList.h"
#include "zrf/io/ZrfStringList.h"

namespace zrf::io {

using core::ZrfTypes;

::core::Ref<ZrfListBase> ZrfDynamicHelper::createListCursor(ZrfIO& store, int32_t listAddress) {
  const core::ZrfType& e = store.readTypecode(static_cast<int64_t>(listAddress) + 4);
  ::core::Ref<ZrfListBase> list;
  if (&e == ZrfTypes::BOOLEAN)
    list = ::core::make<ZrfBoolList>(store);
  else if (&e == ZrfTypes::FLOAT)
    list = ::core::make<ZrfFloatList>(store);
  else if (&e == ZrfTypes::INTEGER)
    list = ::core::make<ZrfIntList>(store);
  else if (&e == ZrfTypes::STRING)
    list = ::core::make<ZrfStringList>(store);
  else if (&e == ZrfTypes::DYNAMIC)
    list = ::core::make<ZrfDynamicList>(store);
  else
    list = ::core::make<ZrfList>(store, &e, e.createInstance(store));
  list->setAddress(listAddress);
  return list;
}

::core::Dynamic ZrfDynamicHelper::readDynamic(ZrfIO& store, int64_t a, ObjectPool* pool) {
  const core::ZrfType& t = store.readTypecode(a);
  if (&t == ZrfTypes::BOOLEAN) return store.readBool(a + 4);
  if (&t == ZrfTypes::FLOAT) return store.readFloat(a + 4);
  if (&t == ZrfTypes::INTEGER) return store.readInt(a + 4);
  if (&t == ZrfTypes::STRING) return store.readString(a + 4);
  if (&t == ZrfTypes::LIST) {
    int32_t f = store.readInt(a + 4);
    if (f == 0) return ::core::Dynamic();
    return createListCursor(store, f);
  }
  // A record stored elsewhere; its address is not checked against 0.
  int32_t recordAddress = store.readInt(a + 4);
  if (!pool) {
    ::core::Ref<core::ZrfObject> c = t.createInstance(store);
    c->setAddress(recordAddress);
    return c;
  }
  ::core::Ref<core::ZrfObject>& c = (*pool)[&t];
  if (!c) c = t.createInstance(store);
  c->setAddress(recordAddress);
  return c;
}

::core::Dynamic ZrfDynamicHelper::readDynamic(ZrfIO& store, int64_t address) {
  return readDynamic(store, address, nullptr);
}

::core::Dynamic ZrfDynamicHelper::readDynamicUsingPool(ZrfIO& store, int64_t address, ObjectPool& pool) {
  return readDynamic(store, address, &pool);
}

// Null and list cursors are written as list values, where a value that is
// not a plain one would be taken for a record: the data tools need them,
// since the writer's root is often a list (the scene list, the resources,
// the behaviours) and a list or map attribute of a behaviour may be null.
// On a reader the first write raises as for every other kind.
void ZrfDynamicHelper::writeDynamic(ZrfIO& store, int64_t a, const ::core::Dynamic& value) {
  switch (value.kind()) {
    case ::core::Kind::Null:
      store.writeTypecode(a, *ZrfTypes::LIST);
      store.writeInt(a + 4, 0);
      return;
    case ::core::Kind::Bool:
      store.writeTypecode(a, *ZrfTypes::BOOLEAN);
      store.writeBool(a + 4, value.toBool());
      return;
    case ::core::Kind::Int:
      store.writeTypecode(a, *ZrfTypes::INTEGER);
      store.writeInt(a + 4, value.toInt());
      return;
    case ::core::Kind::Float:
      store.writeTypecode(a, *ZrfTypes::FLOAT);
      store.writeFloat(a + 4, value.toFloat());
      return;
    case ::core::Kind::String:
      store.writeTypecode(a, *ZrfTypes::STRING);
      store.writeString(a + 4, value.asString());
      return;
    case ::core::Kind::Object:
      if (auto* list = value.as<ZrfListBase>()) {
        store.writeTypecode(a, *ZrfTypes::LIST);
        store.writeInt(a + 4, list->getAddress());
        return;
      }
      if (auto* record = value.as<core::ZrfObject>()) {
        store.writeTypecode(a, record->getZrfType());
        store.writeInt(a + 4, record->getAddress());
        return;
      }
      throw ZrfError("Can't write an object of class " + value.asObject()->getClass().name() +
                     " as a dynamic value");
  }
}

}  // namespace zrf::io
