/*
 * Joins an element's direct text and CDATA children in document order, leaving out text inside
 * nested elements.
 */
#include "platform/io/Xml.h"

namespace platform::io {

std::string elementText(const pugi::xml_node& element) {
  std::string out;
  for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
  }
  return out;
}

}  // namespace platform::io
