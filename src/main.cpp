// Process entry of Dusk and Dunes: registers the classes, runs the game and
// returns the event loop's exit code; an error that escapes prints
// "Error : <text>" on standard output and ends with -1.
#include <cstdio>
#include <exception>

#if defined(DD_HAVE_ENGINE) && __has_include("engine/ApplicationMain.h") && defined(DD_ENGINE_WITH_PLATFORM)
#include "engine/ApplicationMain.h"
#define DD_RUN_ENGINE 1
#endif

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
#ifdef DD_RUN_ENGINE
  int code = -1;
  try {
    ApplicationMain::registerAllClasses();
    code = ApplicationMain::main();
  } catch (const std::exception& e) {
    std::printf("Error : %s\n", e.what());
    std::fflush(stdout);
  } catch (...) {
    std::printf("Error : unknown error\n");
    std::fflush(stdout);
  }
  // The engine, the root display object and the statics go before GL and SDL.
  try {
    ApplicationMain::shutdown();
  } catch (...) {
  }
  return code;
#else
  std::fprintf(stderr, "Dusk and Dunes: the engine is not built yet; nothing to run.\n");
  return 2;
#endif
}
