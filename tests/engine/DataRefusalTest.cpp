// Single records of the packaged resources file damaged in place, reached
// through the frame loop: the resource is built on first use inside a
// listener or a task, the loader refuses the file, and the refusal leaves the
// frame for the program entry to report, instead of being traced and passed
// over with the listener or the task left half done.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "EngineFakes.h"
#include "behavior/TimedTask.h"
#include "engine/DataLoadError.h"
#include "io/zrf/ZrfMusic.h"
#include "io/zrf/actortype/ZrfAnimation.h"
#include "io/zrf/actortype/ZrfSprite.h"
#include "utils/LazyIntMap.h"
#include "zrf/core/ComposedType.h"
#include "zrf/core/ZrfField.h"
#include "zrf/io/ZrfReader.h"

namespace engine_test {
namespace {

using com::tessary::Data;
using com::tessary::DataLoadError;
using com::tessary::behavior::TimedTask;
namespace rz = com::tessary::io::zrf;

constexpr const char* kResources = "assets/data/resources.zrf";

int32_t offsetOfField(const zrf::core::ComposedType& type, const std::string& field) {
  for (const zrf::core::ZrfField* f : type.getFields())
    if (f->getName() == field) return f->getAddress();
  ADD_FAILURE() << type.getName() << " has no field " << field;
  return 0;
}

class DamagedResources : public EngineTest {
 protected:
  void SetUp() override {
#ifndef DD_GAME_ASSET_DIR
    GTEST_SKIP() << "the packaged game is not built";
#else
    EngineTest::SetUp();
    std::ifstream in(std::string(DD_GAME_ASSET_DIR) + "/" + kResources, std::ios::binary);
    packaged.assign(std::istreambuf_iterator<char>(in), {});
    ASSERT_FALSE(packaged.empty());
#endif
  }
  // The loader over the fixture's data with these resources.
  void useResources(const std::vector<uint8_t>& bytes) {
    set.writeFile(kResources, bytes);
    Data::resetStatics();
    Data::get();
  }
  // The address of the resource's record in the loaded file.
  static int32_t recordOf(int32_t id) {
    Data& d = Data::get();
    return d.resourceListZrf->readInt(d.resourceLookup->get(id).toInt() + 4);
  }
  static int32_t soundType(int32_t id) { return recordOf(id) + offsetOfField(*rz::ZrfMusic::ZRF_MUSIC, "type"); }
  // The name of the sprite's first animation, read only when the sprite is built.
  static int32_t firstAnimationName(int32_t id) {
    const int32_t list = Data::get().resourceListZrf->readInt(
        recordOf(id) + offsetOfField(*rz::actortype::ZrfSprite::ZRF_SPRITE, "animations"));
    return list + 8 + offsetOfField(*rz::actortype::ZrfAnimation::ZRF_ANIMATION, "name");
  }

  // A listener or a task that builds the resource, then counts.
  void buildInTheNextStep(int32_t id, bool fromTask, int& reached) {
    engine->whenUpdatedListeners->clear();
    engine->tasks->clear();
    auto build = listener([id, &reached](core::Args) {
      Data::get().resources->get(id);
      ++reached;
    });
    if (fromTask)
      engine->addTask(core::Dynamic(core::make<TimedTask>(build, 0, false, nullptr)));
    else
      engine->whenUpdatedListeners->push(core::Dynamic(build));
  }
  // One frame of one step, whatever the frame before it left behind.
  void nextFrame() {
    engine->acc = 0;
    engine->lastTime = 0;
    engine->frame(15);
  }

  std::vector<uint8_t> packaged;
};

TEST_F(DamagedResources, ARefusedRecordEndsTheFrameFromAListenerAndFromATask) {
  struct Damage {
    const char* what;
    int32_t id;
    int32_t (*at)(int32_t id);
  };
  const Damage damages[] = {{"the type of Sound 70", 70, soundType},
                            {"the type of Sound 77", 77, soundType},
                            {"the animation name of the Like particle's sprite 175", 175, firstAnimationName},
                            {"the type of Sound 58", 58, soundType}};
  for (const Damage& d : damages) {
    for (bool fromTask : {false, true}) {
      SCOPED_TRACE(std::string(d.what) + (fromTask ? ", from a task" : ", from a listener"));
      useResources(packaged);
      const auto at = static_cast<size_t>(d.at(d.id));
      ASSERT_LT(at + 4, packaged.size());
      // Undamaged, the same call builds the resource.
      int reached = 0;
      buildInTheNextStep(d.id, fromTask, reached);
      nextFrame();
      ASSERT_EQ(reached, 1);

      std::vector<uint8_t> damaged = packaged;
      const uint8_t big[4] = {0x00, 0x00, 0x7f, 0xff};  // 32767
      std::copy(big, big + 4, damaged.begin() + static_cast<std::ptrdiff_t>(at));
      useResources(damaged);
      reached = 0;
      buildInTheNextStep(d.id, fromTask, reached);
      try {
        nextFrame();
        ADD_FAILURE() << "the frame went on past the refusal";
      } catch (const DataLoadError& e) {
        EXPECT_EQ(e.file(), kResources);
        EXPECT_EQ(e.describe().rfind(std::string(kResources) + ": ", 0), 0u) << e.describe();
      }
      EXPECT_EQ(reached, 0) << "nothing after the refused lookup ran";
    }
  }
  engine->whenUpdatedListeners->clear();
  engine->tasks->clear();
}

}  // namespace
}  // namespace engine_test
