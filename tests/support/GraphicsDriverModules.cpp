#include "support/GraphicsDriverModules.h"

#include <cstring>
#include <initializer_list>

bool testsupport::isGraphicsDriverModule(const char* path) noexcept {
  if (path == nullptr) return false;
  const char* slash = std::strrchr(path, '/');
  const char* file = slash ? slash + 1 : path;
  if (slash && std::strstr(path, "/dri/")) return true;
  for (const char* prefix : {"libgallium", "libLLVM", "libEGL_mesa.so", "libGLX_mesa.so", "libglapi.so",
                             "libGLdispatch.so", "libEGL.so", "libGL.so", "libGLX.so"})
    if (std::strncmp(file, prefix, std::strlen(prefix)) == 0) return true;
  return false;
}
