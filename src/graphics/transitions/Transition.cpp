/*
 * Supplies what the concrete transitions share: screen-sized images and colour fields, pictures of
 * the scene, shapes on the engine's transition layer, and tweens that end the transition. A
 * subclass's start typically shows a shape and runs a tween with stopCallback attached, so the
 * tween's completion calls stop. That callback reaches the transition through a link which the
 * destructor detaches, while cancel ends a tween early. Helpers that need the engine or its layer
 * do nothing when it is absent.
 */
#include "graphics/transitions/Transition.h"

#include "core/ClassBuilder.h"
#include "core/Ref.h"
#include "engine/Engine.h"
#include "platform/display/BitmapData.h"
#include "platform/display/BlendMode.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "utils/motion/Easing.h"
#include "utils/motion/TweenFloat.h"
#include "utils/motion/TweenManager.h"

namespace com::tessary::graphics::transitions {

DD_DEFINE_CLASS(Transition, "com.tessary.graphics.transitions.Transition")

Transition::Transition(double duration) : duration(duration) {
  // A zero duration is finished from construction, with no tween run. A tiny one such as 0.0004
  // still takes the tween path, where it truncates to 0 milliseconds.
  if (duration == 0) {
    active = true;
    complete = true;
  }
}

double Transition::screenW() { return Engine::screenWidth * Engine::SCALE; }

double Transition::screenH() { return Engine::screenHeight * Engine::SCALE; }

core::Ref<platform::display::BitmapData> Transition::newScreenImage() {
  return platform::display::BitmapData::create(core::truncToInt(screenW()), core::truncToInt(screenH()));
}

void Transition::drawScene(platform::display::BitmapData& image) {
  Engine* e = Engine::engine.get();
  if (!e) return;
  // The colour layer goes first so that the master sprite lands on top of it. Neither call clears
  // the image, so what it held stays wherever both are transparent.
  if (e->colorLayer) image.draw(*e->colorLayer);
  if (e->master) image.draw(*e->master);
}

void Transition::paintColorField(platform::display::Graphics& g, int32_t color) {
  // Keeps the low 24 bits, so a negative colour works too: -1 becomes 0xFFFFFF, white.
  g.beginFill(static_cast<uint32_t>(color) & 0xFFFFFF);
  g.drawRect(0, 0, screenW(), screenH());
  g.endFill();
}

// Both references are the caller's own fields and are replaced here. Only the starting alpha is
// put on the cover; the caller has to apply the tween's later values to it.
void Transition::startCover(int32_t color, double from, double to, core::Ref<platform::display::Shape>& cover,
                            core::Ref<utils::motion::TweenFloat>& alpha) {
  active = true;
  // Must come before the new shape is assigned, or the previous cover would stay on the layer with
  // this field no longer referring to it.
  hide(cover);
  cover = core::make<platform::display::Shape>();
  cover->setAlpha(from);
  platform::display::Graphics& g = cover->graphics();
  g.beginFill(static_cast<uint32_t>(color) & 0xFFFFFF);
  g.drawRect(0, 0, screenW() + 4, screenH() + 4);
  g.endFill();
  // A circle with neither fill nor line: it adds no pixels.
  g.drawCircle(1, 1, 1);
  show(cover);
  cancel(alpha.get());
  alpha = core::make<utils::motion::TweenFloat>();
  // Attached before the run starts, so a run shorter than a millisecond
  // (which ends inside its own start) completes the fade too.
  alpha->doOnComplete(stopCallback());
  alpha->tween(from, to, utils::motion::Easing::linear, core::truncToInt(duration * 1000));
}

void Transition::show(const core::Ref<platform::display::DisplayObject>& o) {
  if (Engine::engine && Engine::engine->transitionLayer) Engine::engine->transitionLayer->addChild(o);
}

namespace {
// Whether what the object draws keeps its colours and opacity.
bool paintsAsItIs(const platform::display::DisplayObject& o) {
  // Each test rules out something that could let the content beneath show or change its colours;
  // an alpha of 0.99 is enough to fail.
  return o.visible() && o.alpha() == 1 && o.colorTransform().isIdentity() &&
         platform::display::BlendMode::effective(o.blendMode()) == platform::display::BlendMode::Normal &&
         o.filters().empty();
}
// The same, and neither cut nor turned or scaled.
bool drawnAsItIs(const platform::display::DisplayObject& o) {
  const platform::geom::Matrix& m = o.matrix();
  return paintsAsItIs(o) && !o.scrollRect() && m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1;
}
}  // namespace

// True only for a direct child of the transition layer. The object's own x and y are not tested,
// so a caller claiming to cover the screen must check the position itself, as
// SlideTransition::coversScreen does.
bool Transition::shownUnaltered(const platform::display::DisplayObject& o) {
  Engine* e = Engine::engine.get();
  const platform::display::Sprite* layer = e ? e->transitionLayer.get() : nullptr;
  if (!layer || o.parent() != layer || !drawnAsItIs(o) || !drawnAsItIs(*layer) || layer->x() != 0 ||
      layer->y() != 0)
    return false;
  // Above the layer (the root and the stage) a transform moves the screen and
  // everything on it alike; anything else would let what lies under show.
  for (const platform::display::DisplayObject* p = layer->parent(); p; p = p->parent())
    if (!paintsAsItIs(*p)) return false;
  return true;
}

void Transition::unlink(platform::display::DisplayObject& o) {
  if (auto* parent = o.parent()) parent->removeChild(&o);
}

Transition::~Transition() {
  // The link exists only if a callback was ever asked for. A tween may still hold that callback,
  // and detaching keeps it from calling stop on a destroyed transition.
  if (link_) link_->detach();
}

core::Ref<core::Function> Transition::stopCallback() {
  // One link serves every callback of this transition, so the single detach in the destructor
  // covers them all, restarts included.
  if (!link_) link_ = core::make<utils::motion::OwnerLink<Transition>>(this);
  return utils::motion::linkedCallback(link_, &Transition::stop);
}

void Transition::cancel(utils::motion::TweenObject* tween) {
  // Null is accepted, so start methods and destructors can cancel a tween field that was never
  // filled.
  if (tween) utils::motion::TweenManager::cancel(core::Ref<utils::motion::TweenObject>(tween));
}

void Transition::registerClass() {
  // The lambdas for start, cleanup, update and draw make virtual calls, so a call by name runs the
  // subclass's override.
  core::ClassBuilder<Transition>(staticClass())
      .ctor<double>()
      .emptyConstructor([] { return core::Ref<core::Object>(new Transition()); })
      .field("duration", &Transition::duration)
      .field("direction", &Transition::direction)
      .field("active", &Transition::active)
      .field("complete", &Transition::complete)
      .dynamicMethod("start", [](Transition& t, core::Args) { t.start(); return core::Dynamic(); })
      .dynamicMethod("cleanup", [](Transition& t, core::Args) { t.cleanup(); return core::Dynamic(); })
      .dynamicMethod("update", [](Transition& t, core::Args a) { t.update(core::arg(a, 0).toFloat()); return core::Dynamic(); })
      .dynamicMethod("draw", [](Transition& t, core::Args a) { t.draw(core::arg(a, 0).asObject()); return core::Dynamic(); })
      .method("reset", &Transition::reset)
      .method("stop", &Transition::stop)
      .method("deactivate", &Transition::deactivate)
      .method("isActive", &Transition::isActive)
      .method("isComplete", &Transition::isComplete)
      .method("getDuration", &Transition::getDuration)
      .staticValue("IN", [] { return core::Dynamic(IN); })
      .staticValue("OUT", [] { return core::Dynamic(OUT); })
      .staticValue("THROUGH", [] { return core::Dynamic(THROUGH); });
}

}  // namespace com::tessary::graphics::transitions
