/*
 * Checks the JSON content against itself and against the generators' side files, then builds the
 * record trees for the data compiler. load has to run first: it gathers the side files, then
 * definitions, game, actors and scenes, in that order, because later steps look up names and IDs
 * collected by earlier ones. The first bad value ends the run with an exception. recordSources
 * then derives the game, scene, resource and behaviour records from the members load filled, and
 * relies on the checks made there. resolved_ counts the references that were found along the way.
 */
#include "RecordFrontEnd.h"

#include "contentkit/ContentError.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace tools::content {

namespace fs = std::filesystem;
using Json = RecordFrontEnd::Json;

namespace {

// resources() puts this atlas ID on each resource it builds.
constexpr int kAtlas = 0;
// loadScenes refuses this number as a placement's element ID, since it stands for actors that no
// placement names.
constexpr int kNoActorID = 100000000;
// Content may refer to these groups but not declare them. -2 has no entry in the name table below,
// so pairs and actor types can use it while an "Excluded Groups" text cannot.
const std::set<int> kBuiltInGroups{-2, 0, 1, 2, 3};
// The keys are text because they are pasted straight into the form "[Group 3,Actors]".
const std::map<std::string, std::string> kBuiltInGroupNames{
    {"0", "Players"}, {"1", "Terrain"}, {"2", "Doodads"}, {"3", "Actors"}};

// The 21 attribute type names and the JSON kind a value of each must have.
enum class Kind { Number, Integer, Boolean, Text, List, Map, Actor };
// This table settles just the JSON kind. A sound, font or scene number is an integer here whether
// or not the thing exists; attributeValue looks up sounds, controls and animations separately.
const std::map<std::string, Kind> kAttributeTypes{
    {"int", Kind::Integer},        {"color", Kind::Integer},  {"sound", Kind::Integer},
    {"actortype", Kind::Integer},  {"font", Kind::Integer},   {"scene", Kind::Integer},
    {"actorgroup", Kind::Integer}, {"region", Kind::Integer}, {"joint", Kind::Integer},
    {"float", Kind::Number},       {"number", Kind::Number},  {"bool", Kind::Boolean},
    {"boolean", Kind::Boolean},    {"text", Kind::Text},      {"control", Kind::Text},
    {"effect", Kind::Text},        {"animation", Kind::Text}, {"game-attribute", Kind::Text},
    {"actor", Kind::Actor},        {"list", Kind::List},      {"map", Kind::Map}};

// Number takes 3 as well as 3.5, while Integer takes 3 but not 3.0, which the JSON library holds
// as a float. null fits no kind.
bool kindFits(Kind k, const Json& v) {
  switch (k) {
    case Kind::Number:
      return v.is_number();
    case Kind::Integer:
      return v.is_number_integer();
    case Kind::Boolean:
      return v.is_boolean();
    case Kind::Text:
      return v.is_string();
    case Kind::List:
      return v.is_array();
    case Kind::Map:
      return v.is_object();
    case Kind::Actor:
      return v.is_number_integer() || v == "thisactor";
  }
  return false;
}

// "Max Walking Speed" -> "_MaxWalkingSpeed": the script field of a display name.
std::string fieldName(const std::string& display) {
  std::string out = "_";
  // Question marks go as well as blanks: "Can Jump?" becomes "_CanJump".
  for (char c : display)
    if (c != ' ' && c != '?') out += c;
  return out;
}

// {"a": 1} becomes {"$list": "ZrfMapElement", "items": [{"key": "a", "value": 1}]}. An object
// inside the map is converted the same way, and an empty map keeps an empty items array because
// items starts out as an array, not null.
Json mapValue(const Json& object) {
  Json items = Json::array();
  for (const auto& [key, value] : object.items())
    items.push_back({{"key", key}, {"value", value.is_object() ? mapValue(value) : value}});
  return {{"$list", "ZrfMapElement"}, {"items", items}};
}

// A value as the data compiler stores it: maps become lists of key/value records.
Json stored(const Json& v) {
  // Maps may sit inside lists, so list elements are converted one by one: [1, {"a": 2}] keeps the
  // 1 and turns the second element into a map record. Plain values pass through unchanged.
  if (v.is_object()) return mapValue(v);
  if (v.is_array()) {
    Json out = Json::array();
    for (const auto& e : v) out.push_back(stored(e));
    return out;
  }
  return v;
}

// Unknown keys are looked for before missing ones, so a misspelt required key is reported under
// the spelling found in the file. Once this returns, the required keys can be read with at();
// optional keys still need a contains test. An empty pointer means the document root.
void requireKeys(const std::string& file, const std::string& pointer, const std::string& record,
                 const Json& object, const std::set<std::string>& known,
                 const std::set<std::string>& required) {
  if (!object.is_object()) throw ContentError(file, pointer.empty() ? "/" : pointer, "expected an object");
  for (const auto& [key, value] : object.items())
    if (!known.count(key))
      throw ContentError(file, pointer + "/" + key + " (" + record + ")", "unknown key \"" + key + "\"");
  for (const auto& key : required)
    if (!object.contains(key))
      throw ContentError(file, pointer + "/" + key + " (" + record + "." + key + ")", "missing");
}

// The key must be present, as ensured by requireKeys or a contains test. 3.0 is refused along with
// texts. The message carries both the JSON pointer and the record field in brackets. Some callers
// drop the result and use the call purely as a check.
int integerAt(const std::string& file, const std::string& pointer, const std::string& record,
              const Json& object, const char* key) {
  const Json& v = object.at(key);
  if (!v.is_number_integer())
    throw ContentError(file, pointer + "/" + key + " (" + record + "." + key + ")", "expected an integer");
  return v.get<int>();
}

// Whole numbers are accepted too, so a friction of 1 need not be written 1.0.
double numberAt(const std::string& file, const std::string& pointer, const std::string& record,
                const Json& object, const char* key) {
  const Json& v = object.at(key);
  if (!v.is_number())
    throw ContentError(file, pointer + "/" + key + " (" + record + "." + key + ")", "expected a number");
  return v.get<double>();
}

bool boolAt(const std::string& file, const std::string& pointer, const std::string& record,
            const Json& object, const char* key) {
  const Json& v = object.at(key);
  if (!v.is_boolean())
    throw ContentError(file, pointer + "/" + key + " (" + record + "." + key + ")", "expected true or false");
  return v.get<bool>();
}

std::string stringAt(const std::string& file, const std::string& pointer, const std::string& record,
                     const Json& object, const char* key) {
  const Json& v = object.at(key);
  if (!v.is_string())
    throw ContentError(file, pointer + "/" + key + " (" + record + "." + key + ")", "expected a text");
  return v.get<std::string>();
}

// "#FF8000" becomes 0xFF8000, that is 16744448. The length and digit tests come first because
// std::stoul alone would stop quietly at the first bad character and would also accept a sign. The
// cast to unsigned char is needed because std::isxdigit is undefined for negative values.
std::uint32_t colourOf(const std::string& file, const std::string& pointer, const std::string& text) {
  if (text.size() != 7 || text[0] != '#' || !std::all_of(text.begin() + 1, text.end(), [](char c) {
        return std::isxdigit(static_cast<unsigned char>(c));
      }))
    throw ContentError(file, pointer, "expected a colour \"#RRGGBB\"");
  return static_cast<std::uint32_t>(std::stoul(text.substr(1), nullptr, 16));
}

}  // namespace

// Just keeps the two folders; reading starts with load.
RecordFrontEnd::RecordFrontEnd(fs::path content, fs::path stage)
    : content_(std::move(content)), stage_(std::move(stage)) {}

// Reads in binary so that the byte offset in a syntax error matches the file on disk. The parser's
// own exception is replaced by a ContentError, so a syntax error is reported with the content
// file's name.
Json RecordFrontEnd::readJson(const std::string& relative) const {
  fs::path path = content_ / relative;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(fileOf(relative), "", "cannot read the file");
  std::ostringstream text;
  text << in.rdbuf();
  try {
    return Json::parse(text.str());
  } catch (const Json::parse_error& e) {
    throw ContentError(fileOf(relative), "byte " + std::to_string(e.byte), "malformed JSON");
  }
}

void RecordFrontEnd::load() {
  Json config = readJson("config/game-config.json");
  // Just the key names matter here; attributeValue accepts a "control" value if it is one of them.
  for (const auto& [name, keys] : config.at("keys").items()) controls_.insert(name);
  // Side files of the generators: sprites, tileset, sounds, fonts, backgrounds, scene grids.
  std::map<std::string, Json> meta;
  // A unit folder of the stage may hold a meta folder. Its files are keyed by stem, so
  // meta/sprite-107.json becomes "sprite-107", the name under which loadActors and resources look
  // it up.
  for (const auto& unit : fs::directory_iterator(stage_))
    if (fs::is_directory(unit.path() / "meta"))
      for (const auto& f : fs::directory_iterator(unit.path() / "meta")) {
        std::ifstream in(f.path());
        meta[f.path().stem().string()] = Json::parse(in);
      }
  // rfind with position 0 is a prefix test. Sprites and scene grids have no branch here because
  // they are looked up by name in stageMeta_. Font IDs arrive as text and go through std::stoi,
  // which would throw on "default", so that font is left out.
  for (const auto& [name, m] : meta) {
    if (name.rfind("sound-", 0) == 0)
      sounds_[m["id"].get<int>()] = m;
    else if (name.rfind("font-", 0) == 0 && m["id"] != "default")
      fonts_[std::stoi(m["id"].get<std::string>())] = m;
    else if (name.rfind("background-", 0) == 0)
      backgrounds_[m["id"].get<int>()] = m;
    else if (name.rfind("tileset-", 0) == 0)
      tileset_ = m;
  }
  // Has to happen before loadActors and loadScenes, which find sprites and tile grids in
  // stageMeta_.
  stageMeta_ = std::move(meta);
  loadDefinitions();
  loadGame();
  loadActors();
  loadScenes();
}

// Fills definitions_, which snippet needs for actors and scenes alike. A definition is stored once
// its attributes have passed, so later code can use an attribute's type and default without
// testing them again.
void RecordFrontEnd::loadDefinitions() {
  const std::string file = fileOf("behaviors.json");
  Json doc = readJson("behaviors.json");
  requireKeys(file, "", "ZrfSnippetDef", doc, {"definitions"}, {"definitions"});
  const Json& list = doc["definitions"];
  for (std::size_t k = 0; k < list.size(); ++k) {
    std::string p = "/definitions/" + std::to_string(k);
    const Json& d = list[k];
    requireKeys(file, p, "ZrfSnippetDef", d, {"id", "name", "class", "kind", "attributes"},
                {"id", "name", "class", "kind", "attributes"});
    Definition def;
    def.id = integerAt(file, p, "ZrfSnippetDef", d, "id");
    def.name = stringAt(file, p, "ZrfSnippetDef", d, "name");
    def.classname = stringAt(file, p, "ZrfSnippetDef", d, "class");
    def.kind = stringAt(file, p, "ZrfSnippetDef", d, "kind");
    def.event = false;
    // The ID appears twice in the class name: definition 35 needs "scripts.Design_35_35_" followed
    // by at least one more character. The size comparison refuses the bare prefix.
    std::string prefix = "scripts.Design_" + std::to_string(def.id) + "_" + std::to_string(def.id) + "_";
    if (def.classname.rfind(prefix, 0) != 0 || def.classname.size() == prefix.size())
      throw ContentError(file, p + "/class (ZrfSnippetDef.classname)",
                         "definition " + std::to_string(def.id) + ": expected \"" + prefix + "<name>\"");
    // snippet later compares this word with the kind of owner, so an actor behaviour cannot be
    // attached to a scene.
    if (def.kind != "actor" && def.kind != "scene")
      throw ContentError(file, p + "/kind (ZrfSnippetDef.type)",
                         "definition " + std::to_string(def.id) + ": \"actor\" or \"scene\"");
    if (definitions_.count(def.id))
      throw ContentError(file, p + "/id (ZrfSnippetDef.id)",
                         "definition " + std::to_string(def.id) + " given twice");
    const Json& attrs = d["attributes"];
    std::set<std::string> seen;
    for (std::size_t a = 0; a < attrs.size(); ++a) {
      std::string ap = p + "/attributes/" + std::to_string(a);
      requireKeys(file, ap, "ZrfAttributeDef", attrs[a], {"name", "type", "default"},
                  {"name", "type", "default"});
      // An attribute's ID is its position in the list. Definitions and snippets both write that
      // ID, so reordering the list renumbers both together.
      Attribute attr{static_cast<int>(a), stringAt(file, ap, "ZrfAttributeDef", attrs[a], "name"),
                     stringAt(file, ap, "ZrfAttributeDef", attrs[a], "type"), attrs[a]["default"]};
      std::string who = "definition " + std::to_string(def.id) + ": attribute \"" + attr.display + "\"";
      // fieldName would turn this display name into "_Actor".
      if (attr.display == "Actor")
        throw ContentError(file, ap + "/name (ZrfAttributeDef.name)",
                           who + " would overwrite the script's own actor");
      auto type = kAttributeTypes.find(attr.type);
      if (type == kAttributeTypes.end())
        throw ContentError(file, ap + "/type (ZrfAttributeDef.type)",
                           who + ": \"" + attr.type + "\" is not an attribute type");
      // The default is checked here because snippet falls back on it for each attribute that a use
      // leaves out.
      if (!kindFits(type->second, attr.defaultValue))
        throw ContentError(file, ap + "/default (ZrfAttributeDef.defaultValue)",
                           who + ": the default does not fit type \"" + attr.type + "\"");
      // Uses address attributes by display name, so a second attribute with the same name could
      // not be told apart.
      if (!seen.insert(attr.display).second)
        throw ContentError(file, ap + "/name (ZrfAttributeDef.name)", who + " declared twice");
      def.attributes.push_back(std::move(attr));
    }
    definitions_[def.id] = std::move(def);
  }
}

// Groups are read before pairs, since a pair may name a group declared in the same file.
// loadActors and the "Excluded Groups" check rely on groups_ being complete as well.
void RecordFrontEnd::loadGame() {
  const std::string file = fileOf("game.json");
  game_ = readJson("game.json");
  requireKeys(file, "", "ZrfGame", game_, {"groups", "pairs", "atlases", "tileShapes", "attributes"},
              {"groups", "pairs", "atlases", "tileShapes", "attributes"});
  for (std::size_t k = 0; k < game_["groups"].size(); ++k) {
    std::string p = "/groups/" + std::to_string(k);
    const Json& g = game_["groups"][k];
    requireKeys(file, p, "ZrfCollisionGroup", g, {"id", "name"}, {"id", "name"});
    int id = integerAt(file, p, "ZrfCollisionGroup", g, "id");
    if (id < 0 || id > 1023)
      throw ContentError(file, p + "/id (ZrfCollisionGroup.id)",
                         "group " + std::to_string(id) + ": IDs lie in 0 to 1023");
    // The range test has already refused -2, so this catches 0 to 3 and leaves 4 as the lowest ID
    // a game can declare.
    if (kBuiltInGroups.count(id))
      throw ContentError(file, p + "/id (ZrfCollisionGroup.id)",
                         "group " + std::to_string(id) + " is built in");
    if (groups_.count(id))
      throw ContentError(file, p + "/id (ZrfCollisionGroup.id)",
                         "group " + std::to_string(id) + " given twice");
    groups_[id] = stringAt(file, p, "ZrfCollisionGroup", g, "name");
  }
  for (std::size_t k = 0; k < game_["pairs"].size(); ++k) {
    const Json& pair = game_["pairs"][k];
    std::string p = "/pairs/" + std::to_string(k);
    // The array and size tests come first, so pair[0] and pair[1] are touched only when both
    // exist. [5, 5] is allowed and pairs a group with itself.
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() || !pair[1].is_number_integer())
      throw ContentError(file, p + " (ZrfCollisionPair)", "expected [group, group]");
    for (int g : {pair[0].get<int>(), pair[1].get<int>()})
      if (!groups_.count(g) && !kBuiltInGroups.count(g))
        throw ContentError(file, p + " (ZrfCollisionPair.group1)",
                           "pair names undeclared group " + std::to_string(g));
  }
  for (std::size_t k = 0; k < game_["attributes"].size(); ++k) {
    const Json& a = game_["attributes"][k];
    std::string p = "/attributes/" + std::to_string(k);
    requireKeys(file, p, "ZrfMapElement", a, {"name", "type", "value"}, {"name", "type", "value"});
    std::string name = stringAt(file, p, "ZrfMapElement", a, "name");
    std::string type = stringAt(file, p, "ZrfMapElement", a, "type");
    // Game attributes use the same type table as behaviour attributes. The type serves these
    // checks; recordSources writes out just the name and the value.
    auto kind = kAttributeTypes.find(type);
    if (kind == kAttributeTypes.end())
      throw ContentError(file, p + "/type (ZrfMapElement.value)",
                         "\"" + type + "\" is not an attribute type");
    if (!kindFits(kind->second, a["value"]))
      throw ContentError(file, p + "/value (ZrfMapElement.value)",
                         "game attribute \"" + name + "\": the value does not fit \"" + type + "\"");
    // The scripts use these as a list and as maps: null or another kind breaks them.
    if ((name == "IMlist" && type != "list") || ((name == "enemyMAP" || name == "colorMAP") && type != "map"))
      throw ContentError(file, p + "/type (ZrfMapElement.value)",
                         "game attribute \"" + name + "\" must be a " + (name == "IMlist" ? "list" : "map"));
  }
}

// Works in two passes. The first reads and checks each type and links it to its sprite's animation
// names; the second resolves the behaviour uses, with the owning actor at hand.
void RecordFrontEnd::loadActors() {
  std::vector<fs::path> files;
  for (const auto& f : fs::directory_iterator(content_ / "actors"))
    if (f.path().extension() == ".json") files.push_back(f.path());
  // Directory order is not defined. Sorting makes the first error reported, and the order of
  // actors_, the same on each machine.
  std::sort(files.begin(), files.end());
  const std::set<std::string> known{"id",
                                    "name",
                                    "groupID",
                                    "physicsMode",
                                    "pausable",
                                    "bodyType",
                                    "friction",
                                    "mass",
                                    "restitution",
                                    "fixedRotation",
                                    "ignoreGravity",
                                    "linearDamping",
                                    "angularDamping",
                                    "sensor",
                                    "behaviours",
                                    "defaultAnimation"};
  for (const auto& path : files) {
    std::string rel = "actors/" + path.filename().string();
    std::string file = fileOf(rel);
    Actor a;
    a.file = file;
    a.source = readJson(rel);
    requireKeys(file, "", "ZrfActorType", a.source, known,
                {"id", "name", "groupID", "bodyType", "behaviours"});
    a.id = integerAt(file, "", "ZrfActorType", a.source, "id");
    a.name = stringAt(file, "", "ZrfActorType", a.source, "name");
    a.group = integerAt(file, "", "ZrfActorType", a.source, "groupID");
    std::string who = "actor type " + std::to_string(a.id);
    // The empty test must come first, because back() needs at least one character. "Boss2" is
    // refused for its last character.
    if (a.name.empty() || !std::isalpha(static_cast<unsigned char>(a.name.back())))
      throw ContentError(file, "/name (ZrfActorType.name)",
                         who + ": a name ends in a letter, so creature keys stay unique");
    if (path.stem().string() != a.name)
      throw ContentError(file, "/name (ZrfActorType.name)", who + ": the file is named after the type");
    if (!groups_.count(a.group) && !kBuiltInGroups.count(a.group))
      throw ContentError(file, "/groupID (ZrfActorType.groupID)",
                         who + ": no group " + std::to_string(a.group));
    // The values are dropped; these calls just check. resources() later reads the same keys with a
    // typed default, which would throw a JSON error without file or pointer if the kind were
    // wrong.
    for (const char* key : {"friction", "mass", "restitution", "linearDamping", "angularDamping"})
      if (a.source.contains(key)) numberAt(file, "", "ZrfActorType", a.source, key);
    for (const char* key : {"fixedRotation", "ignoreGravity", "pausable", "sensor"})
      if (a.source.contains(key)) boolAt(file, "", "ZrfActorType", a.source, key);
    if (a.source.contains("physicsMode")) integerAt(file, "", "ZrfActorType", a.source, "physicsMode");
    std::string body = stringAt(file, "", "ZrfActorType", a.source, "bodyType");
    if (body != "static" && body != "kinematic" && body != "dynamic")
      throw ContentError(file, "/bodyType (ZrfActorType.bodyType)",
                         who + ": \"static\", \"kinematic\" or \"dynamic\"");
    // A type's sprite has the type's ID plus 100, so type 7 needs "sprite-107". resources and
    // sceneRecord build the same name and use at(), which depends on this check.
    auto sprite = stageMeta_.find("sprite-" + std::to_string(100 + a.id));
    if (sprite == stageMeta_.end())
      throw ContentError(file, "/id (ZrfActorType.sprite)",
                         who + ": no sprite " + std::to_string(100 + a.id));
    ++resolved_["sprites"];
    ++resolved_["groups"];
    for (const auto& anim : sprite->second["animations"])
      a.animations.insert(anim["name"].get<std::string>());
    // The key is optional. When it is given, the name must exist in the sprite, because
    // resources() would otherwise keep animation 0 without a word.
    if (a.source.contains("defaultAnimation") &&
        !a.animations.count(stringAt(file, "", "ZrfSprite", a.source, "defaultAnimation")))
      throw ContentError(file, "/defaultAnimation (ZrfSprite.defaultAnimation)",
                         who + ": the sprite has no such animation");
    if (actorByName_.count(a.name))
      throw ContentError(file, "/name (ZrfActorType.name)", who + ": name used twice");
    for (const auto& other : actors_)
      if (other.id == a.id) throw ContentError(file, "/id (ZrfActorType.id)", who + ": ID used twice");
    // Stored before the append, so the size is the new element's index. An index stays valid while
    // the vector grows, unlike a pointer, and actors_ is not reordered afterwards.
    actorByName_[a.name] = actors_.size();
    actors_.push_back(std::move(a));
  }
  // Behaviour uses are checked once every type is known (animation names of the owner).
  for (auto& a : actors_) {
    const Json& uses = a.source["behaviours"];
    bool tint = false, pose = false;
    for (std::size_t k = 0; k < uses.size(); ++k) {
      // The address of a can be passed on because actors_ no longer grows in this pass. It lets
      // attributeValue compare animation names with this type's own sprite.
      a.snippets.push_back(snippet(a.file, "/behaviours/" + std::to_string(k), uses[k], "actor", &a));
      // snippet has already proved that "definition" is an integer naming a known behaviour.
      int def = uses[k]["definition"];
      tint |= def == 35;
      pose |= def == 39;
    }
    // Definition 35 or 39 alone is fine; one type may not use both, since they would write to the
    // same map entry.
    if (tint && pose)
      throw ContentError(
          a.file, "/behaviours (ZrfActorType.snippets)",
          "actor type " + std::to_string(a.id) + ": rancolorB and ranAnimB share one map entry per creature");
  }
}

// Turns one attribute value into its record after checking what it refers to. The kind test comes
// first, so the text and integer reads below cannot meet a value of the wrong kind. A null owner,
// as for scene behaviours and defaults, skips the animation lookup.
Json RecordFrontEnd::attributeValue(const std::string& file, const std::string& pointer, const Attribute& a,
                                    const Json& value, const Actor* owner) const {
  std::string who = "attribute \"" + a.display + "\"";
  if (!kindFits(kAttributeTypes.at(a.type), value))
    throw ContentError(file, pointer + " (ZrfAttribute.value)",
                       who + ": expected a value of type \"" + a.type + "\"");
  // An empty text counts as no animation chosen: it is neither looked up nor counted. Controls
  // follow the same rule.
  if (a.type == "animation" && owner && !value.get<std::string>().empty() &&
      !owner->animations.count(value.get<std::string>()))
    throw ContentError(file, pointer + " (ZrfAttribute.value)",
                       who + ": sprite " + std::to_string(100 + owner->id) + " has no animation \"" +
                           value.get<std::string>() + "\"");
  if (a.type == "control" && !value.get<std::string>().empty() && !controls_.count(value.get<std::string>()))
    throw ContentError(file, pointer + " (ZrfAttribute.value)",
                       who + ": no control \"" + value.get<std::string>() + "\" in the configuration's keys");
  if (a.type == "animation" && owner && !value.get<std::string>().empty()) ++resolved_["animation names"];
  if (a.type == "control" && !value.get<std::string>().empty()) ++resolved_["control names"];
  if (a.type == "sound" && value.get<int>() >= 0) ++resolved_["sounds"];
  // A negative number means no sound and passes without a lookup; 0 and above must be a sound from
  // the stage.
  if (a.type == "sound" && value.get<int>() >= 0 && !sounds_.count(value.get<int>()))
    throw ContentError(file, pointer + " (ZrfAttribute.value)",
                       who + ": no sound " + std::to_string(value.get<int>()));
  // Chosen by display name, not by type. An entry must equal a group's text form exactly, such as
  // "[Group 3,Actors]", so renaming a group in game.json also means editing the values that
  // mention it. An entry that is no text becomes "" and matches nothing.
  if (a.display == "Excluded Groups")
    for (const auto& g : value) {
      // Group text forms are "[Group <id>,<name>]".
      std::string text = g.is_string() ? g.get<std::string>() : "";
      bool ok = false;
      for (const auto& [id, name] : groups_) ok |= text == "[Group " + std::to_string(id) + "," + name + "]";
      for (const auto& [id, name] : kBuiltInGroupNames) ok |= text == "[Group " + id + "," + name + "]";
      if (!ok)
        throw ContentError(file, pointer + " (ZrfAttribute.value)",
                           who + ": \"" + text + "\" is no group's text form");
      ++resolved_["group text forms"];
    }
  return {{"id", a.id}, {"type", a.type}, {"value", stored(value)}};
}

// Builds the record for one use of a behaviour, for actors and scenes alike. loadActors passes the
// owning actor, loadScenes passes null.
Json RecordFrontEnd::snippet(const std::string& file, const std::string& pointer, const Json& use,
                             const std::string& ownerKind, const Actor* owner) const {
  requireKeys(file, pointer, "ZrfSnippet", use, {"definition", "values"}, {"definition"});
  int id = integerAt(file, pointer, "ZrfSnippet", use, "definition");
  auto def = definitions_.find(id);
  if (def == definitions_.end())
    throw ContentError(file, pointer + "/definition (ZrfSnippet.id)",
                       "no behaviour definition " + std::to_string(id));
  ++resolved_["behaviour definitions"];
  if (def->second.kind != ownerKind)
    throw ContentError(file, pointer + "/definition (ZrfSnippet.id)",
                       "definition " + std::to_string(id) + " is a " + def->second.kind + " behaviour");
  // A use may leave out "values" altogether and then takes each default. If the key is there with
  // another kind of value, that value comes back as it is, hence the test that follows.
  Json values = use.value("values", Json::object());
  if (!values.is_object())
    throw ContentError(file, pointer + "/values (ZrfSnippet.properties)", "expected an object");
  // Unknown names have to be refused here. The loop further down walks the definition's
  // attributes, so a misspelt name would otherwise be ignored and the default used in its place.
  for (const auto& [name, value] : values.items()) {
    bool known = false;
    for (const auto& a : def->second.attributes) known |= a.display == name;
    if (!known)
      throw ContentError(file, pointer + "/values/" + name + " (ZrfAttribute.id)",
                         "definition " + std::to_string(id) + " (" + def->second.name +
                             ") has no attribute \"" + name + "\"");
  }
  Json properties = Json::array();
  // The output has one entry for each attribute of the definition, in its order: three attributes
  // with one value given make three properties, two of them defaults. The owner is passed just for
  // given values, so a default animation name is not held against the sprite.
  for (const auto& a : def->second.attributes) {
    bool given = values.contains(a.display);
    properties.push_back(attributeValue(file, pointer + "/values/" + a.display, a,
                                        given ? values[a.display] : a.defaultValue, given ? owner : nullptr));
  }
  return {{"enabled", true}, {"id", id}, {"properties", properties}};
}

// Checks each scene against the actor types, the backgrounds and its tile grid, and resolves its
// behaviours. Placements stay in their JSON form in scenes_; sceneRecord works out their positions
// later.
void RecordFrontEnd::loadScenes() {
  std::vector<fs::path> files;
  for (const auto& f : fs::directory_iterator(content_ / "scenes"))
    if (f.path().extension() == ".json") files.push_back(f.path());
  std::sort(files.begin(), files.end());  // refusals and IDs do not depend on the directory's order
  // Both sets live outside the file loop, so element IDs are unique across the whole game and not
  // just within a scene.
  std::set<int> elementIDs, sceneIDs;
  for (const auto& path : files) {
    std::string rel = "scenes/" + path.filename().string();
    std::string file = fileOf(rel);
    Json s = readJson(rel);
    requireKeys(file, "", "ZrfScene", s,
                {"id", "name", "width", "height", "tileWidth", "tileHeight", "gravityX", "gravityY",
                 "retainAtlases", "layers", "behaviours", "placements"},
                {"id", "name", "width", "height", "tileWidth", "tileHeight", "layers", "placements"});
    int id = integerAt(file, "", "ZrfScene", s, "id");
    std::string who = "scene " + std::to_string(id);
    for (const char* key : {"gravityX", "gravityY"})
      if (s.contains(key)) numberAt(file, "", "ZrfScene", s, key);
    if (s.contains("retainAtlases")) boolAt(file, "", "ZrfScene", s, "retainAtlases");
    // Scene 3 named "Dune" must be in 3-Dune.json. sceneRecord rebuilds that path from the ID and
    // the name for its error messages.
    if (path.stem().string() != std::to_string(id) + "-" + stringAt(file, "", "ZrfSceneHeader", s, "name"))
      throw ContentError(file, "/name (ZrfSceneHeader.name)", who + ": the file is named <id>-<name>.json");
    if (!sceneIDs.insert(id).second)
      throw ContentError(file, "/id (ZrfSceneHeader.id)", who + " given twice");
    auto grid = stageMeta_.find("scene-" + std::to_string(id) + "-tiles");
    if (grid == stageMeta_.end())
      throw ContentError(file, "", who + ": no tile grid " + std::to_string(id) + "-<name>.tiles");
    int tw = integerAt(file, "", "ZrfScene", s, "tileWidth"),
        th = integerAt(file, "", "ZrfScene", s, "tileHeight");
    // Must come before the grid comparison, which divides by both sizes.
    if (tw <= 0 || th <= 0)
      throw ContentError(file, "/tileWidth (ZrfScene.tileWidth)", who + ": tile sizes must be positive");
    // The engine's grid is the scene size divided by the tile size, rounded down.
    if (grid->second["columns"].get<int>() != s["width"].get<int>() / tw ||
        grid->second["rows"].get<int>() != s["height"].get<int>() / th)
      throw ContentError(file, "/width (ZrfScene.width)",
                         who + ": the tile grid is not the scene size divided by the tile size");
    // Layers: interactive ones must be the tile grid's blocks; one gradient or colour background.
    std::set<int> interactive, layerIDs;
    int backgrounds = 0;
    const Json& layers = s["layers"];
    for (std::size_t k = 0; k < layers.size(); ++k) {
      std::string p = "/layers/" + std::to_string(k);
      const Json& l = layers[k];
      // The presence of "type" marks the gradient entry. It has no layer ID, so it skips the ID
      // checks and is just counted.
      if (l.contains("type")) {
        requireKeys(file, p, "ZrfGradientBackground", l, {"type", "color1", "color2"},
                    {"type", "color1", "color2"});
        if (l["type"] != "gradient")
          throw ContentError(file, p + "/type (ZrfGradientBackground)",
                             "the only background kind is \"gradient\"");
        // The colour value is dropped here. sceneRecord converts it again with an empty pointer,
        // so this is where a bad colour is reported with its place in the file.
        colourOf(file, p + "/color1 (ZrfGradientBackground.color1)",
                 stringAt(file, p, "ZrfGradientBackground", l, "color1"));
        colourOf(file, p + "/color2 (ZrfGradientBackground.color2)",
                 stringAt(file, p, "ZrfGradientBackground", l, "color2"));
        ++backgrounds;
        continue;
      }
      requireKeys(file, p, "ZrfLayer", l, {"id", "name", "background", "scrollFactorX", "scrollFactorY"},
                  {"id", "name"});
      int lid = integerAt(file, p, "ZrfLayer", l, "id");
      if (!layerIDs.insert(lid).second)
        throw ContentError(file, p + "/id (ZrfLayer.id)",
                           who + ": layer " + std::to_string(lid) + " given twice");
      // A layer with an image is scenery. The others are interactive, and placements may stand on
      // those alone.
      if (l.contains("background")) {
        int res = integerAt(file, p, "ZrfImageBackground", l, "background");
        if (!backgrounds_.count(res))
          throw ContentError(file, p + "/background (ZrfImageBackground.resourceID)",
                             who + ": no background " + std::to_string(res));
        ++resolved_["backgrounds"];
      } else {
        interactive.insert(lid);
      }
    }
    if (backgrounds != 1)
      throw ContentError(file, "/layers (ZrfScene.layers)", who + ": exactly one gradient background");
    std::set<int> blocks;
    for (const auto& b : grid->second["layers"]) blocks.insert(b.get<int>());
    // Compared as sets, so order does not matter but both directions do: grid layers {0, 1}
    // against scene layers {0}, or the reverse, are refused.
    if (blocks != interactive)
      throw ContentError(file, "/layers (ZrfScene.depth)",
                         who + ": the interactive layers differ from the tile grid's layers");
    const Json& placements = s["placements"];
    for (std::size_t k = 0; k < placements.size(); ++k) {
      std::string p = "/placements/" + std::to_string(k);
      const Json& pl = placements[k];
      requireKeys(file, p, "ZrfActorInstance", pl, {"id", "type", "layer", "cell", "anchor", "x", "y"},
                  {"id", "type", "layer"});
      int eid = integerAt(file, p, "ZrfActorInstance", pl, "id");
      std::string inst = "instance " + std::to_string(eid);
      // Negative IDs are refused along with the reserved number.
      if (eid == kNoActorID || eid < 0)
        throw ContentError(file, p + "/id (ZrfActorInstance.aid)",
                           inst + ": element ID reserved for actors no placement names");
      if (!elementIDs.insert(eid).second)
        throw ContentError(file, p + "/id (ZrfActorInstance.aid)",
                           inst + ": element ID used twice in the game");
      std::string type = stringAt(file, p, "ZrfActorInstance", pl, "type");
      if (!actorByName_.count(type))
        throw ContentError(file, p + "/type (ZrfActorInstance.id)",
                           inst + ": no actor type \"" + type + "\"");
      ++resolved_["actor types of placements"];
      int layer = integerAt(file, p, "ZrfActorInstance", pl, "layer");
      if (!interactive.count(layer))
        throw ContentError(file, p + "/layer (ZrfActorInstance.z)",
                           inst + ": layer " + std::to_string(layer) + " is no interactive layer");
      // Compares two truth values: equal means that both forms were given or neither was, and
      // either case leaves the position undecided.
      if (pl.contains("cell") == (pl.contains("x") || pl.contains("y")))
        throw ContentError(file, p + " (ZrfActorInstance.x)",
                           inst + ": give either \"cell\" or \"x\" and \"y\"");
      if (pl.contains("cell") && (!pl["cell"].is_array() || pl["cell"].size() != 2 ||
                                  !pl["cell"][0].is_number_integer() || !pl["cell"][1].is_number_integer()))
        throw ContentError(file, p + "/cell (ZrfActorInstance.x)", inst + ": expected [column, row]");
      if (pl.contains("anchor") && pl["anchor"] != "feet" && pl["anchor"] != "head")
        throw ContentError(file, p + "/anchor (ZrfActorInstance.y)", inst + ": \"feet\" or \"head\"");
    }
    const Json behaviours = s.value("behaviours", Json::array());
    // The entry is created for scenes without behaviours too, as an empty array, so the at() in
    // sceneRecord finds one for each loaded scene.
    Json& snippets = sceneSnippets_[id];
    snippets = Json::array();
    for (std::size_t k = 0; k < behaviours.size(); ++k)
      snippets.push_back(snippet(file, "/behaviours/" + std::to_string(k), behaviours[k], "scene", nullptr));
    // Comes last because layers and placements are references into s, and the move empties it.
    scenes_.push_back(std::move(s));
  }
  // The files were sorted as text, which puts "10-..." ahead of "2-...". Sorting by number gives
  // the scene headers and event definitions their ID order.
  std::sort(scenes_.begin(), scenes_.end(),
            [](const Json& a, const Json& b) { return a["id"].get<int>() < b["id"].get<int>(); });
}

// Lists the declared definitions first, in ascending ID as the map yields them, then the generated
// event definitions. The latter have no attributes and are marked as attached events.
Json RecordFrontEnd::behaviors() const {
  Json list = Json::array();
  auto definition = [](int id, const std::string& name, const std::string& cls, const std::string& kind,
                       bool event, const Json& attributes) {
    return Json{{"attachedEvent", event}, {"classname", cls}, {"id", id},
                {"name", name},           {"type", kind},     {"attributes", attributes}};
  };
  for (const auto& [id, def] : definitions_) {
    Json attributes = Json::array();
    for (const auto& a : def.attributes)
      attributes.push_back({{"type", a.type},
                            {"defaultValue", stored(a.defaultValue)},
                            {"fullname", a.display},
                            {"hidden", false},
                            {"id", a.id},
                            {"name", fieldName(a.display)}});
    list.push_back(definition(id, def.name, def.classname, def.kind, false, attributes));
  }
  // One event definition per actor type and per scene, in ID order.
  std::vector<int> types;
  // actors_ is in file-name order, so the IDs are collected and sorted separately.
  for (const auto& a : actors_) types.push_back(a.id);
  std::sort(types.begin(), types.end());
  // Type 7 gets definition 1007 with class "scripts.ActorEvents_7". resources() writes the same
  // 1000 + ID as the type's eventSnippetID, so the two offsets must change together.
  for (int t : types)
    list.push_back(definition(1000 + t, "ActorEvents_" + std::to_string(t),
                              "scripts.ActorEvents_" + std::to_string(t), "actor", true, Json::array()));
  // scenes_ is already in ID order. Scene 3 gets 2003, which sceneRecord repeats as its
  // eventSnippetID.
  for (const auto& s : scenes_) {
    int id = s["id"];
    list.push_back(definition(2000 + id, "SceneEvents_" + std::to_string(id),
                              "scripts.SceneEvents_" + std::to_string(id), "scene", true, Json::array()));
  }
  return list;
}

// Gathers sounds, fonts, backgrounds, actor types with their sprites, and the tileset into one
// list, then checks that IDs and lookup names are unique over the whole list. recordSources also
// takes the atlas members from it.
Json RecordFrontEnd::resources() const {
  Json list = Json::array();
  // Fields common to all resource kinds; each kind adds its own afterwards.
  auto resource = [](const char* type, int id, const std::string& name) {
    return Json{{"$type", type}, {"atlasID", kAtlas}, {"id", id}, {"name", name}};
  };
  for (const auto& [id, s] : sounds_) {
    Json r = resource("ZrfMusic", id, "Sound_" + std::to_string(id));
    // One flag decides two fields: music is streamed and typed "MUSIC", anything else is a "SOUND"
    // that is not streamed.
    bool music = s["music"];
    r["loop"] = false;
    r["pan"] = 0;
    r["stream"] = music;
    r["type"] = music ? "MUSIC" : "SOUND";
    r["volume"] = 100;
    list.push_back(r);
  }
  for (const auto& [id, f] : fonts_) list.push_back(resource("ZrfFont", id, "Font_" + std::to_string(id)));
  for (const auto& [id, b] : backgrounds_) {
    Json r = resource("ZrfBackground", id, "Dunes_" + std::to_string(id));
    r["durations"] = Json::array();
    r["numFrames"] = 0;
    r["repeats"] = true;
    // Background 300 gets the factor 0.25 on both axes, any other ID 0.5.
    r["xParallaxFactor"] = id == 300 ? 0.25 : 0.5;
    r["yParallaxFactor"] = id == 300 ? 0.25 : 0.5;
    r["xVelocity"] = 0;
    r["yVelocity"] = 0;
    list.push_back(r);
  }
  for (const auto& a : actors_) {
    const Json& s = a.source;
    std::string body = s["bodyType"];
    Json r = resource("ZrfActorType", a.id, a.name);
    // The second argument here and below is what an omitted key means: no damping or friction,
    // mass 1.0, pausable, rotation free. Changing one alters each actor file that leaves the key
    // out.
    r["angularDamping"] = s.value("angularDamping", 0.0);
    r["autoScale"] = true;
    // loadActors let three words through, so what is neither static nor kinematic is dynamic and
    // becomes 2.
    r["bodyType"] = body == "static" ? 0 : body == "kinematic" ? 1 : 2;
    r["continuous"] = false;
    r["eventSnippetID"] = 1000 + a.id;
    r["fixedRotation"] = s.value("fixedRotation", false);
    r["friction"] = s.value("friction", 0.0);
    r["groupID"] = a.group;
    r["ignoreGravity"] = s.value("ignoreGravity", false);
    r["inertia"] = 0;
    r["linearDamping"] = s.value("linearDamping", 0.0);
    r["mass"] = s.value("mass", 1.0);
    r["pausable"] = s.value("pausable", true);
    r["physicsMode"] = s.value("physicsMode", 0);
    r["restitution"] = s.value("restitution", 0.0);
    r["sprite"] = 100 + a.id;
    r["snippets"] = a.snippets;
    list.push_back(r);

    // The sprite: every animation shares one whole-frame box, listed top-left first.
    const Json& meta = stageMeta_.at("sprite-" + std::to_string(100 + a.id));
    int fw = meta["frameWidth"], fh = meta["frameHeight"];
    // A 14 by 20 frame gives the corners (0,0), (14,0), (14,20) and (0,20). The shape is built
    // once per actor type and copied into each animation. Friction, restitution and sensor come
    // from the actor file.
    Json shape = {{"shape",
                   {{"$type", "ZrfPolygon"},
                    {"points", Json::array({{{"x", 0}, {"y", 0}},
                                            {{"x", fw}, {"y", 0}},
                                            {{"x", fw}, {"y", fh}},
                                            {{"x", 0}, {"y", fh}}})}}},
                  {"density", 1.0},
                  {"friction", s.value("friction", 0.0)},
                  {"groupID", -1000},
                  {"id", 0},
                  {"restitution", s.value("restitution", 0.0)},
                  {"sensor", s.value("sensor", false)}};
    Json animations = Json::array();
    // Animation IDs start at 0 in the sprite's side file, so the first animation is the default
    // unless the actor file names another.
    int defaultAnimation = 0;
    for (const auto& anim : meta["animations"]) {
      if (s.contains("defaultAnimation") && anim["name"] == s["defaultAnimation"])
        defaultAnimation = anim["id"];
      // The layout numbers come straight from the sprite's side file. The origin is the frame's
      // centre: a 14 by 20 frame gives 7 and 10, with no rounding because the sprite generator
      // accepts just even frame sizes.
      animations.push_back({{"across", anim["across"]},
                            {"down", anim["down"]},
                            {"durations", anim["durations"]},
                            {"height", anim["height"]},
                            {"id", anim["id"]},
                            {"loop", true},
                            {"name", anim["name"]},
                            {"numFrames", anim["numFrames"]},
                            {"originX", fw / 2},
                            {"originY", fh / 2},
                            {"sync", false},
                            {"width", anim["width"]},
                            {"shapes", Json::array({shape})}});
    }
    // Sprites are looked up by "Sprite_" + name, so they share the type's name.
    Json sprite = resource("ZrfSprite", 100 + a.id, a.name);
    sprite["defaultAnimation"] = defaultAnimation;
    sprite["readableImages"] = false;
    sprite["animations"] = animations;
    list.push_back(sprite);
  }
  Json tiles = Json::array();
  // The flag is mapped to 0 for a solid tile and -1 for any other, so it cannot be copied over as
  // a plain 0 or 1.
  for (const auto& t : tileset_["tiles"])
    tiles.push_back({{"collision", t["solid"].get<bool>() ? 0 : -1},
                     {"metadata", ""},
                     {"durations", Json::array({1000})},
                     {"frames", t["id"]},
                     {"id", t["id"]},
                     {"autotile", -1},
                     {"autotileMerge", Json::array()}});
  Json tileset = resource("ZrfTileset", tileset_["id"], "Desert");
  tileset["across"] = tileset_["across"];
  tileset["down"] = tileset_["down"];
  tileset["readableImages"] = false;
  tileset["tileWidth"] = tileset_["tileWidth"];
  tileset["tileHeight"] = tileset_["tileHeight"];
  tileset["tiles"] = tiles;
  list.push_back(tileset);
  // Resource IDs share one namespace, and so do the lookup names (a sprite's is "Sprite_" + name).
  std::set<int> ids;
  std::set<std::string> names;
  // Checked here because the kinds come together in this list for the first time. Actor type 7
  // brings sprite 107, which would clash with a sound or another actor type numbered 107.
  for (const auto& r : list) {
    // A type and its sprite have the same name, so the prefix is what keeps "Worm" and
    // "Sprite_Worm" apart in this test.
    std::string key = (r["$type"] == "ZrfSprite" ? "Sprite_" : "") + r["name"].get<std::string>();
    if (!ids.insert(r["id"].get<int>()).second)
      throw ContentError("content/", "(" + r["$type"].get<std::string>() + ".id)",
                         "resource ID " + std::to_string(r["id"].get<int>()) + " used twice");
    if (!names.insert(key).second)
      throw ContentError("content/", "(" + r["$type"].get<std::string>() + ".name)",
                         "resource name \"" + key + "\" used twice");
  }
  return list;
}

// Builds one scene's record from JSON that loadScenes has checked, so it reads keys and looks up
// actors, sprites and the grid without testing again. It also turns cell positions into pixels.
Json RecordFrontEnd::sceneRecord(const Json& s) const {
  const std::string file =
      fileOf("scenes/" + std::to_string(s["id"].get<int>()) + "-" + s["name"].get<std::string>() + ".json");
  int id = s["id"], tw = s["tileWidth"], th = s["tileHeight"];
  const Json& grid = stageMeta_.at("scene-" + std::to_string(id) + "-tiles");
  Json layers = Json::array();
  // Gradient entries do not use up a number: a gradient followed by two layers gives those layers
  // the orders 0 and 1.
  int order = 0;
  for (const auto& l : s["layers"]) {
    if (l.contains("type")) {
      layers.push_back({{"$type", "ZrfGradientBackground"},
                        {"color1", colourOf(file, "", l["color1"])},
                        {"color2", colourOf(file, "", l["color2"])}});
      continue;
    }
    Json r = {
        {"id", l["id"]}, {"name", l["name"]}, {"order", order++}, {"opacity", 100}, {"blendmode", "normal"}};
    // Image layers take their scroll factors from the content, or 1.0 when omitted; interactive
    // layers are fixed at 1.0.
    if (l.contains("background")) {
      r["$type"] = "ZrfImageBackground";
      r["scrollFactorX"] = l.value("scrollFactorX", 1.0);
      r["scrollFactorY"] = l.value("scrollFactorY", 1.0);
      r["resourceID"] = l["background"];
      r["customScroll"] = false;
    } else {
      r["$type"] = "ZrfInteractiveLayer";
      r["scrollFactorX"] = 1.0;
      r["scrollFactorY"] = 1.0;
    }
    layers.push_back(r);
  }
  Json instances = Json::array();
  // Numbers placements separately for each layer, in file order. Placements on layers 1, 1, 2, 1
  // get 0, 1, 0, 2, because a layer's counter starts at 0 on first use.
  std::map<int, int> orderInLayer;
  for (const auto& p : s["placements"]) {
    const Actor& a = actors_[actorByName_.at(p["type"])];
    const Json& meta = stageMeta_.at("sprite-" + std::to_string(100 + a.id));
    int w = meta["frameWidth"], h = meta["frameHeight"];
    int x, y;
    if (p.contains("cell")) {
      int col = p["cell"][0], row = p["cell"][1];
      // Centres the frame across the cell. With 16-pixel tiles, a 14-pixel frame in column 3
      // starts at 48 + 8 - 7 = 49, one pixel in from either side.
      x = col * tw + tw / 2 - w / 2;
      // "feet", the default, puts the frame's bottom on the cell's lower edge: row 5 with 16-pixel
      // tiles and a 20-pixel frame gives 96 - 20 = 76. "head" puts its top on the upper edge, at
      // 80.
      y = p.value("anchor", "feet") == "head" ? row * th : (row + 1) * th - h;
    } else {
      // Explicit coordinates are taken as they are, without regard to the frame or tile size.
      x = p["x"];
      y = p["y"];
    }
    int layer = p["layer"];
    instances.push_back({{"angle", 0},
                         {"aid", p["id"]},
                         {"customized", false},
                         {"groupID", a.group},
                         {"id", a.id},
                         {"name", ""},
                         {"scaleX", 1.0},
                         {"scaleY", 1.0},
                         {"x", x},
                         {"y", y},
                         {"z", layer},
                         {"orderInLayer", orderInLayer[layer]++},
                         {"snippets", Json::array()}});
  }
  const Json& snippets = sceneSnippets_.at(id);
  Json terrain = Json::array();
  // The side file holds points as [x, y] pairs and the record wants named fields. The loop's own x
  // and y become a separate position and are not added to the points.
  for (const auto& loop : grid["wireframes"]) {
    Json points = Json::array();
    for (const auto& pt : loop["points"]) points.push_back({{"x", pt[0]}, {"y", pt[1]}});
    terrain.push_back({{"points", points}, {"position", {{"x", loop["x"]}, {"y", loop["y"]}}}});
  }
  // depth counts the tile grid's layers, so gradient and image layers are left out of it. Joints,
  // regions and terrain regions are written as empty arrays.
  return {{"retainAtlases", s.value("retainAtlases", false)},
          {"depth", grid["layers"].size()},
          {"eventSnippetID", 2000 + id},
          {"gravityX", s.value("gravityX", 0.0)},
          {"gravityY", s.value("gravityY", 0.0)},
          {"height", s["height"]},
          {"id", id},
          {"name", s["name"]},
          {"tileHeight", th},
          {"tileWidth", tw},
          {"width", s["width"]},
          {"actorInstances", instances},
          {"atlasMembers", Json::array()},
          {"layers", layers},
          {"joints", Json::array()},
          {"regions", Json::array()},
          {"snippets", snippets},
          {"terrain", terrain},
          {"terrainRegions", Json::array()}};
}

// Returns one tree per output file, keyed by the file's name, which is repeated inside under
// "zrf". resources() runs first because its IDs feed the atlases; a duplicate resource thus stops
// the build before any tree is made.
std::map<std::string, Json> RecordFrontEnd::recordSources() const {
  std::map<std::string, Json> out;
  Json resourceList = resources();
  Json members = Json::array();
  std::vector<int> ids;
  for (const auto& r : resourceList) ids.push_back(r["id"]);
  // The resource list is grouped by kind, so its IDs need sorting for an ascending member list.
  std::sort(ids.begin(), ids.end());
  for (int id : ids) members.push_back(id);

  Json shapes = Json::array();
  for (const auto& sh : game_["tileShapes"]) {
    Json points = Json::array();
    for (const auto& pt : sh["points"]) points.push_back({{"x", pt[0]}, {"y", pt[1]}});
    shapes.push_back({{"id", sh["id"]}, {"points", points}});
  }
  Json atlases = Json::array();
  // Each atlas gets the full member list; the content file decides just its ID, name and allScenes
  // flag.
  for (const auto& a : game_["atlases"])
    atlases.push_back(
        {{"id", a["id"]}, {"name", a["name"]}, {"members", members}, {"allScenes", a["allScenes"]}});
  Json groups = Json::array();
  // Just the declared groups are written; the built-in ones do not appear in this list, though
  // pairs may refer to them.
  for (const auto& [id, name] : groups_) groups.push_back({{"id", id}, {"name", name}});
  Json pairs = Json::array();
  for (const auto& p : game_["pairs"]) pairs.push_back({{"group1", p[0]}, {"group2", p[1]}});
  Json attributes = Json::array();
  // stored turns map values into key/value records here, as attributeValue does for behaviour
  // attributes.
  for (const auto& a : game_["attributes"])
    attributes.push_back({{"key", a["name"]}, {"value", stored(a["value"])}});
  out["game.zrf"] = {{"zrf", "game.zrf"},
                     {"root",
                      {{"shapes", shapes},
                       {"atlases", atlases},
                       {"autotileFormats", Json::array()},
                       {"groups", groups},
                       {"cgroups", pairs},
                       {"gameAttributes", attributes}}}};
  Json headers = Json::array();
  for (const auto& s : scenes_) headers.push_back({{"id", s["id"]}, {"name", s["name"]}});
  out["scenes.zrf"] = {{"zrf", "scenes.zrf"}, {"root", headers}};
  out["resources.zrf"] = {{"zrf", "resources.zrf"}, {"root", resourceList}};
  out["behaviors.zrf"] = {{"zrf", "behaviors.zrf"}, {"root", behaviors()}};
  // Scene 3 becomes "scene-3.zrf". Scene IDs were checked for duplicates in loadScenes, so no tree
  // overwrites another.
  for (const auto& s : scenes_) {
    std::string name = "scene-" + std::to_string(s["id"].get<int>()) + ".zrf";
    out[name] = {{"zrf", name}, {"root", sceneRecord(s)}};
  }
  return out;
}

}  // namespace tools::content
