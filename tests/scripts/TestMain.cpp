// Registers every class the fixtures reach once, as the program does before
// anything is reached by name, then runs the tests headless.
#include <gtest/gtest.h>

#include <cstdlib>

#include "scripts/registerClasses.h"
#include "support/SceneBuilder.h"

void registerTestClasses();

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::testing::InitGoogleTest(&argc, argv);
  scenebuilder::registerAllOnce();
  scripts::registerClasses();
  registerTestClasses();
  return RUN_ALL_TESTS();
}
