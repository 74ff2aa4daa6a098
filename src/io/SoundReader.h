#pragma once
// Builds a Sound from a sound record. No state.

#include "io/AbstractReader.h"

namespace com::tessary::io {

class SoundReader : public AbstractReader {
  DD_OBJECT(SoundReader)

 public:
  // "ZrfMusic".
  bool accepts(const std::string& typeName) const override;
  core::Ref<models::Resource> read(::zrf::core::ZrfObject& record) const override;
};

}  // namespace com::tessary::io
