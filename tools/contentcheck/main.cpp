// contentcheck: checks the packaged tree and draws the review images.
//   contentcheck <game-dir> <stage-dir> <content-dir> <review-dir>

#include "ContentTree.h"
#include "ReviewImages.h"
#include "SceneSource.h"

#include <filesystem>
#include <iostream>

using namespace tools::content;

int main(int argc, char** argv) {
    try {
        if (argc != 5) {
            std::cerr << "usage: contentcheck <game-dir> <stage-dir> <content-dir> <review-dir>\n";
            return 2;
        }
        ContentTree tree(argv[1], argv[2], argv[3]);
        std::filesystem::create_directories(argv[4]);
        ReviewImages review(tree);
        std::filesystem::path dir = argv[4];
        review.sprites(dir / "sprites.png");
        review.fonts(dir / "fonts.png");
        for (const auto& [id, scene] : SceneSource::loadAll(tree))
            if (scene.width() > 320) review.level(scene, dir / ("level-" + std::to_string(id) + "-" + scene.name() + ".png"));
        return 0;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
