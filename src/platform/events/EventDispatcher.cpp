/*
 * Stores listeners in one list per event type and runs them when an event of that type is
 * dispatched. Entries are shared between the lists and any running dispatch, so a listener may add
 * or remove registrations while being called. A removal both erases the entry and marks it, and
 * the mark is what a running dispatch sees.
 */
#include "platform/events/EventDispatcher.h"

#include <algorithm>

#include "core/Class.h"
#include "core/ClassBuilder.h"

namespace platform::events {

namespace {
// Shared by all dispatchers, so an id from one never matches an entry in another. It starts at 1,
// so 0 is never issued.
ListenerId g_nextId = 1;
}

DD_DEFINE_CLASS(EventDispatcher, "platform.events.EventDispatcher")
void EventDispatcher::registerClass() {
  core::ClassBuilder<EventDispatcher>(staticClass()).method("hasEventListener", &EventDispatcher::hasEventListener);
}

EventDispatcher::TypeList* EventDispatcher::find(const std::string& type) {
  for (auto& l : lists_)
    if (l.type == type) return &l;
  return nullptr;
}
const EventDispatcher::TypeList* EventDispatcher::find(const std::string& type) const {
  for (auto& l : lists_)
    if (l.type == type) return &l;
  return nullptr;
}

ListenerId EventDispatcher::addEventListener(const std::string& type, Listener fn, bool useCapture, int priority) {
  TypeList* list = find(type);
  if (!list) {
    lists_.push_back(TypeList{type, {}});
    list = &lists_.back();
  }
  auto e = std::make_shared<Entry>(Entry{g_nextId++, priority, useCapture, false, std::move(fn)});
  // Keep descending priority, registration order within one priority.
  auto pos = std::find_if(list->entries.begin(), list->entries.end(),
                          [&](const std::shared_ptr<Entry>& x) { return x->priority < priority; });
  // Read before the move below empties e.
  ListenerId id = e->id;
  // With priorities 5, 0, 0, a new 3 goes before the first 0, while a new 0 goes last.
  list->entries.insert(pos, std::move(e));
  return id;
}

bool EventDispatcher::removeEventListener(ListenerId id) {
  for (auto& l : lists_) {
    for (auto it = l.entries.begin(); it != l.entries.end(); ++it) {
      if ((*it)->id == id) {
        (*it)->removed = true;
        l.entries.erase(it);
        return true;
      }
    }
  }
  return false;
}

void EventDispatcher::removeAllEventListeners(const std::string& type) {
  if (TypeList* l = find(type)) {
    for (auto& e : l->entries) e->removed = true;
    // The emptied list stays in lists_, so lookups must also test for no entries.
    l->entries.clear();
  }
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
  const TypeList* l = find(type);
  return l && !l->entries.empty();
}

bool EventDispatcher::dispatchEvent(Event& event) {
  event.target = this;
  event.currentTarget = this;
  TypeList* list = find(event.type);
  if (!list || list->entries.empty()) return !event.isDefaultPrevented();
  // Keep this object alive through listeners that drop the last reference.
  core::Ref<EventDispatcher> keep(refCount() > 0 ? this : nullptr);
  if (list->entries.size() == 1 && dispatchDepth_ == 0) {
    // The common case: one listener, no copy of the list needed.
    std::shared_ptr<Entry> e = list->entries.front();
    // Makes a dispatch started by this listener use its own local copy instead of snapshot_.
    ++dispatchDepth_;
    struct Depth {
      int& d;
      ~Depth() { --d; }
    } guard{dispatchDepth_};
    e->fn(event);
    return !event.isDefaultPrevented();
  }
  std::vector<std::shared_ptr<Entry>> local;
  // An outer dispatch may still be walking snapshot_, so nested ones must not overwrite it.
  std::vector<std::shared_ptr<Entry>>& snap = dispatchDepth_ == 0 ? snapshot_ : local;
  snap.assign(list->entries.begin(), list->entries.end());
  ++dispatchDepth_;
  struct Guard {
    int& d;
    std::vector<std::shared_ptr<Entry>>& s;
    ~Guard() {
      --d;
      s.clear();
    }
  } guard{dispatchDepth_, snap};
  // list is not used from here on: a listener that registers a new type can grow lists_ and move
  // it.
  for (size_t i = 0; i < snap.size(); ++i) {
    Entry& e = *snap[i];
    if (e.removed) continue;
    e.fn(event);
    if (event.isPropagationStopped()) break;
  }
  return !event.isDefaultPrevented();
}

}  // namespace platform::events
