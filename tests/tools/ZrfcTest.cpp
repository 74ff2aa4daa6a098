// zrfc over sources that use every storable record type and field kind: the
// files read back through the getters as the sources say, and zrfdump --json
// of each compiles again to the same bytes.

#include <cfloat>
#include <cmath>

#include "ToolsFixtures.h"
#include "io/zrf/game/ZrfGame.h"
#include "io/zrf/snippet/ZrfMapElement.h"
#include "zrf/io/ZrfDynamicList.h"
#include "zrf/io/ZrfFloatList.h"
#include "zrf/io/ZrfIntList.h"
#include "zrf/io/ZrfList.h"
#include "io/zrf/shape/ZrfPoint.h"
#include "zrf/ZrfError.h"
#include "zrfwriter/ZrfWriter.h"

using namespace toolstest;
using nlohmann::json;
using namespace com::tessary::io::zrf;

namespace {

// Checks zrfc and zrfdump against the JSON fixtures and against each other. Compiled bytes are
// read back along two routes: the typed record and list getters, and the JSON dump, which
// expectSame walks in step with its source, turning to isDefault for fields that only the dump
// has. The list readers keep their own position, so the order of reads in a test follows the
// stored order. The later tests look at the printer and the walker directly, on single floats, a
// compiled fixture and a record graph built with ZrfWriter.
bool isDefault(const json& v) {
  // The comparison with 0 is by value, so 0.0 passes too. An object with "$list" must also have
  // "items", as a const lookup of a missing key is undefined. An empty typed list counts as unset,
  // but an empty ZrfMapElement list does not: a field dumped that way has to be in the source.
  return v.is_null() || v == false || v == 0 || v == "" || (v.is_array() && v.empty()) ||
         (v.is_object() && v.contains("$list") && v["items"].empty() && v["$list"] != "ZrfMapElement");
}

// The dump holds every field; the source may leave out unread ones, which
// then read as their zero value. Numbers compare at single precision.
// A list of dynamic values given as {"$list": "dynamic"} dumps as an array; an
// integer literal where a float is stored dumps as a float.
void expectSame(const json& given, const json& dump, const std::string& path) {
  // Only the source side is unwrapped; an object with another "$list", such as a float list, is
  // compared key by key. The is_object test comes first because value() throws on anything else.
  const json& source = given.is_object() && given.value("$list", "") == "dynamic" ? given["items"] : given;
  // Numbers are settled before the type check below, which would reject a source 2 dumped as 2.0.
  if (source.is_number() && dump.is_number()) {
    // Both sides are narrowed, so digits beyond single precision don't count. The sign of a zero
    // is not seen here, as -0.0 equals 0.0.
    EXPECT_EQ(static_cast<float>(source.get<double>()), static_cast<float>(dump.get<double>())) << path;
    // This holds one way only: a source 2.0 must not dump as 2, while a source 2 may dump as 2.0.
    if (source.is_number_float()) {
      EXPECT_TRUE(dump.is_number_float()) << path << ": " << source << " vs " << dump;
    }
    return;
  }
  // A failed ASSERT leaves only this call, so the caller still goes on to the next field or item.
  ASSERT_EQ(source.type(), dump.type()) << path << ": " << source.dump() << " vs " << dump.dump();
  if (source.is_object()) {
    for (const auto& [k, v] : source.items()) {
      // Guards dump[k], which is undefined on a const object without that key.
      ASSERT_TRUE(dump.contains(k)) << path << "." << k;
      expectSame(v, dump[k], path + "." + k);
    }
    // The other direction: a value that the dump has and the source never gave is reported.
    // "$type" is let through, as the dump may name a type where the source does not.
    for (const auto& [k, v] : dump.items()) {
      if (!source.contains(k) && k != "$type") {
        EXPECT_TRUE(isDefault(v)) << path << "." << k << " = " << v;
      }
    }
  } else if (source.is_array()) {
    ASSERT_EQ(source.size(), dump.size()) << path;
    for (size_t i = 0; i < source.size(); ++i)
      expectSame(source[i], dump[i], path + "[" + std::to_string(i) + "]");
  } else {
    EXPECT_EQ(source, dump) << path;
  }
}

TEST(Zrfc, EveryRecordTypeAndKindReadsBackAsTheSourceSays) {
  Scratch scratch;
  std::vector<std::string> sources;
  for (const auto& n : fixtureNames()) sources.push_back(fixturePath(n));
  ToolRun run = runZrfc(scratch.path(), sources);
  ASSERT_EQ(run.status, 0) << run.errors;
  std::set<std::string> typesSeen;
  for (const auto& n : fixtureNames()) {
    auto bytes = bytesOf(scratch.path() / "assets/data" / (n + ".zrf"));
    // Keeps begin() + 8 below inside the vector.
    ASSERT_GE(bytes.size(), 8u);
    // Two big-endian words, version 1 and the hash 0x86C42C6A, the same values the text dump
    // prints in its first lines.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8),
              (std::vector<uint8_t>{0x00, 0x00, 0x00, 0x01, 0x86, 0xC4, 0x2C, 0x6A}));
    json dumped = json::parse(dumpJson(n + ".zrf", bytes));
    json source = fixture(n);
    EXPECT_EQ(dumped["zrf"], source["zrf"]);
    expectSame(source["root"], dumped["root"], n + ".root");
    // A std::function rather than auto, because the lambda calls itself. It is run on the sources,
    // so a type named only in a dump does not count as covered.
    std::function<void(const json&)> collect = [&](const json& j) {
      if (j.is_object()) {
        if (j.contains("$type")) typesSeen.insert(j["$type"]);
        for (const auto& [k, v] : j.items()) collect(v);
      } else if (j.is_array()) {
        for (const auto& v : j) collect(v);
      }
    };
    collect(source);
  }
  // Every record type that a dynamic slot can hold occurs in the sources.
  for (const auto& t : RecordSchema::get().types())
    for (const auto& f : t.fields) {
      // The allowed types of a list field sit on its element, so that one level is unwrapped
      // before they are read.
      const auto& v = f.value.kind == RecordSchema::Kind::List ? f.value.element.front() : f.value;
      for (const auto& allowed : v.allowed) EXPECT_TRUE(typesSeen.count(allowed)) << allowed;
    }
}

TEST(Zrfc, ValuesNestedInMapsAndListsKeepTheirKinds) {
  Scratch scratch;
  ASSERT_EQ(runZrfc(scratch.path(), {fixturePath("game")}).status, 0);
  auto r = reader(bytesOf(scratch.path() / "assets/data/game.zrf"), false);
  auto g = r->getRoot().asRef<game::ZrfGame>();
  ASSERT_TRUE(g);
  auto& attributes = g->getGameAttributes();
  // Looking entries up by key frees the checks from their order in the fixture.
  std::map<std::string, core::Dynamic> byKey;
  for (int32_t i = 0; i < attributes.length(); ++i) {
    // getNext moves the list on by one, so each turn calls it once and takes both key and value
    // from that element.
    auto& e = attributes.getNext<snippet::ZrfMapElement>();
    byKey[e.getKey()] = e.getValue();
  }
  EXPECT_TRUE(byKey["lives"].isInt());
  EXPECT_TRUE(byKey["whole"].isFloat());
  // The lowest 32-bit integer, at the very edge of the int range.
  EXPECT_EQ(byKey["big"].toInt(), INT32_MIN);
  EXPECT_TRUE(byKey["nothing"].isNull());
  // The two letters take two and three bytes in UTF-8, so the text is longer in bytes than in
  // characters.
  EXPECT_EQ(byKey["title"].asString(), "Dusk \u00e9 \u2600");
  // "list": [1, "two", [3.5, [false, null, []]]]
  auto list = byKey["list"].asRef<zrf::io::ZrfDynamicList>();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->readObject().toInt(), 1);
  EXPECT_EQ(list->readObject().asString(), "two");
  auto second = list->readObject().asRef<zrf::io::ZrfDynamicList>();
  ASSERT_TRUE(second);
  EXPECT_DOUBLE_EQ(second->readObject().toFloat(), 3.5);
  auto third = second->readObject().asRef<zrf::io::ZrfDynamicList>();
  ASSERT_TRUE(third);
  EXPECT_EQ(third->readObject(), core::Dynamic(false));
  // A stored null takes up an item too: reading it moves the cursor on to the empty list.
  EXPECT_TRUE(third->readObject().isNull());
  EXPECT_EQ(third->readObject().asRef<zrf::io::ZrfDynamicList>()->length(), 0);
  // "map" -> inner -> deep -> ints, an integer list kept as a list cursor.
  core::Dynamic level = byKey["map"];
  // Each turn opens the map in level, checks its first key and steps into the value. After "deep",
  // level is the map that holds "ints".
  for (const char* key : {"inner", "deep"}) {
    auto maps = level.asRef<zrf::io::ZrfList>();
    ASSERT_TRUE(maps) << key;
    auto& e = maps->getNext<snippet::ZrfMapElement>();
    EXPECT_EQ(e.getKey(), key);
    level = e.getValue();
  }
  auto deep = level.asRef<zrf::io::ZrfList>();
  ASSERT_TRUE(deep);
  auto& ints = deep->getNext<snippet::ZrfMapElement>();
  EXPECT_EQ(ints.getKey(), "ints");
  auto intList = ints.getValue().asRef<zrf::io::ZrfIntList>();
  ASSERT_TRUE(intList);
  EXPECT_EQ(intList->length(), 3);
  // The operands may be evaluated in any order, but the three reads still take three different
  // items, so the sum does not depend on it.
  EXPECT_EQ(intList->readInt() + intList->readInt() + intList->readInt(), 6);
  EXPECT_TRUE(byKey["floats"].as<zrf::io::ZrfFloatList>());
}

TEST(Zrfc, DumpedSourcesCompileToTheSameBytes) {
  // Two directories keep the second compile from writing over the files it is compared with at the
  // end.
  Scratch first, second;
  std::vector<std::string> sources;
  for (const auto& n : fixtureNames()) sources.push_back(fixturePath(n));
  ASSERT_EQ(runZrfc(first.path(), sources).status, 0);
  std::vector<std::string> dumped;
  for (const auto& n : fixtureNames())
    dumped.push_back(
        second.write(n + ".json", dumpJson(n + ".zrf", bytesOf(first.path() / "assets/data" / (n + ".zrf"))))
            .string());
  ToolRun again = runZrfc(second.path(), dumped);
  ASSERT_EQ(again.status, 0) << again.errors;
  for (const auto& n : fixtureNames())
    EXPECT_EQ(bytesOf(first.path() / "assets/data" / (n + ".zrf")),
              bytesOf(second.path() / "assets/data" / (n + ".zrf")))
        << n;
}

// The floats a JSON number cannot say (or says as an integer): in record
// fields, a typed float list and dynamic slots, each dumps in a form that
// compiles back to the same bits, so dump and compile give the same bytes.
TEST(Zrfc, NegativeZeroInfinitiesAndNaNsSurviveDumpAndCompile) {
  // Only -0.0 can be written as a JSON number. The hexadecimal forms give the exact bits, since a
  // NaN has many bit patterns and the word "NaN" can stand for just one of them.
  const std::vector<std::string> specials = {"-0.0",
                                             R"({"$float": "Infinity"})",
                                             R"({"$float": "-Infinity"})",
                                             R"({"$float": "NaN"})",
                                             R"({"$float": "0x7FA00001"})",
                                             R"({"$float": "0xFFC00000"})"};
  json source = fixture("game");
  json& points = source["root"]["shapes"][0]["points"];
  // Needs at least three points in the fixture's first shape. They take the first five specials;
  // the sixth goes only into the typed list and the dynamic slots.
  points[0]["x"] = json::parse(specials[0]);
  points[0]["y"] = json::parse(specials[1]);
  points[1]["x"] = json::parse(specials[2]);
  points[1]["y"] = json::parse(specials[3]);
  points[2]["x"] = json::parse(specials[4]);
  json typed = {{"$list", "float"}, {"items", json::array()}};
  json& attributes = source["root"]["gameAttributes"];
  for (size_t i = 0; i < specials.size(); ++i) {
    typed["items"].push_back(json::parse(specials[i]));
    attributes.push_back({{"key", "special" + std::to_string(i)}, {"value", json::parse(specials[i])}});
  }
  // Added after the loop because push_back stores a copy, which would miss items appended to typed
  // later.
  attributes.push_back({{"key", "typed"}, {"value", typed}});

  Scratch first, second;
  ToolRun run = runZrfc(first.path(), {first.write("game.json", source.dump(1)).string()});
  ASSERT_EQ(run.status, 0) << run.errors;
  auto bytes = bytesOf(first.path() / "assets/data/game.zrf");
  std::string dumpText = dumpJson("game.zrf", bytes);
  json dumped = json::parse(dumpText);
  const json& dumpedPoints = dumped["root"]["shapes"][0]["points"];
  // Compared as text, since as numbers -0.0 and 0.0 are equal. The others are objects holding
  // strings, so a NaN among them still equals itself.
  EXPECT_EQ(dumpedPoints[0]["x"].dump(), specials[0]);
  EXPECT_EQ(dumpedPoints[0]["y"], json::parse(specials[1]));
  EXPECT_EQ(dumpedPoints[1]["x"], json::parse(specials[2]));
  EXPECT_EQ(dumpedPoints[1]["y"], json::parse(specials[3]));
  EXPECT_EQ(dumpedPoints[2]["x"], json::parse(specials[4]));
  std::map<std::string, json> byKey;
  for (const auto& e : dumped["root"]["gameAttributes"]) byKey[e["key"]] = e["value"];
  ASSERT_EQ(byKey["typed"]["items"].size(), specials.size());
  for (size_t i = 0; i < specials.size(); ++i) {
    // Parsing and dumping the expected text drops its blanks, so both sides have the same spacing.
    EXPECT_EQ(byKey["special" + std::to_string(i)].dump(), json::parse(specials[i]).dump()) << i;
    EXPECT_EQ(byKey["typed"]["items"][i].dump(), json::parse(specials[i]).dump()) << i;
  }
  ToolRun again = runZrfc(second.path(), {second.write("game.json", dumpText).string()});
  ASSERT_EQ(again.status, 0) << again.errors;
  EXPECT_EQ(bytesOf(second.path() / "assets/data/game.zrf"), bytes);
}

TEST(Zrfc, DumpPrintsTheShortestSinglePrecisionText) {
  using zrfdump::DumpPrinter;
  // 0.1f is not exactly 0.1; the printer gives the fewest digits that read back as the same float.
  EXPECT_EQ(DumpPrinter::shortestFloat(0.1f), "0.1");
  EXPECT_EQ(DumpPrinter::shortestFloat(1.5), "1.5");
  // A whole value gets no ".0" here, so this text alone does not tell a float from an integer.
  EXPECT_EQ(DumpPrinter::shortestFloat(3), "3");
  // 2 to the power of 24, from where neighbouring floats are 2 apart; it still prints in full,
  // without an exponent.
  EXPECT_EQ(DumpPrinter::shortestFloat(16777216.0f), "16777216");
  // The largest float, the smallest normal one, one below that range and two ordinary values must
  // each read back exactly.
  for (float f : {FLT_MAX, FLT_MIN, 1e-40f, -0.3f, 123456.789f})
    EXPECT_EQ(std::strtof(DumpPrinter::shortestFloat(f).c_str(), nullptr), f);
}

}  // namespace

namespace {

TEST(Zrfdump, TextShowsTheHeaderAndTheRootWithTypesAndAddresses) {
  Scratch scratch;
  ASSERT_EQ(runZrfc(scratch.path(), {fixturePath("scenes")}).status, 0);
  auto r = reader(bytesOf(scratch.path() / "assets/data/scenes.zrf"), false);
  zrfdump::ZrfWalker walker(*r);
  std::ostringstream out;
  zrfdump::DumpPrinter::text(out, *r, walker.walk(r->getRoot()));
  std::string text = out.str();
  // rfind from position 0 can match only at the start, so this tests a prefix. It stops before the
  // string table's address, which is left open.
  EXPECT_EQ(text.rfind("version 1\nhash 0x86C42C6A\ntypeTablePointer 0\nstringTablePointer ", 0), 0u) << text;
  // The addresses are part of the expected text, so a change to where the writer places the root
  // list or its records shows up here.
  EXPECT_NE(
      text.find(
          "root: list<ZrfSceneHeader> @24 [2]\n  [0] ZrfSceneHeader @32\n    id: 1\n    name: \"Level 1\"\n"),
      std::string::npos)
      << text;
}

TEST(Zrfdump, ARecordMetTwiceIsABackReference) {
  // Two dynamic slots naming one record.
  auto w = core::make<::zrf::io::ZrfWriter>(Typedefs::get());
  auto point = core::make<shape::ZrfPoint>(*w);
  point->allocateNew();
  auto list = core::make<::zrf::io::ZrfDynamicList>(*w);
  list->allocateNew(3);
  // The walk meets the point first as a record, then again, then meets the list while still inside
  // it.
  list->writeObject(core::Dynamic(point));
  list->writeObject(core::Dynamic(point));
  list->writeObject(core::Dynamic(list));  // the list inside itself
  auto r = reader(w->finish(core::Dynamic(list)));
  zrfdump::ZrfWalker walker(*r);
  auto root = walker.walk(r->getRoot());
  ASSERT_EQ(root.items.size(), 3u);
  EXPECT_EQ(root.items[0].kind, zrfdump::ZrfNode::Kind::Record);
  EXPECT_EQ(root.items[1].kind, zrfdump::ZrfNode::Kind::BackReference);
  EXPECT_EQ(root.items[2].kind, zrfdump::ZrfNode::Kind::BackReference);
  // Expanding walks a repeated record anew, so the second point becomes a Record. The list inside
  // itself stays a back reference, as following it would never end.
  zrfdump::ZrfWalker expanding(*r, true);
  auto expanded = expanding.walk(r->getRoot());
  EXPECT_EQ(expanded.items[1].kind, zrfdump::ZrfNode::Kind::Record);
  EXPECT_EQ(expanded.items[2].kind, zrfdump::ZrfNode::Kind::BackReference);
  std::ostringstream out;
  try {
    // The only back reference left in the expanded tree is the cycle, so the error can come from
    // nothing else.
    zrfdump::DumpPrinter::json(out, "x.zrf", expanded, false);
    ADD_FAILURE() << "a list inside itself dumped as a source";
  } catch (const ::zrf::ZrfError& e) {
    // Named as what it is.
    EXPECT_EQ(e.text(), "The list @" + std::to_string(root.address) + " holds itself; no source can say that");
  }
}

}  // namespace
