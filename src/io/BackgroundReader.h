#pragma once
// Builds an image background, or a scrolling one when it has a velocity,
// from a background record. No state.

#include "io/AbstractReader.h"

namespace com::tessary::io {

class BackgroundReader : public AbstractReader {
  DD_OBJECT(BackgroundReader)

 public:
  // "ZrfBackground".
  bool accepts(const std::string& typeName) const override;
  core::Ref<models::Resource> read(::zrf::core::ZrfObject& record) const override;
};

}  // namespace com::tessary::io
