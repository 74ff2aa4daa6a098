#pragma once
// A text thrown by script code. Listener dispatch traces it and goes on;
// every other exception propagates (see ListenerList). A FatalThrownString is
// a thrown text that no handler goes on after.

#include <exception>
#include <string>

namespace core {

class ThrownString : public std::exception {
 public:
  explicit ThrownString(std::string text) : text_(std::move(text)) {}
  const std::string& text() const noexcept { return text_; }
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  std::string text_;
};

// A thrown text after which the program cannot go on correctly, such as a game
// data file refused while the game runs: each handler that traces a thrown
// text and goes on (listener dispatch, timed tasks, the behaviours' calls)
// passes this one on, so it ends the program as it would at start-up.
class FatalThrownString : public ThrownString {
 public:
  using ThrownString::ThrownString;
};

}  // namespace core
