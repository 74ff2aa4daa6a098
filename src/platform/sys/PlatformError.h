#pragma once
// The layer's error type: an id, a kind and a message. It propagates through
// engine dispatch (unlike core::ThrownString, which listeners trace and skip).

#include <stdexcept>
#include <string>

namespace platform::sys {

class PlatformError : public std::runtime_error {
 public:
  enum class Kind { Generic, EndOfFile, Range, Argument, InvalidImage, Store, Context };

  PlatformError(Kind kind, int errorID, const std::string& message)
      : std::runtime_error(message), errorID(errorID), kind(kind) {}
  PlatformError(Kind kind, const std::string& message) : PlatformError(kind, 0, message) {}

  // errorID 2030 "End of file was encountered."
  static PlatformError endOfFile() { return PlatformError(Kind::EndOfFile, 2030, "End of file was encountered."); }

  int errorID;
  Kind kind;
};

}  // namespace platform::sys
