// Script's listener registrations: the property-change listeners of the
// script's own attributes, which the behaviour manager's setAttribute runs.
#include "behavior/Script.h"
#include "core/ClassBuilder.h"
#include "core/ThrownString.h"
#include "core/Trace.h"

namespace com::tessary::behavior {

using core::Array;
using core::Dynamic;
using core::Function;
using core::Ref;

namespace {

// The list under key in a keyed table, made on demand.
template <class Map, class Key>
Ref<Array> listIn(Map& table, const Key& key) {
  Ref<Array> list = table.get(key).template asRef<Array>();
  if (!list) {
    list = core::make<Array>();
    table.set(key, Dynamic(list));
  }
  return list;
}

}  // namespace

// ---- property changes ----

void Script::addPropertyChangeListener(const std::string& key, const Dynamic& key2, Ref<Function> func) {
  if (!func) return;
  core::StringMap& table = *propertyChangeListeners;
  Ref<Array> first = listIn(table, key);
  Ref<Array> second = key2.isNull() ? nullptr : listIn(table, key2.toString());
  first->push(Dynamic(func));
  if (second) {
    second->push(Dynamic(func));
    equalityPairs->set(Ref<core::Object>(func),
                       Dynamic(core::make<Array>(std::vector<Dynamic>{first, second})));
  }
  checkProperties = true;
}

void Script::propertyChanged(const std::string& key, const Dynamic& value) {
  if (!checkProperties || !propertyChangeListeners) return;
  const Dynamic* entry = propertyChangeListeners->table().find(key);
  if (!entry) return;
  const Ref<Array> list = entry->asRef<Array>();
  if (!list) return;
  const Dynamic args[] = {value, Dynamic(list)};
  for (int32_t r = 0; r < static_cast<int32_t>(list->size()); ++r) {
    const Dynamic f = (*list)[static_cast<size_t>(r)];
    auto* fn = f.as<Function>();
    if (!fn) continue;
    try {
      fn->call(args);
    } catch (const core::ThrownString& e) {
      DD_TRACE(e.text());
      continue;
    }
    if (list->indexOf(f) >= 0) continue;
    // The listener removed itself: the walk steps back, and a two-key
    // listener leaves its other list too.
    --r;
    const Ref<core::Object> key = Ref<core::Object>(f.asObject());
    if (const Dynamic* pair = equalityPairs->table().find(key)) {
      if (const Ref<Array> lists = pair->asRef<Array>())
        for (const Dynamic& l : lists->items())
          if (auto* other = l.as<Array>(); other && other != list.get()) other->remove(f);
      equalityPairs->remove(key);
    }
  }
}

void script::registerListeners(core::ClassBuilder<Script>& b) {
  using S = Script;
  b.method("addPropertyChangeListener", &S::addPropertyChangeListener)
      .method("propertyChanged", &S::propertyChanged);
}

}  // namespace com::tessary::behavior
