// Functions made and let go of in every step: their storage is reused, the
// callable is kept inside when it fits, and a larger one is still called and
// destroyed once.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/Array.h"
#include "core/Function.h"
#include "support/AllocationCounter.h"

namespace {

struct Listener : core::Object {
  int calls = 0;
  void hit(core::Args a) { calls += static_cast<int>(a.size()); }
};

// What a bound listener holds: its object and a method.
core::Ref<core::Function> bind(Listener* l, void (Listener::*member)(core::Args)) {
  core::Ref<Listener> self(l);
  return core::Function::make([self, member](core::Args a) {
    (self.get()->*member)(a);
    return core::Dynamic();
  });
}

TEST(FunctionTest, ABoundMethodMadeAndDroppedInEveryStepAllocatesNothingOnceWarm) {
  auto listener = core::make<Listener>();
  const core::Dynamic arg(1.0);
  for (int i = 0; i < 2; ++i) bind(listener.get(), &Listener::hit)->call(core::Args(&arg, 1));
  const uint64_t before = testsupport::allocations();
  for (int i = 0; i < 100; ++i) {
    core::Ref<core::Function> f = bind(listener.get(), &Listener::hit);
    f->call(core::Args(&arg, 1));
  }
  EXPECT_EQ(testsupport::allocations() - before, 0u);
  EXPECT_EQ(listener->calls, 102);
  // Only the test's own reference is left: every function let its object go.
  EXPECT_EQ(listener->refCount(), 1);
}

TEST(FunctionTest, ALargeCallableKeepsItsStateAcrossCallsAndIsDestroyedOnce) {
  int destroyed = 0;
  struct Big {
    std::array<double, 8> pad{};  // larger than the inline room
    int* destroyed;
    int count = 0;
    core::Dynamic operator()(core::Args) { return core::Dynamic(static_cast<double>(++count)); }
    explicit Big(int* d) : destroyed(d) {}
    Big(Big&& o) noexcept : pad(o.pad), destroyed(o.destroyed), count(o.count) { o.destroyed = nullptr; }
    ~Big() {
      if (destroyed) ++*destroyed;
    }
  };
  static_assert(sizeof(Big) > core::Function::kInline);
  {
    core::Ref<core::Function> f = core::Function::make(Big(&destroyed));
    EXPECT_EQ(f->call({}).toFloat(), 1);
    EXPECT_EQ((*f)().toFloat(), 2);
    EXPECT_EQ(destroyed, 0);
  }
  EXPECT_EQ(destroyed, 1);

  // A std::function target, kept inside, likewise keeps its state.
  int n = 0;
  core::Function::Fn counting = [&n](core::Args) { return core::Dynamic(static_cast<double>(++n)); };
  core::Ref<core::Function> g = core::Function::make(counting);
  g->call({});
  g->call({});
  EXPECT_EQ(n, 2);
}

}  // namespace
