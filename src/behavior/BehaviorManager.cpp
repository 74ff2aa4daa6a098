#include "behavior/BehaviorManager.h"

#include <cstring>

#include "behavior/Behavior.h"
#include "behavior/Script.h"
#include "core/ClassBuilder.h"
#include "core/Reflect.h"
#include "core/ThrownString.h"
#include "core/Trace.h"

namespace com::tessary::behavior {

DD_DEFINE_CLASS(BehaviorManager, "com.tessary.behavior.BehaviorManager")

void BehaviorManager::registerClass() {
  using M = BehaviorManager;
  using CallFn = core::Dynamic (M::*)(const std::string&, const core::Ref<core::Array>&);
  using Call2Fn = core::Dynamic (M::*)(const std::string&, const std::string&, const core::Ref<core::Array>&);
  core::ClassBuilder<M>(staticClass())
      .ctor<>()
      .field("behaviors", &M::behaviors)
      .field("cache", &M::cache)
      .method("destroy", &M::destroy)
      .method("add", &M::add)
      .method("hasBehavior", &M::hasBehavior)
      .method("enableBehavior", &M::enableBehavior)
      .method("disableBehavior", &M::disableBehavior)
      .method("isBehaviorEnabled", &M::isBehaviorEnabled)
      .method("initScripts", &M::initScripts)
      .method("getAttribute", &M::getAttribute)
      .method("setAttribute", &M::setAttribute)
      .method("call", static_cast<CallFn>(&M::call))
      .method("call2", static_cast<Call2Fn>(&M::call2));
}

BehaviorManager::BehaviorManager()
    : behaviors(core::make<core::Array>()), cache(core::make<core::StringMap>()) {}

// The behaviours and their scripts refer to each other; letting the manager
// go breaks that as destroy does.
BehaviorManager::~BehaviorManager() {
  destroy();
}

void BehaviorManager::destroy() {
  core::Ref<core::Array> list = std::move(behaviors);
  cache = nullptr;
  if (!list) return;
  for (const core::Dynamic& d : list->items())
    if (auto* b = d.as<Behavior>()) b->dropScript();
}

void BehaviorManager::add(core::Ref<Behavior> b) {
  if (!b || !behaviors || !cache) return;
  cache->set(b->name, core::Dynamic(b));
  behaviors->push(core::Dynamic(b));
}

namespace {

// Names are short: compared in line, a library call would cost as much as
// the rest of a cached lookup. Up to 16 bytes take two overlapping word
// compares (or three byte compares), reading only within the texts.
template <class W>
[[gnu::always_inline]] inline W word(const char* p) noexcept {
  W w;
  std::memcpy(&w, p, sizeof w);
  return w;
}
template <class W>
[[gnu::always_inline]] inline bool sameEnds(const char* a, const char* b, size_t n) noexcept {
  return word<W>(a) == word<W>(b) && word<W>(a + n - sizeof(W)) == word<W>(b + n - sizeof(W));
}

[[gnu::always_inline]] inline bool sameText(std::string_view a, std::string_view b) noexcept {
  const size_t n = a.size();
  if (n != b.size()) return false;
  const char* p = a.data();
  const char* q = b.data();
  if (n >= 8) return n <= 16 ? sameEnds<uint64_t>(p, q, n) : std::memcmp(p, q, n) == 0;
  if (n >= 4) return sameEnds<uint32_t>(p, q, n);
  if (n == 0) return true;
  return p[0] == q[0] && p[n / 2] == q[n / 2] && p[n - 1] == q[n - 1];
}

// The trace of an access to a behaviour that is missing, at the caller's
// position: out of line, so the callers' usual path builds no texts.
[[gnu::cold, gnu::noinline]] void traceMissing(const std::string& behaviorName, const char* file, int line,
                                               const char* prettyFunction, const char* function) {
  if (core::traceEnabled())
    core::trace("Warning: Behavior does not exist - " + behaviorName,
                core::tracePos(file, line, prettyFunction, function));
}

}  // namespace

// The kept answers are checked in line, as the by-name reads and writes of a
// script's every step run through here and a call would cost as much as the
// check; finding anew is out of line.
inline Behavior* BehaviorManager::find(std::string_view name, LastBehavior& last) const {
  if (!cache) return nullptr;
  // The table's version changes with any change of it, so a kept answer is
  // the table's answer while the version stands.
  if (last.version == cache->table().version() && sameText(last.name, name)) [[likely]]
    return last.found;
  return findAnew(name, last);
}

Behavior* BehaviorManager::findAnew(std::string_view name, LastBehavior& last) const {
  const auto& table = cache->table();
  const core::Dynamic* d = table.find(name);
  last.found = d ? d->as<Behavior>() : nullptr;
  last.version = table.version();
  last.name.assign(name);
  return last.found;
}

Behavior* BehaviorManager::find(std::string_view name) const {
  return find(name, lastBehavior_);
}

inline const core::Name& BehaviorManager::fieldName(const Script& s, const std::string& attributeName,
                                                    bool mapped, LastAccess& last, bool matched) const {
  // No map's version is 0, so 0 stands for no name map.
  const core::StringMap* names = mapped ? s.nameMap.get() : nullptr;
  const uint64_t namesVersion = names ? names->table().version() : 0;
  if (last.namesVersion == namesVersion && (matched || sameText(last.asked, attributeName))) [[likely]]
    return last.name;
  return fieldNameAnew(s, attributeName, mapped, namesVersion, last);
}

const core::Name& BehaviorManager::fieldNameAnew(const Script& s, const std::string& attributeName,
                                                 bool mapped, uint64_t namesVersion, LastAccess& last) const {
  std::string storage;
  last.field.assign(mapped ? s.internalName(attributeName, storage) : std::string_view(attributeName));
  last.name = core::Name(last.field);
  last.asked = attributeName;
  last.namesVersion = namesVersion;
  return last.name;
}

inline BehaviorManager::LastAccess& BehaviorManager::keptFor(KeptAccesses& kept, std::string_view behaviorName,
                                                            std::string_view attributeName, bool& matched) {
  matched = true;
  for (LastAccess& a : kept.entries)
    if (sameText(a.behavior.name, behaviorName) && sameText(a.asked, attributeName)) [[likely]]
      return a;
  matched = false;
  LastAccess& a = kept.entries[kept.next];
  kept.next = static_cast<uint8_t>((kept.next + 1) % kKeptAccesses);
  return a;
}

inline Behavior* BehaviorManager::findFor(std::string_view behaviorName, LastAccess& last, bool matched) const {
  if (matched && cache && last.behavior.version == cache->table().version()) [[likely]]
    return last.behavior.found;
  return find(behaviorName, last.behavior);
}

bool BehaviorManager::hasBehavior(const std::string& name) const {
  return find(name) != nullptr;
}

void BehaviorManager::enableBehavior(const std::string& name) {
  core::Ref<Behavior> b(find(name));
  if (!b) return;
  if (core::Ref<Script> s = b->script; s && !s->scriptInit) {
    try {
      s->init();
      s->scriptInit = true;
    } catch (const core::FatalThrownString&) {
      throw;
    } catch (const core::ThrownString& e) {
      DD_TRACE("Error in when created for behavior: " + b->name);
      DD_TRACE(e.text());
    }
  }
  b->enabled = true;
}

void BehaviorManager::disableBehavior(const std::string& name) {
  if (Behavior* b = find(name)) b->enabled = false;
}

bool BehaviorManager::isBehaviorEnabled(const std::string& name) const {
  Behavior* b = find(name);
  return b && b->enabled;
}

void BehaviorManager::initScripts() {
  if (!behaviors) return;
  const core::Ref<core::Array> list = behaviors;
  const size_t n = list->size();
  for (size_t i = 0; i < n && i < list->size(); ++i) {
    core::Ref<Behavior> b = (*list)[i].asRef<Behavior>();
    if (b) b->initScript(!b->enabled);
  }
}

core::Dynamic BehaviorManager::getAttribute(const std::string& behaviorName,
                                            const std::string& attributeName) const {
  bool matched;
  LastAccess& last = keptFor(reads_, behaviorName, attributeName, matched);
  Behavior* b = findFor(behaviorName, last, matched);
  if (!b || !b->script) [[unlikely]] {
    traceMissing(behaviorName, __FILE__, __LINE__, __PRETTY_FUNCTION__, __func__);
    return {};
  }
  const Script& s = *b->script;
  const core::Name& field = fieldName(s, attributeName, true, last, matched);
  // A field is read here as core::getField reads it; a method (bound on
  // reading) and a name no member has take its whole path.
  if (const core::Member* m = s.memberClass().findMember(field); m && m->type != core::Member::Type::Method)
    return m->get(s, *m);
  return core::getField(s, field);
}

void BehaviorManager::setAttribute(const std::string& behaviorName, const std::string& attributeName,
                                   const core::Dynamic& value) {
  bool matched;
  LastAccess& last = keptFor(writes_, behaviorName, attributeName, matched);
  Behavior* b = findFor(behaviorName, last, matched);
  if (!b || !b->script) [[unlikely]] {
    traceMissing(behaviorName, __FILE__, __LINE__, __PRETTY_FUNCTION__, __func__);
    return;
  }
  // Held: a computed field's setter or a listener may make the behaviour
  // let go of its script.
  const core::Ref<Script> s = b->script;
  const core::Name& field = fieldName(*s, attributeName, false, last, matched);
  // A writable field is written here as core::setField writes it; anything
  // else takes its path, which fails the write.
  const core::Member* m = s->memberClass().findMember(field);
  if (m && m->type != core::Member::Type::Method && !m->readOnly && m->set)
    m->set(*s, value, *m);
  else
    core::setField(*s, field, value);
  // Nobody listens until the first registration.
  if (s->checkProperties) s->propertyChanged(attributeName, value);
}

namespace {

enum class Answer { Called, Unanswered };

// Runs the script's member named msg: a method, or a field holding a
// function; cls is the script's class. Reading a method this way binds
// nothing, so a prepared call allocates nothing. The name is not read once
// the member runs.
Answer answer(Script& s, const core::Class& cls, const core::Name& name, core::Args args,
              core::Dynamic& result) {
  if (const core::Member* m = cls.findMember(name)) {
    if (m->type == core::Member::Type::Method) {
      result = m->invoke(s, args, *m);
      return Answer::Called;
    }
    core::Dynamic v = m->get(s, *m);
    if (v.isNull()) return Answer::Unanswered;
    if (auto* f = v.as<core::Function>()) {
      result = f->call(args);
      return Answer::Called;
    }
    // A value that cannot be called is called anyway, as by name, and fails.
    throw core::ThrownString("Invalid call:" + name.str());
  }
  core::Dynamic v;
  if (!s.getDynamicField(name, v) || v.isNull()) return Answer::Unanswered;
  if (auto* f = v.as<core::Function>()) {
    result = f->call(args);
    return Answer::Called;
  }
  throw core::ThrownString("Invalid call:" + name.str());
}

// The message's name as b's script last had it.
const core::Name& messageName(Behavior& b, const std::string& msg, uint64_t hash) {
  if (b.lastMessageName.hash != hash || !sameText(b.lastMessage, msg)) {
    b.lastMessage = msg;
    b.lastMessageName = core::Name(b.lastMessage);
  }
  return b.lastMessageName;
}

core::Args argsOf(const core::Ref<core::Array>& list) {
  return list ? core::Args(list->items().data(), list->size()) : core::Args();
}

}  // namespace

core::Dynamic BehaviorManager::call(const std::string& msg, const core::Ref<core::Array>& args) {
  // The list is held: a handler may change it.
  const core::Ref<core::Array> held = args;
  return call(msg, argsOf(held));
}

core::Dynamic BehaviorManager::call(const std::string& msg, core::Args args) {
  if (!cache || !behaviors) return {};
  const core::Ref<core::Array> list = behaviors;
  const size_t n = list->size();
  core::Dynamic result;
  const uint64_t hash = core::hashName(msg);  // once for every behaviour
  for (size_t i = 0; i < n && i < list->size(); ++i) {
    // The behaviour is only read before its script runs; the script is held.
    auto* b = (*list)[i].as<Behavior>();
    if (!b || !b->enabled || !b->script) continue;
    const core::Ref<Script> s = b->script;
    try {
      // The result changes only when a member is called.
      if (answer(*s, s->memberClass(), messageName(*b, msg, hash), args, result) == Answer::Unanswered)
        s->forwardMessage(msg);
    } catch (const core::FatalThrownString&) {
      throw;
    } catch (const core::ThrownString&) {
      // A failing handler hands the message to the script's forwardMessage,
      // untraced, and the shout goes on to the next behaviour.
      s->forwardMessage(msg);
    }
  }
  return result;
}

core::Dynamic BehaviorManager::call2(const std::string& behaviorName, const std::string& msg,
                                     const core::Ref<core::Array>& args) {
  const core::Ref<core::Array> held = args;
  return call2(std::string_view(behaviorName), msg, argsOf(held));
}

core::Dynamic BehaviorManager::call2(std::string_view behaviorName, const std::string& msg, core::Args args) {
  if (!cache) return {};
  const core::Ref<Behavior> b(find(behaviorName));
  if (!b || !b->enabled || !b->script) return {};
  const core::Ref<Script> s = b->script;
  try {
    core::Dynamic r;
    if (answer(*s, s->memberClass(), messageName(*b, msg, core::hashName(msg)), args, r) == Answer::Called)
      return r;
    s->forwardMessage(msg);
  } catch (const core::FatalThrownString&) {
    throw;
  } catch (const core::ThrownString&) {
    s->forwardMessage(msg);
  }
  return {};
}

}  // namespace com::tessary::behavior
