/*
 * Pins down how a listener list dispatches: which listeners run when the list changes during the
 * walk, what a thrown string, a null entry or another exception does, and how a bound method is
 * matched. The fixture supplies named listeners that append to calls and a trace sink that appends
 * to traced; the tests fill a list, dispatch it and compare these records. The expected orders
 * follow from a walk by index over the live list, not over a copy.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "core/ListenerList.h"
#include "core/ThrownString.h"

namespace {

// Records the order of calls; each listener is built from a small action.
class ListenerRule : public ::testing::Test {
 public:
  void SetUp() override {
    core::setTraceSink([this](const std::string& text, const core::TracePos& pos) {
      traced.push_back(text + " @" + pos.className + "." + pos.method + ":" + std::to_string(pos.line));
    });
  }
  // The sink captures this fixture, so it is dropped before the fixture is destroyed; a later
  // trace would otherwise write into a dead vector.
  void TearDown() override { core::setTraceSink(nullptr); }

  // The name is recorded before the action runs, so a listener that throws or removes itself still
  // shows up in calls.
  core::Ref<core::Function> listener(std::string name, std::function<void(core::Args)> action = nullptr) {
    return core::Function::make([this, name, action](core::Args a) {
      calls.push_back(name);
      if (action) action(a);
      return core::Dynamic();
    });
  }
  void dispatch(core::ListenerList& list) {
    list.invoke({}, core::TracePos{"Engine", 42, "com.tessary.Engine", "invokeListeners"});
  }

  std::vector<std::string> calls, traced;
};

TEST_F(ListenerRule, PassesValuesThenTheListItself) {
  auto list = core::make<core::ListenerList>();
  core::Dynamic seen;
  list->add(core::Function::make([&](core::Args a) {
    EXPECT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0].toInt(), 1);
    EXPECT_EQ(a[1].toString(), "two");
    seen = a[2];
    return core::Dynamic();
  }));
  core::Dynamic values[] = {core::Dynamic(1), core::Dynamic("two")};
  list->invoke(values, {});
  EXPECT_EQ(seen.asObject(), list.get());
}

TEST_F(ListenerRule, RemovalAndAdditionDuringTheWalk) {
  struct Case {
    const char* what;
    std::function<void(ListenerRule&, core::ListenerList&, std::vector<core::Ref<core::Function>>&)> setup;
    std::vector<std::string> expected;
  };
  std::vector<Case> cases = {
      {"removes itself",
       [](ListenerRule& t, core::ListenerList& l, auto& f) {
         // Slot 1 is filled on the next line, because b's action holds f by reference and reads
         // f[1] only when called; f is the caller's fns, which outlives the dispatch.
         f = {t.listener("a"), nullptr, t.listener("c")};
         f[1] = t.listener("b", [&l, &f](core::Args) { l.removeListener(f[1]); });
       },
       {"a", "b", "c"}},
      {"removes the next one",
       [](ListenerRule& t, core::ListenerList& l, auto& f) {
         f = {t.listener("a"), nullptr, t.listener("c"), t.listener("d")};
         f[1] = t.listener("b", [&l, &f](core::Args) { l.removeListener(f[2]); });
       },
       {"a", "b", "d"}},
      {"removes an earlier one",  // the list shifts under the walk: the next one is skipped
       [](ListenerRule& t, core::ListenerList& l, auto& f) {
         f = {t.listener("a"), nullptr, t.listener("c"), t.listener("d")};
         // With a, b, c, d in the list, b runs at index 1; removing a moves c to index 1, and the
         // walk goes on at index 2, which is now d.
         f[1] = t.listener("b", [&l, &f](core::Args) { l.removeListener(f[0]); });
       },
       {"a", "b", "d"}},
      {"adds one during the walk",
       [](ListenerRule& t, core::ListenerList& l, auto& f) {
         f = {t.listener("a"), nullptr};
         auto late = t.listener("late");
         // late is captured by value, as the local is gone by the time b runs.
         f[1] = t.listener("b", [&l, late](core::Args) { l.add(late); });
       },
       {"a", "b", "late"}},
  };
  for (Case& c : cases) {
    calls.clear();
    auto list = core::make<core::ListenerList>();
    std::vector<core::Ref<core::Function>> fns;
    c.setup(*this, *list, fns);
    for (auto& f : fns) list->add(f);
    dispatch(*list);
    EXPECT_EQ(calls, c.expected) << c.what;
  }
}

TEST_F(ListenerRule, AThrownStringIsTracedWithTheDispatcherAndTheRestRun) {
  auto list = core::make<core::ListenerList>();
  core::Ref<core::Function> thrower;
  thrower = listener("thrower", [&](core::Args) {
    list->removeListener(thrower);  // even when gone, the walk advances past it
    throw core::ThrownString("boom");
  });
  list->add(listener("a"));
  list->add(thrower);
  list->add(listener("b"));
  list->add(listener("c"));
  dispatch(*list);
  // Removing thrower moves b into index 1; the walk still advances to index 2, so b is skipped and
  // c runs.
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "thrower", "c"}));
  ASSERT_EQ(traced.size(), 1u);
  EXPECT_EQ(traced[0], "boom @com.tessary.Engine.invokeListeners:42");
}

TEST_F(ListenerRule, ANullEntryIsTracedAsANullFunctionPointerButOtherValuesRaise) {
  auto list = core::make<core::ListenerList>();
  list->add(listener("a"));
  list->push(core::Dynamic());
  list->add(listener("b"));
  dispatch(*list);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(traced.size(), 1u);
  EXPECT_EQ(traced[0], "Null Function Pointer @com.tessary.Engine.invokeListeners:42");

  // 7 is neither null nor a function, so it leaves the dispatch as an exception instead of a
  // trace.
  list->push(core::Dynamic(7));
  EXPECT_THROW(dispatch(*list), std::logic_error);
}

TEST_F(ListenerRule, AnyOtherExceptionStopsTheDispatchAndPropagates) {
  auto list = core::make<core::ListenerList>();
  list->add(listener("a"));
  list->add(listener("bad", [](core::Args) { throw std::runtime_error("broken"); }));
  list->add(listener("never"));
  EXPECT_THROW(dispatch(*list), std::runtime_error);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "bad"}));
  EXPECT_TRUE(traced.empty());
}

TEST_F(ListenerRule, ABoundMethodIsFoundAgainByIdentity) {
  auto list = core::make<core::ListenerList>();
  auto target = core::make<core::Array>();
  int key = 0;
  auto first = core::Function::bound(target.get(), &key, [](core::Args) { return core::Dynamic(); });
  // A separate function with another lambda, but the same target and key address: that pair is
  // what has and removeListener match on.
  auto again = core::Function::bound(target.get(), &key, [](core::Args) { return core::Dynamic(); });
  list->add(first);
  EXPECT_TRUE(list->has(again));
  EXPECT_TRUE(list->removeListener(again));
  EXPECT_TRUE(list->empty());
}

TEST_F(ListenerRule, ReentrantDispatchKeepsItsOwnPosition) {
  auto list = core::make<core::ListenerList>();
  int depth = 0;
  list->add(listener("outer", [&](core::Args) {
    // Only the first call nests. The inner walk runs outer and second to the end, then the outer
    // walk resumes at index 1 and runs second again.
    if (depth++ == 0) dispatch(*list);
  }));
  list->add(listener("second"));
  dispatch(*list);
  EXPECT_EQ(calls, (std::vector<std::string>{"outer", "outer", "second", "second"}));
}

}  // namespace
