// The physics' results pinned bit for bit: the scenes of support/PhysicsStepScenes.h (the
// 20-row pyramid of 210 boxes and the 1,000-body field of circles and boxes, the world-step
// benchmarks' own scenes, and the valley of edge terrain with bouncing circles, boxes that
// fall asleep, a hinge and a slider) stepped 300 times, their final poses compared with
// pinned values: the bits of every body's position and angle through one checksum, three
// bodies' poses in full, and how many bodies are asleep. Both test trees (gcc at -O2, clang at -O0
// under the sanitizers) give the same bits. A change that alters the physics' results
// must change these values in the same commit and say there why the results moved.
#include <gtest/gtest.h>

#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/PhysicsStepScenes.h"

namespace physics_pin {
namespace {

using stepscenes::B2Body;
using stepscenes::World;

uint64_t bitsOf(double v) {
  return std::bit_cast<uint64_t>(v);
}

std::string hex(uint64_t bits) {
  char text[24];
  std::snprintf(text, sizeof text, "%016" PRIx64, bits);
  return text;
}

// x, y and angle of the body, each as the hex of its bits.
std::string pose(B2Body& b) {
  return hex(bitsOf(b.getPosition().x)) + " " + hex(bitsOf(b.getPosition().y)) + " " +
         hex(bitsOf(b.getAngle()));
}

struct Pinned {
  const char* scene;
  void (*build)(World&);
  bool sleeps;  // the world lets bodies at rest fall asleep
  size_t bodies;
  size_t asleep;
  const char* checksum;
  // The first, the middle and the last of the moving bodies.
  const char* first;
  const char* middle;
  const char* last;
};

TEST(PhysicsPin, TheBenchmarkScenesEndOnTheirPinnedPosesBitForBit) {
  const Pinned pinned[] = {
      {"pyramid", [](World& w) { stepscenes::buildPyramid(w); }, false, 210, 0, "d0bd69fd2405c619",
       "bf5fb25d776a7a26 c03393b5b7f9a236 3f266c22d5f8726c",
       "401c1ff73ad90e47 c01621749cf4d89d bf6220b115caaf64",
       "c02315385a544ed0 bfe02fb45529fe10 3f31c42f779e453e"},
      {"field", [](World& w) { stepscenes::buildField(w, 40); }, false, 1000, 0, "bc9c08357849886f",
       "4037666666666666 c03888601a00749f 0000000000000000",
       "bfe3333333333320 c028faffc0762b68 0000000000000000",
       "c037666666666666 bfdfdbe4332fda82 0000000000000000"},
      {"valley", [](World& w) { stepscenes::buildValley(w); }, true, 16, 4, "507d557beedc7ba9",
       "bfd1029b6f60ebb3 c013feb851eb851f 0000000000000000",
       "40144ff46ffb04b8 c00d0e025d239162 c0312e7647b7d907",
       "c01dcda8268fb5e5 bfe2713861418428 4017d8367e6def03"},
  };
  for (const Pinned& p : pinned) {
    SCOPED_TRACE(p.scene);
    World w(p.sleeps);
    p.build(w);
    w.steps(300);
    const std::vector<B2Body*> bodies = w.dynamicBodies();
    ASSERT_EQ(bodies.size(), p.bodies);
    EXPECT_EQ(w.asleep(), p.asleep);
    EXPECT_EQ(hex(World::checksum(bodies)), p.checksum);
    EXPECT_EQ(pose(*bodies.front()), p.first);
    EXPECT_EQ(pose(*bodies[bodies.size() / 2]), p.middle);
    EXPECT_EQ(pose(*bodies.back()), p.last);
  }
}

}  // namespace
}  // namespace physics_pin
