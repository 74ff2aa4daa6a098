#pragma once
// What the application asks of its window and GL context. A plain value type.

#include <optional>
#include <string>

#include "platform/io/Json.h"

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
  bool resizable = false;
  bool borderless = false;
  bool fullscreen = false;
  bool hidden = false;
  bool maximized = false;
  bool minimized = false;
  std::optional<int> x, y;
  io::Json parameters = io::Json::object();  // stored only
  Context context;
};

}  // namespace platform::app
