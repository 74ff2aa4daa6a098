#include "support/GraphicsDriverModules.h"

#include <cstring>
#include <initializer_list>

bool testsupport::isGraphicsDriverModule(const char* path) noexcept {
  if (path == nullptr) return false;
  const char* slash = std::strrchr(path, '/');
  const char* file = slash ? slash + 1 : path;
  // Mesa's DRI drivers, by their file name: a folder's name says nothing of what it holds.
  constexpr const char* kDriSuffix = "_dri.so";
  const size_t length = std::strlen(file), suffix = std::strlen(kDriSuffix);
  if (length > suffix && std::strcmp(file + length - suffix, kDriSuffix) == 0) return true;
  for (const char* prefix : {"libgallium", "libLLVM", "libEGL_mesa.so", "libGLX_mesa.so", "libglapi.so",
                             "libGLdispatch.so", "libEGL.so", "libGL.so", "libGLX.so"})
    if (std::strncmp(file, prefix, std::strlen(prefix)) == 0) return true;
  return false;
}
