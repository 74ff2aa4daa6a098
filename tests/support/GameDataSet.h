#pragma once
// Test helper: writes a data set (the four data files, and any extra asset
// files) under a fresh temporary asset root with the data tools' writer, and
// points the packaged assets at it. Parts left empty are written as empty
// lists; a file can be left out to test its absence. Removes the root when
// destroyed. For the model, loader and resource tests of later work too.
//
//   gamedata::DataSet set;
//   set.groups = {{4, "Enemies"}};
//   set.resources.push_back([](auto& w) { ... return core::Dynamic(record); });
//   set.write();

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/Dynamic.h"
#include "core/Ref.h"

namespace zrf::io {
class ZrfWriter;
}
namespace platform::display {
class BitmapData;
}
namespace com::tessary::io::zrf::game {
class ZrfGame;
}
namespace com::tessary::io::zrf::snippet {
class ZrfSnippetDef;
}
namespace com::tessary::io::zrf::scene {
class ZrfScene;
}

namespace gamedata {

class DataSet {
 public:
  using Writer = zrf::io::ZrfWriter;

  struct Group {
    int32_t id;
    std::string name;
  };
  struct Atlas {
    int32_t id;
    std::string name;
    bool allScenes;
    std::vector<int32_t> members;
  };
  struct Shape {
    int32_t id;
    std::vector<std::pair<double, double>> points;
  };

  DataSet();
  ~DataSet();
  DataSet(const DataSet&) = delete;
  DataSet& operator=(const DataSet&) = delete;

  std::vector<Group> groups;
  std::vector<std::pair<int32_t, int32_t>> pairs;
  std::vector<Atlas> atlases;
  std::vector<Shape> shapes;
  // Extra writing on the game record (attributes, autotile formats).
  std::function<void(com::tessary::io::zrf::game::ZrfGame&, Writer&)> gameExtra;
  std::vector<std::pair<int32_t, std::string>> scenes;
  // Each writes one resource record and returns it.
  std::vector<std::function<core::Dynamic(Writer&)>> resources;
  // Each fills one behaviour definition record.
  std::vector<std::function<void(com::tessary::io::zrf::snippet::ZrfSnippetDef&, Writer&)>> behaviors;

  // Scene record files "assets/data/scene-<id>.zrf": each fills the scene
  // record of its scene identifier (sizes, layers, actors, regions...). A
  // scene of the list without one gets a plain record: 640 x 480 in cells of
  // 32 pixels, with nothing in it.
  std::vector<std::pair<int32_t, std::function<void(com::tessary::io::zrf::scene::ZrfScene&, Writer&)>>>
      sceneRecords;

  bool writeGame = true, writeScenes = true, writeResources = true, writeBehaviors = true;

  // Writes the data files and sets the asset root to root().
  void write();
  // Writes bytes under the root at a relative path, folders made as needed.
  void writeFile(const std::string& relativePath, const std::vector<uint8_t>& bytes) const;
  void writeText(const std::string& relativePath, const std::string& text) const;
  // An Ogg Vorbis clip of a quiet tone, ms long, at 44100 Hz mono.
  void writeClip(const std::string& relativePath, double ms) const;
  const std::string& root() const { return root_; }

  // A fixture font: each glyph a rectangle of its image, opaque white in an
  // otherwise transparent image of width × height.
  struct Glyph {
    int32_t id;
    int x, y, width, height;
    int xadvance;
    int xoffset = 0, yoffset = 0;
  };
  struct FontSpec {
    std::vector<Glyph> glyphs;
    int width = 64, height = 16;
    int lineHeight = 10;
  };
  // The AngelCode description of the font.
  static std::string fontDescription(const FontSpec& font);
  // The font's image.
  static core::Ref<platform::display::BitmapData> fontImage(const FontSpec& font);
  // Writes <base>.fnt and <base>.png under the root ("assets/graphics/1x/font-7").
  void writeFont(const std::string& base, const FontSpec& font) const;

 private:
  std::string root_;
};

// Fills a scene record as an empty 320 x 200 scene of 16-pixel cells with no
// event snippet.
void fillEmptyScene(com::tessary::io::zrf::scene::ZrfScene& s);

// One empty 320 x 200 scene of 16-pixel cells under the identifier, written
// with a manifest listing the data files: the asset tree of a program run
// over nothing (the benchmarks' baseline). Points PLATFORM_ASSET_ROOT at it.
void writeEmptySceneTree(DataSet& set, int32_t sceneID);

}  // namespace gamedata
