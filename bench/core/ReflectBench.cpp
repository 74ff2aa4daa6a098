// By-name access against the same direct C++ access. The direct variants go
// through a non-inlined call so that both sides do the work of one access.
#include <benchmark/benchmark.h>

#include "core/ClassBuilder.h"
#include "core/Reflect.h"
#include "core/registerClasses.h"

namespace {

class Body : public core::Object {
  DD_OBJECT(Body)
 public:
  double x = 0;
  int32_t hits = 0;
  // Changes x as well as returning it, so the sum carries over from call to call: with the
  // arguments 1 and 2 used below, x goes 0, 3, 6.
  [[gnu::noinline]] double move(double dx, double dy) {
    x += dx + dy;
    return x;
  }
  [[gnu::noinline]] double getX() const { return x; }
  [[gnu::noinline]] void setX(double v) { x = v; }
};

DD_DEFINE_CLASS(Body, "bench.Body")
void Body::registerClass() {
  core::ClassBuilder<Body>(staticClass())
      .ctor<>()
      .field("x", &Body::x)
      .field("hits", &Body::hits)
      .method("move", &Body::move);
}

// The static initializer runs on the first call only, registering the core classes and then Body.
// The by-name benchmarks rely on this, so they must get their object here. Each call returns a new
// object, so x starts at 0 in every benchmark.
core::Ref<Body> body() {
  static bool registered = [] {
    core::registerClasses();
    Body::registerClass();
    return true;
  }();
  (void)registered;
  return core::make<Body>();
}

// Built once, outside the timed loops, so that lookups through these names do not include the cost
// of making a Name. The text must match what registerClass registers.
core::Name kX{"x"};
core::Name kMove{"move"};

void DirectFieldRead(benchmark::State& state) {
  auto b = body();
  for (auto _ : state) {
    // The result is wrapped in a Dynamic because getField yields one too; both sides then pay for
    // the wrapping.
    core::Dynamic v(b->getX());
    benchmark::DoNotOptimize(v);
  }
}
void ByNameFieldRead(benchmark::State& state) {
  auto b = body();
  for (auto _ : state) {
    core::Dynamic v = core::getField(*b, kX);
    benchmark::DoNotOptimize(v);
  }
}
void ByNameFieldReadUnhashed(benchmark::State& state) {
  auto b = body();
  std::string name = "x";
  for (auto _ : state) {
    // Makes the compiler assume the characters may have changed, so the Name below has to be built
    // anew in each iteration.
    benchmark::DoNotOptimize(name.data());
    core::Dynamic v = core::getField(*b, core::Name(name));
    benchmark::DoNotOptimize(v);
  }
}
void DirectFieldWrite(benchmark::State& state) {
  auto b = body();
  core::Dynamic value(3.5);
  for (auto _ : state) {
    // Keeps the conversion in the loop; otherwise the compiler could treat value as a known 3.5
    // and convert it once.
    benchmark::DoNotOptimize(value);
    b->setX(value.toFloat());
  }
}
void ByNameFieldWrite(benchmark::State& state) {
  auto b = body();
  core::Dynamic value(3.5);
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    core::setField(*b, kX, value);
  }
}
void DirectMethodCall(benchmark::State& state) {
  auto b = body();
  // The second argument holds an integer, so toFloat has a conversion to do there.
  core::Dynamic args[] = {core::Dynamic(1.0), core::Dynamic(2)};
  for (auto _ : state) {
    benchmark::DoNotOptimize(args);
    core::Dynamic r(b->move(args[0].toFloat(), args[1].toFloat()));
    benchmark::DoNotOptimize(r);
  }
}
void DynamicMethodCall(benchmark::State& state) {
  auto b = body();
  core::Dynamic args[] = {core::Dynamic(1.0), core::Dynamic(2)};
  for (auto _ : state) {
    benchmark::DoNotOptimize(args);
    core::Dynamic r = core::callMethod(*b, kMove, args);
    benchmark::DoNotOptimize(r);
  }
}

BENCHMARK(DirectFieldRead);
BENCHMARK(ByNameFieldRead);
BENCHMARK(ByNameFieldReadUnhashed);
BENCHMARK(DirectFieldWrite);
BENCHMARK(ByNameFieldWrite);
BENCHMARK(DirectMethodCall);
BENCHMARK(DynamicMethodCall);

}  // namespace
