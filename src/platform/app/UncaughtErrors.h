#pragma once
// The route of errors nobody caught: the application's guard and engine code
// that catches an error itself offer it as "uncaughtError" on the root
// loader record; a listener that calls preventDefault() keeps the run going.

#include <exception>
#include <string>

namespace platform::app {

// The text of an error: "Error #<id>: <message>" for platform errors (unless
// the message already starts with "Error #"), the thrown text, what() of
// other standard exceptions, "unknown error" otherwise.
std::string errorText(const std::exception_ptr& error);
// Dispatches "uncaughtError"; true when a listener prevented the default.
bool reportUncaughtError(std::exception_ptr error);

}  // namespace platform::app
