#include "behavior/BehaviorManager.h"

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
// the rest of a cached lookup.
bool sameText(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace

Behavior* BehaviorManager::find(std::string_view name) const {
  if (!cache) return nullptr;
  const auto& table = cache->table();
  LastBehavior& last = lastBehavior_;
  // The table's version changes with any change of it, so a kept answer is
  // the table's answer while the version stands.
  if (last.version != table.version() || !sameText(last.name, name)) {
    const core::Dynamic* d = table.find(name);
    last.found = d ? d->as<Behavior>() : nullptr;
    last.version = table.version();
    last.name.assign(name);
  }
  return last.found;
}

const core::Name& BehaviorManager::fieldName(const Script& s, const std::string& attributeName, bool mapped,
                                             LastAttribute& last) const {
  // No map's version is 0, so 0 stands for no name map.
  const core::StringMap* names = mapped ? s.nameMap.get() : nullptr;
  const uint64_t namesVersion = names ? names->table().version() : 0;
  if (!sameText(last.asked, attributeName) || last.namesVersion != namesVersion) {
    std::string storage;
    last.field.assign(mapped ? s.internalName(attributeName, storage) : std::string_view(attributeName));
    last.name = core::Name(last.field);
    last.asked = attributeName;
    last.namesVersion = namesVersion;
  }
  return last.name;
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
  Behavior* b = find(behaviorName);
  if (!b || !b->script) {
    DD_TRACE("Warning: Behavior does not exist - " + behaviorName);
    return {};
  }
  const Script& s = *b->script;
  return core::getField(s, fieldName(s, attributeName, true, lastRead_));
}

void BehaviorManager::setAttribute(const std::string& behaviorName, const std::string& attributeName,
                                   const core::Dynamic& value) {
  Behavior* b = find(behaviorName);
  if (!b || !b->script) {
    DD_TRACE("Warning: Behavior does not exist - " + behaviorName);
    return;
  }
  core::Ref<Script> s = b->script;
  core::setField(*s, fieldName(*s, attributeName, false, lastWrite_), value);
  s->propertyChanged(attributeName, value);
}

namespace {

enum class Answer { Called, Unanswered };

// Runs the script's member named msg: a method, or a field holding a
// function. Reading a method this way binds nothing, so a prepared call
// allocates nothing. The name is not read once the member runs.
Answer answer(Script& s, const core::Name& name, core::Args args, core::Dynamic& result) {
  if (const core::Member* m = s.getClass().findMember(name)) {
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
      if (answer(*s, messageName(*b, msg, hash), args, result) == Answer::Unanswered) s->forwardMessage(msg);
    } catch (const core::ThrownString& e) {
      // A failing handler is reported; the message still reaches the script.
      DD_TRACE(e.text());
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
    if (answer(*s, messageName(*b, msg, core::hashName(msg)), args, r) == Answer::Called) return r;
    s->forwardMessage(msg);
  } catch (const core::ThrownString& e) {
    DD_TRACE(e.text());
    s->forwardMessage(msg);
  }
  return {};
}

}  // namespace com::tessary::behavior
