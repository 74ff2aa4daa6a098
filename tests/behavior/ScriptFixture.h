#pragma once
// Shared fixture of the scripting-interface tests: a real engine begun over a
// written game data set (scene 1 "Level", 320 x 200 screen), the traces
// captured, and every static the calls touch reset before and after. A test
// class adds its own records in describe() before the engine begins.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "behavior/Script.h"
#include "core/Dynamic.h"
#include "engine/Engine.h"
#include "engine/TraceCapture.h"
#include "engine/Universal.h"
#include "support/GameDataSet.h"

namespace zrf::io {
class ZrfWriter;
}
namespace platform::app {
class Application;
}

namespace scripttest {

using com::tessary::Engine;
using com::tessary::behavior::Script;

class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Adds records to the data set before it is written.
  virtual void describe(gamedata::DataSet&) {}

  // Calls a static of Script by name.
  static core::Dynamic call(const std::string& name, std::initializer_list<core::Dynamic> args = {});
  // Runs logic steps of the engine (10 ms each).
  void steps(int n);
  int count(const std::string& line) const;
  // Sends the addresses opened in the browser to `opened` until the test ends.
  void recordOpenedUrls();

  gamedata::DataSet set;
  engine_test::TraceCapture traces;
  core::Ref<Universal> root;
  core::Ref<Engine> engine;
  std::vector<std::string> opened;
};

// The test binary's one application, with an offscreen window and renderer.
platform::app::Application& application();

// A sound resource record (an effect, or music when stream is set).
std::function<core::Dynamic(zrf::io::ZrfWriter&)> soundRecord(int32_t id, const std::string& name, int32_t atlas,
                                                              bool stream = false);

}  // namespace scripttest
