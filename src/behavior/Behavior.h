#pragma once
// A behaviour: a definition read from the behaviour file (no owner, no
// engine) or a use attached to a scene or actor. Holds its attribute map;
// the script and class lookup come with the behaviour work.

#include <cstdint>
#include <string>

#include "core/Maps.h"

namespace com::tessary::behavior {

class Behavior : public core::Object {
  DD_OBJECT(Behavior)

 public:
  Behavior(core::Dynamic parent, core::Dynamic engine, int32_t ID, std::string name, std::string classname,
           bool enabled, bool drawable, core::Ref<core::StringMap> attributes, std::string type, bool isEvent);

  core::Dynamic parent;
  core::Dynamic engine;
  bool enabled;
  bool drawable;
  bool isEvent;
  int32_t ID;
  std::string name;
  std::string type;
  std::string classname;
  // Attribute identifier in decimal to Attribute.
  core::Ref<core::StringMap> attributes;
};

}  // namespace com::tessary::behavior
