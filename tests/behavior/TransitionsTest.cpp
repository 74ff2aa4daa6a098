// The transition factories: the class each builds and the values it gives
// the transition's constructor.
#include "BehaviorFixture.h"
#include "graphics/transitions/Transition.h"

namespace behavior_test {
namespace {

using com::tessary::graphics::transitions::Transition;

// Runs the static transition factories by name from one table and reads the results back by
// reflection. Each row gives a call, its arguments, the class it must yield and the fields to
// compare. The expected scene objects and screen size come from the engine the fixture holds, so
// they are read before the table is built.
class TransitionsTest : public BehaviorTest {};

TEST_F(TransitionsTest, EachFactoryBuildsItsTransition) {
  // 0xff000000 does not fit a positive int32_t, so the cast gives -16777216, the signed form the
  // color fields are compared with. Rows that pass a null color expect this value.
  const int32_t black = static_cast<int32_t>(0xff000000);
  core::Object* master = engine->master.get();
  // A slide keeps its direction only in where the old scene goes.
  const double w = com::tessary::Engine::screenWidth * com::tessary::Engine::SCALE;
  // The four directional slides differ only by axis and sign: up expects ty = h, down ty = -h,
  // left tx = w and right tx = -w.
  const double h = com::tessary::Engine::screenHeight * com::tessary::Engine::SCALE;
  core::Object* colorLayer = engine->colorLayer.get();
  core::Object* root = engine->root.get();
  // A row checks just the fields it lists; createBlindsIn, for example, checks its direction and
  // leaves the color unchecked.
  struct Case {
    const char* call;
    std::vector<Dynamic> args;
    const char* cls;
    // Field name to the value the transition holds.
    std::vector<std::pair<const char*, Dynamic>> fields;
  };
  // The pixelize rows pass 99 and 3 as second argument yet expect sizes 1 to 15 and 15 to 1, so
  // that argument must not show up in the sizes. The null duration given to createFadeIn must
  // arrive as 0.0.
  const std::vector<Case> cases = {
      {"createPixelizeOut",
       {Dynamic(0.5), Dynamic(99)},
       "PixelizeTransition",
       {{"duration", Dynamic(0.5)}, {"beginPixelSize", Dynamic(1)}, {"endPixelSize", Dynamic(15)}}},
      {"createPixelizeIn",
       {Dynamic(0.5), Dynamic(3)},
       "PixelizeTransition",
       {{"beginPixelSize", Dynamic(15)}, {"endPixelSize", Dynamic(1)}}},
      {"createBubblesOut",
       {Dynamic(1.0), Dynamic(0x112233)},
       "BubblesTransition",
       {{"direction", Dynamic("out")}, {"numBubbles", Dynamic(50)}, {"color", Dynamic(0x112233)}}},
      {"createBubblesIn",
       {Dynamic(1.0), Dynamic()},
       "BubblesTransition",
       {{"direction", Dynamic("in")}, {"color", Dynamic(black)}}},
      {"createBlindsOut",
       {Dynamic(1.0), Dynamic(7)},
       "BlindsTransition",
       {{"direction", Dynamic("out")}, {"numBlinds", Dynamic(10)}, {"color", Dynamic(7)}}},
      {"createBlindsIn", {Dynamic(1.0), Dynamic(7)}, "BlindsTransition", {{"direction", Dynamic("in")}}},
      {"createRectangleOut",
       {Dynamic(1.0), Dynamic()},
       "RectangleTransition",
       {{"direction", Dynamic("out")}, {"color", Dynamic(black)}}},
      {"createRectangleIn",
       {Dynamic(1.0), Dynamic(5)},
       "RectangleTransition",
       {{"direction", Dynamic("in")}, {"color", Dynamic(5)}}},
      {"createSlideTransition",
       {Dynamic(0.7), Dynamic("up")},
       "SlideTransition",
       {{"sceneSpr", Dynamic(master)}, {"sceneCol", Dynamic(colorLayer)}, {"duration", Dynamic(0.7)}}},
      {"createSlideUpTransition", {Dynamic(0.7)}, "SlideTransition", {{"ty", Dynamic(h)}, {"complete", Dynamic(false)}}},
      {"createSlideDownTransition", {Dynamic(0.7)}, "SlideTransition", {{"ty", Dynamic(-h)}, {"complete", Dynamic(false)}}},
      {"createSlideLeftTransition", {Dynamic(0.7)}, "SlideTransition", {{"tx", Dynamic(w)}, {"complete", Dynamic(false)}}},
      {"createSlideRightTransition", {Dynamic(0.7)}, "SlideTransition", {{"tx", Dynamic(-w)}, {"complete", Dynamic(false)}}},
      {"createCrossfadeTransition",
       {Dynamic(0.3)},
       "CrossfadeTransition",
       {{"oldImg", Dynamic(root)}, {"duration", Dynamic(0.3)}}},
      {"createFadeOut",
       {Dynamic(0.3), Dynamic()},
       "FadeOutTransition",
       {{"duration", Dynamic(0.3)}, {"color", Dynamic(black)}}},
      {"createFadeIn",
       {Dynamic(), Dynamic(255)},
       "FadeInTransition",
       {{"duration", Dynamic(0.0)}, {"color", Dynamic(255)}}},
      {"createCircleOut",
       {Dynamic(1.0), Dynamic()},
       "CircleTransition",
       {{"direction", Dynamic("out")}, {"color", Dynamic(black)}}},
      {"createCircleIn",
       {Dynamic(1.0), Dynamic(9)},
       "CircleTransition",
       {{"direction", Dynamic("in")}, {"color", Dynamic(9)}}},
  };
  // Guards against a row being lost; adding a factory means raising this number too.
  ASSERT_EQ(cases.size(), 18u);
  for (const Case& c : cases) {
    Dynamic made = core::callStatic(Script::staticClass(), core::Name(c.call), c.args);
    // The result is null when the call returned something other than a Transition, so the
    // assertion must come before t is dereferenced. The pointer is used only while made still
    // holds the object.
    auto* t = made.as<Transition>();
    ASSERT_TRUE(t) << c.call;
    // The std::string makes this a comparison of text, not of pointers.
    EXPECT_EQ(std::string(t->getClass().shortName()), c.cls) << c.call;
    for (const auto& [field, value] : c.fields)
      EXPECT_TRUE(core::getField(*t, core::Name(field)) == value) << c.call << " " << field;
  }
  EXPECT_TRUE(Script::createPixelizeOut(0.5, 1)->getClass().isSubclassOf(Transition::staticClass()));
}

}  // namespace
}  // namespace behavior_test
