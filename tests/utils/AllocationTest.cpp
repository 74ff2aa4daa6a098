// Counts heap allocations made while a manager step runs: after the lists have
// grown, a step over running tweens with callbacks allocates nothing, also
// when tweens finish, are cancelled and are restarted from callbacks.

#include <gtest/gtest.h>

#include "utils/UtilsTestSupport.h"

#include <cstdint>
#include <vector>

#include "support/AllocationCounter.h"
#include "utils/Utils.h"
#include "utils/motion/Easing.h"
#include "utils/motion/TweenFloat2.h"
#include "utils/motion/TweenManager.h"

namespace {

using namespace com::tessary::utils::motion;

long allocationsDuring(const std::function<void()>& body) {
  const uint64_t before = testsupport::allocations();
  body();
  return static_cast<long>(testsupport::allocations() - before);
}

TEST(Allocation, AManagerStepAllocatesNothingAfterWarmUp) {
  TweenManager::resetStatics();
  std::vector<core::Ref<TweenFloat2>> tweens;
  int updates = 0;
  auto onUpdate = core::Function::make([&updates](core::Args) {
    ++updates;
    return core::Dynamic();
  });
  for (int i = 0; i < 200; ++i) {
    auto t = core::make<TweenFloat2>();
    // Every tenth tween is short, finishes and restarts itself from its
    // completion callback; one cancels its neighbour and starts it again.
    t->tween(0, 1, 0, 1, Easing::quadOut, i % 10 == 0 ? 30 : 1000000)->doOnUpdate(onUpdate);
    tweens.push_back(t);
  }
  for (int i = 0; i < 200; i += 10) {
    TweenFloat2* self = tweens[i].get();
    self->onComplete = core::Function::make([self](core::Args) {
      self->tween(0, 1, 0, 1, Easing::quadOut, 30);
      return core::Dynamic();
    });
  }
  core::Ref<TweenFloat2> neighbour = tweens[5];
  tweens[4]->onUpdate = core::Function::make([neighbour](core::Args) {
    TweenManager::cancel(neighbour);
    neighbour->tween(0, 1, 0, 1, nullptr, 1000000);
    return core::Dynamic();
  });
  for (int i = 0; i < 20; ++i) TweenManager::update(10);
  const int before = updates;
  EXPECT_EQ(allocationsDuring([] {
              for (int i = 0; i < 100; ++i) TweenManager::update(10);
            }),
            0);
  EXPECT_GT(updates, before + 100 * 150);
  TweenManager::resetStatics();
}

TEST(Allocation, ListSearchesAllocateNothing) {
  utils_test::registerClasses();
  auto list = core::make<core::Array>();
  std::vector<core::Ref<core::Function>> handles;
  for (int i = 0; i < 64; ++i) {
    handles.push_back(core::Function::make([](core::Args) { return core::Dynamic(); }));
    list->push(core::Dynamic(handles.back()));
  }
  const core::Dynamic wanted(handles.back());
  int found = 0;
  EXPECT_EQ(allocationsDuring([&] {
              found = com::tessary::utils::Utils::indexOf(*list, wanted);
              found += com::tessary::utils::Utils::contains(list.get(), wanted) ? 1 : 0;
            }),
            0);
  EXPECT_EQ(found, 64);
}

}  // namespace
