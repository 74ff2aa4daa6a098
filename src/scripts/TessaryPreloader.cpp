/*
 * Turns loading callbacks into events on the application's root loader record, then hands control
 * on. Two conditions gate the hand-off: ready, set by onLoaded, and a cleared adPlaying, left by
 * adFinished. Whichever is met last calls unload. To hold the hand-off back, adPlaying must be
 * true before onLoaded tests it.
 */
#include "scripts/TessaryPreloader.h"

#include <algorithm>

#include "core/ClassBuilder.h"
#include "platform/events/SignalObject.h"
#include "platform/app/Application.h"
#include "platform/events/EventNames.h"
#include "platform/events/ProgressEvent.h"

namespace scripts {

namespace {
platform::app::Application* application() { return platform::app::Application::current(); }
}  // namespace

DD_DEFINE_CLASS(TessaryPreloader, "scripts.TessaryPreloader")

TessaryPreloader::TessaryPreloader() {
  // With no current application the object is still built, but it gets no parent here.
  if (platform::app::Application* app = application()) app->rootContainer()->addChild(core::Ref<DisplayObject>(this));
}

void TessaryPreloader::onUpdate(int loaded, int total) {
  platform::app::Application* app = application();
  if (!app) return;
  platform::app::LoaderInfo& info = app->rootLoaderInfo();
  // The record is updated before the dispatch, so a listener that reads it sees the same counts as
  // the event carries.
  info.bytesLoaded = loaded;
  info.bytesTotal = total;
  platform::events::ProgressEvent progress(platform::events::names::PROGRESS, loaded, total);
  info.dispatchEvent(progress);
}

void TessaryPreloader::onLoaded() {
  if (platform::app::Application* app = application()) {
    platform::app::LoaderInfo& info = app->rootLoaderInfo();
    if (!info.complete()) {
      // Raises the count to the total but never lowers it: 90 of 100 becomes 100, while 120 of 100
      // stays 120.
      info.bytesLoaded = std::max(info.bytesLoaded, info.bytesTotal);
      platform::events::ProgressEvent progress(platform::events::names::PROGRESS, info.bytesLoaded, info.bytesTotal);
      info.dispatchEvent(progress);
      platform::events::Event complete(platform::events::names::COMPLETE);
      info.dispatchEvent(complete);
    }
  }
  // Set after the COMPLETE dispatch: a listener that calls adFinished there only clears adPlaying,
  // and the test below then unloads.
  ready = true;
  if (!adPlaying) unload();
}

void TessaryPreloader::adFinished() {
  adPlaying = false;
  if (ready) unload();
}

// Tests neither ready nor adPlaying, so a direct call hands off at once.
void TessaryPreloader::unload() {
  platform::app::Application* app = application();
  if (app && parent() == app->rootContainer().get()) parent()->removeChild(this);
  if (platform::display::Stage* st = app ? &app->stage() : nullptr) st->setFocus(nullptr);
  if (completed_) return;
  // Set before the dispatch, so a listener that calls unload again returns above instead of firing
  // the signal twice.
  completed_ = true;
  onComplete.dispatch();
}

void TessaryPreloader::registerClass() {
  core::ClassBuilder<TessaryPreloader>(staticClass())
      .parent<platform::display::Sprite>()
      .ctor<>()
      .computed("onComplete",
                [](const TessaryPreloader& p) {
                  // The getter receives a const preloader, while the wrapper is given a pointer to
                  // the mutable signal, hence the cast.
                  return platform::events::SignalObject::into(p, &const_cast<TessaryPreloader&>(p).onComplete);
                })
      .field("adPlaying", &TessaryPreloader::adPlaying)
      .field("ready", &TessaryPreloader::ready)
      .method("onUpdate", &TessaryPreloader::onUpdate)
      .method("onLoaded", &TessaryPreloader::onLoaded)
      .method("adFinished", &TessaryPreloader::adFinished)
      .method("unload", &TessaryPreloader::unload);
}

}  // namespace scripts
