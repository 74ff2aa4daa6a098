// The actor's picture: drawing of its animation on and off, its current
// image, filters and blend mode, and drawing its current frame into a
// drawing context at the context's position, scale and opacity.
#include <cmath>

#include "engine/Config.h"
#include "engine/Engine.h"
#include "graphics/BitmapAnimation.h"
#include "graphics/G.h"
#include "models/Actor.h"
#include "models/actor/Animation.h"
#include "platform/display/BitmapData.h"
#include "platform/display/BlendMode.h"
#include "platform/display/Graphics.h"
#include "utils/Utils.h"

namespace com::tessary::models {

using core::Dynamic;
using core::Ref;
using platform::display::BitmapData;

void Actor::enableActorDrawing() {
  drawActor = true;
  if (currAnimation) currAnimation->setVisible(true);
}

void Actor::disableActorDrawing() {
  drawActor = false;
  if (currAnimation) currAnimation->setVisible(false);
}

Ref<BitmapData> Actor::getCurrentImage() const { return currAnimation ? currAnimation->getCurrentImage() : nullptr; }

void Actor::setFilter(core::Array* filters) {
  auto list = core::make<core::Array>();
  if (bitmapFilters) list->items() = bitmapFilters->items();
  if (filters)
    for (const Dynamic& f : filters->items()) list->push(f);
  bitmapFilters = list;
  if (currAnimation) currAnimation->set_filter(bitmapFilters);
}

void Actor::clearFilters() {
  bitmapFilters = nullptr;
  if (currAnimation) currAnimation->set_filter(nullptr);
}

void Actor::setBlendMode(const Dynamic& mode) {
  DisplayObject::setBlendMode(mode.isNull() ? platform::display::BlendMode::Normal : mode.toInt());
}

void Actor::resetBlendMode() { DisplayObject::setBlendMode(platform::display::BlendMode::Normal); }

void Actor::drawImage(graphics::G* g) {
  if (!g || !currAnimation) return;
  const double scale = Engine::SCALE;
  // The offset of the turned frame from its unturned place. A negative angle
  // needs it as much as a positive one: without it the frame turns about its
  // corner and is clipped by the square drawn below.
  double ax = 0, ay = 0;
  if (realAngle != 0) {
    drawMatrix.identity();
    const double v = scale * (0 - cacheWidth * 0.5), w = scale * (0 - cacheHeight * 0.5);
    if (transformPoint) transformPoint->setTo(v, w);
    drawMatrix.translate(-v, -w);
    drawMatrix.scale(realScaleX, realScaleY);
    drawMatrix.rotate(realAngle * utils::Utils::RAD);
    drawMatrix.translate(colX * scale, colY * scale);
    ax = transformMatrix.tx - drawMatrix.tx;
    ay = transformMatrix.ty - drawMatrix.ty;
  }
  // The frame is drawn shown, and its visibility put back however the call ends.
  struct Restore {
    graphics::BitmapAnimation& a;
    bool visible;
    ~Restore() { a.setVisible(visible); }
  } restore{*currAnimation, currAnimation->visible()};
  currAnimation->setVisible(true);
  if (Config::disposeImages && currAnimation->model && !currAnimation->model->checkImageReadable()) return;

  const double theta = realAngle * utils::Utils::RAD;
  Ref<BitmapData> img = currAnimation->bitmapData();
  platform::display::Graphics* surface = g->surface();
  if (!img || !surface) return;
  // The pen on the screen: for an actor not on the HUD it holds a scene
  // position, off which the camera comes.
  const bool followsCamera = g->drawActor && (!g->actor || !g->actor->isHUD);
  const double penX = g->x - (followsCamera ? Engine::cameraX : 0);
  const double penY = g->y - (followsCamera ? Engine::cameraY : 0);
  const double px = g->scaleX * ax + penX, py = ay * g->scaleY + penY;
  g->point = platform::geom::Point(px, py);
  g->mtx.identity();
  g->mtx.rotate(theta);
  g->mtx.translate(px, py);

  const int w = img->width(), h = img->height();
  if (g->alpha != 1 || std::isnan(g->alpha)) {
    // A faded copy; the frame itself stays as it is.
    g->point2 = platform::geom::Point(0, 0);
    g->rect2.width = w;
    g->rect2.height = h;
    const auto black = static_cast<uint32_t>(graphics::G::toARGB(0, core::truncToInt(g->alpha * 255)));
    Ref<BitmapData> mask = BitmapData::create(w, h, true, black);
    Ref<BitmapData> copy = BitmapData::create(w, h, true, 0);
    copy->copyPixels(*img, g->rect2, g->point2, mask.get(), nullptr, true);
    img = copy;
  }
  if (theta != 0 || std::isnan(theta)) {
    // A transparent border of one pixel, and a square large enough for the
    // turned frame around the frame's place on the screen, where the fill
    // matrix puts it.
    Ref<BitmapData> padded = BitmapData::create(w + 2, h + 2, true, 0);
    padded->copyPixels(*img, platform::geom::Rectangle(0, 0, w, h), platform::geom::Point(1, 1), nullptr,
                       nullptr, false);
    const int d = core::truncToInt(std::sqrt(double(padded->height()) * padded->height() +
                                             double(padded->width()) * padded->width()));
    surface->beginBitmapFill(padded, &g->mtx, false, Config::antialias);
    surface->drawRect(penX - (d - w) * 0.5, penY - (d - h) * 0.5, d, d);
  } else {
    surface->beginBitmapFill(img, &g->mtx);
    surface->drawRect(px, py, w, h);
  }
  surface->endFill();
}

}  // namespace com::tessary::models
