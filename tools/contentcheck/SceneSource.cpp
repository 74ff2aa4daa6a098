/*
 * Turns a scene's JSON into a SceneSource whose placements have pixel boxes. load reads the scene,
 * then for each placement its actor file and the sprite entry that gives the frame size, and only
 * then can it work out the position. loadAll applies load to the scenes directory, and
 * behaviourValue searches the actor data kept in a placement.
 */
#include "SceneSource.h"

#include "ContentTree.h"

#include <fstream>
#include <stdexcept>

namespace tools::content {

namespace fs = std::filesystem;

namespace {

nlohmann::json readJson(const fs::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file.string() + ": cannot read the file");
  return nlohmann::json::parse(in);
}

}  // namespace

SceneSource SceneSource::load(const ContentTree& tree, const fs::path& file) {
  SceneSource s;
  s.source_ = readJson(file);
  s.id_ = s.source_.at("id");
  s.name_ = s.source_.at("name");
  s.width_ = s.source_.at("width");
  s.height_ = s.source_.at("height");
  int tw = s.source_.at("tileWidth"), th = s.source_.at("tileHeight");
  const auto& list = s.source_.at("placements");
  for (std::size_t k = 0; k < list.size(); ++k) {
    const auto& p = list[k];
    // File plus JSON pointer, such as "/placements/3", so an error leads to the entry at fault.
    std::string where = file.string() + ": /placements/" + std::to_string(k);
    Placement out;
    out.id = p.at("id");
    out.type = p.at("type");
    out.layer = p.at("layer");
    fs::path actorFile = tree.content() / "actors" / (out.type + ".json");
    if (!fs::exists(actorFile)) throw std::runtime_error(where + ": no actor type \"" + out.type + "\"");
    out.actor = readJson(actorFile);
    out.typeID = out.actor.at("id");
    const nlohmann::json* sprite = tree.metaOf("sprite-" + std::to_string(100 + out.typeID));
    if (!sprite) throw std::runtime_error(where + ": actor type \"" + out.type + "\" has no sprite");
    out.width = (*sprite)["frameWidth"];
    out.height = (*sprite)["frameHeight"];
    if (p.contains("cell")) {
      int col = p["cell"][0], row = p["cell"][1];
      // Centres the frame on the cell: column 5, tiles 16 wide and a frame 14 wide give 80 + 8 - 7
      // = 81.
      out.x = col * tw + tw / 2 - out.width / 2;
      std::string anchor = p.value("anchor", "feet");
      // "head" aligns the frame's top with the cell's top; any other anchor rests its bottom on
      // the cell's bottom. Row 10, tiles 16 high and a frame 20 high give 176 - 20 = 156.
      out.y = anchor == "head" ? row * th : (row + 1) * th - out.height;
    } else {
      out.x = p.at("x");
      out.y = p.at("y");
    }
    s.placements_.push_back(std::move(out));
  }
  return s;
}

std::map<int, SceneSource> SceneSource::loadAll(const ContentTree& tree) {
  std::map<int, SceneSource> out;
  for (const auto& item : fs::directory_iterator(tree.content() / "scenes")) {
    if (item.path().extension() != ".json") continue;
    SceneSource s = load(tree, item.path());
    // emplace keeps the scene already stored when an ID occurs twice.
    out.emplace(s.id(), std::move(s));
  }
  return out;
}

// Returns the first match that has the attribute, passing over behaviours without it. The pointer
// refers into p.actor, so it must not outlive the placement.
const nlohmann::json* SceneSource::behaviourValue(const Placement& p, int definition,
                                                  const std::string& attribute) {
  for (const auto& b : p.actor.at("behaviours"))
    if (b.at("definition") == definition && b.at("values").contains(attribute))
      return &b.at("values").at(attribute);
  return nullptr;
}

}  // namespace tools::content
