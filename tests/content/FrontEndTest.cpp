// The record front end over the game's own sources, and over one-fault
// copies of them: each broken rule names the file, the record and the field.

#include "contentc/RecordFrontEnd.h"
#include "contentkit/ContentError.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

using namespace tools::content;
namespace fs = std::filesystem;
using Json = RecordFrontEnd::Json;

namespace {

// A missing or malformed file makes the parse throw, so a case with a wrong path cannot pass for
// an edited copy.
Json readJson(const fs::path& p) {
    std::ifstream in(p);
    return Json::parse(in);
}

void writeJson(const fs::path& p, const Json& j) {
    std::ofstream out(p, std::ios::trunc);
    out << j.dump(1);
}

// load() has to come before recordSources(). The result maps each output file name to its JSON,
// whose content sits under "root".
std::map<std::string, Json> compileGame() {
    RecordFrontEnd f(DD_CONTENT_DIR, DD_STAGE_DIR);
    f.load();
    return f.recordSources();
}

// Copies content/ once per case, breaks it, and returns the front end's refusal.
std::string refusal(const std::function<void(const fs::path&)>& breakIt) {
    // The process ID keeps test processes that run at the same time out of each other's copies.
    fs::path copy = fs::temp_directory_path() / ("content-fault-" + std::to_string(::getpid()));
    // Clears what an interrupted run or case may have left, since the copy below does not
    // overwrite existing files.
    fs::remove_all(copy);
    fs::copy(DD_CONTENT_DIR, copy, fs::copy_options::recursive);
    // Runs outside the try, so a mistake in the case itself surfaces as a test error and is not
    // taken for a refusal.
    breakIt(copy);
    std::string what;
    try {
        // Only the content directory is the broken copy; the stage directory is the real one.
        // Either call below may be the one that refuses, and an exception of another type than
        // ContentError escapes to fail the test.
        RecordFrontEnd f(copy, DD_STAGE_DIR);
        f.load();
        f.recordSources();
    } catch (const ContentError& e) {
        what = e.what();
    }
    fs::remove_all(copy);
    // Empty when the front end accepted the broken copy.
    return what;
}

// Rewrites the file from the parsed JSON, so it stays well formed and only the changed value can
// be at fault. Spacing may differ from the source, so errors found this way are located by JSON
// path, not by byte.
void edit(const fs::path& file, const std::function<void(Json&)>& change) {
    Json j = readJson(file);
    change(j);
    writeJson(file, j);
}

}  // namespace

TEST(FrontEnd, TheGamesSourcesGiveTheFixedItems) {
    auto sources = compileGame();
    ASSERT_EQ(sources.size(), 11u);
    // Scenes in ID order with their names.
    const Json& headers = sources.at("scenes.zrf")["root"];
    std::vector<std::pair<int, std::string>> scenes;
    for (const auto& h : headers) scenes.push_back({h["id"], h["name"]});
    // Compares vectors, so the order of the headers counts as well as their content.
    EXPECT_EQ(scenes, (std::vector<std::pair<int, std::string>>{{0, "3"}, {1, "2"}, {2, "gameover"}, {3, "menu"}, {4, "4"}, {5, "tut"}, {6, "intro"}}));
    // 18 definitions with their class names, plus 27 event definitions.
    const Json& defs = sources.at("behaviors.zrf")["root"];
    std::map<int, std::pair<std::string, std::string>> byID;
    int events = 0;
    for (const auto& d : defs) {
        byID[d["id"]] = {d["name"], d["classname"]};
        events += d["attachedEvent"].get<bool>();
    }
    // The map keeps one entry per ID, so a repeated ID would bring the size below 45 = 18 + 27.
    EXPECT_EQ(byID.size(), 45u);
    EXPECT_EQ(events, 27);
    // The class name repeats the definition's ID and appends its name without spaces, so
    // "Animation Manager" becomes AnimationManager; the letter case is kept, as in enemyShotedB.
    EXPECT_EQ(byID.at(1), std::make_pair(std::string("Walking"), std::string("scripts.Design_1_1_Walking")));
    EXPECT_EQ(byID.at(3), std::make_pair(std::string("Animation Manager"), std::string("scripts.Design_3_3_AnimationManager")));
    EXPECT_EQ(byID.at(25), std::make_pair(std::string("enemyShotedB"), std::string("scripts.Design_25_25_enemyShotedB")));
    // Event definitions use offset IDs: 2000 plus the scene ID, so 2005 belongs to scene 5, and
    // 1000 plus the actor type ID, so 1078 belongs to type 78.
    EXPECT_EQ(byID.at(2005).second, "scripts.SceneEvents_5");
    EXPECT_EQ(byID.at(1078).second, "scripts.ActorEvents_78");
    // The player's behaviours in attachment order, its events after them.
    const Json& resources = sources.at("resources.zrf")["root"];
    // Collects the ID of every resource, before the filter below skips all but the player; the
    // atlas check further down needs the full set.
    std::set<int> resourceIDs;
    for (const auto& r : resources) {
        resourceIDs.insert(r["id"].get<int>());
        // The player is actor type 0. The type tag is tested as well because the list holds other
        // kinds of resource.
        if (r["$type"] != "ZrfActorType" || r["id"] != 0) continue;
        std::vector<int> order;
        for (const auto& s : r["snippets"]) order.push_back(s["id"]);
        EXPECT_EQ(order, (std::vector<int>{4, 1, 6, 2, 0, 3, 7, 8, 24}));
        // 1000 plus the player's type ID 0.
        EXPECT_EQ(r["eventSnippetID"], 1000);
        // Every attribute of a use is written, defaults included; "Shoot" ranks first.
        const Json& manager = r["snippets"][5]["properties"];
        // Index 5 in the order above is definition 3, the Animation Manager. The check on Walking
        // below uses index 1, which is definition 1.
        EXPECT_EQ(manager.size(), 7u);
        EXPECT_EQ(manager[4]["value"][0], "Shoot");
        EXPECT_EQ(r["snippets"][1]["properties"][3]["value"], 10);  // Max Walking Speed
    }
    // Game attributes: the list and the maps are empty, never null.
    const Json& game = sources.at("game.zrf")["root"];
    for (const auto& a : game["gameAttributes"]) {
        if (a["key"] == "IMlist") {
            EXPECT_EQ(a["value"], Json::array());
        }
        if (a["key"] == "enemyMAP" || a["key"] == "colorMAP") {
            // An empty map is still an object that names its element type under "$list", unlike
            // the empty list above, which is a plain array.
            EXPECT_EQ(a["value"]["$list"], "ZrfMapElement");
        }
        EXPECT_FALSE(a["value"].is_null()) << a["key"];
    }
    EXPECT_EQ(game["groups"].size(), 4u);
    EXPECT_EQ(game["cgroups"].size(), 5u);
    // Stops the test here on a wrong count, because the lines below index the first atlas.
    ASSERT_EQ(game["atlases"].size(), 1u);
    EXPECT_TRUE(game["atlases"][0]["allScenes"].get<bool>());
    std::set<int> members;
    for (const auto& m : game["atlases"][0]["members"]) members.insert(m.get<int>());
    // Equality works both ways: no resource is left out of the atlas, and no member lacks a
    // resource.
    EXPECT_EQ(members, resourceIDs);
    // Layer 6 at order 0 in the levels; orders gapless; placements in creation order.
    for (int id : {5, 1, 0, 4}) {
        const Json& scene = sources.at("scene-" + std::to_string(id) + ".zrf")["root"];
        EXPECT_EQ(scene["layers"][0]["id"], 6);
        EXPECT_EQ(scene["layers"][0]["order"], 0);
        EXPECT_EQ(scene["depth"], 2);
        EXPECT_EQ(scene["gravityY"], 120);
        // The same offset as in the behaviour definitions: scene 5 points at 2005, scene 0 at
        // 2000.
        EXPECT_EQ(scene["eventSnippetID"], 2000 + id);
        EXPECT_FALSE(scene["terrain"].empty());
        int k = 0;
        // The counter does not restart for each layer, so orderInLayer numbers the scene's whole
        // placement list 0, 1, 2 and so on.
        for (const auto& inst : scene["actorInstances"]) EXPECT_EQ(inst["orderInLayer"], k++);
    }
}

TEST(FrontEnd, RefusesEachBrokenRuleNamingFileRecordAndField) {
    // One fault and the exact message it must give; what only labels the case when the comparison
    // fails.
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> breakIt;
        const char* error;
    };
    // A message gives the file, the JSON path, the record type with its field, then the reason.
    // Paths start with content/ although the copy lies in a temporary directory, so the texts do
    // not depend on where it is. The duplicate element ID is planted in 0-3.json but reported in
    // 1-2.json, whose placement 2 already holds 2003: the later of the two uses gets the blame.
    const std::vector<Case> cases{
        {"unknown actor type", [](const fs::path& c) { edit(c / "scenes/1-2.json", [](Json& j) { j["placements"][2]["type"] = "Hyena"; }); },
         "content/scenes/1-2.json: /placements/2/type (ZrfActorInstance.id): instance 2003: no actor type \"Hyena\""},
        {"element ID used twice", [](const fs::path& c) { edit(c / "scenes/0-3.json", [](Json& j) { j["placements"][1]["id"] = 2003; }); },
         "content/scenes/1-2.json: /placements/2/id (ZrfActorInstance.aid): instance 2003: element ID used twice in the game"},
        {"reserved element ID", [](const fs::path& c) { edit(c / "scenes/1-2.json", [](Json& j) { j["placements"][0]["id"] = 100000000; }); },
         "content/scenes/1-2.json: /placements/0/id (ZrfActorInstance.aid): instance 100000000: element ID reserved for actors no placement names"},
        {"placement on a background layer", [](const fs::path& c) { edit(c / "scenes/1-2.json", [](Json& j) { j["placements"][0]["layer"] = 11; }); },
         "content/scenes/1-2.json: /placements/0/layer (ZrfActorInstance.z): instance 2001: layer 11 is no interactive layer"},
        {"customised placement", [](const fs::path& c) { edit(c / "scenes/1-2.json", [](Json& j) { j["placements"][0]["customized"] = true; }); },
         "content/scenes/1-2.json: /placements/0/customized (ZrfActorInstance): unknown key \"customized\""},
        {"two backgrounds", [](const fs::path& c) { edit(c / "scenes/1-2.json", [](Json& j) { j["layers"].push_back(j["layers"][4]); }); },
         "content/scenes/1-2.json: /layers (ZrfScene.layers): scene 1: exactly one gradient background"},
        {"misspelt key", [](const fs::path& c) { edit(c / "actors/Jackal.json", [](Json& j) { j["frictoin"] = 0; }); },
         "content/actors/Jackal.json: /frictoin (ZrfActorType): unknown key \"frictoin\""},
        {"wrong kind of field", [](const fs::path& c) { edit(c / "actors/Jackal.json", [](Json& j) { j["mass"] = "heavy"; }); },
         "content/actors/Jackal.json: /mass (ZrfActorType.mass): expected a number"},
        {"attribute not in the definition",
         [](const fs::path& c) { edit(c / "actors/Tourist.json", [](Json& j) { j["behaviours"][1]["values"]["Max Walking Sped"] = 10; }); },
         "content/actors/Tourist.json: /behaviours/1/values/Max Walking Sped (ZrfAttribute.id): definition 1 (Walking) has no attribute \"Max Walking Sped\""},
        {"value of the wrong type",
         [](const fs::path& c) { edit(c / "actors/Tourist.json", [](Json& j) { j["behaviours"][3]["values"]["Jump Force"] = "high"; }); },
         "content/actors/Tourist.json: /behaviours/3/values/Jump Force (ZrfAttribute.value): attribute \"Jump Force\": expected a value of type \"number\""},
        {"animation the sprite lacks",
         [](const fs::path& c) { edit(c / "actors/Tourist.json", [](Json& j) { j["behaviours"][1]["values"]["Walk Right Animation"] = "run"; }); },
         "content/actors/Tourist.json: /behaviours/1/values/Walk Right Animation (ZrfAttribute.value): attribute \"Walk Right Animation\": sprite 100 has no animation \"run\""},
        {"control not in keys", [](const fs::path& c) { edit(c / "actors/Tourist.json", [](Json& j) { j["behaviours"][3]["values"]["Jump Key"] = "hop"; }); },
         "content/actors/Tourist.json: /behaviours/3/values/Jump Key (ZrfAttribute.value): attribute \"Jump Key\": no control \"hop\" in the configuration's keys"},
        {"group text form", [](const fs::path& c) {
             // Replaces one entry of the list, but the message's path stops at the attribute and
             // quotes the bad text instead of giving an index.
             edit(c / "actors/Tourist.json", [](Json& j) { j["behaviours"][0]["values"]["Excluded Groups"][0] = "[Group 5,Exit]"; });
         },
         "content/actors/Tourist.json: /behaviours/0/values/Excluded Groups (ZrfAttribute.value): attribute \"Excluded Groups\": \"[Group 5,Exit]\" is no group's text form"},
        {"tint and pose on one type",
         [](const fs::path& c) { edit(c / "actors/Chameleon.json", [](Json& j) { j["behaviours"].push_back({{"definition", 39}}); }); },
         "content/actors/Chameleon.json: /behaviours (ZrfActorType.snippets): actor type 42: rancolorB and ranAnimB share one map entry per creature"},
        {"a name ending in a digit", [](const fs::path& c) {
             // The file is renamed along with the record, so the two still agree and the trailing
             // digit is the only fault.
             edit(c / "actors/Jackal.json", [](Json& j) { j["name"] = "Jackal2"; });
             fs::rename(c / "actors/Jackal.json", c / "actors/Jackal2.json");
         },
         "content/actors/Jackal2.json: /name (ZrfActorType.name): actor type 24: a name ends in a letter, so creature keys stay unique"},
        {"attribute named Actor", [](const fs::path& c) {
             // Only the name changes and the type stays valid, so the refusal can only concern the
             // name.
             edit(c / "behaviors.json", [](Json& j) { j["definitions"][0]["attributes"][0]["name"] = "Actor"; });
         },
         "content/behaviors.json: /definitions/0/attributes/0/name (ZrfAttributeDef.name): definition 0: attribute \"Actor\" would overwrite the script's own actor"},
        {"type outside the 21 names", [](const fs::path& c) {
             // The name "Old Y" is left alone and shows up in the message, which identifies the
             // attribute within definition 0.
             edit(c / "behaviors.json", [](Json& j) { j["definitions"][0]["attributes"][0]["type"] = "Int"; });
         },
         "content/behaviors.json: /definitions/0/attributes/0/type (ZrfAttributeDef.type): definition 0: attribute \"Old Y\": \"Int\" is not an attribute type"},
        {"class name of another definition", [](const fs::path& c) {
             // Definition 1 gets a class name carrying the number 2; both numbers in the name must
             // be the definition's own ID.
             edit(c / "behaviors.json", [](Json& j) { j["definitions"][1]["class"] = "scripts.Design_2_2_Walking"; });
         },
         "content/behaviors.json: /definitions/1/class (ZrfSnippetDef.classname): definition 1: expected \"scripts.Design_1_1_<name>\""},
        {"group above 1023", [](const fs::path& c) { edit(c / "game.json", [](Json& j) { j["groups"][0]["id"] = 2000; }); },
         "content/game.json: /groups/0/id (ZrfCollisionGroup.id): group 2000: IDs lie in 0 to 1023"},
        {"built-in group repeated", [](const fs::path& c) { edit(c / "game.json", [](Json& j) { j["groups"][0]["id"] = 3; }); },
         "content/game.json: /groups/0/id (ZrfCollisionGroup.id): group 3 is built in"},
        {"pair with an undeclared group", [](const fs::path& c) { edit(c / "game.json", [](Json& j) { j["pairs"][0] = {0, 9}; }); },
         "content/game.json: /pairs/0 (ZrfCollisionPair.group1): pair names undeclared group 9"},
        {"IMlist of another kind", [](const fs::path& c) { edit(c / "game.json", [](Json& j) { j["attributes"][6] = {{"name", "IMlist"}, {"type", "text"}, {"value", ""}}; }); },
         "content/game.json: /attributes/6/type (ZrfMapElement.value): game attribute \"IMlist\" must be a list"},
        {"malformed JSON", [](const fs::path& c) { std::ofstream(c / "actors/Jackal.json", std::ios::trunc) << "{\"id\": 24,"; },
         "content/actors/Jackal.json: byte 11: malformed JSON"},
    };
    // Each case starts from a fresh copy, so faults do not add up, and a mismatch does not keep
    // the remaining cases from running. A fault that is accepted gives an empty string and fails
    // here.
    for (const auto& c : cases) EXPECT_EQ(refusal(c.breakIt), c.error) << c.what;
}
