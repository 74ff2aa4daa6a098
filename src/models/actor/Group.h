#pragma once
// A run-time actor group of the current scene: identifier, name and the
// actors added to it, in adding order. A group never forgets an actor during
// a scene. Holds its actors in a shared list.

#include <cstdint>
#include <string>

#include "core/Array.h"

namespace com::tessary::models::actor {

class Group : public core::Object {
  DD_OBJECT(Group)

 public:
  Group(int32_t ID, std::string name);

  core::Ref<core::Array> list;
  std::string name;
  int32_t ID;
  // "[Group 3,Actors]".
  std::string sID;

  void addChild(const core::Dynamic& actor) { list->push(actor); }
  // Intentionally empty: the actor stays listed until the next scene.
  void removeChild(const core::Dynamic& actor) { (void)actor; }
  std::string toString() const override { return sID; }
};

}  // namespace com::tessary::models::actor
