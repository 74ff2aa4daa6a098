// Sources that would break the engine: each is refused with exit status 1,
// nothing written, and a line naming source, path, record type and field.

#include "ToolsFixtures.h"

using namespace toolstest;
using nlohmann::json;

namespace {

// One row makes one change to a valid source, so the fault it expects can come from nothing else.
// The label in what reaches the failure output through SCOPED_TRACE.
struct Broken {
  const char* what;
  const char* fixture;  // a valid source, changed at the pointer
  const char* pointer;
  // The bare dash cannot collide with a real value: a JSON string holding a dash would be written
  // here with its own quotes.
  const char* value;    // JSON text; "-" removes the member
  // Matched together with the newline after it, so the text must run to the very end of the line.
  const char* message;  // the expected line after "<source>: "
};

// The numbers in the pointers are positions in the checked-in sources, so moving records there
// breaks rows here. In scene-1, for instance, layers[0] is the background and layers[1] and
// layers[2] have orders 0 and 1: setting the last to 2 gives "found 0, 2", setting it to 0 gives
// "found 0, 0", and removing layers[0] leaves no background.
const Broken kBroken[] = {
    {"wrong kind", "game", "/root/groups/0/id", "4.5",
     "root.groups[0].id (ZrfCollisionGroup.id): expected an integer, got 4.5"},
    {"integer outside 32 bits", "game", "/root/groups/0/id", "2147483648",
     "root.groups[0].id (ZrfCollisionGroup.id): integer 2147483648 does not fit in 32 bits"},
    {"float beyond single precision", "game", "/root/shapes/0/points/0/x", "1e39",
     "root.shapes[0].points[0].x (ZrfPoint.x): number 1e+39 is outside single precision"},
    {"unknown field", "game", "/root/groups/0/colour", "3",
     "root.groups[0].colour (ZrfCollisionGroup.colour): unknown field"},
    {"missing field", "game", "/root/groups/0/name", "-",
     "root.groups[0].name (ZrfCollisionGroup.name): missing field"},
    {"point as an animation shape", "resources", "/root/5/animations/0/shapes/0/shape",
     R"({"$type": "ZrfPoint", "x": 0, "y": 0})",
     "root[5].animations[0].shapes[0].shape.$type (ZrfAnimShape.shape): \"ZrfPoint\" is not allowed here "
     "(expected ZrfCircle, ZrfPolygon or ZrfPolyRegion)"},
    {"record without $type in a dynamic slot", "resources", "/root/0/$type", "-",
     "root[0]: expected a ZrfMusic, ZrfFont, ZrfCustomBlock, ZrfBackground, ZrfActorType, ZrfSprite or "
     "ZrfTileset record with its \"$type\", got an object"},
    {"$type that does not match", "game", "/root/groups/0/$type", R"("ZrfAtlas")",
     "root.groups[0].$type (ZrfGame.groups): is \"ZrfAtlas\", expected \"ZrfCollisionGroup\""},
    {"attribute type outside the 21 names", "resources", "/root/4/snippets/0/properties/0/type", R"("Int")",
     "root[4].snippets[0].properties[0].type (ZrfAttribute.type): unknown attribute type \"Int\" (one of "
     "int, "
     "float, number, bool, boolean, color, text, control, effect, animation, game-attribute, sound, "
     "actortype, "
     "font, scene, actorgroup, actor, region, joint, list, map)"},
    {"attribute value of the wrong kind", "resources", "/root/4/snippets/0/properties/0/value", R"("3")",
     "root[4].snippets[0].properties[0].value (ZrfAttribute.value): a \"int\" value must be an integer, got "
     "\"3\""},
    {"record in a value slot", "game", "/root/gameAttributes/0/value",
     R"({"$type": "ZrfPoint", "x": 1, "y": 2})",
     "root.gameAttributes[0].value (ZrfMapElement.value): a record is not a value here; a map is {\"$list\": "
     "\"ZrfMapElement\", ...}"},
    {"unknown typed list", "game", "/root/gameAttributes/0/value", R"({"$list": "ZrfPoint", "items": []})",
     "root.gameAttributes[0].value.$list (ZrfMapElement.value): unknown list kind \"ZrfPoint\" (integer, "
     "float, "
     "boolean, string, dynamic or ZrfMapElement)"},
    {"layer orders with a gap", "scene-1", "/root/layers/2/order", "2",
     "root.layers (ZrfLayer.order): layer orders must run from 0 to 1 without gap or repeat, found 0, 2"},
    {"layer orders repeated", "scene-1", "/root/layers/2/order", "0",
     "root.layers (ZrfLayer.order): layer orders must run from 0 to 1 without gap or repeat, found 0, 0"},
    {"no background", "scene-1", "/root/layers/0", "-",
     "root.layers (ZrfScene.layers): must hold exactly one ZrfColorBackground or ZrfGradientBackground, "
     "found 0"},
    {"scene without layers", "scene-1", "/root/layers", "-",
     "root.layers (ZrfScene.layers): must hold exactly one ZrfColorBackground or ZrfGradientBackground, "
     "found 0"},
    {"scene with no layers", "scene-1", "/root/layers", "[]",
     "root.layers (ZrfScene.layers): must hold exactly one ZrfColorBackground or ZrfGradientBackground, "
     "found 0"},
    {"two backgrounds", "scene-1", "/root/layers/-",
     R"({"$type": "ZrfGradientBackground", "color1": 0, "color2": 1})",
     "root.layers (ZrfScene.layers): must hold exactly one ZrfColorBackground or ZrfGradientBackground, "
     "found 2"},
    {"region id -1", "scene-1", "/root/regions/1/id", "-1",
     "root.regions[1].id (ZrfRegion.id): -1 is the id of a region not yet registered; give every one its own "
     "id"},
    {"region ids repeated", "scene-1", "/root/regions/1/id", "0",
     "root.regions[1].id (ZrfRegion.id): id 0 is already used by regions[0]"},
    {"terrain region id -1", "scene-1", "/root/terrainRegions/0/id", "-1",
     "root.terrainRegions[0].id (ZrfTerrainRegion.id): -1 is the id of a region not yet registered; give "
     "every "
     "one its own id"},
    {"scene event snippet among the snippets", "scene-1", "/root/eventSnippetID", "8",
     "root.eventSnippetID (ZrfScene.eventSnippetID): behaviour 8 is also snippets[0]; the event behaviour "
     "would "
     "replace its values"},
    {"actor type event snippet among the snippets", "resources", "/root/4/eventSnippetID", "8",
     "root[4].eventSnippetID (ZrfActorType.eventSnippetID): behaviour 8 is also snippets[0]; the event "
     "behaviour "
     "would replace its values"},
    {"animation across 0", "resources", "/root/5/animations/0/across", "0",
     "root[5].animations[0].across (ZrfAnimation.across): must be above 0, got 0"},
    {"animation down below 0", "resources", "/root/5/animations/0/down", "-1",
     "root[5].animations[0].down (ZrfAnimation.down): must be above 0, got -1"},
    {"tile id beyond 16 bits", "resources", "/root/6/tiles/1/id", "32768",
     "root[6].tiles[1].id (ZrfTile.id): must lie in 0 to 32767 (16 bits in the tile file), got 32768"},
    {"autotile flags short", "game", "/root/autotileFormats/0/flags/255", "-",
     "root.autotileFormats[0].flags (ZrfAutotileFormat.flags): must have 256 entries, got 255"},
    {"autotile flag outside the corners", "game", "/root/autotileFormats/0/flags/7", "2",
     "root.autotileFormats[0].flags[7] (ZrfAutotileFormat.flags): 2 names no entry of corners (2 entries)"},
    {"sliding joint without an axis", "scene-1", "/root/joints/2/y", "0",
     "root.joints[2].x (ZrfSlidingJoint.x): the sliding axis (0, 0) has no direction"},
    {"unknown member", "scenes", "/images", "[]", "images: unknown member"},
    {"unknown data file", "scenes", "/zrf", R"("scene-x.zrf")",
     "zrf: unknown data file \"scene-x.zrf\" (known: game.zrf, scenes.zrf, resources.zrf, behaviors.zrf, "
     "scene-*.zrf)"},
    {"root of the wrong kind", "scenes", "/root", "{}", "root: expected an array, got an object"},
};

// Every row gets its own folder and a freshly parsed source, so a change made for one row never
// reaches the next. The checks are EXPECTs, which lets the remaining rows run after one has
// failed.
TEST(BrokenSources, EachIsRefusedWithItsMessageAndNothingWritten) {
  for (const Broken& b : kBroken) {
    SCOPED_TRACE(b.what);
    Scratch scratch;
    json source = fixture(b.fixture);
    json::json_pointer at(b.pointer);
    if (std::string(b.value) == "-") {
      // Removal has to go through the container that holds the member, hence the parent pointer;
      // the last token of the pointer then says what to erase.
      json& parent = source[at.parent_pointer()];
      // An array erases by position and an object by key, and the JSON library throws when given
      // the wrong one. The pointer's tokens are strings, so "/root/autotileFormats/0/flags/255"
      // needs its "255" turned into the index 255, which leaves the 255 entries the message
      // reports.
      if (parent.is_array())
        parent.erase(static_cast<size_t>(std::stoul(at.back())));
      else
        parent.erase(at.back());
    } else {
      // Assigning through a pointer also creates what is absent. "/root/groups/0/colour" adds a
      // new member, and the final "-" of "/root/layers/-" stands for the place after the last
      // element, so the second background is appended.
      source[at] = json::parse(b.value);
    }
    // A valid source beside it is not written either.
    auto good = fixturePath("scenes");
    // The file is named after its fixture, and its full path is kept because error lines begin
    // with the source as it was passed.
    auto bad = scratch.write(std::string(b.fixture) + ".json", source.dump(1));
    std::vector<std::string> sources = {bad.string()};
    // The valid source goes first in the list. Rows that break the scenes fixture run alone, since
    // two sources for scenes.zrf are refused for that reason too, as
    // TwoSourcesForOneFileAreRefused shows.
    if (std::string(b.fixture) != "scenes") sources.insert(sources.begin(), good);
    ToolRun run = runZrfc(scratch.path() / "out", sources);
    EXPECT_EQ(run.status, 1);
    // The search allows other lines around the expected one, but the newline at the end rejects a
    // message that carries on after the expected text.
    EXPECT_NE(run.errors.find(bad.string() + ": " + b.message + "\n"), std::string::npos) << run.errors;
    // The output folder itself must be absent: a refused run does not even create it.
    EXPECT_FALSE(fs::exists(scratch.path() / "out"));
  }
}

// Columns count from 1. In the second line the bracket that opens the list is character 21, and
// the brace that wrongly follows it is character 22, hence 2:22.
TEST(BrokenSources, SyntaxErrorsNameFileLineAndColumn) {
  Scratch scratch;
  auto bad = scratch.write("bad.json", "{\"zrf\": \"game.zrf\",\n \"root\": {\"groups\": [}\n}");
  ToolRun run = runZrfc(scratch.path() / "out", {bad.string()});
  EXPECT_EQ(run.status, 1);
  // rfind with position 0 is a test for a prefix. What follows "syntax error" is left open, so the
  // parser's own wording may change.
  EXPECT_EQ(run.errors.rfind(bad.string() + ":2:22: syntax error", 0), 0u) << run.errors;
  EXPECT_FALSE(fs::exists(scratch.path() / "out"));
}

// Faults of the text that the JSON reader would take silently or die on
// (the last one once crashed zrfc; the fuzz target found it):
// each names file, line and column, and nothing is written (not even the
// valid source beside it).
TEST(BrokenSources, DeepNestingDuplicateKeysAndBinariesAreRefusedWhereTheyAre) {
  const std::string deepPrefix = " \"root\": ";
  const std::string deep =
      "{\"zrf\": \"game.zrf\",\n" + deepPrefix + std::string(10000, '[') + std::string(10000, ']') + "\n}";
  const std::string record = " {\"id\": 1, \"name\": \"a\", \"\\u0069d\": 2}";
  // The text is a std::string because one case begins with zero bytes: a plain C string would end
  // at the first of them, which is also why that case passes its length of 8. Messages without a
  // line and column start with a space, since only the colon after the source name precedes them.
  const struct {
    const char* what;
    std::string text;
    std::string message;  // after "<source>:"
  } cases[] = {
      // The 128th bracket after the opening brace is the 129th level.
      {"10,000 levels", deep,
       "2:" + std::to_string(deepPrefix.size() + 128) + ": nested too deeply (more than 128 levels)"},
      {"two file names", "{\"zrf\": \"scenes.zrf\",\n \"zrf\": \"game.zrf\", \"root\": []}",
       "2:2: duplicate key \"zrf\""},
      {"a field given twice, once escaped", "{\"zrf\": \"scenes.zrf\", \"root\": [\n" + record + "]}",
       "2:" + std::to_string(record.find("\\u0069d")) + ": duplicate key \"id\""},
      {"a data file", std::string("\0\0\0\1\x86\xC4\x2C\x6A", 8) + std::string(16, '\0'),
       " not a text source"},
      {"a number beyond double precision", "{\"zrf\": \"scenes.zrf\", \"root\": [1e390]}",
       " number overflow parsing '1e390'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch scratch;
    auto bad = scratch.write("bad.json", c.text);
    ToolRun run = runZrfc(scratch.path() / "out", {fixturePath("scenes"), bad.string()});
    EXPECT_EQ(run.status, 1);
    // Equality, unlike the search in the table test above, also proves that one fault gives
    // exactly one line and that the valid source adds none.
    EXPECT_EQ(run.errors, bad.string() + ":" + c.message + "\n");
    EXPECT_FALSE(fs::exists(scratch.path() / "out"));
  }
}

// A value built in memory, not read from a text, meets the same limit in
// the writer: a fault at its path, no bytes.
TEST(BrokenSources, TheWriterRefusesAValueNestedTooDeeply) {
  // Wraps the number 1 in 10,000 arrays from the inside out. Moving the value at each turn keeps a
  // turn cheap, where copying would duplicate the whole nest built so far.
  json value = 1;
  for (int i = 0; i < 10000; ++i) {
    json outer = json::array();
    outer.push_back(std::move(value));
    value = std::move(outer);
  }
  json root = fixture("game")["root"];
  root["gameAttributes"][0]["value"] = std::move(value);
  // runZrfc does this registration for the other tests; here the compiler is called directly, so
  // the test has to do it.
  zrf::registerClasses();
  com::tessary::io::zrf::registerClasses();
  zrfc::DataCompiler compiler;
  zrfc::Diagnostics d;
  // The result tests false when no bytes were produced. The source name is only a label for the
  // messages, so deep.json need not exist.
  EXPECT_FALSE(compiler.compileRoot("deep.json", "game.zrf", root, d));
  // Exactly one line: the fault is reported once, not again for each enclosing level. The
  // assertion stops the test before lines()[0] could be read from an empty list.
  ASSERT_EQ(d.lines().size(), 1u);
  std::string path = "root.gameAttributes[0].value";
  // The value itself is the outermost array, so 126 index steps lead to the 127th of its arrays,
  // where the writer stops.
  for (int i = 0; i < 126; ++i) path += "[0]";
  EXPECT_EQ(d.lines()[0],
            "deep.json: " + path + " (ZrfMapElement.value): nested too deeply (more than 128 levels)");
}

// The copy has another file name but the same "zrf" member. The clash is therefore found by the
// output the sources name, not by their own paths.
TEST(BrokenSources, TwoSourcesForOneFileAreRefused) {
  Scratch scratch;
  auto a = fixturePath("scenes");
  auto b = scratch.write("again.json", slurp(a));
  ToolRun run = runZrfc(scratch.path() / "out", {a, b.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("zrf: scenes.zrf is written by another source too"), std::string::npos);
}

// The first run fills the folder, and the second brings one good change and one broken source.
// Success for the first source alone must not be enough to replace its output.
TEST(BrokenSources, AFailedRunLeavesEarlierOutputsAsTheyWere) {
  Scratch scratch;
  // An assertion, because without a first output the comparison at the end would have nothing to
  // protect.
  ASSERT_EQ(runZrfc(scratch.path(), {fixturePath("scenes")}).status, 0);
  auto before = bytesOf(scratch.path() / "assets/data/scenes.zrf");
  json changed = fixture("scenes");
  // The new name makes the compiled bytes differ. With an unchanged source, a file wrongly written
  // again could hold the same bytes and go unnoticed.
  changed["root"][0]["name"] = "Renamed";
  json broken = fixture("game");
  // A string where an integer belongs, enough to have this source refused.
  broken["root"]["groups"][0]["id"] = "x";
  ToolRun run = runZrfc(scratch.path(), {scratch.write("s.json", changed.dump()).string(),
                                         scratch.write("g.json", broken.dump()).string()});
  EXPECT_EQ(run.status, 1);
  // Checks both halves of the rule: the existing file keeps its old bytes, and the broken source
  // leaves no new file.
  EXPECT_EQ(bytesOf(scratch.path() / "assets/data/scenes.zrf"), before);
  EXPECT_FALSE(fs::exists(scratch.path() / "assets/data/game.zrf"));
}

}  // namespace
