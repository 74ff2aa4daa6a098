// What the content checks report over the packaged tree, against the same
// figures counted here from the tree and the sources: the checks find no
// fault, and every count they print is the count of what is there.

#include "contentcheck/ConsistencyCheck.h"
#include "contentcheck/ContentTree.h"
#include "contentcheck/LevelCheck.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using tools::content::ConsistencyCheck;
using tools::content::ContentTree;
using tools::content::LevelCheck;

namespace {

nlohmann::json readContentJson(const fs::path& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in);
}

int occurrences(const fs::path& path, const std::string& needle) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string s = text.str();
  int n = 0;
  for (size_t at = s.find(needle); at != std::string::npos; at = s.find(needle, at + 1)) ++n;
  return n;
}

// The line of the report that starts with the prefix, or "" when none does.
std::string lineOf(const std::vector<std::string>& report, const std::string& prefix) {
  for (const auto& line : report)
    if (line.rfind(prefix, 0) == 0) return line;
  return "";
}

int numberAfter(const std::string& line, const std::string& before) {
  const size_t at = line.find(before);
  return at == std::string::npos ? -1 : std::stoi(line.substr(at + before.size()));
}

}  // namespace

TEST(ContentCheckReport, EveryPrintedCountIsTheCountOfWhatIsPackaged) {
  ContentTree tree(DD_GAME_DIR, DD_STAGE_DIR, DD_CONTENT_DIR);
  ConsistencyCheck check(tree);
  check.images();
  check.fonts();
  check.layout();
  LevelCheck levels(tree);
  levels.check();
  EXPECT_EQ(check.failures(), std::vector<std::string>{});
  EXPECT_EQ(levels.failures(), std::vector<std::string>{});

  // Images: every PNG of the tree, and one strip per sprite animation.
  int pngs = 0, strips = 0;
  for (const auto& item : fs::recursive_directory_iterator(DD_GAME_DIR)) {
    if (item.path().extension() != ".png") continue;
    ++pngs;
    strips += item.path().filename().string().rfind("sprite-", 0) == 0;
  }
  ASSERT_GT(strips, 0);
  const std::string images = lineOf(check.report(), "images: ");
  EXPECT_EQ(numberAfter(images, "images: "), pngs) << images;
  EXPECT_EQ(numberAfter(images, "colours, "), strips) << images;

  // Glyphs: every character of the game's six fonts.
  int glyphs = 0;
  for (int font : {41, 50, 53, 54, 55, 66})
    glyphs += occurrences(fs::path(DD_GAME_DIR) / ("assets/graphics/1x/font-" + std::to_string(font) + ".fnt"),
                          "<char ");
  ASSERT_GT(glyphs, 0);
  EXPECT_EQ(numberAfter(lineOf(check.report(), "fonts: "), "fonts: "), glyphs);

  // Likes: the selfie likes of every creature placed in the tutorial and the
  // levels; arrows and harmful creatures (group 6) of each.
  const std::map<int, int> likesOfType{{21, 1}, {24, 6}, {26, 10}, {28, 16}, {35, 8}, {37, 2},
                                       {39, 3}, {42, 4}, {46, 4},  {48, 6},  {67, 14}};
  std::map<std::string, nlohmann::json> types;
  for (const auto& item : fs::directory_iterator(fs::path(DD_CONTENT_DIR) / "actors")) {
    nlohmann::json t = readContentJson(item.path());
    types[t["name"].get<std::string>()] = t;
  }
  int likes = 0;
  for (const char* file : {"5-tut", "1-2", "0-3", "4-4"}) {
    SCOPED_TRACE(file);
    const nlohmann::json scene = readContentJson(fs::path(DD_CONTENT_DIR) / "scenes" / (std::string(file) + ".json"));
    std::string arrows;
    int harmful = 0;
    for (const auto& p : scene["placements"]) {
      const nlohmann::json& type = types.at(p["type"].get<std::string>());
      const int id = type["id"];
      if (likesOfType.count(id)) likes += likesOfType.at(id);
      harmful += type["groupID"].get<int>() == 6;
      if (p["type"] == "Arrow") arrows += " " + std::to_string(p["x"].get<int>());
    }
    ASSERT_FALSE(arrows.empty());
    const std::string prefix = "scene " + std::to_string(scene["id"].get<int>()) + " \"" +
                               scene["name"].get<std::string>() + "\": arrows at x" + arrows + ", ";
    const std::string line = lineOf(levels.report(), prefix);
    ASSERT_FALSE(line.empty()) << prefix << " in " << ::testing::PrintToString(levels.report());
    EXPECT_EQ(numberAfter(line, prefix), harmful) << line;
  }
  ASSERT_GT(likes, 0);
  EXPECT_EQ(numberAfter(lineOf(levels.report(), "levels: "), "likes total "), likes);
  EXPECT_EQ(numberAfter(lineOf(check.report(), "bar: "), "likes total "), likes);
}
