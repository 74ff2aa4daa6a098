/*
 * Builds a table of GL function pointers from a single macro list. The list is expanded once here
 * to declare the fields and once in load() to fill them, so a field and its lookup cannot drift
 * apart. Code reaches the one shared table through gl(), and load() has to succeed with a current
 * context before any entry is called. Loading again overwrites the same table, so references to it
 * stay valid.
 */
#pragma once
// The GL function table: every GL entry point the layer and the engine's
// shader passes use, loaded once per context with SDL_GL_GetProcAddress.
// Names drop the "gl" prefix and start lower-case (gl().drawArrays(...)).
// Scripts see the table of the current context as an object of its own
// ("platform.render.GL", through a core::ValueRef handle) with no members.

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <SDL_opengl.h>

namespace core {
// A forward declaration is enough, since this header only names the type in a reference return.
class Class;
}

namespace platform::render {

// Each row pairs a field name with the exact GL function name. The row X(clear, glClear) becomes a
// field clear with the type of glClear, and in load() a lookup of the string "glClear". Adding a
// function takes one row here, and its prototype must be visible from the GL header. Each row is
// also a requirement: load() reports failure if the driver lacks that function, so an optional one
// does not belong in this list. The row order decides which missing name is reported first.
#define DD_GL_FUNCTIONS(X)                                                          \
  X(getError, glGetError)                                        \
  X(getIntegerv, glGetIntegerv)                               \
  X(getString, glGetString)                                     \
  X(enable, glEnable)                                              \
  X(disable, glDisable)                                           \
  X(viewport, glViewport)                                        \
  X(scissor, glScissor)                                           \
  X(clearColor, glClearColor)                                  \
  X(clear, glClear)                                                 \
  X(clearStencil, glClearStencil)                            \
  X(clearDepth, glClearDepth)                                  \
  X(blendFunc, glBlendFunc)                                     \
  X(blendFuncSeparate, glBlendFuncSeparate)             \
  X(blendEquation, glBlendEquation)                         \
  X(blendEquationSeparate, glBlendEquationSeparate) \
  X(colorMask, glColorMask)                                     \
  X(depthMask, glDepthMask)                                     \
  X(stencilFunc, glStencilFunc)                               \
  X(stencilOp, glStencilOp)                                     \
  X(stencilMask, glStencilMask)                               \
  X(genTextures, glGenTextures)                               \
  X(deleteTextures, glDeleteTextures)                      \
  X(bindTexture, glBindTexture)                               \
  X(texImage2D, glTexImage2D)                                  \
  X(texSubImage2D, glTexSubImage2D)                         \
  X(texParameteri, glTexParameteri)                         \
  X(pixelStorei, glPixelStorei)                               \
  X(readPixels, glReadPixels)                                  \
  X(copyTexSubImage2D, glCopyTexSubImage2D)             \
  X(activeTexture, glActiveTexture)                         \
  X(createShader, glCreateShader)                            \
  X(shaderSource, glShaderSource)                            \
  X(compileShader, glCompileShader)                         \
  X(getShaderiv, glGetShaderiv)                               \
  X(getShaderInfoLog, glGetShaderInfoLog)                \
  X(deleteShader, glDeleteShader)                            \
  X(createProgram, glCreateProgram)                         \
  X(attachShader, glAttachShader)                            \
  X(bindAttribLocation, glBindAttribLocation)          \
  X(linkProgram, glLinkProgram)                               \
  X(getProgramiv, glGetProgramiv)                            \
  X(getProgramInfoLog, glGetProgramInfoLog)             \
  X(useProgram, glUseProgram)                                  \
  X(deleteProgram, glDeleteProgram)                         \
  X(getUniformLocation, glGetUniformLocation)          \
  X(getAttribLocation, glGetAttribLocation)             \
  X(uniform1i, glUniform1i)                                     \
  X(uniform1f, glUniform1f)                                     \
  X(uniform2f, glUniform2f)                                     \
  X(uniform4f, glUniform4f)                                     \
  X(uniform1fv, glUniform1fv)                                  \
  X(uniform4fv, glUniform4fv)                                  \
  X(uniformMatrix4fv, glUniformMatrix4fv)                \
  X(genBuffers, glGenBuffers)                                  \
  X(deleteBuffers, glDeleteBuffers)                         \
  X(bindBuffer, glBindBuffer)                                  \
  X(bufferData, glBufferData)                                  \
  X(bufferSubData, glBufferSubData)                         \
  X(vertexAttribPointer, glVertexAttribPointer)       \
  X(enableVertexAttribArray, glEnableVertexAttribArray)    \
  X(disableVertexAttribArray, glDisableVertexAttribArray) \
  X(drawArrays, glDrawArrays)                                  \
  X(drawElements, glDrawElements)                            \
  X(genFramebuffers, glGenFramebuffers)                   \
  X(deleteFramebuffers, glDeleteFramebuffers)          \
  X(bindFramebuffer, glBindFramebuffer)                   \
  X(framebufferTexture2D, glFramebufferTexture2D)    \
  X(framebufferRenderbuffer, glFramebufferRenderbuffer) \
  X(checkFramebufferStatus, glCheckFramebufferStatus)    \
  X(genRenderbuffers, glGenRenderbuffers)                \
  X(deleteRenderbuffers, glDeleteRenderbuffers)       \
  X(bindRenderbuffer, glBindRenderbuffer)                \
  X(renderbufferStorage, glRenderbufferStorage)       \
  X(finish, glFinish)                                              \
  X(flush, glFlush)

// Holds nothing but function pointers, so a call such as gl().clear(mask) goes through a field,
// not a method. Before a successful load() a field may be null, and calling it then is undefined
// behaviour.
struct GL {
  // Returns the same function-local static on each call, so the class has one identity and exists
  // as soon as it is first asked for.
  static core::Class& staticClass();
  // Registers the class for core::ValueRef<GL>, the handle type, and not for GL itself.
  static void registerClass();

// decltype takes the whole type from the prototype, including parameters and calling convention,
// so no signature is written by hand. That needs GL_GLEXT_PROTOTYPES defined before the GL header
// is first included. The operand is not evaluated, so naming ::glClear here creates no link-time
// reference to it.
#define DD_GL_MEMBER(member, name) decltype(&::name) member = nullptr;
  // Expands to one null-initialised pointer for each row. DD_GL_FUNCTIONS itself stays defined
  // afterwards, because load() expands it again.
  DD_GL_FUNCTIONS(DD_GL_MEMBER)
#undef DD_GL_MEMBER

  // Loads every entry point from the current context; the name of the first
  // missing one, or null when all were found.
  const char* load();
};

// The table of the current context (valid after the window made its context).
GL& gl();

}  // namespace platform::render
