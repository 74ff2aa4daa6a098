// Script's listener registrations: each files a function in a list of the
// engine, an actor or a region, and an actor script's actor records the pair
// so that the function goes when the actor dies or is recycled. Also the
// property-change listeners of the script's own attributes, which the
// behaviour manager's setAttribute runs.
#include "behavior/ActorScript.h"
#include "behavior/Behavior.h"
#include "core/ClassBuilder.h"
#include "core/ThrownString.h"
#include "core/Trace.h"
#include "engine/Engine.h"
#include "engine/event/EventMaster.h"
#include "engine/event/NativeListener.h"
#include "models/Actor.h"
#include "models/Region.h"
#include "models/Sound.h"

namespace com::tessary::behavior {

using core::Array;
using core::Dynamic;
using core::Function;
using core::Ref;
using models::Actor;
using models::Region;

namespace {

// The list under key in a keyed table, made on demand.
template <class Map, class Key>
Ref<Array> listIn(Map& table, const Key& key) {
  // A lookup that yields no array counts as a missing entry, and a new list takes its place.
  Ref<Array> list = table.get(key).template asRef<Array>();
  if (!list) {
    list = core::make<Array>();
    // The table and the caller share this one array, so what the caller pushes afterwards is found
    // under the key.
    table.set(key, Dynamic(list));
  }
  return list;
}

// One of the engine's lists or tables; null before the engine exists. Scene
// loading makes them, so one that is missing is made here.
template <class T>
T* engineTable(Ref<T> Engine::*member) {
  // Callers take null to mean that there is nowhere to file and drop the registration without a
  // trace.
  if (!Script::engine) return nullptr;
  // This has to be a reference to the engine's member: with a copy, the table made below would be
  // lost on return and the engine would never see the listeners.
  Ref<T>& table = Script::engine->*member;
  if (!table) table = core::make<T>();
  return table.get();
}

}  // namespace

// ---- the registration step ----

Actor* Script::scriptActor() const {
  // Scripts that are not actor scripts get null here. Their functions are still filed, but no
  // actor records them, so no actor's end takes them out again.
  const auto* self = dynamic_cast<const ActorScript*>(this);
  return self ? self->actor.get() : nullptr;
}

// The wrapper may be null; the script's name is then left empty and the rest of the message is
// still written.
void Script::traceNullTarget(const char* what) const {
  DD_TRACE("Error in " + (wrapper ? wrapper->classname : std::string()) +
           ": Cannot add listener function to null " + what + ".");
}

// Returns true only when the function was really pushed. The position and collision calls raise
// their counters on that result, so a refused function is not counted.
bool Script::file(Array* list, const Ref<Function>& func) {
  // A null function is not filed: in the list it would be traced as "Null
  // Function Pointer" at every dispatch, every step, for the life of the list,
  // and would count towards the actor's collision and position listeners,
  // which make the actor do that work each step for nothing.
  if (!list || !func) return false;
  // The list and the actor's record get the same value, so the record names exactly the function
  // that has to come out of the list later.
  const Dynamic f(func);
  list->push(f);
  // The record is kept by the script's own actor, not by the one listened to. If a script of actor
  // A listens for the death of B, the function sits in B's list but is recorded on A, and goes
  // when A does.
  if (Actor* own = scriptActor()) own->registerListener(list, f);
  return true;
}

// The function is tested before engineTable is called, so a null function does not cause a missing
// list to be made.
bool Script::fileOnEngine(Ref<Array> Engine::*list, const Ref<Function>& func) {
  return func && file(engineTable(list), func);
}

// ---- actors and regions ----

void Script::addWhenCreatedListener(Actor* a, Ref<Function> func) {
  // Null is an error here and is traced; the call does not fall back to the script's own actor as
  // addWhenUpdatedListener does.
  if (!a) return traceNullTarget("actor");
  file(a->whenCreatedListeners.get(), func);
}

void Script::addWhenKilledListener(Actor* a, Ref<Function> func) {
  if (!a) return traceNullTarget("actor");
  file(a->whenKilledListeners.get(), func);
}

// The target is chosen in three steps: the actor given, else the script's own actor, else the
// engine's list. With a null actor, an actor script therefore listens to its own actor and a scene
// script to the engine.
void Script::addWhenUpdatedListener(Actor* a, Ref<Function> func) {
  if (!a) a = scriptActor();
  if (a)
    file(a->whenUpdatedListeners.get(), func);
  else
    fileOnEngine(&Engine::whenUpdatedListeners, func);
}

// A null actor is resolved as in addWhenUpdatedListener, so one script can pass null to both calls
// and have both functions filed on the same target.
void Script::addWhenDrawingListener(Actor* a, Ref<Function> func) {
  if (!a) a = scriptActor();
  if (a)
    file(a->whenDrawingListeners.get(), func);
  else
    fileOnEngine(&Engine::whenDrawingListeners, func);
}

void Script::addActorEntersRegionListener(Region* r, Ref<Function> func) {
  if (!r) return traceNullTarget("region");
  file(r->whenActorEntersListeners.get(), func);
}

void Script::addActorExitsRegionListener(Region* r, Ref<Function> func) {
  if (!r) return traceNullTarget("region");
  file(r->whenActorExitsListeners.get(), func);
}

void Script::addActorPositionListener(Actor* a, Ref<Function> func) {
  if (!a) return traceNullTarget("actor");
  // The counter belongs to the actor being watched and rises only if the function was filed; it
  // must not rise for a null function, or the actor would do position work for no listener.
  if (file(a->positionListeners.get(), func)) ++a->positionListenerCount;
}

void Script::addMouseOverActorListener(Actor* a, Ref<Function> func) {
  if (!a) return traceNullTarget("actor");
  file(a->mouseOverListeners.get(), func);
}

void Script::addCollisionListener(Actor* a, Ref<Function> func) {
  if (!a) return traceNullTarget("actor");
  // The watched actor is counted here, whereas addSceneCollisionListener counts on the script's
  // own actor.
  if (file(a->collisionListeners.get(), func)) ++a->collisionListenerCount;
}

// ---- keyed engine tables ----

void Script::addActorTypeGroupPositionListener(const Dynamic& key, Ref<Function> func) {
  core::IntMap* table = engineTable(&Engine::typeGroupPositionListeners);
  // The function is tested before listIn runs; the test inside file would come too late to stop an
  // empty list being left under the key.
  if (table && func) file(listIn(*table, key.toInt()).get(), func);
}

void Script::addKeyStateListener(const std::string& control, Ref<Function> func) {
  core::StringMap* table = engineTable(&Engine::whenKeyPressedListeners);
  if (!table || !func) return;
  file(listIn(*table, control).get(), func);
  // The flag is raised only once a function has been passed on for filing; the early return above
  // leaves it alone when there is no engine or no function.
  engine->hasKeyPressedListeners = true;
}

void Script::addSceneCollisionListener(const Dynamic& key1, const Dynamic& key2, Ref<Function> func) {
  core::IntMap* table = engineTable(&Engine::collisionListeners);
  if (!table || !func) return;
  // Both keys are turned into integers once, so the outer maps and the inner list are looked up
  // with the same values.
  const int32_t k1 = key1.toInt();
  const int32_t k2 = key2.toInt();
  // Both outer entries are made; the function goes under k2 in k1's map only.
  auto inner = [&](int32_t k) {
    Ref<core::IntMap> map = table->get(k).asRef<core::IntMap>();
    if (!map) {
      map = core::make<core::IntMap>();
      table->set(k, Dynamic(map));
    }
    return map;
  };
  // With keys 3 and 7, maps are made for 3 and for 7, and the function goes into the list under 7
  // in map 3. Map 7 gets no entry for 3. With equal keys the second call finds the map just made
  // and adds nothing.
  const Ref<core::IntMap> first = inner(k1);
  inner(k2);
  const Ref<Array> list = listIn(*first, k2);
  // The function is pushed directly instead of through file, so the null test at the top of this
  // method is the one that keeps null functions out.
  list->push(Dynamic(func));
  if (Actor* own = scriptActor()) {
    // The scene-wide listener counts on the script's own actor, as neither key names a single
    // actor. From a script without an actor no counter rises.
    ++own->collisionListenerCount;
    own->registerListener(list.get(), Dynamic(func));
  }
}

// The type or group object itself is the key. A null one is dropped silently, unlike a null actor
// or region, which is traced.
void Script::addWhenTypeGroupCreatedListener(core::Object* typeOrGroup, Ref<Function> func) {
  core::ObjectMap* table = engineTable(&Engine::whenTypeGroupCreatedListeners);
  if (table && typeOrGroup && func) file(listIn(*table, Ref<core::Object>(typeOrGroup)).get(), func);
}

// Works as the created call does, but files in the engine's table named for dying rather than for
// killing; the two names mean the same listeners.
void Script::addWhenTypeGroupKilledListener(core::Object* typeOrGroup, Ref<Function> func) {
  core::ObjectMap* table = engineTable(&Engine::whenTypeGroupDiesListeners);
  if (table && typeOrGroup && func) file(listIn(*table, Ref<core::Object>(typeOrGroup)).get(), func);
}

// The kind of the first argument picks the table: a Sound files under that sound, and anything
// else is read as a channel number, so 2 files under channel 2.
void Script::addSoundListener(const Dynamic& soundOrChannel, Ref<Function> func) {
  if (!func) return;
  if (auto* sound = soundOrChannel.as<models::Sound>()) {
    if (core::ObjectMap* table = engineTable(&Engine::soundListeners))
      file(listIn(*table, Ref<core::Object>(sound)).get(), func);
  } else if (core::IntMap* table = engineTable(&Engine::channelListeners)) {
    file(listIn(*table, soundOrChannel.toInt()).get(), func);
  }
}

// ---- plain engine lists ----

void Script::addSwipeListener(Ref<Function> func) {
  // fileOnEngine does the null tests, makes a missing list and records the function with the
  // actor, so this call and the plain ones below need only name their list.
  fileOnEngine(&Engine::whenSwipedListeners, func);
}

// The desktop has no multi-touch events: nothing is filed.
void Script::addMultiTouchStartListener(Ref<Function>) {}
void Script::addMultiTouchMoveListener(Ref<Function>) {}
void Script::addMultiTouchEndListener(Ref<Function>) {}

// There is one list for all keys, with no control name to look up, and hasKeyPressedListeners is
// not touched.
void Script::addAnyKeyPressedListener(Ref<Function> func) {
  fileOnEngine(&Engine::whenAnyKeyPressedListeners, func);
}

void Script::addAnyKeyReleasedListener(Ref<Function> func) {
  fileOnEngine(&Engine::whenAnyKeyReleasedListeners, func);
}

void Script::addAnyGamepadPressedListener(Ref<Function> func) {
  fileOnEngine(&Engine::whenAnyGamepadPressedListeners, func);
}

void Script::addAnyGamepadReleasedListener(Ref<Function> func) {
  fileOnEngine(&Engine::whenAnyGamepadReleasedListeners, func);
}

void Script::addMousePressedListener(Ref<Function> func) {
  fileOnEngine(&Engine::whenMousePressedListeners, func);
}

void Script::addMouseReleasedListener(Ref<Function> func) {
  fileOnEngine(&Engine::whenMouseReleasedListeners, func);
}

void Script::addMouseMovedListener(Ref<Function> func) {
  fileOnEngine(&Engine::whenMouseMovedListeners, func);
}

void Script::addMouseDraggedListener(Ref<Function> func) {
  fileOnEngine(&Engine::whenMouseDraggedListeners, func);
}

void Script::addFocusChangeListener(Ref<Function> func) {
  fileOnEngine(&Engine::whenFocusChangedListeners, func);
}

void Script::addPauseListener(Ref<Function> func) {
  fileOnEngine(&Engine::whenPausedListeners, func);
}

void Script::addFullscreenListener(Ref<Function> func) {
  fileOnEngine(&Engine::fullscreenListeners, func);
}

void Script::addGameScaleListener(Ref<Function> func) {
  fileOnEngine(&Engine::gameScaleListeners, func);
}

void Script::addScreenSizeListener(Ref<Function> func) {
  fileOnEngine(&Engine::screenSizeListeners, func);
}

// ---- outside-service events: filed on the engine, never recorded ----

namespace {
// This is a free function with no script at hand, so it cannot record the listener with an actor:
// the entry stays in the engine's list after the actor is gone.
void fileNative(int32_t metaType, const Dynamic& type, Ref<Function> func) {
  Array* list = engineTable(&Engine::nativeListeners);
  if (list && func)
    list->push(Dynamic(core::make<event::NativeListener>(metaType, type.toInt(), std::move(func))));
}
}  // namespace

// Keyboard, ad and game centre listeners share one list. The meta type stored with each entry
// tells them apart, so the same type number can be used in all three.
void Script::addMobileKeyboardListener(const Dynamic& type, Ref<Function> func) {
  fileNative(event::EventMaster::TYPE_KEYBOARD, type, std::move(func));
}

void Script::addMobileAdListener(const Dynamic& type, Ref<Function> func) {
  fileNative(event::EventMaster::TYPE_ADS, type, std::move(func));
}

void Script::addGameCenterListener(const Dynamic& type, Ref<Function> func) {
  fileNative(event::EventMaster::TYPE_GAMECENTER, type, std::move(func));
}

// ---- property changes ----

void Script::addPropertyChangeListener(const std::string& key, const Dynamic& key2, Ref<Function> func) {
  if (!func) return;
  // The table belongs to this script object, so listeners filed here hear only of changes reported
  // to this same script.
  core::StringMap& table = *propertyChangeListeners;
  Ref<Array> first = listIn(table, key);
  // A null second key means a listener on one attribute; it then gets no entry in equalityPairs.
  Ref<Array> second = key2.isNull() ? nullptr : listIn(table, key2.toString());
  const Dynamic f(func);
  first->push(f);
  if (second) {
    // For keys a and b the function goes into both lists, and the pair of lists is stored under
    // the function. propertyChanged needs that pair to take the function out of b when it removes
    // itself while a is being handled.
    second->push(f);
    equalityPairs->set(Ref<core::Object>(func),
                       Dynamic(core::make<Array>(std::vector<Dynamic>{first, second})));
  }
  if (Actor* own = scriptActor()) {
    // The actor's record is made per list, so a listener on two keys needs two records to leave
    // both lists with the actor.
    own->registerListener(first.get(), f);
    if (second) own->registerListener(second.get(), f);
  }
  // Until this is set, propertyChanged returns at once, so scripts without such listeners pay
  // almost nothing for a changed attribute.
  checkProperties = true;
}

void Script::propertyChanged(const std::string& key, const Dynamic& value) {
  if (!checkProperties || !propertyChangeListeners || propertyChangeListeners->size() == 0) return;
  const Dynamic* entry = propertyChangeListeners->table().find(key);
  if (!entry) return;
  // The counted reference keeps the list alive for the whole walk, even if a listener changes the
  // table it came from.
  const Ref<Array> list = entry->asRef<Array>();
  if (!list) return;
  // Listeners receive the new value and the list they are in; through the list a listener can
  // remove itself while it runs.
  const Dynamic args[] = {value, Dynamic(list)};
  // The size is read again on each round because listeners may change the list. One added at the
  // end during the walk is still called in the same walk.
  for (int32_t r = 0; r < static_cast<int32_t>(list->size()); ++r) {
    // This is a copy, not a reference into the list: it keeps the function alive while it runs and
    // is still valid for the search afterwards if the function removed itself.
    const Dynamic f = (*list)[static_cast<size_t>(r)];
    auto* fn = f.as<Function>();
    if (!fn) continue;
    try {
      fn->call(args);
    } catch (const core::FatalThrownString&) {
      // A fatal error ends the walk and goes on to the caller. An ordinary one, caught below, is
      // only traced, and the remaining listeners still run.
      throw;
    } catch (const core::ThrownString& e) {
      DD_TRACE(e.text());
      continue;
    }
    // If A at index 0 of A, B, C removes itself, B moves to index 0. The step back makes r -1 and
    // the loop raises it to 0, so B is not skipped; r must be signed for this.
    if (list->indexOf(f) >= 0) continue;
    // The listener removed itself: the walk steps back, and a two-key
    // listener leaves its other list too.
    --r;
    // From here on key is the function object and hides the attribute name, because equalityPairs
    // is looked up by function.
    const Ref<core::Object> key = Ref<core::Object>(f.asObject());
    if (const Dynamic* pair = equalityPairs->table().find(key)) {
      if (const Ref<Array> lists = pair->asRef<Array>())
        for (const Dynamic& l : lists->items())
          if (auto* other = l.as<Array>(); other && other != list.get()) other->remove(f);
      // The entry goes last, since pair points into this table and is read just above.
      equalityPairs->remove(key);
    }
  }
}

void script::registerListeners(core::ClassBuilder<Script>& b) {
  using S = Script;
  // These are bound as instance methods, not static ones, because filing depends on the script
  // object: its actor, its name for traces and its property tables.
  b.method("addMobileKeyboardListener", &S::addMobileKeyboardListener)
      .method("addMobileAdListener", &S::addMobileAdListener)
      .method("addGameCenterListener", &S::addGameCenterListener)
      .method("addWhenCreatedListener", &S::addWhenCreatedListener)
      .method("addWhenKilledListener", &S::addWhenKilledListener)
      .method("addWhenUpdatedListener", &S::addWhenUpdatedListener)
      .method("addWhenDrawingListener", &S::addWhenDrawingListener)
      .method("addActorEntersRegionListener", &S::addActorEntersRegionListener)
      .method("addActorExitsRegionListener", &S::addActorExitsRegionListener)
      .method("addActorPositionListener", &S::addActorPositionListener)
      .method("addActorTypeGroupPositionListener", &S::addActorTypeGroupPositionListener)
      .method("addSwipeListener", &S::addSwipeListener)
      .method("addMultiTouchStartListener", &S::addMultiTouchStartListener)
      .method("addMultiTouchMoveListener", &S::addMultiTouchMoveListener)
      .method("addMultiTouchEndListener", &S::addMultiTouchEndListener)
      .method("addKeyStateListener", &S::addKeyStateListener)
      .method("addAnyKeyPressedListener", &S::addAnyKeyPressedListener)
      .method("addAnyKeyReleasedListener", &S::addAnyKeyReleasedListener)
      .method("addAnyGamepadPressedListener", &S::addAnyGamepadPressedListener)
      .method("addAnyGamepadReleasedListener", &S::addAnyGamepadReleasedListener)
      .method("addMousePressedListener", &S::addMousePressedListener)
      .method("addMouseReleasedListener", &S::addMouseReleasedListener)
      .method("addMouseMovedListener", &S::addMouseMovedListener)
      .method("addMouseDraggedListener", &S::addMouseDraggedListener)
      .method("addMouseOverActorListener", &S::addMouseOverActorListener)
      .method("addPropertyChangeListener", &S::addPropertyChangeListener)
      .method("propertyChanged", &S::propertyChanged)
      .method("addCollisionListener", &S::addCollisionListener)
      .method("addSceneCollisionListener", &S::addSceneCollisionListener)
      .method("addWhenTypeGroupCreatedListener", &S::addWhenTypeGroupCreatedListener)
      .method("addWhenTypeGroupKilledListener", &S::addWhenTypeGroupKilledListener)
      .method("addSoundListener", &S::addSoundListener)
      .method("addFocusChangeListener", &S::addFocusChangeListener)
      .method("addPauseListener", &S::addPauseListener)
      .method("addFullscreenListener", &S::addFullscreenListener)
      .method("addGameScaleListener", &S::addGameScaleListener)
      .method("addScreenSizeListener", &S::addScreenSizeListener);
}

}  // namespace com::tessary::behavior
