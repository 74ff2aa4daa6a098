// Process entry of Dusk and Dunes.
#include <cstdio>

#if defined(DD_HAVE_ENGINE) && __has_include("engine/ApplicationMain.h")
#include "engine/ApplicationMain.h"
#define DD_RUN_ENGINE 1
#endif

int main(int argc, char** argv) {
#ifdef DD_RUN_ENGINE
  return ApplicationMain::run(argc, argv);
#else
  (void)argc;
  (void)argv;
  std::fprintf(stderr, "Dusk and Dunes: the engine is not built yet; nothing to run.\n");
  return 2;
#endif
}
