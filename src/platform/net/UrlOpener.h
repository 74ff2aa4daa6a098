#pragma once
// Opening an address in the user's browser. Only http and https addresses are
// opened, and the address reaches the desktop's opener as one argument of an
// argument vector, never through a shell.

#include <functional>
#include <string>

namespace platform::net {

// False (and logged) for another scheme or an address that does not parse;
// otherwise whether the opener was started. `target` is accepted for callers
// that name a window; the desktop opener has no use for it.
bool openURL(const std::string& url, const std::string& target = "_blank");
// Replaces the opener (tests record the address); an empty function restores
// the desktop's opener.
void setUrlOpener(std::function<bool(const std::string& url)> opener);

}  // namespace platform::net
