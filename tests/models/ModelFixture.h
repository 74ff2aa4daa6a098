#pragma once
// Shared fixture of the model and loader tests: a fresh data set per test,
// traces captured, and every static the model and loader keep reset before
// and after.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Trace.h"
#include "engine/Data.h"
#include "engine/Engine.h"
#include "models/GameModel.h"
#include "support/GameDataSet.h"

namespace modeltest {

class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset();
    core::setTraceSink([this](const std::string& text, const core::TracePos&) { traces.push_back(text); });
  }
  void TearDown() override {
    core::setTraceSink({});
    reset();
  }
  static void reset() {
    com::tessary::Data::resetStatics();
    com::tessary::models::GameModel::resetStatics();
    com::tessary::Engine::NO_PHYSICS = false;
  }
  int count(const std::string& text) const {
    int n = 0;
    for (const auto& t : traces) n += t == text;
    return n;
  }

  gamedata::DataSet set;
  std::vector<std::string> traces;
};

}  // namespace modeltest
