#include "graphics/transitions/SlideTransition.h"

#include "core/ClassBuilder.h"
#include "core/Trace.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "utils/motion/Easing.h"
#include "utils/motion/TweenFloat2.h"

namespace com::tessary::graphics::transitions {

namespace pd = platform::display;
using utils::motion::Easing;
using utils::motion::TweenFloat2;

DD_DEFINE_CLASS(SlideTransition, "com.tessary.graphics.transitions.SlideTransition")

SlideTransition::SlideTransition(core::Ref<pd::Sprite> spr, core::Ref<pd::Shape> col, double duration,
                                 const core::Dynamic& direction)
    : Transition(duration), sceneSpr(std::move(spr)), sceneCol(std::move(col)) {
  const double w = screenW();
  const double h = screenH();
  const std::string& d = direction.asString();
  if (direction.isString() && d == SLIDE_UP) {
    newSceneMatrix.ty = -h;
    ty = h;
  } else if (direction.isString() && d == SLIDE_DOWN) {
    newSceneMatrix.ty = h;
    ty = -h;
  } else if (direction.isString() && d == SLIDE_LEFT) {
    newSceneMatrix.tx = -w;
    tx = w;
  } else if (direction.isString() && d == SLIDE_RIGHT) {
    newSceneMatrix.tx = w;
    tx = -w;
  } else {
    DD_TRACE("Invalid slide direction: " + direction.toString());
    complete = true;
  }
}

SlideTransition::~SlideTransition() {
  cancel(osm_xy.get());
  cancel(nsm_xy.get());
}

void SlideTransition::start() {
  active = true;
  oldBitmap = newScreenImage();
  // The screen as it is now: for an entering slide, the old scene.
  if (sceneCol) oldBitmap->draw(*sceneCol);
  if (sceneSpr) oldBitmap->draw(*sceneSpr);
  newBitmap = newScreenImage();
  drawBitmap = newScreenImage();
  if (rect) hide(rect);
  rect = core::make<pd::Shape>();
  filled_ = nullptr;
  fill(oldBitmap);
  show(rect);
  // Both runs start from the matrices' current translations, so a slide run
  // again starts where the last run ended.
  const int32_t ms = core::truncToInt(duration * 1000);
  cancel(osm_xy.get());
  cancel(nsm_xy.get());
  osm_xy = core::make<TweenFloat2>();
  osm_xy->tween(oldSceneMatrix.tx, tx, oldSceneMatrix.ty, ty, Easing::linear, ms);
  nsm_xy = core::make<TweenFloat2>();
  // Attached before the run starts, so a run shorter than a millisecond
  // (which ends inside its own start) completes the slide too.
  nsm_xy->doOnComplete(stopCallback());
  nsm_xy->tween(newSceneMatrix.tx, 0, newSceneMatrix.ty, 0, Easing::linear, ms);
}

void SlideTransition::update(double) {
  if (!osm_xy || !nsm_xy) return;
  oldSceneMatrix.tx = osm_xy->value1;
  oldSceneMatrix.ty = osm_xy->value2;
  newSceneMatrix.tx = nsm_xy->value1;
  newSceneMatrix.ty = nsm_xy->value2;
}

void SlideTransition::draw(core::Object*) {
  if (!rect || !newBitmap || !drawBitmap || !oldBitmap) return;
  // The scene as it is displayed now (for an entering slide, the new one),
  // then the old picture above it where they overlap.
  if (sceneCol) newBitmap->draw(*sceneCol);
  if (sceneSpr) newBitmap->draw(*sceneSpr);
  drawBitmap->draw(*newBitmap, &newSceneMatrix);
  drawBitmap->draw(*oldBitmap, &oldSceneMatrix);
  fill(drawBitmap);
}

// Clears the shape and fills the screen rectangle with the image. Refilling
// the same rectangle with the same image would give the same pixels, so a
// fill that is already there stays.
void SlideTransition::fill(const core::Ref<pd::BitmapData>& image) {
  if (filled_ == image.get()) return;
  pd::Graphics& g = rect->graphics();
  g.clear();
  g.beginBitmapFill(image);
  g.drawRect(0, 0, screenW(), screenH());
  g.endFill();
  filled_ = image.get();
}

void SlideTransition::cleanup() {
  sceneSpr = nullptr;
  hide(rect);
}

void SlideTransition::registerClass() {
  core::ClassBuilder<SlideTransition>(staticClass())
      .parent<Transition>()
      .constructor([](core::Args a) {
        return core::Ref<core::Object>(new SlideTransition(core::arg(a, 0).asRef<pd::Sprite>(),
                                                           core::arg(a, 1).asRef<pd::Shape>(),
                                                           core::arg(a, 2).toFloat(), core::arg(a, 3)));
      })
      .emptyConstructor([] { return core::Ref<core::Object>(new SlideTransition()); })
      .field("sceneSpr", &SlideTransition::sceneSpr)
      .field("sceneCol", &SlideTransition::sceneCol)
      .field("oldBitmap", &SlideTransition::oldBitmap)
      .field("newBitmap", &SlideTransition::newBitmap)
      .field("drawBitmap", &SlideTransition::drawBitmap)
      .field("osm_xy", &SlideTransition::osm_xy)
      .field("nsm_xy", &SlideTransition::nsm_xy)
      .field("tx", &SlideTransition::tx)
      .field("ty", &SlideTransition::ty)
      .field("rect", &SlideTransition::rect)
      .staticValue("SLIDE_UP", [] { return core::Dynamic(SLIDE_UP); })
      .staticValue("SLIDE_DOWN", [] { return core::Dynamic(SLIDE_DOWN); })
      .staticValue("SLIDE_LEFT", [] { return core::Dynamic(SLIDE_LEFT); })
      .staticValue("SLIDE_RIGHT", [] { return core::Dynamic(SLIDE_RIGHT); });
}

}  // namespace com::tessary::graphics::transitions
