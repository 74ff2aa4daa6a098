/*
 * Works through a list of marked assets in time slices, driven by repeated update calls. Nothing
 * happens until load has been called; the next update then builds the list once through start, so
 * libraries added later are not picked up. An empty list completes in that same update.
 */
#include "platform/app/Preloader.h"

#include <SDL.h>

#include "platform/assets/Assets.h"
#include "platform/io/Files.h"
#include "platform/sys/Log.h"

namespace platform::app {

void Preloader::load() {
  if (scheduled_) return;
  scheduled_ = true;
}

void Preloader::start() {
  started_ = true;
  for (const auto& name : libraryNames_) {
    std::string root = assets::rootPath();
    if (auto lib = assets::AssetLibrary::fromManifest(root + "/manifest/" + name + ".json")) libraries_.push_back(lib);
  }
  for (const auto& lib : libraries_) {
    for (const auto& [id, marked] : lib->preload) {
      if (!marked) continue;
      // Cached images are decoded ahead into the shared cache; other items are just read.
      const auto* e = lib->find(id);
      items_.push_back({id, e && e->type == assets::AssetType::Image && e->cache});
    }
  }
}

void Preloader::update(int budgetMs) {
  if (!scheduled_ || complete_) return;
  if (!started_) start();
  // Real time bounds the work even on a manual clock.
  Uint64 startTicks = SDL_GetTicks64();
  while (next_ < items_.size()) {
    const Item& it = items_[next_++];
    std::string path = assets::getPath(it.id);
    if (path.empty()) {
      log(LogWarning, "preload: missing asset \"" + it.id + "\"");
    } else if (it.decode) {
      assets::getBitmapData(it.id, true);
    } else {
      io::readFile(path);
    }
    onProgress.dispatch(static_cast<int>(next_), static_cast<int>(items_.size()));
    // The check follows the work, so even a zero budget handles one item per call.
    if (static_cast<int>(SDL_GetTicks64() - startTicks) >= budgetMs) return;
  }
  complete_ = true;
  onComplete.dispatch();
}

}  // namespace platform::app
