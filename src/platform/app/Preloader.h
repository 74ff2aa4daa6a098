#pragma once
// Loads the assets marked for preloading before the game starts, a little per
// frame in the completion phase, reporting progress and completion. Holds its
// libraries by reference.

#include <string>
#include <vector>

#include "core/Ref.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/events/Signal.h"

namespace platform::app {

class Preloader {
 public:
  void addLibrary(core::Ref<assets::AssetLibrary> lib) { libraries_.push_back(std::move(lib)); }
  // The library's manifest is read when loading starts.
  void addLibraryName(const std::string& name) { libraryNames_.push_back(name); }
  // Schedules the load; the work runs in the following frames.
  void load();
  bool complete() const { return complete_; }

  events::Signal<int, int> onProgress;
  events::Signal<> onComplete;

  // The application's completion phase: does up to budgetMs of work.
  void update(int budgetMs = 8);

 private:
  void start();

  std::vector<core::Ref<assets::AssetLibrary>> libraries_;
  std::vector<std::string> libraryNames_;
  struct Item {
    std::string id;
    bool decode;
  };
  std::vector<Item> items_;
  size_t next_ = 0;
  bool scheduled_ = false, started_ = false, complete_ = false;
};

}  // namespace platform::app
