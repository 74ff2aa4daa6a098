#pragma once
// What the application asks of its window and GL context. A plain value type.

#include <optional>
#include <string>

#include "core/Dynamic.h"
#include "core/Maps.h"

namespace platform::app {

struct WindowAttributes {
  struct Context {
    int antialiasing = 0;  // MSAA samples
    uint32_t background = 0x000000;
    int colorDepth = 32;
    bool depth = true;
    bool stencil = true;
    bool hardware = true;
    bool vsync = false;
    std::string type;  // stored only
  };

  std::string title;
  int width = 960;
  int height = 600;
  double frameRate = 60;
  // A drawable at the display's own pixel density where the system offers one.
  bool allowHighDPI = false;
  bool alwaysOnTop = false;
  bool resizable = false;
  bool borderless = false;
  bool fullscreen = false;
  bool hidden = false;
  bool maximized = false;
  bool minimized = false;
  std::optional<int> x, y;
  // A page element to draw into: desktop windows have none, so it is stored only.
  core::Dynamic element;
  core::Dynamic parameters = core::Dynamic(core::make<core::StringMap>());  // stored only
  Context context;
};

}  // namespace platform::app
