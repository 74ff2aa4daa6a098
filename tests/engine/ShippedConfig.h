/*
 * Keeps a whole JSON configuration as one inline constant, so tests can parse it from memory and
 * several sources can include it.
 */
#pragma once
// The shipped configuration document, as the test fixture of the configuration
// and start-up tests.

namespace engine_test {

// Some settings appear at more than one level: gameScale is 1 under config-mobile and 3.0 under
// config-desktop, so an expected value depends on which section is read. Everything between the
// parentheses is part of the text, so notes cannot go inside it.
inline constexpr const char* kShippedConfig = R"({
  "stageWidth": 320,
  "stageHeight": 200,
  "initSceneID": 6,
  "physicsMode": "NORMAL_PHYSICS",
  "forceHiResAssets": true,
  "antialias": false,
  "pixelsnap": true,
  "disposeImages": false,
  "releaseMode": true,
  "showConsole": false,
  "debugDraw": false,
  "useGciLogging": false,
  "keys": {
    "shot": ["DOWN", "S", "X", "J"],
    "left": ["LEFT", "A"],
    "right": ["RIGHT", "D"],
    "jump": ["UP", "W"],
    "mute": ["M"],
    "start": ["SPACE"]
  },
  "toolsetInterfaceHost": "localhost",
  "toolsetInterfacePort": 18525,
  "buildConfig": {"debug": false, "extra": [], "platform": "mac"},
  "config-mobile": {
    "adPositionBottom": true,
    "autorotate": false,
    "gameScale": 1,
    "landscape": false,
    "testAds": false,
    "toolsetInterfaceHost": "127.0.0.1",
    "config-android": {"disableBackButton": false, "scaleMode": "NO_SCALING", "scales": ["1x"]},
    "config-ios": {"scaleMode": "NO_SCALING", "scales": ["1x"]}
  },
  "config-desktop": {
    "gameScale": 3.0,
    "scaleMode": "NO_SCALING",
    "scales": ["1x"],
    "startInFullScreen": false
  }
}
)";

}  // namespace engine_test
