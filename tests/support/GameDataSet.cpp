/*
 * Builds one temporary asset tree per DataSet. The constructor makes the folder, the caller fills
 * the public lists, and write() turns them into data files, each through a writer of its own,
 * before pointing the packaged assets at the folder. Clips, fonts and loose text all end in
 * writeFile, which can be called before or after write(). The destructor deletes the folder, so a
 * set has to outlive whatever still reads its files.
 */
#include "support/GameDataSet.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "io/zrf/Typedefs.h"
#include "io/zrf/game/ZrfAtlas.h"
#include "io/zrf/game/ZrfCollisionGroup.h"
#include "io/zrf/game/ZrfCollisionPair.h"
#include "io/zrf/game/ZrfCollisionShape.h"
#include "io/zrf/game/ZrfGame.h"
#include "io/zrf/scene/ZrfScene.h"
#include "io/zrf/scene/ZrfSceneHeader.h"
#include "io/zrf/shape/ZrfPoint.h"
#include "io/zrf/snippet/ZrfSnippetDef.h"
#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "sfxgen/OggEncoder.h"
#include "zrf/io/ZrfDynamicList.h"
#include "zrf/io/ZrfIntList.h"
#include "zrf/io/ZrfList.h"
#include "zrfwriter/ZrfWriter.h"

namespace gamedata {

namespace fs = std::filesystem;
namespace rz = com::tessary::io::zrf;

DataSet::DataSet() {
  // mkdtemp replaces the X's in place with a unique suffix, so it needs this writable string, and
  // test processes running side by side get separate roots.
  std::string pattern = (fs::temp_directory_path() / "dd-gamedata-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary asset root");
  root_ = pattern;
}

DataSet::~DataSet() {
  // The error_code overload reports failure here instead of throwing, since an exception leaving a
  // destructor would end the process.
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

// Opening the stream truncates, so a second write to the same path replaces the first. Binary mode
// keeps the bytes as given on every platform.
void DataSet::writeFile(const std::string& relativePath, const std::vector<uint8_t>& bytes) const {
  fs::path path = fs::path(root_) / relativePath;
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void DataSet::writeText(const std::string& relativePath, const std::string& text) const {
  writeFile(relativePath, std::vector<uint8_t>(text.begin(), text.end()));
}

void DataSet::writeClip(const std::string& relativePath, double ms) const {
  // 44.1 samples make a millisecond, with the fraction cut off: 10 ms gives 441 samples, 1 ms
  // gives 44.
  std::vector<float> samples(static_cast<size_t>(ms * 44.1));
  // The sign flips every 50 samples, so one period is 100 samples: a 441 Hz square wave at 44100
  // Hz.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 50) % 2 ? 0.1f : -0.1f;
  auto ogg = tools::content::OggEncoder::encode(samples, 44100, 1);
  writeFile(relativePath, std::vector<uint8_t>(ogg.begin(), ogg.end()));
}

std::string DataSet::fontDescription(const FontSpec& font) {
  std::string s = "<?xml version=\"1.0\"?>\n<font>\n  <info face=\"fixture\" size=\"" +
                  std::to_string(font.lineHeight) + "\"/>\n  <common lineHeight=\"" +
                  std::to_string(font.lineHeight) + "\" base=\"" + std::to_string(font.lineHeight) +
                  "\" pages=\"1\"/>\n  <chars count=\"" + std::to_string(font.glyphs.size()) + "\">\n";
  // Each glyph's x, y, width and height are the very rectangle fontImage fills, so the description
  // and the picture agree as long as both come from one FontSpec.
  for (const Glyph& g : font.glyphs)
    s += "    <char id=\"" + std::to_string(g.id) + "\" x=\"" + std::to_string(g.x) + "\" y=\"" +
         std::to_string(g.y) + "\" width=\"" + std::to_string(g.width) + "\" height=\"" +
         std::to_string(g.height) + "\" xoffset=\"" + std::to_string(g.xoffset) + "\" yoffset=\"" +
         std::to_string(g.yoffset) + "\" xadvance=\"" + std::to_string(g.xadvance) +
         "\" page=\"0\" chnl=\"15\"/>\n";
  return s + "  </chars>\n</font>\n";
}

core::Ref<platform::display::BitmapData> DataSet::fontImage(const FontSpec& font) {
  auto image = platform::display::BitmapData::create(font.width, font.height, true, 0);
  for (const Glyph& g : font.glyphs)
    image->fillRect(platform::geom::Rectangle(g.x, g.y, g.width, g.height), 0xFFFFFFFFu);
  return image;
}

void DataSet::writeFont(const std::string& base, const FontSpec& font) const {
  writeText(base + ".fnt", fontDescription(font));
  auto image = fontImage(font);
  writeFile(base + ".png", image->encodePng(image->rect()));
}

// The four flags gate only their own files; the scene record files and the asset root are written
// and set regardless. Calling it again writes the files anew from the lists as they then stand.
void DataSet::write() {
  const auto& typedefs = rz::Typedefs::get();
  if (writeGame) {
    auto w = core::make<Writer>(typedefs);
    auto game = core::make<rz::game::ZrfGame>(*w);
    game->allocateNew();
    // Here and below, a list is created with its exact count and getNext is then called once per
    // entry, so the count and the loop must run over the same vector.
    auto& shapeList = game->createShapes(static_cast<int32_t>(shapes.size()));
    for (const auto& s : shapes) {
      auto& record = shapeList.getNext<rz::game::ZrfCollisionShape>();
      record.setId(s.id);
      auto& points = record.createPoints(static_cast<int32_t>(s.points.size()));
      for (const auto& [x, y] : s.points) {
        auto& p = points.getNext<rz::shape::ZrfPoint>();
        p.setX(x);
        p.setY(y);
      }
    }
    auto& atlasList = game->createAtlases(static_cast<int32_t>(atlases.size()));
    for (const auto& a : atlases) {
      auto& record = atlasList.getNext<rz::game::ZrfAtlas>();
      record.setId(a.id);
      record.setName(a.name);
      record.setAllScenes(a.allScenes);
      auto& members = record.createMembers(static_cast<int32_t>(a.members.size()));
      for (int32_t m : a.members) members.writeInt(m);
    }
    auto& groupList = game->createGroups(static_cast<int32_t>(groups.size()));
    for (const auto& g : groups) {
      auto& record = groupList.getNext<rz::game::ZrfCollisionGroup>();
      record.setId(g.id);
      record.setName(g.name);
    }
    auto& pairList = game->createCgroups(static_cast<int32_t>(pairs.size()));
    for (const auto& [a, b] : pairs) {
      auto& record = pairList.getNext<rz::game::ZrfCollisionPair>();
      record.setGroup1(a);
      record.setGroup2(b);
    }
    // Runs after the built-in lists and before finish, so whatever it adds to the record or the
    // writer still goes into game.zrf.
    if (gameExtra) gameExtra(*game, *w);
    writeFile("assets/data/game.zrf", w->finish(core::Dynamic(game)));
  }
  if (writeScenes) {
    auto w = core::make<Writer>(typedefs);
    auto list = rz::scene::ZrfSceneHeader::new_ZrfSceneHeader_list(*w);
    list->allocateNew(static_cast<int32_t>(scenes.size()));
    for (const auto& [id, name] : scenes) {
      auto& header = list->getNext<rz::scene::ZrfSceneHeader>();
      header.setId(id);
      header.setName(name);
    }
    writeFile("assets/data/scenes.zrf", w->finish(core::Dynamic(list)));
  }
  if (writeResources) {
    auto w = core::make<Writer>(typedefs);
    std::vector<core::Dynamic> records;
    records.reserve(resources.size());
    // Resources can be of different record kinds, so each maker builds its own record in this
    // writer first. The list is then allocated after them and only takes in the finished records.
    for (const auto& make : resources) records.push_back(make(*w));
    auto list = core::make<zrf::io::ZrfDynamicList>(*w);
    list->allocateNew(static_cast<int32_t>(records.size()));
    for (const auto& r : records) list->writeObject(r);
    writeFile("assets/data/resources.zrf", w->finish(core::Dynamic(list)));
  }
  if (writeBehaviors) {
    auto w = core::make<Writer>(typedefs);
    auto list = rz::snippet::ZrfSnippetDef::new_ZrfSnippetDef_list(*w);
    list->allocateNew(static_cast<int32_t>(behaviors.size()));
    for (const auto& fill : behaviors) fill(list->getNext<rz::snippet::ZrfSnippetDef>(), *w);
    writeFile("assets/data/behaviors.zrf", w->finish(core::Dynamic(list)));
  }
  // The plain values go in first and fill runs after them, so a filler need only set what differs:
  // fillEmptyScene turns 640 x 480 into 320 x 200. A null fill leaves the plain scene.
  const auto writeScene = [&](int32_t id, const std::function<void(rz::scene::ZrfScene&, Writer&)>& fill) {
    auto w = core::make<Writer>(typedefs);
    auto scene = core::make<rz::scene::ZrfScene>(*w);
    scene->allocateNew();
    scene->setId(id);
    scene->setWidth(640);
    scene->setHeight(480);
    scene->setTileWidth(32);
    scene->setTileHeight(32);
    scene->setEventSnippetID(-1);
    if (fill) fill(*scene, *w);
    writeFile("assets/data/scene-" + std::to_string(id) + ".zrf", w->finish(core::Dynamic(scene)));
  };
  // A record is written even when its identifier is not in the scene list. When two share an
  // identifier, the later one overwrites the file of the earlier.
  for (const auto& [id, fill] : sceneRecords) writeScene(id, fill);
  for (const auto& [id, name] : scenes) {
    // With scenes 1 and 2 and a record for 2 only, scene-2.zrf comes from its filler above and
    // scene 1 gets the plain record here.
    bool own = false;
    for (const auto& entry : sceneRecords) own = own || entry.first == id;
    if (!own) writeScene(id, nullptr);
  }
  platform::assets::setRootPath(root_);
}

void fillEmptyScene(com::tessary::io::zrf::scene::ZrfScene& s) {
  s.setWidth(320);
  s.setHeight(200);
  s.setTileWidth(16);
  s.setTileHeight(16);
  s.setEventSnippetID(-1);
}

// Replaces the scene list but appends the record, which therefore wins over an earlier one for the
// same identifier. The manifest names all four data files, so the write flags must be left on.
void writeEmptySceneTree(DataSet& set, int32_t sceneID) {
  set.scenes = {{sceneID, "Empty"}};
  set.sceneRecords.push_back(
      {sceneID, [](com::tessary::io::zrf::scene::ZrfScene& s, zrf::io::ZrfWriter&) { fillEmptyScene(s); }});
  set.write();
  const std::string scene = "assets/data/scene-" + std::to_string(sceneID) + ".zrf";
  set.writeText("manifest/default.json", R"({"name": "default", "assets": [
      {"id": "assets/data/game.zrf", "type": "BINARY"}, {"id": "assets/data/scenes.zrf", "type": "BINARY"},
      {"id": "assets/data/resources.zrf", "type": "BINARY"}, {"id": "assets/data/behaviors.zrf", "type": "BINARY"},
      {"id": ")" + scene + R"(", "type": "BINARY"}]})");
  // setenv copies the string and overwrites an earlier value; programs started from here on
  // inherit it.
  setenv("PLATFORM_ASSET_ROOT", set.root().c_str(), 1);
}

}  // namespace gamedata
