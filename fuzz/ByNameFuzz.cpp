// libFuzzer target: a script's by-name calls over a live scene. The packaged
// game runs on the manual clock; each input enters level "4" afresh (actors
// with bodies, its scripts), adds a hinge joint, a region, a controller over
// two bodies, a running tween, a running transition, a label and an image,
// and then runs its lines as operations on the objects it holds, by name:
//
//   get @<held> <member>            read a field or property
//   set @<held> <member> <value>    write one
//   call @<held> <member> <value>...  call a method
//   invoke @<held> <value>...       call a held function (a callback read before)
//   new <class> <value>...          construct a class by name
//   sget | sset | scall <class> <name> ...   the same on a class's statics
//   drop @<held>                    let go of a held object
//   step                            one display frame (16 ms)
//
// A <held> is a slot number or the name of one made by the set-up (@engine,
// @world, @actorA, ...; kHeldNames); every object an operation returns is held
// in the next slot. A <class> is a dotted or a short name, or #<n> (the n-th
// registered class); a <member> is a name the class has, or #<n> (the n-th
// field for get and set, method for call, static for the statics). A <value>
// is null, true, false, an integer, a float, nan, inf, -inf, "text",
// [<value>...], new:<class> (an object of that class made without arguments)
// or @<held>; any other word is a text. So that mutated inputs keep doing
// something, any other word where an operation, a held object, a class or a
// member is due picks one by its hash.
//
// A thrown text is the expected refusal, and so is the platform's own thrown
// error (platform::sys::PlatformError: an index out of range, an image size
// or a read past the end it refuses, which scripts are given as such).
// Anything else is a crash: another exception (it ends the process), a signal
// or sanitizer report, or an operation that does not return within
// kBoundSeconds (the watchdog aborts).
//
// With DD_BYNAME_DICT=<file> in the environment the program writes its
// dictionary (the operations' words, every registered class and member name)
// to the file and exits: the build does so after linking. With
// DD_BYNAME_SWEEP=<folder> it writes inputs that walk every registered class
// and every object the set-up holds (writeSweep) and exits.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/ApplicationMain.h"
#include "app/registerAllClasses.h"
#include "behavior/Script.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2World.h"
#include "box2D/dynamics/controllers/B2Controller.h"
#include "core/Array.h"
#include "core/Class.h"
#include "core/Function.h"
#include "core/Maps.h"
#include "core/Reflect.h"
#include "core/ThrownString.h"
#include "core/Trace.h"
#include "engine/Engine.h"
#include "box2D/dynamics/joints/B2RevoluteJoint.h"
#include "graphics/BitmapTweenProperties.h"
#include "graphics/BitmapWrapper.h"
#include "graphics/fonts/Label.h"
#include "graphics/transitions/FadeInTransition.h"
#include "models/Actor.h"
#include "models/Region.h"
#include "models/Scene.h"
#include "models/actor/ActorTweenProperties.h"
#include "models/scene/Layer.h"
#include "platform/app/Application.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/sys/PlatformError.h"
#include "platform/sys/Random.h"
#include "platform/sys/Timer.h"
#include "utils/motion/TweenFloat2.h"

namespace {

using com::tessary::Engine;
using core::Dynamic;
using core::Ref;

// How long one operation (a frame, a call, the scene's entry) may take under
// the sanitizers before it counts as a hang.
constexpr int kBoundSeconds = 20;
// Bounds on what one input does, so that every input runs in bounded time.
constexpr size_t kMaxOperations = 96;
constexpr int kMaxSteps = 16;
constexpr size_t kMaxHeld = 64;
constexpr int kLevel = 4;

// The objects the set-up holds, in their slots' order.
const char* const kHeldNames[] = {"engine", "world", "scene", "actorA", "actorB", "bodyA", "bodyB",
                                  "joint",  "region", "controller", "tween", "tweens", "transition",
                                  "label",  "image", "imageTweens", "gameAttributes"};

// Aborts the process when the operation it watches runs past its bound.
class Watchdog {
 public:
  Watchdog() {
    std::thread([this] {
      for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const int64_t due = due_.load();
        if (due != 0 && now() > due) {
          std::fprintf(stderr, "by-name fuzz: \"%s\" did not return within %d s\n", what_.load(), kBoundSeconds);
          std::abort();
        }
      }
    }).detach();
  }
  void arm(const char* what) {
    what_.store(what);
    due_.store(now() + kBoundSeconds * 1000);
  }
  void disarm() { due_.store(0); }

 private:
  static int64_t now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  std::atomic<int64_t> due_{0};
  std::atomic<const char*> what_{""};
};

Watchdog& watchdog() {
  static Watchdog* w = new Watchdog();
  return *w;
}

// Runs f under the watchdog; a thrown text is the refusal by-name code is
// allowed, and ends the operation.
// DD_BYNAME_TRACE in the environment prints each operation and its outcome
// on standard error, to see what a seed reaches.
const bool kTrace = std::getenv("DD_BYNAME_TRACE") != nullptr;

template <class F>
void guarded(const char* what, F&& f) {
  watchdog().arm(what);
  try {
    f();
  } catch (const core::ThrownString& e) {
    if (kTrace) std::fprintf(stderr, "  refused: %s\n", e.what());
  } catch (const platform::sys::PlatformError& e) {
    if (kTrace) std::fprintf(stderr, "  refused by the platform: %s\n", e.what());
  }
  watchdog().disarm();
}

// ---- the class table ----

struct ClassTable {
  std::vector<const core::Class*> classes;  // by dotted name
  std::map<std::string, const core::Class*, std::less<>> byShortName;
};

const ClassTable& classTable() {
  static const ClassTable table = [] {
    ClassTable t;
    t.classes = core::Class::all();
    std::sort(t.classes.begin(), t.classes.end(),
              [](const core::Class* a, const core::Class* b) { return a->name() < b->name(); });
    for (const core::Class* c : t.classes) t.byShortName.emplace(std::string(c->shortName()), c);
    return t;
  }();
  return table;
}

// The names of the class and its parents of the kind: fields (with
// properties), methods, or statics.
enum class Names { Fields, Methods, Statics };
std::vector<std::string> namesOf(const core::Class& cls, Names kind) {
  std::vector<std::string> out;
  std::set<std::string> seen;
  for (const core::Class* c = &cls; c; c = c->parent()) {
    const std::vector<std::string>& names =
        kind == Names::Fields ? c->fieldNames() : kind == Names::Methods ? c->methodNames() : c->staticNames();
    for (const std::string& n : names)
      if (seen.insert(n).second) out.push_back(n);
    if (kind == Names::Statics) break;
  }
  return out;
}

const std::vector<std::string>& cachedNames(const core::Class& cls, Names kind) {
  static std::map<std::pair<const core::Class*, Names>, std::vector<std::string>> cache;
  auto key = std::make_pair(&cls, kind);
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, namesOf(cls, kind)).first;
  return it->second;
}

void writeDictionary(const char* path) {
  std::set<std::string> words = {"get @",  "set @",  "call @", "invoke @", "new ",  "sget ", "sset ",
                                 "scall ", "drop @", "step\n", "null",     "true",  "false", "nan",
                                 "inf",    "-inf",   "[",      "]",        "new:",  "\"\"",  "2147483647",
                                 "-2147483648", "1e308", "-0.0", "0.5"};
  for (const char* n : kHeldNames) words.insert(std::string("@") + n);
  for (const core::Class* c : classTable().classes) {
    words.insert(c->name());
    words.insert(std::string(c->shortName()));
    for (Names kind : {Names::Fields, Names::Methods, Names::Statics})
      for (const std::string& n : namesOf(*c, kind)) words.insert(n);
  }
  std::ofstream out(path);
  for (const std::string& w : words) {
    out << '"';
    for (unsigned char ch : w) {
      if (ch == '"' || ch == '\\')
        out << '\\' << ch;
      else if (ch < 32 || ch > 126) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", ch);
        out << hex;
      } else
        out << ch;
    }
    out << "\"\n";
  }
}

// With DD_BYNAME_SWEEP=<folder>: inputs that walk every registered class,
// each in a few files: made by name, every field read, every method called
// without arguments; made again, every field written null, every method
// called with nulls, then a frame; and the same two walks over each object
// the set-up holds. A starting corpus for a campaign by hand.
bool enterLevel(std::vector<Dynamic>& held);
void launch();

void writeSweep(const std::string& dir) {
  // Files of at most 80 operations, each starting with first.
  auto walk = [&](const std::string& file, const std::string& first, const std::string& self,
                  const core::Class& cls, bool nulls) {
    std::vector<std::string> lines;
    for (const std::string& f : namesOf(cls, Names::Fields))
      lines.push_back((nulls ? "set " : "get ") + self + ' ' + f + (nulls ? " null" : ""));
    for (const std::string& m : namesOf(cls, Names::Methods))
      lines.push_back("call " + self + ' ' + m + (nulls ? " null null null" : ""));
    for (size_t at = 0, part = 0; at < lines.size(); at += 80, ++part) {
      std::ofstream out(dir + "/" + file + "." + std::to_string(part));
      out << first;
      for (size_t i = at; i < std::min(lines.size(), at + 80); ++i) out << lines[i] << '\n';
      out << "step\n";
    }
  };
  for (const core::Class* c : classTable().classes) {
    if (!c->hasConstructor()) continue;
    const std::string first = "new " + c->name() + "\n";
    walk(c->name() + ".read", first, "@17", *c, false);
    walk(c->name() + ".null", first, "@17", *c, true);
  }
  std::vector<Dynamic> held;
  if (!enterLevel(held)) return;
  for (size_t i = 0; i < held.size(); ++i)
    if (const core::Object* o = held[i].asObject()) {
      const std::string self = std::string("@") + kHeldNames[i];
      walk(std::string(kHeldNames[i]) + ".read", "", self, o->getClass(), false);
      walk(std::string(kHeldNames[i]) + ".null", "", self, o->getClass(), true);
    }
}

// ---- the live scene ----

void frame() {
  watchdog().arm("step");
  ApplicationMain::app->step(16);
  watchdog().disarm();
}

void launch() {
  watchdog().arm("launch");
  ApplicationMain::launch();
  for (int i = 0; i < 400 && !Engine::engine; ++i) ApplicationMain::app->step(16);
  watchdog().disarm();
  if (!Engine::engine) {
    std::fprintf(stderr, "by-name fuzz: the game did not start\n");
    std::abort();
  }
}

// The first actor with a body other than skip.
com::tessary::models::Actor* actorWithBody(Engine& e, const com::tessary::models::Actor* skip) {
  if (!e.allActors) return nullptr;
  for (auto& [id, value] : *e.allActors)
    if (auto* a = value.as<com::tessary::models::Actor>(); a && a != skip && a->body && !a->dying) return a;
  return nullptr;
}

// Enters the level afresh and holds what the input works on. False when the
// game is in no state to enter it (an earlier input wrote it so): the caller
// starts the game again.
bool enterLevel(std::vector<Dynamic>& held) {
  Ref<Engine> e = Engine::engine;
  if (!e || !e->gameAttributes) return false;
  bool entered = false;
  guarded("entering the level", [&] {
    e->gameAttributes->set("life", Dynamic(5.0));
    e->gameAttributes->set("TIMER", Dynamic(180.0));
    e->gameAttributes->set("provenienza", Dynamic("3"));
    // A fade-in of 1,000 s: it runs through the whole input.
    Ref<com::tessary::graphics::transitions::Transition> in =
        core::make<com::tessary::graphics::transitions::FadeInTransition>(1000.0);
    // Any switch under way ends first.
    e->leave = nullptr;
    e->enter = nullptr;
    e->switchScene(kLevel, nullptr, in);
    for (int i = 0; i < 4 && !(e->scene && e->scene->ID == kLevel && e->sceneInitialized); ++i)
      ApplicationMain::app->step(16);
    if (!(e->scene && e->scene->ID == kLevel && e->sceneInitialized && e->world)) return;
    auto* a = actorWithBody(*e, nullptr);
    auto* b = actorWithBody(*e, a);
    // What the set-up reads; an input before may have written any of it.
    if (!a || !b || !e->hudLayer || !e->allActors) return;
    held.push_back(Dynamic(e));
    held.push_back(Dynamic(e->world));
    held.push_back(Dynamic(e->scene));
    held.push_back(Dynamic(a));
    held.push_back(Dynamic(b));
    held.push_back(Dynamic(a->body));
    held.push_back(Dynamic(b->body));
    held.push_back(Dynamic(e->createHingeJoint(a->body.get(), b->body.get())));
    held.push_back(Dynamic(e->createBoxRegion(10, 10, 64, 64)));
    auto controller = core::make<box2D::dynamics::controllers::B2Controller>();
    e->world->addController(controller.get());
    controller->addBody(a->body.get());
    controller->addBody(b->body.get());
    held.push_back(Dynamic(controller));
    a->moveTo(a->getX() + 400, a->getY(), 1000);
    held.push_back(a->tweenProps ? Dynamic(a->tweenProps->xy) : Dynamic());
    held.push_back(Dynamic(a->tweenProps));
    held.push_back(Dynamic(e->enter));
    auto label = core::make<com::tessary::graphics::fonts::Label>();
    label->set_text("by name");
    e->hudLayer->addChild(label);
    held.push_back(Dynamic(label));
    auto image = core::make<com::tessary::graphics::BitmapWrapper>(
        core::make<platform::display::Bitmap>(platform::display::BitmapData::create(16, 16, true, 0xFF20A040)));
    com::tessary::behavior::Script::attachImageToActor(image, Ref<com::tessary::models::Actor>(b), 4, 4);
    held.push_back(Dynamic(image));
    held.push_back(Dynamic(image->get_tweenProps()));
    held.push_back(Dynamic(e->gameAttributes));
    entered = true;
    if (kTrace)
      for (size_t i = 0; i < held.size(); ++i)
        std::fprintf(stderr, "@%zu @%s %s\n", i, kHeldNames[i],
                     held[i].asObject() ? held[i].asObject()->getClass().name().c_str() : "null");
  });
  return entered;
}

// ---- the operations ----

class Input {
 public:
  Input(const uint8_t* data, size_t size) : text_(reinterpret_cast<const char*>(data), size) {}

  bool nextLine() {
    while (pos_ < text_.size()) {
      size_t end = text_.find('\n', pos_);
      if (end == std::string_view::npos) end = text_.size();
      line_ = text_.substr(pos_, end - pos_);
      pos_ = end + 1;
      at_ = 0;
      skipSpace();
      if (at_ < line_.size()) return true;
    }
    return false;
  }
  std::string_view line() const { return line_; }
  bool more() {
    skipSpace();
    return at_ < line_.size();
  }
  // The next word: up to a space, or a quoted text.
  std::string_view word() {
    skipSpace();
    size_t start = at_;
    while (at_ < line_.size() && !isSpace(line_[at_]) && line_[at_] != '[' && line_[at_] != ']') ++at_;
    if (at_ == start && at_ < line_.size()) ++at_;  // a bracket
    return line_.substr(start, at_ - start);
  }
  char peek() {
    skipSpace();
    return at_ < line_.size() ? line_[at_] : '\0';
  }
  std::string quoted() {
    // At the opening quote.
    ++at_;
    std::string out;
    while (at_ < line_.size() && line_[at_] != '"') {
      if (line_[at_] == '\\' && at_ + 1 < line_.size()) ++at_;
      out += line_[at_++];
    }
    if (at_ < line_.size()) ++at_;
    return out;
  }

 private:
  static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }
  void skipSpace() {
    while (at_ < line_.size() && isSpace(line_[at_])) ++at_;
  }
  std::string_view text_;
  size_t pos_ = 0;
  std::string_view line_;
  size_t at_ = 0;
};

bool number(std::string_view w, long long& out) {
  if (w.empty()) return false;
  size_t i = (w[0] == '-') ? 1 : 0;
  if (i == w.size()) return false;
  long long v = 0;
  for (; i < w.size(); ++i) {
    if (w[i] < '0' || w[i] > '9') return false;
    if (v > 1'000'000'000'000LL) return false;
    v = v * 10 + (w[i] - '0');
  }
  out = w[0] == '-' ? -v : v;
  return true;
}

class Run {
 public:
  explicit Run(std::vector<Dynamic>& held) : held_(held) {}

  void line(Input& in) {
    static const char* const kOps[] = {"get", "set", "call", "invoke", "new", "sget", "sset", "scall", "drop", "step"};
    std::string_view op = in.word();
    if (std::find_if(std::begin(kOps), std::end(kOps), [&](const char* o) { return op == o; }) == std::end(kOps))
      op = kOps[hash(op) % std::size(kOps)];
    if (op == "step") {
      if (steps_++ < kMaxSteps) frame();
    } else if (op == "drop") {
      if (size_t slot; heldSlot(in.word(), slot)) held_[slot] = Dynamic();
    } else if (op == "get" || op == "set" || op == "call") {
      size_t slot;
      if (!heldSlot(in.word(), slot)) return;
      Ref<core::Object> self(held_[slot].asObject());
      if (!self) return;
      const std::string name = memberName(self->getClass(), in.word(), op == "call" ? Names::Methods : Names::Fields);
      if (name.empty()) return;
      if (op == "get") {
        guarded("get", [&] { keep(core::getField(*self, core::Name(name), true)); });
      } else if (op == "set") {
        if (!in.more()) return;
        const Dynamic v = value(in, 0);
        guarded("set", [&] { core::setField(*self, core::Name(name), v, true); });
      } else {
        const std::vector<Dynamic> args = values(in);
        guarded("call", [&] { keep(core::callMethod(*self, core::Name(name), core::Args(args))); });
      }
    } else if (op == "invoke") {
      size_t slot;
      if (!heldSlot(in.word(), slot)) return;
      Ref<core::Function> fn = held_[slot].asRef<core::Function>();
      if (!fn) return;
      const std::vector<Dynamic> args = values(in);
      guarded("invoke", [&] { keep(fn->call(core::Args(args))); });
    } else if (op == "new") {
      const core::Class* cls = className(in.word());
      if (!cls) return;
      const std::vector<Dynamic> args = values(in);
      guarded("new", [&] { keep(Dynamic(cls->createInstance(core::Args(args)))); });
    } else if (op == "sget" || op == "sset" || op == "scall") {
      const core::Class* cls = className(in.word());
      if (!cls) return;
      const std::string name = memberName(*cls, in.word(), Names::Statics);
      if (name.empty()) return;
      if (op == "sget") {
        guarded("sget", [&] { keep(core::getStatic(*cls, core::Name(name))); });
      } else if (op == "sset") {
        if (!in.more()) return;
        const Dynamic v = value(in, 0);
        guarded("sset", [&] { core::setStatic(*cls, core::Name(name), v); });
      } else {
        const std::vector<Dynamic> args = values(in);
        guarded("scall", [&] { keep(core::callStatic(*cls, core::Name(name), core::Args(args))); });
      }
    }
  }

 private:
  void keep(const Dynamic& v) {
    if (kTrace) {
      if (const core::Object* o = v.asObject())
        std::fprintf(stderr, "  -> @%zu %s\n", held_.size(), o->getClass().name().c_str());
      else
        std::fprintf(stderr, "  -> %s\n", v.isNull() ? "null" : "a value");
    }
    if (v.asObject() && held_.size() < kMaxHeld) held_.push_back(v);
  }

  static size_t hash(std::string_view w) {
    size_t h = 5381;
    for (unsigned char c : w) h = h * 33 + c;
    return h;
  }

  // A slot, null or not.
  bool heldSlot(std::string_view w, size_t& slot) {
    if (held_.empty()) return false;
    if (w.size() > 1 && w[0] == '@') {
      std::string_view n = w.substr(1);
      long long i;
      if (number(n, i)) {
        slot = static_cast<size_t>(i < 0 ? -i : i) % held_.size();
        return true;
      }
      for (size_t k = 0; k < std::size(kHeldNames); ++k)
        if (n == kHeldNames[k] && k < held_.size()) {
          slot = k;
          return true;
        }
    }
    slot = hash(w) % held_.size();
    return true;
  }

  static const core::Class* className(std::string_view w) {
    const ClassTable& t = classTable();
    if (w.size() > 1 && w[0] == '#') {
      long long n;
      if (!number(w.substr(1), n) || t.classes.empty()) return nullptr;
      return t.classes[static_cast<size_t>(n < 0 ? -n : n) % t.classes.size()];
    }
    if (const core::Class* c = core::Class::forName(w)) return c;
    auto it = t.byShortName.find(w);
    if (it != t.byShortName.end()) return it->second;
    return t.classes.empty() ? nullptr : t.classes[hash(w) % t.classes.size()];
  }

  static std::string memberName(const core::Class& cls, std::string_view w, Names kind) {
    const std::vector<std::string>& names = cachedNames(cls, kind);
    long long n;
    if (w.size() > 1 && w[0] == '#' && number(w.substr(1), n))
      return names.empty() ? std::string() : names[static_cast<size_t>(n < 0 ? -n : n) % names.size()];
    const core::Name name(w);
    if (kind == Names::Statics ? cls.findStatic(name) != nullptr
                               : (cls.findMember(name) != nullptr || cls.findMember(name, true) != nullptr))
      return std::string(w);
    // A name the class lacks: the refusal of an unknown name is one line
    // away, so most such words pick a member instead.
    if (names.empty() || hash(w) % 8 == 0) return std::string(w);
    return names[hash(w) % names.size()];
  }

  std::vector<Dynamic> values(Input& in) {
    std::vector<Dynamic> out;
    while (in.more() && out.size() < 12) out.push_back(value(in, 0));
    return out;
  }

  Dynamic value(Input& in, int depth) {
    if (in.peek() == '"') return Dynamic(in.quoted());
    const std::string_view w = in.word();
    if (w == "[") {
      auto list = core::make<core::Array>();
      while (in.more() && in.peek() != ']' && list->size() < 16) list->push(depth < 3 ? value(in, depth + 1) : Dynamic());
      if (in.peek() == ']') in.word();
      return Dynamic(list);
    }
    if (w == "null" || w == "]") return Dynamic();
    if (w == "true") return Dynamic(true);
    if (w == "false") return Dynamic(false);
    if (w == "nan") return Dynamic(std::numeric_limits<double>::quiet_NaN());
    if (w == "inf") return Dynamic(std::numeric_limits<double>::infinity());
    if (w == "-inf") return Dynamic(-std::numeric_limits<double>::infinity());
    if (w.size() > 4 && w.substr(0, 4) == "new:") {
      const core::Class* cls = className(w.substr(4));
      Dynamic made;
      if (cls) guarded("new", [&] { made = Dynamic(cls->createInstance(core::Args())); });
      return made;
    }
    if (w.size() > 1 && w[0] == '@') {
      size_t slot;
      return heldSlot(w, slot) ? held_[slot] : Dynamic();
    }
    if (w.empty()) return Dynamic();
    long long n;
    if (number(w, n)) {
      if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max())
        return Dynamic(static_cast<int32_t>(n));
      return Dynamic(static_cast<double>(n));
    }
    char* end = nullptr;
    const std::string text(w);
    const double f = std::strtod(text.c_str(), &end);
    if (!text.empty() && end == text.c_str() + text.size()) return Dynamic(f);
    // Any other word is a text.
    return Dynamic(text);
  }

  std::vector<Dynamic>& held_;
  int steps_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  // The software rasteriser draws in the calling thread: one core a run, so a
  // fixed run's CPU time is its wall time (its threads took 1.7 cores).
  setenv("LP_NUM_THREADS", "0", 0);
  setenv("PLATFORM_ASSET_ROOT", DD_GAME_ASSET_DIR, 0);
  registerAllClasses();
  if (const char* dict = std::getenv("DD_BYNAME_DICT")) {
    writeDictionary(dict);
    std::exit(0);
  }
  platform::sys::seedRandom(25);
  platform::sys::setManualClock(true);
  core::setTraceEnabled(false);
  launch();
  if (const char* dir = std::getenv("DD_BYNAME_SWEEP")) {
    writeSweep(dir);
    std::exit(0);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<Dynamic> held;
  held.reserve(kMaxHeld);
  if (!enterLevel(held)) {
    // An input before left the game where it cannot enter the level: the
    // game's own reload starts it again, every static reset. The reload
    // listeners are the earlier input's.
    held.clear();
    watchdog().arm("reload");
    ApplicationMain::reloadListeners = core::make<core::Array>();
    ApplicationMain::reloadGame();
    for (int i = 0; i < 400 && !Engine::engine; ++i) ApplicationMain::app->step(16);
    watchdog().disarm();
    if (!enterLevel(held)) {
      std::fprintf(stderr, "by-name fuzz: the level cannot be entered in a new game\n");
      std::abort();
    }
  }
  {
    Input in(data, size);
    Run run(held);
    for (size_t n = 0; n < kMaxOperations && in.nextLine();) {
      ++n;
      if (kTrace) std::fprintf(stderr, "%s\n", std::string(in.line()).c_str());
      run.line(in);
    }
  }
  // What the input held goes, then the scene: what either leaves behind is
  // this input's doing.
  guarded("letting go", [&] { held.clear(); });
  guarded("cleanup", [&] {
    if (Engine::engine) Engine::engine->cleanup();
  });
  return 0;
}
