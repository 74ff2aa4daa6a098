// Process entry of Dusk and Dunes: registers the classes, runs the game and
// returns the event loop's exit code; an error that escapes prints
// "Error : <text>" on standard output and ends with -1. A data file the
// loader could not read is also named on standard error with the cause,
// which with tracing off is written nowhere else.
#include <cstdio>
#include <exception>

#include "app/ApplicationMain.h"
#include "app/registerAllClasses.h"
#include "engine/DataLoadError.h"

int main() {
  int code = -1;
  try {
    registerAllClasses();
    code = ApplicationMain::main();
  } catch (const std::exception& e) {
    std::printf("Error : %s\n", e.what());
    std::fflush(stdout);
    if (const auto* data = dynamic_cast<const com::tessary::DataLoadError*>(&e))
      std::fprintf(stderr, "%s\n", data->describe().c_str());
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
}
