#include "graphics/transitions/BubblesTransition.h"

#include <cmath>

#include "core/Array.h"
#include "core/ClassBuilder.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/sys/Random.h"
#include "utils/PointObject.h"
#include "utils/motion/Easing.h"
#include "utils/motion/TweenFloat.h"

namespace com::tessary::graphics::transitions {

namespace pd = platform::display;
using utils::motion::TweenFloat;

DD_DEFINE_CLASS(BubblesTransition, "com.tessary.graphics.transitions.BubblesTransition")

BubblesTransition::BubblesTransition(const core::Dynamic& dir, double duration, int32_t numBubbles,
                                     int32_t color)
    : Transition(duration), color(color), numBubbles(numBubbles) {
  direction = dir;
}

BubblesTransition::~BubblesTransition() {
  cancel(radius.get());
}

void BubblesTransition::start() {
  active = true;
  hide(rect);
  rect = core::make<pd::Shape>();
  screenWidth = core::truncToInt(screenW());
  screenHeight = core::truncToInt(screenH());
  pd::Graphics& g = rect->graphics();
  if (isDirection(IN)) {
    g.beginFill(static_cast<uint32_t>(color) & 0xFFFFFF);
    g.drawRect(0, 0, screenWidth, screenHeight);
    g.endFill();
  }
  drawBitmap = pd::BitmapData::create(screenWidth, screenHeight);

  // The grid: rows x columns square cells covering the screen as closely as
  // the requested count allows, centred on it. Without rows or columns there
  // are no bubbles (and no cell size to divide by).
  const double ratio = static_cast<double>(screenWidth) / screenHeight;
  const int32_t rows = core::truncToInt(std::sqrt(numBubbles / ratio));
  const int32_t columns = core::truncToInt(ratio * rows);
  const double cell = rows > 0 && columns > 0 ? static_cast<double>(screenHeight) / rows : 0;
  const int32_t xOverflow = core::truncToInt(columns * cell - screenWidth);
  const int32_t yOverflow = core::truncToInt(rows * cell - screenHeight);

  bubblePositions = core::make<core::Array>();
  if (cell > 0) {
    bubblePositions->items().reserve(static_cast<size_t>(rows) * static_cast<size_t>(columns));
    const double x0 = -xOverflow * 0.5;
    double y = -yOverflow * 0.5;
    for (int32_t row = 0; row < rows; ++row) {
      double x = x0;
      for (int32_t col = 0; col < columns; ++col) {
        const int32_t dx = static_cast<int32_t>(std::floor(platform::sys::random() * (1 + cell)));
        const int32_t dy = static_cast<int32_t>(std::floor(platform::sys::random() * (1 + cell)));
        bubblePositions->push(core::Dynamic(core::make<utils::PointObject>(x + dx, y + dy)));
        x += cell;
      }
      y += cell;
    }
  }

  // With the final radius a bubble covers every point of its cell.
  beginRadius = 0;
  endRadius = std::ceil(std::hypot(cell, cell));
  cancel(radius.get());
  radius = core::make<TweenFloat>();
  show(rect);
  // Attached before the run starts, so a run shorter than a millisecond
  // (which ends inside its own start) completes the bubbles too.
  radius->doOnComplete(stopCallback());
  radius->tween(beginRadius, endRadius, utils::motion::Easing::linear, core::truncToInt(duration * 1000));
}

void BubblesTransition::draw(core::Object*) {
  if (!rect || !radius || !drawBitmap) return;
  pd::Graphics& g = rect->graphics();
  g.clear();
  const double r = radius->value;
  if (isDirection(IN)) {
    drawScene(*drawBitmap);
    g.beginFill(static_cast<uint32_t>(color) & 0xFFFFFF);
    g.drawRect(0, 0, screenWidth, screenHeight);
    g.endFill();
    for (const core::Dynamic& entry : bubblePositions->items()) {
      const auto* p = entry.as<utils::PointObject>();
      if (!p) continue;
      g.beginBitmapFill(drawBitmap);
      if (r > 0) g.drawCircle(p->x, p->y, r);
      g.endFill();
    }
  } else if (isDirection(OUT)) {
    for (const core::Dynamic& entry : bubblePositions->items()) {
      const auto* p = entry.as<utils::PointObject>();
      if (!p) continue;
      g.beginFill(static_cast<uint32_t>(color) & 0xFFFFFF);
      if (r > 0) g.drawCircle(p->x, p->y, r);
      g.endFill();
    }
  }
}

void BubblesTransition::cleanup() {
  hide(rect);
}

void BubblesTransition::registerClass() {
  core::ClassBuilder<BubblesTransition>(staticClass())
      .parent<Transition>()
      .ctor<core::Dynamic, double, int32_t, int32_t>(
          {core::Dynamic(50), core::Dynamic(static_cast<int32_t>(0xff000000))})
      .emptyConstructor([] { return core::Ref<core::Object>(new BubblesTransition()); })
      .field("color", &BubblesTransition::color)
      .field("numBubbles", &BubblesTransition::numBubbles)
      .field("radius", &BubblesTransition::radius)
      .field("beginRadius", &BubblesTransition::beginRadius)
      .field("endRadius", &BubblesTransition::endRadius)
      .field("rect", &BubblesTransition::rect)
      // The Graphics of rect, reached through its shape.
      .computed("graphics", [](const BubblesTransition& t) { return t.rect; })
      .field("drawBitmap", &BubblesTransition::drawBitmap)
      // The list itself; a write that is no list leaves it as it was, so draw
      // always has one to walk.
      .keptField("bubblePositions", &BubblesTransition::bubblePositions)
      .field("screenWidth", &BubblesTransition::screenWidth)
      .field("screenHeight", &BubblesTransition::screenHeight);
}

}  // namespace com::tessary::graphics::transitions
