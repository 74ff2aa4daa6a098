#pragma once
// XML is read with pugixml directly; this adds the one helper the font and
// shader documents need.

#include <pugixml.hpp>
#include <string>

namespace platform::io {

// The element's text, whether it is plain character data or a CDATA section.
std::string elementText(const pugi::xml_node& element);

}  // namespace platform::io
