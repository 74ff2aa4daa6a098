#include "EngineFakes.h"

namespace engine_test {

DD_DEFINE_CLASS(FakeDisplay, "engine_test.FakeDisplay")

void FakeDisplay::registerClass() {
  core::ClassBuilder<FakeDisplay>(staticClass())
      .field("x", &FakeDisplay::x)
      .field("y", &FakeDisplay::y)
      .field("scaleX", &FakeDisplay::scaleX)
      .field("scaleY", &FakeDisplay::scaleY)
      .dynamicMethod("initScreen", [](FakeDisplay& d, core::Args a) {
        ++d.initScreenCalls;
        if (d.onInitScreen) d.onInitScreen(core::arg(a, 0).toBool());
        return core::Dynamic();
      });
}

DD_DEFINE_CLASS(FakeUniversal, "Universal")

void FakeUniversal::registerClass() {
  core::ClassBuilder<FakeUniversal>(staticClass())
      .staticFunction("reloadGame", [](core::Args) { ++reloads; return core::Dynamic(); })
      .staticFunction("setupTracing", [](core::Args a) { tracingForced = core::arg(a, 0).toBool(); return core::Dynamic(); })
      .staticField("logicalWidth", &logicalWidth)
      .staticField("logicalHeight", &logicalHeight);
}

}  // namespace engine_test
