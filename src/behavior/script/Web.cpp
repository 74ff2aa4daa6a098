// Web calls: opening addresses in the browser, GET and POST requests with a
// completion callback, the share link and the font renderer's escapes. Every
// address goes through platform::net, which accepts only http and https.
#include <cstdio>

#include "behavior/Script.h"
#include "behavior/TimedTask.h"
#include "core/ClassBuilder.h"
#include "core/ThrownString.h"
#include "core/Trace.h"
#include "engine/Engine.h"
#include "models/Actor.h"
#include "platform/events/EventNames.h"
#include "platform/events/EventObject.h"
#include "platform/net/URLLoader.h"
#include "platform/net/URLRequest.h"
#include "platform/net/UrlOpener.h"

namespace com::tessary::behavior {

namespace net = platform::net;
using platform::events::EventObject;

namespace {

core::Ref<core::Function> orDefaultHandler(const core::Ref<core::Function>& onComplete) {
  if (onComplete) return onComplete;
  return core::Function::make([](core::Args a) {
    Script::defaultURLHandler(core::arg(a, 0).asRef<EventObject>());
    return core::Dynamic();
  });
}

// Starts the request; the loader keeps itself alive while it runs, and the
// callback reaches it through the event's target. Null when the address is
// refused (traced).
core::Ref<net::URLLoader> startLoader(const net::URLRequest& request, core::Ref<core::Function> onComplete) {
  try {
    auto loader = core::make<net::URLLoader>(&request);
    loader->addEventListener(platform::events::names::COMPLETE, [onComplete](platform::events::Event& e) {
      (*onComplete)(core::make<EventObject>(e));
    });
    return loader;
  } catch (const core::ThrownString&) {
    DD_TRACE("Cannot open URL.");
    return nullptr;
  }
}

void appendHex(std::string& out, uint32_t v, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*X", digits, v);
  out += buf;
}

// The code point of the UTF-8 sequence of n bytes at p, or -1 when it is
// malformed (a stray or missing continuation byte, an overlong form, a
// surrogate or a value past U+10FFFF).
int32_t decodeUtf8(const unsigned char* p, size_t n) {
  static const uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (n == 1) return p[0] < 0x80 ? p[0] : -1;
  uint32_t cp = p[0] & (0x7F >> n);
  for (size_t i = 1; i < n; ++i) {
    if ((p[i] & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  return static_cast<int32_t>(cp);
}

}  // namespace

void Script::openURLInBrowser(const std::string& address) {
  if (!net::openURL(address)) DD_TRACE("Cannot open URL.");
}

void Script::visitURL(const std::string& address, const Callback& onComplete) {
  net::URLRequest request(address);
  request.method = "GET";
  startLoader(request, orDefaultHandler(onComplete));
}

void Script::postToURL(const std::string& address, const std::string& variables, const Callback& onComplete) {
  net::URLRequest request(address);
  request.method = "POST";
  if (!variables.empty()) request.data = net::URLVariables(variables);
  core::Ref<net::URLLoader> loader = startLoader(request, orDefaultHandler(onComplete));
  if (!loader || !engine) return;
  // After 500 ms of game time the request is closed: a response still on
  // its way is dropped and never calls back. The task keeps the loader.
  auto close = core::Function::make([loader](core::Args) {
    loader->close();
    return core::Dynamic();
  });
  engine->addTask(core::Dynamic(core::make<TimedTask>(close, 500, false, nullptr)));
}

void Script::defaultURLHandler(const core::Ref<EventObject>& event) {
  if (!event) return;
  if (auto* loader = dynamic_cast<net::URLLoader*>(event->target.get()))
    DD_TRACE("Visited URL: " + loader->data());
}

std::string Script::convertToPseudoUnicode(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (size_t pos = 0; pos < text.size();) {
    unsigned char lead = bytes[pos];
    size_t n = lead < 192 ? 1 : lead < 224 ? 2 : lead < 240 ? 3 : lead < 248 ? 4 : 1;
    if (pos + n > text.size()) return text;
    int32_t cp = decodeUtf8(bytes + pos, n);
    if (cp < 0) return text;
    if (cp < 128) {
      out += static_cast<char>(cp);
    } else {
      // The font renderer reads exactly four digits: a code point beyond
      // them shows as the replacement character rather than a wrong glyph.
      out += "~x";
      appendHex(out, cp > 0xFFFF ? 0xFFFD : static_cast<uint32_t>(cp), 4);
    }
    pos += n;
  }
  return out;
}

void Script::simpleTweet(const std::string& message, const std::string& link) {
  std::string text = message + " " + link, encoded;
  for (unsigned char c : text) {
    bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                std::string_view("!'()*-._").find(static_cast<char>(c)) != std::string_view::npos;
    if (keep) {
      encoded += static_cast<char>(c);
    } else {
      encoded += '%';
      appendHex(encoded, c, 2);
    }
  }
  openURLInBrowser(std::string(SHARE_BASE) + "/home?status=" + encoded);
}

void script::registerWeb(core::ClassBuilder<Script>& b) {
  using S = Script;
  b.staticMethod("openURLInBrowser", &S::openURLInBrowser)
      .staticMethod("visitURL", &S::visitURL, {core::Dynamic()})
      .staticMethod("postToURL", &S::postToURL, {"", core::Dynamic()})
      .staticMethod("defaultURLHandler", &S::defaultURLHandler)
      .staticMethod("convertToPseudoUnicode", &S::convertToPseudoUnicode)
      .staticMethod("simpleTweet", &S::simpleTweet);
}

}  // namespace com::tessary::behavior
