/*
 * Checks an address and passes it to a replaceable opener function. openURL() turns the
 * ThrownString of a rejected address into a log line and false, so the opener sees only addresses
 * that passed checkUrl().
 */
#include "platform/net/UrlOpener.h"

#include <SDL.h>

#include "core/ThrownString.h"
#include "platform/net/HttpTransfer.h"
#include "platform/sys/Log.h"

namespace platform::net {

namespace {

// SDL starts the desktop's opener with an argument vector (fork and exec).
bool desktopOpener(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  platform::log(LogWarning, std::string("web: cannot start the browser: ") + SDL_GetError());
  return false;
}

// A function-local static, built on first use, so setUrlOpener() works however early it is called.
std::function<bool(const std::string&)>& opener() {
  static std::function<bool(const std::string&)> f = desktopOpener;
  return f;
}

}  // namespace

bool openURL(const std::string& url, const std::string&) {
  try {
    HttpTransfer::checkUrl(url);
  } catch (const core::ThrownString&) {
    platform::log(LogWarning, "web: not opening \"" + url + "\": only http and https addresses are opened");
    return false;
  }
  return opener()(url);
}

void setUrlOpener(std::function<bool(const std::string&)> f) { opener() = f ? std::move(f) : desktopOpener; }

}  // namespace platform::net
