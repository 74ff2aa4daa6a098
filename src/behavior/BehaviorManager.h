#pragma once

// The behaviours of one owner (the scene, or one actor) in attach order and
// by name: it makes and starts their scripts, carries messages to them (say
// to one, shout to all) and reads and writes their attributes by name. Owns
// its behaviours; destroying it, or letting it go, drops their scripts.

#include <array>
#include <string>
#include <string_view>

#include "core/Function.h"
#include "core/Maps.h"
#include "core/Name.h"

namespace com::tessary::behavior {

class Behavior;
class Script;

class BehaviorManager : public core::Object {
  DD_OBJECT(BehaviorManager)

 public:
  BehaviorManager();
  ~BehaviorManager() override;

  // Behavior in attach order; null once destroyed.
  core::Ref<core::Array> behaviors;
  // Behaviour name to Behavior (the later of two of one name); null once
  // destroyed.
  core::Ref<core::StringMap> cache;

  // Drops both tables; every behaviour lets go of its script.
  void destroy();
  void add(core::Ref<Behavior> b);
  bool hasBehavior(const std::string& name) const;
  // Runs the script's init first if it never completed, then enables.
  void enableBehavior(const std::string& name);
  void disableBehavior(const std::string& name);
  bool isBehaviorEnabled(const std::string& name) const;
  // initScript on every behaviour, in attach order; a disabled one gets its
  // script and values but no init yet.
  void initScripts();

  // The script field the attribute name maps to, by name; null with a trace
  // for a behaviour that is missing or has no script.
  core::Dynamic getAttribute(const std::string& behaviorName, const std::string& attributeName) const;
  // Writes the field named exactly so, then reports the change to the
  // script's property-change listeners. "Invalid field:" + name passes out.
  void setAttribute(const std::string& behaviorName, const std::string& attributeName,
                    const core::Dynamic& value);

  // Shout: the message's method on every enabled behaviour's script, or its
  // forwardMessage; the last method's result.
  core::Dynamic call(const std::string& msg, const core::Ref<core::Array>& args);
  core::Dynamic call(const std::string& msg, core::Args args);
  // Say: the same on the one behaviour of that name.
  core::Dynamic call2(const std::string& behaviorName, const std::string& msg,
                      const core::Ref<core::Array>& args);
  core::Dynamic call2(std::string_view behaviorName, const std::string& msg, core::Args args);

  // The behaviour of that name, or null.
  Behavior* find(std::string_view name) const;

 private:
  // Scripts read and write one behaviour's attributes by name over and over,
  // so the last answer of each lookup is kept, checked against the version
  // of the table it came from.
  struct LastBehavior {
    std::string name;
    Behavior* found = nullptr;
    uint64_t version = 0;
  };
  // A by-name read or write resolved whole: the behaviour asked for and the
  // field name the attribute name stands for. The member itself is kept by
  // the field's Name, against the script's class.
  struct LastAccess {
    LastBehavior behavior;
    std::string asked;
    uint64_t namesVersion = 0;
    std::string field;
    core::Name name{std::string_view()};
  };
  // find() over a kept answer of its own.
  Behavior* find(std::string_view name, LastBehavior& last) const;
  Behavior* findAnew(std::string_view name, LastBehavior& last) const;
  // The field name attributeName reads or writes: through the script's name
  // map when mapped, else as given.
  const core::Name& fieldName(const Script& s, const std::string& attributeName, bool mapped,
                              LastAccess& last, bool matched) const;
  const core::Name& fieldNameAnew(const Script& s, const std::string& attributeName, bool mapped,
                                  uint64_t namesVersion, LastAccess& last) const;

  // A step's scripts read and write a few behaviours in turn, so a few
  // accesses are kept of each kind; a new one takes the oldest's place.
  static constexpr size_t kKeptAccesses = 4;
  struct KeptAccesses {
    std::array<LastAccess, kKeptAccesses> entries;
    uint8_t next = 0;
  };
  // The kept access of that behaviour and attribute name, else the one to
  // hold it next.
  // matched tells which: a kept access has both names already checked.
  static LastAccess& keptFor(KeptAccesses& kept, std::string_view behaviorName, std::string_view attributeName,
                             bool& matched);
  // The behaviour of a kept or new access.
  Behavior* findFor(std::string_view behaviorName, LastAccess& last, bool matched) const;

  mutable LastBehavior lastBehavior_;
  mutable KeptAccesses reads_;
  mutable KeptAccesses writes_;
};

}  // namespace com::tessary::behavior
