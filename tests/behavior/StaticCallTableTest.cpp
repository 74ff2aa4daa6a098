// Every static call of Script resolves by name with the parameters and
// defaults of its row, and nothing else is registered but resetStatics.
#include <set>

#include "BehaviorFixture.h"
#include "StaticCallRows.h"
#include "utils/PointObject.h"

namespace behavior_test {
namespace {

std::vector<StaticCallRow> allRows() {
  // Copies the behaviour rows, since both families are handed out as constant references and must
  // not be changed.
  std::vector<StaticCallRow> rows = behaviorCallRows();
  const auto& more = scriptCallRows();
  rows.insert(rows.end(), more.begin(), more.end());
  return rows;
}

TEST(StaticCallTable, EveryRowResolvesWithItsParametersAndDefaults) {
  const core::Class& script = Script::staticClass();
  for (const StaticCallRow& row : allRows()) {
    const core::StaticMember* s = script.findStatic(core::Name(row.name));
    // Stops the test at the first missing call, because the lines below read through the pointer.
    ASSERT_TRUE(s && s->function) << row.name;
    EXPECT_EQ(s->parameters, row.parameters) << row.name;
    // The sizes must agree before the loop below indexes both lists.
    ASSERT_EQ(s->defaults.size(), row.defaults.size()) << row.name;
    // Value and kind must both match, so a default that compares equal but holds another kind
    // still fails.
    for (size_t i = 0; i < row.defaults.size(); ++i)
      EXPECT_TRUE(s->defaults[i] == row.defaults[i] && s->defaults[i].kind() == row.defaults[i].kind())
          << row.name << " default " << i;
  }
}

TEST(StaticCallTable, NoOtherStaticCallIsRegistered) {
  // Starts with the one function that has no row. The insertion below reports a name that two rows
  // share, even when the rows come from different families.
  std::set<std::string> listed{"resetStatics"};
  for (const StaticCallRow& row : allRows())
    EXPECT_TRUE(listed.insert(row.name).second) << "twice: " << row.name;
  const core::Class& script = Script::staticClass();
  size_t functions = 0;
  for (const std::string& name : script.staticNames()) {
    const core::StaticMember* s = script.findStatic(core::Name(name));
    // The list of names also holds variables, which have no function, and constants, which cannot
    // be found at all; neither counts as a call.
    if (!s || !s->function) continue;
    ++functions;
    EXPECT_TRUE(listed.count(name)) << "registered without a row: " << name;
  }
  // Each registered function was found among the listed names, so equal counts mean that no listed
  // name is left unregistered.
  EXPECT_EQ(functions, listed.size());
}

TEST(StaticCallTable, VariableStaticsReadAndWriteByNameConstantsDoNot) {
  const core::Class& script = Script::staticClass();
  const std::vector<std::string> names = script.staticNames();
  // Constants appear in the list of names, yet looking one up gives null, so a script can neither
  // read nor write it by name.
  for (const char* constant :
       {"FRONT", "MIDDLE", "BACK", "CHANNELS", "BASE_64_ENCODINGS", "BASE_64_PADDING"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), constant), names.end()) << constant << " is listed";
    EXPECT_EQ(script.findStatic(core::Name(constant)), nullptr) << constant << " is not reachable";
  }
  EXPECT_TRUE(core::setStatic(script, "mpx", Dynamic(12.5)));
  EXPECT_EQ(Script::mpx, 12.5);
  EXPECT_EQ(core::getStatic(script, "mpx").toFloat(), 12.5);
  EXPECT_TRUE(core::setStatic(script, "imageApiAutoscale", Dynamic(false)));
  EXPECT_FALSE(Script::imageApiAutoscale);
  EXPECT_TRUE(core::getStatic(script, "dummyVec").asObject());
  EXPECT_TRUE(core::getStatic(script, "dummyPoint").asObject());
  // The reading gives the static object itself and not a copy.
  EXPECT_EQ(core::getStatic(script, "dummyPoint").asObject(),
            static_cast<core::Object*>(Script::dummyPoint.get()));
  // The scratch rectangle reads as a rectangle object on the static itself.
  core::Dynamic rect = core::getStatic(script, "dummyRect");
  ASSERT_TRUE(rect.asObject());
  EXPECT_EQ(rect.asObject()->getClass().name(), "platform.geom.Rectangle");
  // Writing the width through the reading changes the static rectangle, as the next line shows.
  EXPECT_EQ(core::setField(*rect.asObject(), "width", Dynamic(7)).toFloat(), 7);
  EXPECT_EQ(Script::dummyRect.width, 7);
  // Puts the rectangle back by hand, so the width written above does not stay behind for other
  // tests.
  Script::dummyRect = platform::geom::Rectangle(0, 0, 1, 1);
  // The reset returns mpx to 0 and imageApiAutoscale to true, undoing the writes above.
  Script::resetStatics();
  EXPECT_EQ(Script::mpx, 0);
  EXPECT_TRUE(Script::imageApiAutoscale);
  EXPECT_TRUE(Script::dummyPoint) << "the scratch objects stay";
}

}  // namespace
}  // namespace behavior_test
