#pragma once
// The game's start-up settings as typed statics, read from the packaged JSON
// document "config/game-config.json". Members named "config-" + a define are
// platform sections, applied only when the build has that define. A later
// document can be applied at run time: changed keys are traced and the engine
// follows them (input bindings, screen reload or game reload). Static only.

#include <cstdint>
#include <string>

#include "core/Dynamic.h"
#include "core/Maps.h"

namespace com::tessary {

class Config {
 public:
  // The 25 settings, in the order setStaticFields assigns them.
  static bool landscape;
  static bool autorotate;
  static int32_t scaleMode;  // graphics::ScaleMode value
  static int32_t stageWidth;
  static int32_t stageHeight;
  static int32_t initSceneID;
  static int32_t physicsMode;  // models::PhysicsMode value
  static double gameScale;
  static bool forceHiResAssets;
  static bool antialias;
  static bool pixelsnap;
  static bool startInFullScreen;
  static bool disposeImages;
  static bool adPositionBottom;
  static bool testAds;
  static bool releaseMode;
  static bool showConsole;
  static bool debugDraw;
  static bool disableBackButton;
  static bool useGciLogging;
  static core::Ref<core::StringMap> keys;  // control name -> core::Array of key names
  static core::Ref<core::Array> scales;    // shared graphics::Scale instances, or null
  static core::Dynamic toolsetInterfaceHost;
  static core::Dynamic toolsetInterfacePort;
  static core::Dynamic buildConfig;

  // The merged document of the last load (a core::StringMap), null before.
  static core::Dynamic data;
  // Build-time defines; a define's presence is what sections test.
  static core::Ref<core::StringMap> defines;

  // Reads the embedded document and applies it. A missing or malformed
  // document throws the JSON reader's error and changes nothing.
  static void load();
  // Parses and applies text; unless reactToChanges is false, changes from the
  // previous document are traced and reacted to.
  static void loadFromString(const std::string& text, bool reactToChanges = true);
  // Copies the settings of source into target, descending into the platform
  // sections whose define is present. Returns target.
  static core::Dynamic loadMap(const core::Dynamic& source, const core::Dynamic& target);
  static void setStaticFields();
  // A new string map of the members of obj; empty for anything but a map.
  static core::Ref<core::StringMap> asMap(const core::Dynamic& obj);

  // The document as core values: objects as string maps in document order,
  // arrays as core::Array, integral numbers Int, other numbers Float.
  static core::Dynamic parse(const std::string& text);

  static void registerClass();
};

}  // namespace com::tessary
