#pragma once
// The level rules checked from the data: the jump envelope of the player's
// behaviour values and the scene's gravity, free spawn boxes on the floor,
// arrow positions, harmful creatures away from the entrances, patrollers on
// flat ground, chargers and ambushers on the floor they stand on, hanging
// spiders with room below, creatures approachable from the left, steps and
// gaps the envelope allows, and no surface from which an exit is unreachable.
// Refers to the content tree; collects measurements and failures.

#include <string>
#include <vector>

namespace tools::content {

class ContentTree;
class SceneSource;

class LevelCheck {
 public:
  struct Envelope {
    double risePixels;   // the held jump's rise
    double reachPixels;  // distance covered at top speed during the air time
    double airSeconds;
  };

  explicit LevelCheck(const ContentTree& tree) : tree_(tree) {}

  // The held jump with Jump Force f, hold time t and gravity g (physics units):
  // 75 ms of rise under gravity before the hold, the hold at full speed in
  // whole 10-ms steps, then a free rise; reach = air time × 100 px/s.
  static Envelope envelope(double jumpForce, double maxJumpTime, double gravity);

  void check();
  const std::vector<std::string>& report() const { return report_; }
  const std::vector<std::string>& failures() const { return failures_; }

 private:
  void checkScene(const SceneSource& scene, const Envelope& env, bool level);

  const ContentTree& tree_;
  std::vector<std::string> report_;
  std::vector<std::string> failures_;
};

}  // namespace tools::content
