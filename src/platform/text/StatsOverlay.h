#pragma once
// The statistics overlay: frames per second (over the last 500 ms) and
// resident memory, refreshed twice a second while it is on the stage. Owns
// its text; listens to the stage's "enterFrame" while connected.

#include <deque>

#include "core/Ref.h"
#include "platform/display/Sprite.h"
#include "platform/text/StaticText.h"

namespace platform::text {

class StatsOverlay : public display::Sprite {
  DD_OBJECT(StatsOverlay)
 public:
  StatsOverlay();
  ~StatsOverlay() override;

  const std::string& text() const { return label_->text(); }
  // Resident memory of the process in bytes (0 when unknown).
  static double residentBytes();

 private:
  void frame();

  core::Ref<StaticText> label_;
  events::ListenerId frameListener_ = 0;
  display::Stage* listening_ = nullptr;
  std::deque<int> frameTimes_;
  int lastRefresh_ = -1000000;
};

}  // namespace platform::text
