#pragma once
// A scene as its sources describe it, with every placement resolved to the
// pixel box its first frame covers: the view the level checks and the level
// pictures share. Reads content/scenes/<id>-<name>.json and content/actors/;
// frame sizes come from the sprite side files of the content tree.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tools::content {

class ContentTree;

class SceneSource {
 public:
  struct Placement {
    int id;
    std::string type;
    int typeID;
    int layer;
    int x, y, width, height;  // top-left and frame size, scene pixels
    nlohmann::json actor;     // the actor type's source
  };

  // Throws std::runtime_error naming the file when a placement cannot be resolved.
  static SceneSource load(const ContentTree& tree, const std::filesystem::path& file);
  // Every scene source of content/scenes, by scene ID.
  static std::map<int, SceneSource> loadAll(const ContentTree& tree);

  int id() const { return id_; }
  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  const nlohmann::json& source() const { return source_; }
  const std::vector<Placement>& placements() const { return placements_; }
  // A behaviour value of a placement's type, or null.
  static const nlohmann::json* behaviourValue(const Placement& p, int definition,
                                              const std::string& attribute);

 private:
  int id_ = -1;
  std::string name_;
  int width_ = 0, height_ = 0;
  nlohmann::json source_;
  std::vector<Placement> placements_;
};

}  // namespace tools::content
