#pragma once
// A text thrown by script code. Listener dispatch traces it and goes on;
// every other exception propagates (see ListenerList).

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

}  // namespace core
