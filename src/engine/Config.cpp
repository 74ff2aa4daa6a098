/*
 * Turns a JSON document into the typed settings and, on a later load, makes the engine follow what
 * changed. Text is parsed into core values, loadMap flattens the platform sections into data, and
 * setStaticFields copies data into the statics. Only then is the previous document compared with
 * the new one, key by key, because the reactions read the new statics. Small changes are applied
 * on the spot, while reloads are collected and run once at the end.
 */
#include "engine/Config.h"

#include <nlohmann/json.hpp>

#include "core/ClassBuilder.h"
#include "core/Reflect.h"
#include "core/Trace.h"
#include "box2D/dynamics/B2DebugDraw.h"
#include "box2D/dynamics/B2DebugDrawTarget.h"
#include "engine/Engine.h"
#include "engine/Universal.h"
#include "graphics/Scale.h"
#include "graphics/ScaleMode.h"
#include "input/Input.h"
#include "models/PhysicsMode.h"
#include "platform/sys/BuildDefines.h"
#include "utils/Utils.h"

namespace com::tessary {

// These zero values last only until the first load; setStaticFields then assigns each setting
// anew, whether or not the document names it.
bool Config::landscape = false;
bool Config::autorotate = false;
int32_t Config::scaleMode = 0;
int32_t Config::stageWidth = 0;
int32_t Config::stageHeight = 0;
int32_t Config::initSceneID = 0;
int32_t Config::physicsMode = 0;
double Config::gameScale = 0.0;
bool Config::forceHiResAssets = false;
bool Config::antialias = false;
bool Config::pixelsnap = false;
bool Config::startInFullScreen = false;
bool Config::disposeImages = false;
bool Config::adPositionBottom = false;
bool Config::testAds = false;
bool Config::releaseMode = false;
bool Config::showConsole = false;
bool Config::debugDraw = false;
bool Config::disableBackButton = false;
bool Config::useGciLogging = false;
core::Ref<core::StringMap> Config::keys;
core::Ref<core::Array> Config::scales;
core::Dynamic Config::toolsetInterfaceHost;
core::Dynamic Config::toolsetInterfacePort;
core::Dynamic Config::buildConfig;
core::Dynamic Config::data;

namespace {

core::Ref<core::StringMap> buildDefines() {
  auto d = core::make<core::StringMap>();
  for (const auto& [name, value] : platform::sys::buildDefines()) d->set(name, core::Dynamic(value));
  return d;
}

// Recurses through arrays and objects, so the result shares nothing with the JSON tree, which can
// be dropped afterwards.
core::Dynamic fromJson(const nlohmann::ordered_json& j) {
  switch (j.type()) {
    case nlohmann::ordered_json::value_t::boolean:
      return core::Dynamic(j.get<bool>());
    case nlohmann::ordered_json::value_t::number_integer:
    case nlohmann::ordered_json::value_t::number_unsigned: {
      // Whole numbers beyond 32 bits keep their value as Float.
      double d = j.get<double>();
      // Both bounds are exact as doubles, so the test is precise at the edges: 2147483647 becomes
      // an Int, 2147483648 a Float. The 64-bit read happens only inside this range and cannot
      // overflow.
      if (d >= -2147483648.0 && d <= 2147483647.0) return core::Dynamic(static_cast<int32_t>(j.get<int64_t>()));
      return core::Dynamic(d);
    }
    // A number written with a fraction or an exponent stays Float even when it is whole: 2.0 does
    // not become Int 2.
    case nlohmann::ordered_json::value_t::number_float:
      return core::Dynamic(j.get<double>());
    case nlohmann::ordered_json::value_t::string:
      return core::Dynamic(j.get_ref<const std::string&>());
    case nlohmann::ordered_json::value_t::array: {
      auto a = core::make<core::Array>();
      for (const auto& e : j) a->push(fromJson(e));
      return core::Dynamic(a);
    }
    case nlohmann::ordered_json::value_t::object: {
      auto m = core::make<core::StringMap>();
      // Members go in document order, which decides in loadMap which of two values for the same
      // setting wins.
      for (auto it = j.begin(); it != j.end(); ++it) m->set(it.key(), fromJson(it.value()));
      return core::Dynamic(m);
    }
    // JSON null ends up here and becomes a null value.
    default:
      return core::Dynamic();
  }
}

core::Dynamic member(const core::StringMap& m, const char* key) { return m.get(std::string_view(key)); }

// Text of a name-valued setting: null stays empty, so it matches no name.
std::string nameOf(const core::Dynamic& v) { return v.isNull() ? std::string() : v.toString(); }

}  // namespace

// Built once, when statics are initialised. loadMap treats a null map as having no defines, so
// every platform section is then dropped.
core::Ref<core::StringMap> Config::defines = buildDefines();

core::Dynamic Config::parse(const std::string& text) { return fromJson(nlohmann::ordered_json::parse(text)); }

// Works on a new map, so adding or removing members of the result does not touch obj. The result
// is never null, which lets setStaticFields read from it without a check.
core::Ref<core::StringMap> Config::asMap(const core::Dynamic& obj) {
  auto out = core::make<core::StringMap>();
  if (auto* m = obj.as<core::StringMap>())
    for (auto& [k, v] : *m) out->set(k, v);
  return out;
}

// Later members overwrite earlier ones. With the define "desktop" present, {"stageWidth": 800,
// "config-desktop": {"stageWidth": 1024}} gives 1024; with the section placed first, the plain 800
// would win. Without the define the result is 800 in either order.
core::Dynamic Config::loadMap(const core::Dynamic& source, const core::Dynamic& target) {
  auto* src = source.as<core::StringMap>();
  auto* dst = target.as<core::StringMap>();
  // Also covers a section whose value is not an object: it contributes nothing.
  if (!src || !dst) return target;
  static constexpr std::string_view kPrefix = "config-";
  for (auto& [name, value] : *src) {
    // A name shorter than the prefix compares unequal and counts as an ordinary setting.
    if (name.compare(0, kPrefix.size(), kPrefix) == 0) {
      // The define is the rest of the name, "desktop" for "config-desktop". A section inside a
      // section therefore needs both defines, and a section without its define is not copied into
      // target at all.
      if (defines && defines->exists(std::string_view(name).substr(kPrefix.size()))) loadMap(value, target);
    } else {
      dst->set(name, value);
    }
  }
  return target;
}

// Reads only data, so it can be run again on its own after data has been altered.
void Config::setStaticFields() {
  core::Ref<core::StringMap> m = asMap(data);
  landscape = member(*m, "landscape").toBool();
  autorotate = member(*m, "autorotate").toBool();
  scaleMode = graphics::ScaleMode::fromString(nameOf(member(*m, "scaleMode")));
  stageWidth = member(*m, "stageWidth").toInt();
  stageHeight = member(*m, "stageHeight").toInt();
  initSceneID = member(*m, "initSceneID").toInt();
  physicsMode = models::PhysicsMode::fromString(nameOf(member(*m, "physicsMode")));
  gameScale = member(*m, "gameScale").toFloat();
  forceHiResAssets = member(*m, "forceHiResAssets").toBool();
  antialias = member(*m, "antialias").toBool();
  pixelsnap = member(*m, "pixelsnap").toBool();
  startInFullScreen = member(*m, "startInFullScreen").toBool();
  disposeImages = member(*m, "disposeImages").toBool();
  adPositionBottom = member(*m, "adPositionBottom").toBool();
  testAds = member(*m, "testAds").toBool();
  releaseMode = member(*m, "releaseMode").toBool();
  showConsole = member(*m, "showConsole").toBool();
  debugDraw = member(*m, "debugDraw").toBool();
  disableBackButton = member(*m, "disableBackButton").toBool();
  useGciLogging = member(*m, "useGciLogging").toBool();
  // A missing or malformed member yields an empty map, so keys is not null after a load.
  keys = asMap(member(*m, "keys"));
  core::Dynamic s = member(*m, "scales");
  // Anything but a list gives null, which stays distinct from an empty list of scales.
  if (auto* list = s.as<core::Array>()) {
    auto out = core::make<core::Array>();
    for (const core::Dynamic& e : list->items()) out->push(core::Dynamic(graphics::Scale::fromString(nameOf(e))));
    scales = out;
  } else {
    scales = nullptr;
  }
  core::Dynamic host = member(*m, "toolsetInterfaceHost");
  // Null is kept as null; converting it would turn a missing host into text.
  toolsetInterfaceHost = host.isNull() ? core::Dynamic() : core::Dynamic(host.toString());
  toolsetInterfacePort = member(*m, "toolsetInterfacePort");
  buildConfig = member(*m, "buildConfig");
}

void Config::load() {
  // An absent document parses as empty text, which the JSON reader refuses.
  std::optional<std::string> text = utils::Utils::getConfigText("config/game-config.json");
  loadFromString(text ? *text : std::string());
}

void Config::loadFromString(const std::string& text, bool reactToChanges) {
  // data is replaced below, not edited, so this reference still shows the old document when the
  // two are compared.
  core::Dynamic previous = data;
  core::Dynamic parsed = parse(text);  // throws before anything changes
  // The target is a new map each time, so settings absent from the new document do not linger from
  // the last one.
  data = loadMap(parsed, core::Dynamic(core::make<core::StringMap>()));
  setStaticFields();
  // The first load has nothing to compare with and causes no reaction, whatever reactToChanges
  // says.
  if (!reactToChanges || previous.isNull()) return;

  auto* before = previous.as<core::StringMap>();
  auto* after = data.as<core::StringMap>();
  bool gameReload = false;
  bool screenReload = false;
  auto compare = [&](const std::string& key) {
    // Values are compared by their text, so lists and maps count as changed only when their
    // printed form differs.
    std::string oldText = before->get(key).toString();
    std::string newText = after->get(key).toString();
    if (oldText == newText) return;
    DD_TRACE("value of " + key + " changed: " + oldText + " -> " + newText);
    Engine* engine = Engine::engine.get();
    if (key == "debugDraw") {
      // Switching debug drawing off also clears the sprite, since the shapes drawn last would
      // otherwise stay visible.
      Engine::DEBUG_DRAW = debugDraw;
      if (!debugDraw && Engine::debugDrawer)
        if (box2D::dynamics::B2DebugDrawTarget* sprite = Engine::debugDrawer->getSprite()) sprite->clear();
    } else if (key == "disposeImages" || key == "physicsMode") {
      // Reloads are only noted here and run after the loop, so several changed keys cause a single
      // reload.
      gameReload = true;
    } else if (key == "antialias" || key == "forceHiResAssets" || key == "gameScale" || key == "scaleMode" ||
               key == "scales" || key == "stageHeight" || key == "stageWidth") {
      screenReload = true;
    } else if (key == "keys") {
      Input::loadInputConfig();
    } else if (key == "releaseMode" || key == "useGciLogging") {
      // Tracing follows the new releaseMode, even when useGciLogging is the key that changed.
      Universal::setupTracing(!releaseMode);
    } else if (key == "showConsole") {
      if (engine) engine->setStatsVisible(showConsole);
    }
  };
  // Only the keys of the previous document are compared: a key the new one
  // adds takes effect in its static, untraced and without a reaction.
  for (auto& [key, value] : *before) compare(key);

  if (!Engine::engine) return;  // nothing to reload yet
  // A game reload takes the place of a screen reload: if physicsMode and gameScale change
  // together, only the game reload runs.
  if (gameReload)
    Universal::reloadGame();
  else if (screenReload)
    Engine::engine->reloadScreen();
}

void Config::registerClass() {
  // Config does not derive from core::Object and has no class object of its own, so one is made
  // here and filled through a builder for the base class.
  static core::Class cls("com.tessary.Config");
  core::ClassBuilder<core::Object> b(cls);
  b.staticField("landscape", &landscape)
      .staticField("autorotate", &autorotate)
      .staticField("scaleMode", &scaleMode)
      .staticField("stageWidth", &stageWidth)
      .staticField("stageHeight", &stageHeight)
      .staticField("initSceneID", &initSceneID)
      .staticField("physicsMode", &physicsMode)
      .staticField("gameScale", &gameScale)
      .staticField("forceHiResAssets", &forceHiResAssets)
      .staticField("antialias", &antialias)
      .staticField("pixelsnap", &pixelsnap)
      .staticField("startInFullScreen", &startInFullScreen)
      .staticField("disposeImages", &disposeImages)
      .staticField("adPositionBottom", &adPositionBottom)
      .staticField("testAds", &testAds)
      .staticField("releaseMode", &releaseMode)
      .staticField("showConsole", &showConsole)
      .staticField("debugDraw", &debugDraw)
      .staticField("disableBackButton", &disableBackButton)
      .staticField("useGciLogging", &useGciLogging)
      .staticField("keys", &keys)
      .staticField("scales", &scales)
      .staticField("toolsetInterfaceHost", &toolsetInterfaceHost)
      .staticField("toolsetInterfacePort", &toolsetInterfacePort)
      .staticField("buildConfig", &buildConfig)
      .staticField("data", &data)
      .staticField("defines", &defines)
      .staticFunction("load", [](core::Args) { load(); return core::Dynamic(); })
      .staticFunction("loadFromString",
                      [](core::Args a) {
                        const core::Dynamic& react = core::arg(a, 1);
                        // A null second argument counts as true, matching the default of the C++
                        // parameter.
                        loadFromString(core::arg(a, 0).toString(), react.isNull() || react.toBool());
                        return core::Dynamic();
                      })
      .staticFunction("loadMap", [](core::Args a) { return loadMap(core::arg(a, 0), core::arg(a, 1)); })
      .staticFunction("setStaticFields", [](core::Args) { setStaticFields(); return core::Dynamic(); })
      .staticFunction("asMap", [](core::Args a) { return core::Dynamic(asMap(core::arg(a, 0))); });
}

}  // namespace com::tessary
