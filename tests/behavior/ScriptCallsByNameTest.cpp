// Every static call of the scripting-call rows run by name, with its
// arguments left out and again with nulls: nothing crashes and nothing fails
// beyond the failures the calls name (a missing packaged image, a store name
// the store refuses).

#include <set>

#include "StaticCallRows.h"
#include "ScriptFixture.h"
#include "core/Class.h"
#include "core/ThrownString.h"
#include "platform/net/UrlOpener.h"
#include "platform/sys/PlatformError.h"

namespace scripttest {
namespace {

using behavior_test::StaticCallRow;
using behavior_test::scriptCallRows;

using core::Dynamic;

class ScriptCallsByNameTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    recordOpenedUrls();
  }
  // Runs the call and gives what failed, or "" when nothing did.
  static std::string run(const core::StaticMember& s, const std::vector<Dynamic>& args) {
    try {
      s.function->call(args);
      return "";
    } catch (const core::ThrownString& e) {
      return "text: " + e.text();
    } catch (const platform::sys::PlatformError& e) {
      return std::string("platform error: ") + e.what();
    }
  }
  // The failures a call names for empty or null arguments.
  static bool allowed(const std::string& call, const std::string& failure) {
    static const std::set<std::string> stores = {"saveGame", "loadGame", "saveData", "loadData", "checkData"};
    if (stores.count(call)) return failure == "platform error: Error #2134: Cannot create SharedObject.";
    if (call == "getExternalImage") return failure == "text: There is no image asset with the id \"assets/data/\"";
    return false;
  }
};

TEST_F(ScriptCallsByNameTest, EveryRegisteredCallRunsWithArgumentsLeftOutAndWithNulls) {
  for (const StaticCallRow& row : scriptCallRows()) {
    if (row.name == "exitGame") continue;
    const core::StaticMember* s = Script::staticClass().findStatic(core::Name(row.name));
    ASSERT_TRUE(s && s->function) << row.name;
    for (const auto& args : {std::vector<Dynamic>(), std::vector<Dynamic>(row.parameters.size())}) {
      std::string failure = run(*s, args);
      EXPECT_TRUE(failure.empty() || allowed(row.name, failure)) << row.name << " with " << args.size()
                                                                   << " nulls: " << failure;
    }
  }
  // Nothing reached the desktop's browser: the share link went to the recorder.
  for (const auto& url : opened) EXPECT_EQ(url.rfind(Script::SHARE_BASE, 0), 0u) << url;
}

}  // namespace
}  // namespace scripttest
