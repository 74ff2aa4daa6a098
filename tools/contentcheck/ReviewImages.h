#pragma once
// The review images a person looks at: a contact sheet of every sprite frame,
// the fonts with the texts drawn in them, and a picture of each level with
// its collision outlines. Refers to the content tree; writes PNG files.

#include <filesystem>
#include <map>

namespace tools::content {

class ContentTree;
class Image;
class SceneSource;

class ReviewImages {
 public:
  explicit ReviewImages(const ContentTree& tree) : tree_(tree) {}

  // Every frame of every animation at 3×, each animation labelled.
  void sprites(const std::filesystem::path& out) const;
  // Each font's glyphs and sample texts, on the background it is drawn on.
  void fonts(const std::filesystem::path& out) const;
  // A level: dunes, tiles, collision outlines in a bright line, placements
  // with their IDs, spawn boxes, arrow swings, patrol stretches and sight ranges.
  void level(const SceneSource& scene, const std::filesystem::path& out) const;

  // Mock-ups of the intro, title and game-over screens at 3×, drawn as their scripts draw them.
  void screens(const std::map<int, SceneSource>& scenes, const std::filesystem::path& dir) const;

 private:
  // The scene's gradient and background layers.
  void scenePicture(const SceneSource& scene, Image& image) const;

  const ContentTree& tree_;
};

}  // namespace tools::content
