#pragma once
// The error of the record-format library: a bare message text, raised for a
// malformed or foreign data file and for writes on a reader. Being a
// core::ThrownString, it reaches callers exactly as the system raises texts.

#include <string>

#include "core/ThrownString.h"

namespace zrf {

class ZrfError : public ::core::ThrownString {
 public:
  explicit ZrfError(std::string text) : ::core::ThrownString(std::move(text)) {}
};

}  // namespace zrf
