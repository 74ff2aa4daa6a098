/*
 * Counts stage frames and shows the rate with the process's resident memory. Entering the stage
 * registers a frame listener there, and leaving it or destroying the overlay removes that
 * listener. Each frame adds a time stamp, but the label changes only at intervals.
 */
#include "platform/text/StatsOverlay.h"

#include <unistd.h>

#include <cstdio>

#include "core/Class.h"
#include "core/ClassBuilder.h"
#include "platform/display/Stage.h"
#include "platform/events/EventNames.h"
#include "platform/sys/Timer.h"

namespace platform::text {

DD_DEFINE_CLASS(StatsOverlay, "platform.text.StatsOverlay")
void StatsOverlay::registerClass() { core::ClassBuilder<StatsOverlay>(staticClass()).parent<display::Sprite>(); }

StatsOverlay::StatsOverlay() : label_(core::make<StaticText>("FPS: 0  MEM: 0.0 MB", 0xFFFFFF, 0xA0000000)) {
  addChild(label_);
  addEventListener(events::names::ADDED_TO_STAGE, [this](events::Event&) {
    // An overlay that is already listening must not register twice, or each frame would be counted
    // double.
    if (listening_ || !stage()) return;
    listening_ = stage();
    frameListener_ = listening_->addEventListener(events::names::ENTER_FRAME, [this](events::Event&) { frame(); });
  });
  addEventListener(events::names::REMOVED_FROM_STAGE, [this](events::Event&) {
    if (listening_) listening_->removeEventListener(frameListener_);
    // Cleared so that a later return to the stage registers again and the destructor does not
    // remove the listener a second time.
    listening_ = nullptr;
  });
}

StatsOverlay::~StatsOverlay() {
  // The frame listener captures a raw this, so it must not outlive the overlay.
  if (listening_) listening_->removeEventListener(frameListener_);
}

double StatsOverlay::residentBytes() {
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long size = 0, resident = 0;
  int n = std::fscanf(f, "%ld %ld", &size, &resident);
  std::fclose(f);
  // The second field of statm counts pages, hence the page size; a partial read gives 0.
  return n == 2 ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) : 0;
}

void StatsOverlay::frame() {
  int now = sys::getTimer();
  frameTimes_.push_back(now);
  while (!frameTimes_.empty() && frameTimes_.front() <= now - 500) frameTimes_.pop_front();
  if (now - lastRefresh_ < 500) return;
  lastRefresh_ = now;
  char buf[64];
  // The window is half a second, so 30 stamps in it mean 60 FPS.
  std::snprintf(buf, sizeof buf, "FPS: %d  MEM: %.1f MB", static_cast<int>(frameTimes_.size() * 2),
                residentBytes() / (1024.0 * 1024.0));
  label_->setText(buf);
}

}  // namespace platform::text
