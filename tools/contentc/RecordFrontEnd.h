#pragma once
// The front end of the data compiler: reads the game's data sources in
// content/ (game.json, behaviors.json, actors/, scenes/, the sound, font and
// background descriptions and the configuration's control names) together
// with the generators' side files (sprite strips, tileset, traced outlines),
// checks the rules the engine relies on, and writes one record source
// {"zrf": <file>, "root": <value>} per data file for the data compiler.
// Every value the engine reads is written out: definitions give each
// attribute a default, and a use that omits an attribute gets it.
// Refers to the two folders; owns the parsed sources while it runs.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tools::content {

class RecordFrontEnd {
 public:
  using Json = nlohmann::ordered_json;

  RecordFrontEnd(std::filesystem::path content, std::filesystem::path stage);

  // Reads and checks every source; throws ContentError at the first rule broken.
  void load();
  // The record sources by data file name ("game.zrf", "scene-1.zrf", ...).
  std::map<std::string, Json> recordSources() const;
  // How many references of each kind the sources made and the checks resolved.
  const std::map<std::string, int>& resolved() const { return resolved_; }

 private:
  struct Attribute {
    int id;
    std::string display;
    std::string type;
    Json defaultValue;
  };
  struct Definition {
    int id;
    std::string name;
    std::string classname;
    std::string kind;
    bool event;
    std::vector<Attribute> attributes;
  };
  struct Actor {
    std::string file;
    Json source;
    int id;
    std::string name;
    int group;
    std::set<std::string> animations;
    Json snippets = Json::array();  // the checked behaviour uses as records
  };

  Json readJson(const std::string& relative) const;
  std::string fileOf(const std::string& relative) const { return "content/" + relative; }
  void loadDefinitions();
  void loadGame();
  void loadActors();
  void loadScenes();
  // A behaviour use ({"definition", "values"}) as a ZrfSnippet record, every attribute written.
  Json snippet(const std::string& file, const std::string& pointer, const Json& use,
               const std::string& ownerKind, const Actor* owner) const;
  Json attributeValue(const std::string& file, const std::string& pointer, const Attribute& a,
                      const Json& value, const Actor* owner) const;
  Json resources() const;
  Json behaviors() const;
  Json sceneRecord(const Json& scene) const;

  std::filesystem::path content_;
  std::filesystem::path stage_;
  std::set<std::string> controls_;
  std::map<int, Definition> definitions_;
  Json game_;
  std::map<int, std::string> groups_;
  std::vector<Actor> actors_;
  std::map<std::string, std::size_t> actorByName_;
  std::vector<Json> scenes_;           // by source, sorted by ID
  std::map<int, Json> sceneSnippets_;  // the checked scene behaviour uses by scene ID
  std::map<int, Json> sounds_, fonts_, backgrounds_;
  Json tileset_;
  std::map<std::string, Json> stageMeta_;             // generator side files by name
  std::map<std::string, std::string> resourceNames_;  // name -> file that claimed it
  std::set<int> resourceIDs_;
  mutable std::map<std::string, int> resolved_;
};

}  // namespace tools::content
