// The screen: window modes and the screen reload, camera, zoom, shake, pause,
// the colour background, post-processing passes and the statistics overlay.
#include <algorithm>
#include <vector>

#include "box2D/dynamics/B2DebugDraw.h"
#include "core/Reflect.h"
#include "core/Trace.h"
#include "engine/Data.h"
#include "engine/Engine.h"
#include "engine/Universal.h"
#include "graphics/shaders/BasicShader.h"
#include "graphics/shaders/PostProcess.h"
#include "graphics/BitmapAnimation.h"
#include "graphics/EngineScaleUpdateListener.h"
#include "graphics/G.h"
#include "graphics/transitions/Transition.h"
#include "models/Actor.h"
#include "models/Background.h"
#include "models/Font.h"
#include "models/Resource.h"
#include "utils/Utils.h"
#include "models/Scene.h"
#include "models/scene/Layer.h"
#include "platform/app/Window.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"
#include "platform/text/StatsOverlay.h"

namespace com::tessary {

using core::Dynamic;
using core::truncToInt;

namespace {
namespace pd = platform::display;

platform::app::Window* stageWindow() { return Engine::stage ? Engine::stage->window() : nullptr; }

// Removes every child below the container, children's children first.
void removeAllChildren(pd::DisplayObjectContainer& c) {
  while (c.numChildren() > 0) {
    core::Ref<pd::DisplayObject> child = c.getChildAt(c.numChildren() - 1);
    if (auto* inner = dynamic_cast<pd::DisplayObjectContainer*>(child.get())) removeAllChildren(*inner);
    c.removeChild(child.get());
  }
}
}  // namespace

// ---- window ----

void Engine::onWindowResize(const Dynamic&) {
  platform::app::Window* w = stageWindow();
  if (w && isFullScreen && !w->fullscreenFlag() && !w->minimized() && !ignoreResize) setFullScreen(false);
}

void Engine::onWindowRestore() {
  platform::app::Window* w = stageWindow();
  if (w && isFullScreen && !w->fullscreenFlag()) w->setFullscreenFlag(true);
}

void Engine::onWindowMaximize() { onWindowRestore(); }

void Engine::onWindowFullScreen() {
  if (!isFullScreen) setFullScreen(true);
}

void Engine::onKeyDown(const Dynamic& event) {
  // A key code, or an event object of a script that carries one.
  int32_t keyCode = event.toInt();
  if (core::Object* o = event.asObject()) keyCode = core::getField(*o, "keyCode").toInt();
  if (isFullScreen && keyCode == 27) setFullScreen(false);
}

// ---- shake, camera, zoom, pause ----

void Engine::shakeScreen(double intensity, double duration) {
  shakeTimer = truncToInt(MS_PER_SEC * duration);
  isShaking = true;
  shakeIntensity = intensity;
}

void Engine::stopShakingScreen() {
  shakeTimer = 0;
  isShaking = false;
  if (master) {
    master->setX(0);
    master->setY(0);
  }
}

void Engine::cameraFollow(models::Actor* actor) {
  if (!actor) return;
  moveCamera(actor->colX + actor->cacheWidth * 0.5, actor->colY + actor->cacheHeight * 0.5);
}

void Engine::moveCamera(double x, double y) {
  double cx = x;
  double cy = y;
  // Without a camera actor (a scene that has none) the view follows the point.
  if (camera) {
    camera->setLocation(x, y);
    cx = camera->realX;
    cy = camera->realY;
  }
  cameraX = cx - screenWidthHalf;
  cameraY = cy - screenHeightHalf;
  if (limitCameraToScene) {
    cameraX = std::max(0.0, std::min(static_cast<double>(sceneWidth - screenWidth), cameraX));
    cameraY = std::max(0.0, std::min(static_cast<double>(sceneHeight - screenHeight), cameraY));
  }
  cameraX *= SCALE;
  cameraY *= SCALE;
  if (zoomMultiplier != 1 && isHUDZoomable && hudLayer) {
    hudLayer->setX(-cameraX / SCALE);
    hudLayer->setY(-cameraY / SCALE);
  }
}

void Engine::setZoom(double zoom, bool resize) {
  if (zoom <= 0) {
    DD_TRACE("You cannot set Zoom less than or equal to 0");
    return;
  }
  zoomMultiplier = zoom;
  zoomResizes_ = resize;
  screenScaleX = unzoomedScaleX * zoom;
  screenScaleY = unzoomedScaleY * zoom;
  if (root) {
    root->setScaleX(screenScaleX);
    root->setScaleY(screenScaleY);
  }
  if (resize) {
    screenWidth = truncToInt(Universal::logicalWidth * (1 / zoom));
    screenWidthHalf = truncToInt(screenWidth * 0.5);
    screenHeight = truncToInt((1 / zoom) * Universal::logicalHeight);
    screenHeightHalf = truncToInt(screenHeight * 0.5);
  }
  if (scene) setColorBackground(scene->colorBackground.get());
  if (root) root->setScrollRect(platform::geom::Rectangle{0, 0, screenWidth * SCALE, screenHeight * SCALE});
  if (camera) moveCamera(camera->realX, camera->realY);
  if (!isHUDZoomable && hudLayer) {
    hudLayer->setScaleX(1 / zoom);
    hudLayer->setScaleY(1 / zoom);
  }
}

void Engine::pause() {
  if (isTransitioning()) {
    DD_TRACE("Cannot pause while scene is transitioning.");
    return;
  }
  paused = true;
  if (allActors) {
    const core::Ref<core::IntMap> held = allActors;  // kept while listeners may replace it
    for (auto& entry : *held)
      if (auto* a = entry.second.as<models::Actor>()) a->pause();
  }
  invokeListeners2(whenPausedListeners.get(), Dynamic(true));
}

void Engine::unpause() {
  paused = false;
  if (allActors) {
    const core::Ref<core::IntMap> held = allActors;  // kept while listeners may replace it
    for (auto& entry : *held)
      if (auto* a = entry.second.as<models::Actor>()) a->unpause();
  }
  invokeListeners2(whenPausedListeners.get(), Dynamic(false));
}

// ---- window modes and the screen reload ----

void Engine::setFullScreen(bool on) {
  DD_TRACE(std::string("Set fullScreen: ") + (on ? "true" : "false"));
  if (isFullScreen == on) return;
  ignoreResize = true;
  isFullScreen = on;
  reloadScreen();
  invokeListeners(fullscreenListeners.get());
  ignoreResize = false;
}

bool Engine::isInFullScreen() const {
  return stage && stage->displayState() == pd::StageDisplayState::FullScreenInteractive;
}

void Engine::reloadScreen() {
  const std::string oldBase = IMG_BASE;
  const double oldScale = SCALE;
  const int32_t oldWidth = screenWidth;
  const int32_t oldHeight = screenHeight;
  // The root sets the screen up again for the window mode, which may change
  // the asset scale and the logical size.
  if (root) root->initScreen(isFullScreen);
  screenWidth = truncToInt(Universal::logicalWidth);
  screenWidthHalf = truncToInt(screenWidth * 0.5);
  screenHeight = truncToInt(Universal::logicalHeight);
  screenHeightHalf = truncToInt(screenHeight * 0.5);
  if (scene) setColorBackground(scene->colorBackground.get());
  // Another asset folder: the loaded graphics come from it now.
  if (IMG_BASE != oldBase && Data::instance) Data::instance->reloadScaledResources();
  // Another asset scale: the debug drawer, the drawing context, the scale
  // listeners, the actors and the camera follow it.
  if (SCALE != oldScale) {
    if (debugDrawer) debugDrawer->setDrawScale(SCALE * 10);
    if (g) g->scaleX = g->scaleY = SCALE;
    // Every display object below the root that places itself by the scale.
    if (root)
      utils::Utils::applyToAllChildren(root.get(), core::Function::make([](core::Args a) {
                                         auto* o = core::arg(a, 0).as<pd::DisplayObject>();
                                         if (auto* l = dynamic_cast<graphics::EngineScaleUpdateListener*>(o))
                                           l->updateScale();
                                         return Dynamic();
                                       }));
    // Live actors rebuild their drawing; pooled ones also take the new frames.
    if (allActors)
      for (auto& entry : *allActors)
        if (auto* a = entry.second.as<models::Actor>(); a && !a->dead && !a->recycled) a->updateMatrix = true;
    if (recycledActorsOfType)
      for (auto& entry : *recycledActorsOfType)
        if (auto* list = entry.second.as<core::Array>())
          for (const Dynamic& d : list->items())
            if (auto* a = d.as<models::Actor>()) {
              if (a->currAnimation) a->currAnimation->framesUpdated();
              a->updateMatrix = true;
            }
    if (g) {
      g->font = g->defaultFont;
      if (g->defaultFont && g->defaultFont->fontScale != SCALE) g->defaultFont->fontScale = SCALE;
    }
    if (camera) moveCamera(camera->realX, camera->realY);
  }
  if (root) {
    unzoomedScaleX = screenScaleX = root->scaleX();
    unzoomedScaleY = screenScaleY = root->scaleY();
    screenOffsetX = truncToInt(root->x());
    screenOffsetY = truncToInt(root->y());
  }
  // The new screen set-up scales the root for no zoom: a zoom is applied
  // again, or the scene would show unzoomed while zoomMultiplier (and the
  // actors' mouse tests) still say zoomed. The view is cut to the zoom only
  // when the game's own zoom cut it; a game that zoomed without resizing keeps
  // its whole view.
  if (zoomMultiplier != 1) setZoom(zoomMultiplier, zoomResizes_);
  const bool sizeChanged = screenWidth != oldWidth || screenHeight != oldHeight;
  placeStats();
  resetShaders();
  if (SCALE != oldScale) invokeListeners(gameScaleListeners.get());
  if (sizeChanged) invokeListeners(screenSizeListeners.get());
}

void Engine::setColorBackground(core::Object* background) {
  // Without a background (a scene that has none, a failed load) nothing is drawn.
  auto* fill = dynamic_cast<models::Background*>(background);
  if (!fill || !colorLayer) return;
  fill->draw(colorLayer->graphics(), 0, 0, truncToInt(screenWidth * SCALE), truncToInt(screenHeight * SCALE));
}

// ---- post-processing ----

void Engine::addShader(graphics::shaders::PostProcess* pass) {
  using graphics::shaders::BasicShader;
  using graphics::shaders::PostProcess;
  if (!PostProcess::isSupported()) {
    DD_TRACE("Shaders are not supported on this platform.");
    return;
  }
  if (!pass) return;
  BasicShader* own = pass->basicShader;
  // Once any list exists, every new one replaces it.
  if (shaders) {
    DD_TRACE("Enabling a shader over an existing shader. Clearing existing shader first.");
    clearShaders();
  }
  // The whole chain, whichever member was enabled: the effects before this
  // one (multipassParent) in front, the effects after it (multipassTarget)
  // behind, head first. A chain that loops back on itself is walked until an
  // effect already listed, so each pass is installed once.
  // Why the targets too: listed from its parents alone, a chain enabled by its
  // head or a middle member ends in a pass that draws into the texture of a
  // target no installed pass draws, and the screen stays black. Why the stop
  // at a listed effect: a chain combined into a circle would otherwise be
  // walked, and grow the list, forever.
  shaders = core::make<core::Array>();
  std::vector<BasicShader*> listed;
  auto isListed = [&listed](BasicShader* s) { return std::find(listed.begin(), listed.end(), s) != listed.end(); };
  shaders->push(Dynamic(core::Ref<PostProcess>(own ? own->model.get() : pass)));
  listed.push_back(own);
  if (own) {
    for (BasicShader* p = own->multipassParent.get(); p && !isListed(p); p = p->multipassParent.get()) {
      listed.push_back(p);
      if (p->model) shaders->unshift(Dynamic(p->model));
    }
    for (BasicShader* t = own->multipassTarget.get(); t && !isListed(t); t = t->multipassTarget.get()) {
      listed.push_back(t);
      if (t->model) shaders->push(Dynamic(t->model));
    }
  }
  if (shaderLayer)
    for (const Dynamic& p : shaders->items())
      if (auto* d = p.as<PostProcess>()) shaderLayer->addChild(core::Ref<pd::DisplayObject>(d));
}

void Engine::clearShaders() {
  if (shaderLayer) removeAllChildren(*shaderLayer);
  if (platform::render::Renderer* r = platform::render::Renderer::current()) r->setRenderToBackBuffer();
  shaders = core::make<core::Array>();
}

void Engine::toggleShadersForHUD() {
  if (root && shaderLayer && hudLayer && shaderLayer->parent() == root.get() && hudLayer->parent() == root.get())
    root->swapChildren(shaderLayer.get(), hudLayer.get());
}

void Engine::resetShaders() {
  if (!shaders) return;
  for (size_t i = 0; i < shaders->size(); ++i) {
    Dynamic pass = (*shaders)[i];
    if (auto* p = pass.as<graphics::shaders::PostProcess>()) p->rebuild();
  }
}

// ---- the statistics overlay ----

void Engine::setStatsVisible(bool on) {
  if (on == static_cast<bool>(stats)) return;
  if (on) {
    if (!stage) return;
    stats = core::make<platform::text::StatsOverlay>();
    stage->addChild(stats);
    placeStats();
  } else {
    if (stats->parent()) stats->parent()->removeChild(stats.get());
    stats = nullptr;
  }
}

void Engine::placeStats() {
  if (!stage || !stats) return;
  stats->setX(stage->stageWidth() - stats->width());
  stats->setY(0);
}

}  // namespace com::tessary
