/*
 * Fills the GL function table by name and exposes it to reflection as a class without members.
 */
#include "platform/render/GL.h"

#include <SDL.h>

#include "core/ClassBuilder.h"
#include "core/ValueRef.h"

namespace platform::render {

// Stops at the first missing name; entries before it are already set, later ones keep their old
// value.
const char* GL::load() {
#define DD_GL_LOAD(member, name)                                           \
  member = reinterpret_cast<decltype(&::name)>(SDL_GL_GetProcAddress(#name)); \
  if (!member) return #name;
  DD_GL_FUNCTIONS(DD_GL_LOAD)
#undef DD_GL_LOAD
  return nullptr;
}

core::Class& GL::staticClass() {
  static core::Class c{"platform.render.GL"};
  return c;
}

void GL::registerClass() { core::ClassBuilder<core::ValueRef<GL>>{staticClass()}; }

GL& gl() {
  static GL table;
  return table;
}

}  // namespace platform::render
