#include "graphics/transitions/SlideTransition.h"

#include <algorithm>
#include <cmath>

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
  // The screen as it is now: for an entering slide, the old scene. Drawn
  // over opaque white, every pixel has alpha 1: an opaque image keeps the
  // same pixels and is shown without blending.
  oldBitmap = pd::BitmapData::create(core::truncToInt(screenW()), core::truncToInt(screenH()), false);
  if (sceneCol) oldBitmap->draw(*sceneCol);
  if (sceneSpr) oldBitmap->draw(*sceneSpr);
  // Each run has pictures of its own, made when a script asks for them.
  newBitmap = nullptr;
  drawBitmap = nullptr;
  started_ = true;
  picturesMade_ = false;
  drawnSincePainted_ = false;
  // The current scene is drawn straight into each frame under the old
  // picture, each at its own place: no picture of it is taken.
  if (view_) hide(view_);
  view_ = core::make<SceneView>(screenW(), screenH());
  view_->show(sceneCol, sceneSpr);
  show(view_);
  if (rect) hide(rect);
  rect = core::make<pd::Shape>();
  pd::Graphics& g = rect->graphics();
  g.beginBitmapFill(oldBitmap);
  g.drawRect(0, 0, screenW(), screenH());
  g.endFill();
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
  place();
}

void SlideTransition::update(double) {
  if (!osm_xy || !nsm_xy) return;
  oldSceneMatrix.tx = osm_xy->value1;
  oldSceneMatrix.ty = osm_xy->value2;
  newSceneMatrix.tx = nsm_xy->value1;
  newSceneMatrix.ty = nsm_xy->value2;
}

void SlideTransition::draw(core::Object*) {
  if (!rect || !view_) return;
  // The scene as it is displayed now (for an entering slide, the new one),
  // then the old picture above it where they overlap.
  view_->show(sceneCol, sceneSpr);
  place();
  drawnSincePainted_ = true;
  drawnOld_ = oldSceneMatrix;
  drawnNew_ = newSceneMatrix;
}

void SlideTransition::makePictures() {
  if (!started_ || picturesMade_) return;
  picturesMade_ = true;
  newBitmap = newScreenImage();
  drawBitmap = newScreenImage();
}

void SlideTransition::paintPictures() {
  if (!picturesMade_ || !drawnSincePainted_) return;
  drawnSincePainted_ = false;
  if (newBitmap) {
    if (sceneCol) newBitmap->draw(*sceneCol);
    if (sceneSpr) newBitmap->draw(*sceneSpr);
  }
  if (drawBitmap) {
    if (newBitmap) drawBitmap->draw(*newBitmap, &drawnNew_);
    if (oldBitmap) drawBitmap->draw(*oldBitmap, &drawnOld_);
  }
}

core::Ref<pd::BitmapData> SlideTransition::picture(core::Ref<pd::BitmapData> SlideTransition::*field) {
  makePictures();
  paintPictures();
  return this->*field;
}

void SlideTransition::setPicture(core::Ref<pd::BitmapData> SlideTransition::*field,
                                 core::Ref<pd::BitmapData> image) {
  makePictures();
  paintPictures();
  this->*field = std::move(image);
}

namespace {
// Where an unsmoothed picture drawn at offset t lands: a pixel shows the
// picture's pixel under its centre, so the picture moves by t rounded, with
// halves rounded down.
double pixelOffset(double t) {
  return std::ceil(t - 0.5);
}

// Whether two spans of the given length, starting at a and b, together cover
// [0, length]: neither leaves a gap at an end, nor between them.
bool spansCover(double a, double b, double length) {
  const double lo = std::min(a, b), hi = std::max(a, b);
  return lo <= 0 && hi >= 0 && hi <= lo + length;
}
}  // namespace

bool SlideTransition::coversScreen() const {
  if (!active || !rect || !view_ || !shownUnaltered(*rect) || !shownUnaltered(*view_)) return false;
  // Both are screen-sized and opaque: the view's picture, and the old
  // picture's rectangle (0, 0, W, H) moved to the shape's place. Two such
  // rectangles cover the screen when one lies on it, or when they share a
  // row or a column of the screen and meet or overlap across it.
  const double w = screenW(), h = screenH();
  const double vx = view_->picture().x, vy = view_->picture().y;
  const double ox = rect->x(), oy = rect->y();
  if ((vx == 0 && vy == 0) || (ox == 0 && oy == 0)) return true;
  if (vy == 0 && oy == 0) return spansCover(vx, ox, w);
  if (vx == 0 && ox == 0) return spansCover(vy, oy, h);
  return false;
}

void SlideTransition::place() {
  view_->moveTo(pixelOffset(newSceneMatrix.tx), pixelOffset(newSceneMatrix.ty));
  rect->setX(pixelOffset(oldSceneMatrix.tx));
  rect->setY(pixelOffset(oldSceneMatrix.ty));
}

void SlideTransition::cleanup() {
  // The pictures show the last frame drawn, as they would had every frame
  // painted them. The slide lets go of the scene now, so pictures first read
  // after this are made and painted here when a frame was drawn since the
  // last paint (a run not drawn, or painted already, costs nothing).
  if (drawnSincePainted_) makePictures();
  paintPictures();
  drawnSincePainted_ = false;
  sceneSpr = nullptr;
  hide(rect);
  hide(view_);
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
      // Reading either picture paints both with the frames drawn since.
      .computed(
          "newBitmap",
          [](const SlideTransition& t) {
            return const_cast<SlideTransition&>(t).picture(&SlideTransition::newBitmap);
          },
          [](SlideTransition& t, core::Ref<pd::BitmapData> image) {
            t.setPicture(&SlideTransition::newBitmap, std::move(image));
          })
      .computed(
          "drawBitmap",
          [](const SlideTransition& t) {
            return const_cast<SlideTransition&>(t).picture(&SlideTransition::drawBitmap);
          },
          [](SlideTransition& t, core::Ref<pd::BitmapData> image) {
            t.setPicture(&SlideTransition::drawBitmap, std::move(image));
          })
      // The surface the slide draws on: the Graphics of rect, reached through
      // its shape as the drawing context's is.
      .computed("graphics", [](const SlideTransition& t) { return t.rect; })
      .valueField("oldSceneMatrix", &SlideTransition::oldSceneMatrix)
      .valueField("newSceneMatrix", &SlideTransition::newSceneMatrix)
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
