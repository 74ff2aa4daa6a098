/*
 * Joins the parts of a fault into one line and appends it, dropping the parentheses when where is
 * empty.
 */
#include "Diagnostics.h"

namespace zrfc {

void Diagnostics::fault(const std::string& source, const std::string& path, const std::string& where,
                        const std::string& problem) {
  std::string text = source + ": " + path;
  if (!where.empty()) text += " (" + where + ")";
  lines_.push_back(text + ": " + problem);
}

}  // namespace zrfc
