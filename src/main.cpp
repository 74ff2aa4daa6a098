// Process entry of Dusk and Dunes.
#include <cstdio>

#ifdef DD_HAVE_ENGINE
#include "engine/ApplicationMain.h"
#endif

int main(int argc, char** argv) {
#ifdef DD_HAVE_ENGINE
  return ApplicationMain::run(argc, argv);
#else
  (void)argc;
  (void)argv;
  std::fprintf(stderr, "Dusk and Dunes: the engine is not built yet; nothing to run.\n");
  return 2;
#endif
}
