// The program's own threads: a std::thread and a raw pthread that the test binary starts
// itself have every block of their own counted, one by one, the first of them included,
// which the thread makes inside a GL call: the driver calls the program's debug callback
// while the call runs, with the driver's code just below on the stack. The driver's own
// blocks there are the driver's. A thread the counter took for the driver's would count
// none of the thread's blocks after; a block taken for the driver's by the frames near
// it would go uncounted.
#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "support/AllocationCounter.h"

namespace {

// An OpenGL ES context on the software driver with no surface, made once on the main
// thread and made current by each test's thread in turn.
struct Gl {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  void (*genTextures)(GLsizei, GLuint*) = nullptr;
  void (*bindTexture)(GLenum, GLuint) = nullptr;
  void (*texImage2D)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*) = nullptr;
  void (*deleteTextures)(GLsizei, const GLuint*) = nullptr;
  void (*finish)() = nullptr;
  using Callback = void (*)(GLenum, GLenum, GLuint, GLenum, GLsizei, const GLchar*, const void*);
  void (*debugCallback)(Callback, const void*) = nullptr;
  void (*debugControl)(GLenum, GLenum, GLenum, GLsizei, const GLuint*, GLboolean) = nullptr;
  void (*debugInsert)(GLenum, GLenum, GLuint, GLenum, GLsizei, const GLchar*) = nullptr;
  void (*enable)(GLenum) = nullptr;
  std::string failure;

  Gl() {
    using GetPlatformDisplay = EGLDisplay (*)(EGLenum, void*, const EGLAttrib*);
    auto getDisplay = reinterpret_cast<GetPlatformDisplay>(eglGetProcAddress("eglGetPlatformDisplay"));
    constexpr EGLenum kSurfaceless = 0x31DD;  // the surfaceless platform's number
    display = getDisplay ? getDisplay(kSurfaceless, EGL_DEFAULT_DISPLAY, nullptr) : EGL_NO_DISPLAY;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
      failure = "no EGL display";
      return;
    }
    const EGLint wanted[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
    EGLConfig config;
    EGLint found = 0;
    constexpr EGLint kDebugContext = 0x31B0;  // a context that reports to a debug callback
    const EGLint version[] = {EGL_CONTEXT_MAJOR_VERSION, 2, kDebugContext, EGL_TRUE, EGL_NONE};
    if (!eglBindAPI(EGL_OPENGL_ES_API) || !eglChooseConfig(display, wanted, &config, 1, &found) || found < 1 ||
        (context = eglCreateContext(display, config, EGL_NO_CONTEXT, version)) == EGL_NO_CONTEXT) {
      failure = "no GL context";
      return;
    }
    genTextures = reinterpret_cast<decltype(genTextures)>(eglGetProcAddress("glGenTextures"));
    bindTexture = reinterpret_cast<decltype(bindTexture)>(eglGetProcAddress("glBindTexture"));
    texImage2D = reinterpret_cast<decltype(texImage2D)>(eglGetProcAddress("glTexImage2D"));
    deleteTextures = reinterpret_cast<decltype(deleteTextures)>(eglGetProcAddress("glDeleteTextures"));
    finish = reinterpret_cast<decltype(finish)>(eglGetProcAddress("glFinish"));
    debugCallback = reinterpret_cast<decltype(debugCallback)>(eglGetProcAddress("glDebugMessageCallbackKHR"));
    debugControl = reinterpret_cast<decltype(debugControl)>(eglGetProcAddress("glDebugMessageControlKHR"));
    debugInsert = reinterpret_cast<decltype(debugInsert)>(eglGetProcAddress("glDebugMessageInsertKHR"));
    enable = reinterpret_cast<decltype(enable)>(eglGetProcAddress("glEnable"));
    if (!genTextures || !bindTexture || !texImage2D || !deleteTextures || !finish || !debugCallback ||
        !debugControl || !debugInsert || !enable)
      failure = "no GL functions";
  }
};

Gl& gl() {
  static Gl* made = new Gl();  // kept: the driver keeps its display for the process's life
  return *made;
}

// Called through volatile pointers, so that the compiler cannot leave out a block it
// never reads.
void* (*volatile g_malloc)(size_t) = std::malloc;
char* (*volatile g_strdup)(const char*) = strdup;
void* (*volatile g_new)(size_t) = ::operator new;

constexpr int kRounds = 25;
constexpr uint64_t kBlocksARound = 3;  // operator new, malloc and a copy the C library makes

// n rounds of the thread's own blocks.
void ownBlocks(int n) {
  for (int i = 0; i < n; ++i) {
    void* made = g_new(24);
    void* taken = g_malloc(24);
    char* copy = g_strdup("a text of the program's own thread");
    ::operator delete(made);
    std::free(taken);
    std::free(copy);
  }
}

struct ThreadCounts {
  bool current = false;
  int messages = 0;  // calls of the debug callback
  uint64_t own = 0;
};

// The debug callback, which the driver calls inside the GL call that raised the
// message: the thread's first blocks of its own are made here.
void onMessage(GLenum, GLenum, GLuint, GLenum, GLsizei, const GLchar*, const void* counts) {
  ++static_cast<ThreadCounts*>(const_cast<void*>(counts))->messages;
  ownBlocks(1);
}

// The thread's work: the context made current on it and a texture uploaded (the
// driver's blocks), a message raised through the driver, whose callback makes the
// thread's first blocks, then more of the thread's own blocks; all of its own counted.
void workOnThisThread(ThreadCounts& out) {
  Gl& g = gl();
  out.current = eglMakeCurrent(g.display, EGL_NO_SURFACE, EGL_NO_SURFACE, g.context) == EGL_TRUE;
  if (!out.current) return;
  static unsigned char pixels[64 * 64 * 4];
  GLuint texture = 0;
  g.genTextures(1, &texture);
  g.bindTexture(GL_TEXTURE_2D, texture);
  g.texImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  g.finish();
  constexpr GLenum kDebugOutput = 0x92E0, kSynchronous = 0x8242, kDontCare = 0x1100;
  constexpr GLenum kApplication = 0x824A, kMarker = 0x8268, kHigh = 0x9146;
  g.enable(kDebugOutput);
  g.enable(kSynchronous);
  g.debugControl(kDontCare, kDontCare, kDontCare, 0, nullptr, GL_TRUE);
  g.debugCallback(onMessage, &out);
  const uint64_t before = testsupport::allocations();
  g.debugInsert(kApplication, kMarker, 1, kHigh, -1, "the program's message");
  ownBlocks(kRounds - 1);
  out.own = testsupport::allocations() - before;
  g.debugCallback(nullptr, nullptr);
  g.deleteTextures(1, &texture);
  g.finish();
  eglMakeCurrent(g.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

void* rawThreadStart(void* arg) {
  workOnThisThread(*static_cast<ThreadCounts*>(arg));
  return nullptr;
}

TEST(CounterThreads, AStdThreadsBlocksAreAllCountedTheFirstMadeInsideAGLCall) {
  ASSERT_EQ(gl().failure, "");
  ThreadCounts counts;
  std::thread thread([&counts] { workOnThisThread(counts); });
  thread.join();
  ASSERT_TRUE(counts.current);
  ASSERT_EQ(counts.messages, 1);
  EXPECT_EQ(counts.own, kRounds * kBlocksARound);
}

TEST(CounterThreads, ARawPthreadsBlocksAreAllCountedTheFirstMadeInsideAGLCall) {
  ASSERT_EQ(gl().failure, "");
  ThreadCounts counts;
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, nullptr, rawThreadStart, &counts), 0);
  ASSERT_EQ(pthread_join(thread, nullptr), 0);
  ASSERT_TRUE(counts.current);
  ASSERT_EQ(counts.messages, 1);
  EXPECT_EQ(counts.own, kRounds * kBlocksARound);
}

}  // namespace
