#pragma once
// Builds a Font from a font record. No state.

#include "io/AbstractReader.h"

namespace com::tessary::io {

class FontReader : public AbstractReader {
  DD_OBJECT(FontReader)

 public:
  // "ZrfFont".
  bool accepts(const std::string& typeName) const override;
  core::Ref<models::Resource> read(::zrf::core::ZrfObject& record) const override;
};

}  // namespace com::tessary::io
