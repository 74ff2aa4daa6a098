/*
 * Builds the message text before the runtime_error base is constructed, with both constructors
 * sharing one helper.
 */
#include "ContentError.h"

namespace tools::content {

namespace {
std::string compose(const std::string& file, const std::string& where, const std::string& reason) {
  std::string text = file + ": ";
  if (!where.empty()) text += where + ": ";
  return text + reason;
}
}  // namespace

ContentError::ContentError(const std::string& file, const std::string& where, const std::string& reason)
    : std::runtime_error(compose(file, where, reason)) {}

ContentError::ContentError(const std::string& file, int line, const std::string& reason)
    : std::runtime_error(compose(file, "line " + std::to_string(line), reason)) {}

}  // namespace tools::content
