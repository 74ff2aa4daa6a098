// Checks over the packaged tree the build made from content/: exactly the
// files of the inventory, a manifest that lists the tree, and a preload list
// that names packaged files.

#include "contentpack/AssetTree.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Paths come back relative to DD_GAME_DIR and with forward slashes on every platform, so they
// compare equal to the literals and manifest IDs used below. Directories are skipped, so an empty
// one goes unnoticed here.
std::set<std::string> treeFiles() {
    std::set<std::string> out;
    for (const auto& item : fs::recursive_directory_iterator(DD_GAME_DIR))
        if (item.is_regular_file()) out.insert(fs::relative(item.path(), DD_GAME_DIR).generic_string());
    return out;
}

// Reads in binary mode so that sizes and line ends stay as stored, which the check for a final
// newline in the preload test relies on. A file that cannot be opened gives an empty string rather
// than an error.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// The two sets must be equal, so a surplus file fails just as a missing one does. Adding or
// removing content means changing the lists here too.
TEST(PackagedTree, HoldsExactlyTheGeneratedInventory) {
    auto files = treeFiles();
    std::set<std::string> expected{"manifest/default.json", "assets/graphics/default-font.fnt", "assets/graphics/default-font.png",
                                   "assets/graphics/1x/tileset-200.png", "assets/graphics/1x/background-300-0.png",
                                   "assets/graphics/1x/background-301-0.png", "assets/music/sound-57.ogg"};
    for (int scene = 0; scene <= 6; ++scene) expected.insert("assets/data/scene-" + std::to_string(scene) + ".scn");
    for (int font : {41, 50, 53, 54, 55, 66})
        for (const char* ext : {".fnt", ".png"}) expected.insert("assets/graphics/1x/font-" + std::to_string(font) + ext);
    // These effects sit under assets/sfx, while sound-57 above is the one sound expected under
    // assets/music.
    for (int sound : {56, 58, 59, 60, 61, 62, 63, 69, 70, 77}) expected.insert("assets/sfx/sound-" + std::to_string(sound) + ".ogg");
    // One strip per animation of every actor type's sprite (100 + type ID).
    const std::map<int, int> animations{{0, 14}, {21, 2}, {24, 2}, {26, 2}, {28, 4}, {30, 1}, {33, 1}, {35, 2}, {37, 2}, {39, 2},
                                        {42, 1}, {46, 6}, {48, 2}, {51, 2}, {64, 1}, {67, 2}, {71, 1}, {73, 1}, {75, 1}, {78, 1}};
    // Type 0 with 14 animations expects sprite-100-0.png to sprite-100-13.png, and type 21 with 2
    // expects sprite-121-0.png and sprite-121-1.png.
    for (const auto& [type, count] : animations)
        for (int k = 0; k < count; ++k)
            expected.insert("assets/graphics/1x/sprite-" + std::to_string(100 + type) + "-" + std::to_string(k) + ".png");
    // The data files, when the data compiler is part of the build.
    if (DD_PACKAGES_DATA) {
        // This adds 4 + 7 = 11 files, the scene ones next to the .scn file of the same number.
        // Without the data compiler the same files must be absent, because the comparison is
        // exact.
        for (const char* name : {"game", "scenes", "resources", "behaviors"}) expected.insert(std::string("assets/data/") + name + ".zrf");
        for (int scene = 0; scene <= 6; ++scene) expected.insert("assets/data/scene-" + std::to_string(scene) + ".zrf");
    }
    EXPECT_EQ(files, expected);
}

// Works in both directions: first each compiled resource must find its files in the tree, then the
// totals must match, so that no packaged file is left without a resource.
TEST(PackagedTree, EveryCompiledResourceHasItsFiles) {
    auto resources = nlohmann::json::parse(readText(fs::path(DD_STAGE_DIR) / "records/resources.json"))["root"];
    // Counts files, not resources: a font adds 2, a sprite one for each animation. Resource types
    // not named below leave the list empty and add nothing.
    std::size_t checked = 0;
    for (const auto& r : resources) {
        std::string type = r["$type"];
        std::string id = std::to_string(r["id"].get<int>());
        std::vector<std::string> needed;
        if (type == "ZrfSprite")
            for (const auto& a : r["animations"]) needed.push_back("assets/graphics/1x/sprite-" + id + "-" + std::to_string(a["id"].get<int>()) + ".png");
        if (type == "ZrfFont") needed = {"assets/graphics/1x/font-" + id + ".fnt", "assets/graphics/1x/font-" + id + ".png"};
        // The stream flag alone picks the directory: a streamed sound is looked up under
        // assets/music, any other under assets/sfx.
        if (type == "ZrfMusic") needed = {std::string("assets/") + (r["stream"].get<bool>() ? "music" : "sfx") + "/sound-" + id + ".ogg"};
        if (type == "ZrfBackground") needed = {"assets/graphics/1x/background-" + id + "-0.png"};
        if (type == "ZrfTileset") needed = {"assets/graphics/1x/tileset-" + id + ".png"};
        for (const auto& f : needed) EXPECT_TRUE(fs::is_regular_file(fs::path(DD_GAME_DIR) / f)) << type << " " << id << ": " << f;
        checked += needed.size();
    }
    // Every strip, font, sound, background and the tileset belongs to a resource.
    std::size_t packaged = 0;
    // rfind with position 0 can match only at the start, so this is a prefix test. The
    // default-font files lie outside the 1x directory and are not counted, and neither are the
    // data files and the manifest.
    for (const auto& f : treeFiles())
        if (f.rfind("assets/graphics/1x/", 0) == 0 || f.rfind("assets/sfx/", 0) == 0 || f.rfind("assets/music/", 0) == 0) ++packaged;
    EXPECT_EQ(checked, packaged);
}

TEST(PackagedTree, ManifestListsTheTreeSortedWithSizesAndTypes) {
    auto manifest = nlohmann::json::parse(readText(fs::path(DD_GAME_DIR) / "manifest/default.json"));
    EXPECT_EQ(manifest["name"], "default");
    std::vector<std::string> ids;
    for (const auto& a : manifest["assets"]) {
        std::string id = a["id"];
        ids.push_back(id);
        // file_size throws when the file does not exist, so a manifest entry without a file also
        // fails the test.
        EXPECT_EQ(a["size"].get<std::uintmax_t>(), fs::file_size(fs::path(DD_GAME_DIR) / id)) << id;
        EXPECT_EQ(a["type"], tools::content::AssetTree::typeOf(id));
        EXPECT_EQ(a["cache"], false);
    }
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    auto files = treeFiles();
    // The manifest does not list itself, so it has to leave the set before the comparison.
    files.erase("manifest/default.json");
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()), files);
    // The loop compares the manifest with typeOf itself, so these fixed values pin what typeOf has
    // to return for each kind of path.
    EXPECT_EQ(tools::content::AssetTree::typeOf("assets/music/sound-57.ogg"), "MUSIC");
    EXPECT_EQ(tools::content::AssetTree::typeOf("assets/sfx/sound-56.ogg"), "SOUND");
    EXPECT_EQ(tools::content::AssetTree::typeOf("assets/data/scene-1.scn"), "BINARY");
}

TEST(PackagedTree, PreloadListNamesPackagedImagesFontsAndEffectsButNoMusic) {
    std::string text = readText(DD_PRELOAD_LIST);
    // Must stop the test here, because back() on an empty string is undefined.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    std::istringstream lines(text);
    std::string line;
    std::set<std::string> listed;
    while (std::getline(lines, line)) {
        ASSERT_FALSE(line.empty());
        std::string path = line;
        // The list holds the 8-character token IMG_BASE where the tree has a scale directory:
        // assets/graphics/IMG_BASE/font-41.png becomes assets/graphics/1x/font-41.png. Lines
        // without the token are taken as they stand.
        auto token = path.find("IMG_BASE");
        if (token != std::string::npos) path.replace(token, 8, "1x");
        EXPECT_TRUE(fs::is_regular_file(fs::path(DD_GAME_DIR) / path)) << line;
        EXPECT_EQ(path.find("assets/music/"), std::string::npos) << line;
        listed.insert(path);
    }
    // The reverse check: files under 1x and sfx must be listed, and the rest, such as scene data,
    // the manifest and the default font, must not be.
    for (const auto& f : treeFiles()) {
        bool wanted = f.rfind("assets/graphics/1x/", 0) == 0 || f.rfind("assets/sfx/", 0) == 0;
        EXPECT_EQ(listed.count(f), wanted ? 1u : 0u) << f;
    }
}
