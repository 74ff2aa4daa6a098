// contentcheck: checks the packaged tree and draws the review images.
//   contentcheck check  <game-dir> <stage-dir> <content-dir>   prints what it measured; exit 1 on a failure
//   contentcheck review <game-dir> <stage-dir> <content-dir> <review-dir>

#include "ConsistencyCheck.h"
#include "ContentTree.h"
#include "LevelCheck.h"
#include "ReviewImages.h"
#include "SceneSource.h"

#include <filesystem>
#include <iostream>

using namespace tools::content;

// Picks a mode from the first argument and runs it on one ContentTree. In check mode the checks
// all run before anything is printed, so one run shows every collected failure: measurements go to
// stdout, failures to stderr. Review mode loads the scenes once and hands them to both level and
// screens. The exit code is 0 on success, 1 for failures or an exception, and 2 for wrong usage.
int main(int argc, char** argv) {
  try {
    std::string mode = argc > 1 ? argv[1] : "";
    // argc counts the program name too: name, mode and three directories make 5.
    if (mode == "check" && argc == 5) {
      ContentTree tree(argv[2], argv[3], argv[4]);
      ConsistencyCheck check(tree);
      check.images();
      check.fonts();
      check.sounds();
      check.contrast();
      check.layout();
      LevelCheck levels(tree);
      levels.check();
      for (const auto& line : check.report()) std::cout << line << "\n";
      for (const auto& line : levels.report()) std::cout << line << "\n";
      for (const auto& line : check.failures()) std::cerr << "FAILED: " << line << "\n";
      for (const auto& line : levels.failures()) std::cerr << "FAILED: " << line << "\n";
      return check.failures().empty() && levels.failures().empty() ? 0 : 1;
    }
    if (mode == "review" && argc == 6) {
      ContentTree tree(argv[2], argv[3], argv[4]);
      ReviewImages review(tree);
      std::filesystem::path dir = argv[5];
      // Has to come before the drawing, since opening an output file does not create its
      // directory.
      std::filesystem::create_directories(dir);
      review.sprites(dir / "sprites.png");
      review.fonts(dir / "fonts.png");
      auto scenes = SceneSource::loadAll(tree);
      for (const auto& [id, scene] : scenes)
        if (scene.width() > 320)
          review.level(scene, dir / ("level-" + std::to_string(id) + "-" + scene.name() + ".png"));
      review.screens(scenes, dir);
      return 0;
    }
    std::cerr << "usage: contentcheck check <game-dir> <stage-dir> <content-dir>\n"
                 "       contentcheck review <game-dir> <stage-dir> <content-dir> <review-dir>\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
}
