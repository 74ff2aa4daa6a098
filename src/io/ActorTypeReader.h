#pragma once
// Builds an ActorType from an actor type record: its body definition, group,
// sprite, physics mode and behaviours (plus its event behaviour). No state.

#include "io/AbstractReader.h"

namespace com::tessary::io {

class ActorTypeReader : public AbstractReader {
  DD_OBJECT(ActorTypeReader)

 public:
  // "ZrfActorType".
  bool accepts(const std::string& typeName) const override;
  core::Ref<models::Resource> read(::zrf::core::ZrfObject& record) const override;
};

}  // namespace com::tessary::io
