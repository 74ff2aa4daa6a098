// The game's exact cases on small scenes: the camera on a player below the
// first view, the thumbnail slots of the selfies and of the game-over grid,
// the worth as the game-over screen writes it, the exit arrows' sides and
// targets, and the scene switches of the lives, the arrows and the intro.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptFixture.h"
#include "behavior/Script.h"
#include "engine/Engine.h"
#include "graphics/BitmapWrapper.h"
#include "graphics/G.h"
#include "graphics/fonts/BitmapFont.h"
#include "graphics/transitions/FadeInTransition.h"
#include "graphics/transitions/FadeOutTransition.h"
#include "graphics/transitions/SlideTransition.h"
#include "graphics/transitions/Transition.h"
#include "models/Font.h"
#include "models/GameModel.h"
#include "models/Scene.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "scripts/ActorEvents_51.h"
#include "scripts/ActorEvents_78.h"
#include "scripts/Design_1_1_Walking.h"
#include "scripts/Design_24_24_playerLIFEB.h"
#include "scripts/Design_25_25_enemyShotedB.h"
#include "scripts/Design_7_7_CameraFollowPlayer.h"
#include "scripts/Design_8_8_shotB.h"
#include "scripts/SceneEvents_2.h"
#include "support/GameDataSet.h"

namespace {

using com::tessary::Engine;
using com::tessary::graphics::BitmapWrapper;
using com::tessary::graphics::G;
using com::tessary::graphics::transitions::FadeInTransition;
using com::tessary::graphics::transitions::FadeOutTransition;
using com::tessary::graphics::transitions::SlideTransition;
using com::tessary::graphics::transitions::Transition;
using com::tessary::models::Actor;
using com::tessary::models::GameModel;
using com::tessary::models::Scene;
using core::Dynamic;
using scenebuilder::Anim;

// A scene of the game's model under the key k with an identifier of its own,
// so that a switch shows whether it went by entry or by name.
void addScene(int32_t key, int32_t id, const std::string& name) {
  GameModel::get().scenes->set(key, Dynamic(core::make<Scene>(id, name)));
}

// A font of 4 x 6 glyphs for every character the game-over screen writes.
core::Ref<com::tessary::models::Font> screenFont() {
  gamedata::DataSet::FontSpec spec;
  spec.width = 256;
  const std::string chars = "0123456789.+- ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  for (size_t i = 0; i < chars.size(); ++i)
    spec.glyphs.push_back({chars[i], static_cast<int>(i % 51) * 5, static_cast<int>(i / 51) * 7, 4, 6, 5});
  spec.height = 16;
  pugi::xml_document doc;
  doc.load_string(gamedata::DataSet::fontDescription(spec).c_str());
  auto font = core::make<com::tessary::models::Font>(41, 0, "screen", false);
  font->font = core::make<com::tessary::graphics::fonts::BitmapFont>();
  font->font->loadAngelCode(gamedata::DataSet::fontImage(spec), doc);
  return font;
}

core::Ref<BitmapWrapper> thumbnail(int w, int h) {
  return core::make<BitmapWrapper>(
      core::make<platform::display::Bitmap>(platform::display::BitmapData::create(w, h, true, 0xFFFFFFFF)));
}

// The scene switch the engine was asked for: the target and the two
// transitions with their kinds, durations in seconds and colours.
struct Switch {
  int32_t scene;
  std::string leave, enter;
};

std::string describeTransition(const Transition* t) {
  if (!t) return "none";
  if (auto* f = dynamic_cast<const FadeOutTransition*>(t))
    return "fade out " + core::numberToString(f->duration) + " colour " + std::to_string(f->color);
  if (auto* f = dynamic_cast<const FadeInTransition*>(t))
    return "fade in " + core::numberToString(f->duration) + " colour " + std::to_string(f->color);
  if (auto* s = dynamic_cast<const SlideTransition*>(t))
    return std::string("slide ") + (s->newSceneMatrix.tx > 0 ? "right " : "left ") + core::numberToString(s->duration);
  return "plain " + core::numberToString(t->duration);
}

Switch asked(const Engine& e) { return {e.sceneToEnter, describeTransition(e.leave.get()), describeTransition(e.enter.get())}; }

void expectSwitch(const Engine& e, const Switch& want) {
  const Switch got = asked(e);
  EXPECT_EQ(got.scene, want.scene);
  EXPECT_EQ(got.leave, want.leave);
  EXPECT_EQ(got.enter, want.enter);
}

// The player's centre stays in view from the first step, so the world never
// switches its body off: it falls.
TEST(GameCasesTest, TheCameraStartsOnAPlayerBelowTheFirstView) {
  scripts_test::Fixture f({.gravityY = 10, .width = 960, .height = 2000});
  auto player = f.scene.place(f.scene.type(0, 0, f.scene.sprite(16, 16)), 100, 1500);
  f.attach<scripts::Design_7_7_CameraFollowPlayer>(player.get(), "Camera Follow", {{"Y Offset", -50.0}});
  EXPECT_EQ(Engine::cameraY, 1508 - 50 - Engine::screenHeightHalf);
  const double y0 = player->getY();
  f.step(30);
  EXPECT_GT(player->getYVelocity(), 0);
  EXPECT_GT(player->getY(), y0);
  EXPECT_EQ(Engine::cameraY, player->getYCenter() - 50 - Engine::screenHeightHalf);
}

class SelfieTest : public ::testing::Test {
 protected:
  SelfieTest() {
    player = f.scene.place(f.scene.type(0, 0, f.scene.sprite(14, 20)), 100, 100);
    player->setActorValue("On Ground?", Dynamic(true));
    f.attach<scripts::Design_8_8_shotB>(player.get(), "shotB");
  }
  // A creature of a type outside the likes table inside the selfie region:
  // a selfie of it succeeds with no like.
  void creature(int32_t id) {
    auto c = f.scene.place(f.scene.type(id, 4, f.scene.sprite(16, 16)), 110, 100);
    f.attach<scripts::Design_25_25_enemyShotedB>(c.get(), "enemyShotedB");
  }
  void selfie() {
    f.hold("shot");
    f.step(5);
    f.release("shot");
    f.step(25);
  }
  double thumbnailX(size_t k) {
    auto* list = f.attribute("IMlist").as<core::Array>();
    auto* wrapper = list && k < list->size() ? (*list)[k].as<BitmapWrapper>() : nullptr;
    return wrapper ? wrapper->imgX : -1;
  }

  scripts_test::Fixture f;
  core::Ref<Actor> player;
};

// Slot 29 is the last of the row: the thumbnail is pinned at 6 × 29 + 1 and
// the next one starts the row again at 1.
TEST_F(SelfieTest, TheThirtiethSlotIsAtX175AndTheNextStartsTheRowAgain) {
  f.setAttribute("ShotCounter", Dynamic(29));
  creature(30);
  selfie();
  ASSERT_EQ(f.attribute("IMlist").as<core::Array>()->size(), 1u);
  EXPECT_EQ(thumbnailX(0), 175);
  EXPECT_EQ(f.attribute("ShotCounter").toFloat(), 0);
  creature(31);
  selfie();
  ASSERT_EQ(f.attribute("IMlist").as<core::Array>()->size(), 2u);
  EXPECT_EQ(thumbnailX(1), 1);
  EXPECT_EQ(f.attribute("ShotCounter").toFloat(), 1);
}

// The shot stops the walk and at its end sets the top speed to the game's
// 10, whatever it was before.
TEST_F(SelfieTest, TheShotStopsTheWalkAndEndsWithTheGamesTopSpeed) {
  auto walking = f.attach<scripts::Design_1_1_Walking>(player.get(), "Walking", {{"Max Walking Speed", 14.0}});
  f.hold("shot");
  f.step(5);
  EXPECT_EQ(walking->_customBlock_GetMaxWalkSpeed(), 0);
  f.release("shot");
  f.step(25);
  EXPECT_EQ(walking->_customBlock_GetMaxWalkSpeed(), 10);
}

// Seven thumbnails to a row, each column a seventh of the screen plus 3; a
// row is a thumbnail's height plus 3 below the one above it.
TEST(GameCasesTest, TheGameOverGridStartsItsSecondRowAtX3) {
  scripts_test::Fixture f;
  auto list = core::make<core::Array>();
  for (int k = 0; k < 8; ++k) list->push(Dynamic(thumbnail(20, 12)));
  f.setAttribute("IMlist", Dynamic(list));
  f.attach<scripts::SceneEvents_2>(nullptr, "SceneEvents_2");
  const double column = Engine::screenWidth / 7.0;
  for (int k = 0; k < 8; ++k) {
    auto* w = (*list)[k].as<BitmapWrapper>();
    EXPECT_EQ(w->imgX, static_cast<int>(column * (k % 7) + 3)) << k;
    EXPECT_EQ(w->imgY, k < 7 ? 3 : 12 + 6) << k;
  }
  EXPECT_EQ((*list)[7].as<BitmapWrapper>()->imgX, 3);
}

// The worth is the score as "%.15g" writes it, followed by " LIKES".
TEST(GameCasesTest, TheWorthIsWrittenWithUpToFifteenDigits) {
  scripts_test::Fixture f;
  f.attach<scripts::SceneEvents_2>(nullptr, "SceneEvents_2");
  f.step(300);  // the worth shows from 3 s on
  Engine& engine = f.scene.engine();
  ASSERT_TRUE(engine.g);
  engine.g->graphics = core::make<platform::display::Shape>();
  engine.g->font = screenFont();
  struct Case {
    double score;
    const char* text;
  };
  for (const Case c : {Case{0, "0 LIKES"}, Case{2.5, "2.5 LIKES"}, Case{0.1 + 0.2, "0.3 LIKES"}, Case{12, "12 LIKES"}}) {
    G::drawnStringCache->clear();
    G::drawnStringCacheKeys->clear();
    f.setAttribute("score", Dynamic(c.score));
    Engine::invokeListeners4(engine.whenDrawingListeners.get(), Dynamic(engine.g), Dynamic(0), Dynamic(0));
    std::vector<std::string> drawn;
    for (const Dynamic& key : G::drawnStringCacheKeys->items()) drawn.push_back(key.toString());
    const std::string prefix = std::string(c.text) + ":";
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](const std::string& k) { return k.rfind(prefix, 0) == 0; }))
        << c.text << " among " << ::testing::PrintToString(drawn);
  }
}

// A level scene named as given with an exit arrow 16 pixels wide whose left
// edge is at x (its centre at x + 8), and the levels "2" and "4" and the
// first entry of the scene list, each with an identifier of its own.
struct ArrowScene {
  ArrowScene(const std::string& name, double x) : f({.width = 640, .collide = {{0, 4}}}) {
    addScene(2, 20, "2");
    addScene(4, 40, "4");
    addScene(1, 11, "level one");
    f.scene.engine().scene->name = name;
    auto sprite = f.scene.sprite(std::vector<Anim>{{.name = "sx", .width = 16, .height = 16, .sensor = true},
                                                   {.name = "dx", .width = 16, .height = 16, .sensor = true}});
    arrow = f.scene.place(f.scene.type(51, 4, sprite, 0, scenebuilder::Scene::bodyDef(1)), x, 100);
    f.attach<scripts::ActorEvents_51>(arrow.get(), "ActorEvents_51");
  }
  // The player steps into the arrow.
  core::Ref<Actor> touch() {
    auto player = f.scene.place(f.scene.type(0, 0, f.scene.sprite(14, 20)), arrow->getX(), arrow->getY());
    f.step(3);
    return player;
  }

  scripts_test::Fixture f;
  core::Ref<Actor> arrow;
};

// Only a centre past half the scene width stands on the right: the arrow at
// exactly half points left, swings right and leads back.
TEST(GameCasesTest, AnArrowAtExactlyHalfTheSceneWidthLeadsBack) {
  struct Case {
    double left;
    bool right;
    Switch target;
  };
  const Case cases[] = {
      {312, false, {20, "plain 0", "slide left 0.7"}},
      {313, true, {40, "plain 0", "slide right 0.7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    ArrowScene level("3", c.left);
    Actor& a = *level.arrow;
    EXPECT_EQ(a.getXCenter(), c.left + 8);
    EXPECT_EQ(a.getAnimation(), c.right ? "dx" : "sx");
    level.f.step(45);
    EXPECT_NEAR(a.getX(), c.left + (c.right ? -16 : 16), 2);
    auto player = level.touch();
    EXPECT_EQ(player->alpha(), 0);
    expectSwitch(level.f.scene.engine(), c.target);
  }
}

// In the tutorial every arrow leads to the first level with blue fades.
TEST(GameCasesTest, EveryArrowOfTheTutorialLeadsToTheFirstLevel) {
  for (double x : {100.0, 500.0}) {
    SCOPED_TRACE(x);
    ArrowScene tutorial("tut", x);
    tutorial.touch();
    expectSwitch(tutorial.f.scene.engine(), {11, "fade out 0.5 colour 255", "fade in 0.5 colour 255"});
  }
}

// The last life lost: 400 ms later the game-over scene, entry 2 of the
// scene list, with black fades of 0.2 s.
TEST(GameCasesTest, TheLastLifeLeadsToTheGameOverScene400MsLater) {
  scripts_test::Fixture f({.collide = {{0, 6}}});
  addScene(2, 22, "gameover");
  f.setAttribute("life", Dynamic(1));
  auto player = f.scene.place(f.scene.type(0, 0, f.scene.sprite(14, 20)), 100, 100);
  f.attach<scripts::Design_24_24_playerLIFEB>(player.get(), "playerLIFEB");
  f.scene.place(f.scene.type(24, 6, f.scene.sprite(16, 16)), 100, 100);
  int steps = 0;
  while (f.attribute("life").toFloat() > 0 && steps < 20) f.step(), ++steps;
  ASSERT_EQ(f.attribute("life").toFloat(), 0);
  Engine& engine = f.scene.engine();
  f.step(39);
  EXPECT_FALSE(engine.leave) << "no switch before 400 ms";
  f.step(1);
  expectSwitch(engine, {22, "fade out 0.2 colour 0", "fade in 0.2 colour 0"});
}

// ---- the paths that keep the game finishable ----

// A level named as given entered as an exit arrow enters one: the engine's
// frame loop carries out a switch with the arrows' slide of 0.7 s; the slide,
// which is still running when this returns.
core::Ref<Transition> enterWithSlide(scripts_test::Fixture& f, const std::string& name) {
  Engine& e = f.scene.engine();
  core::Ref<Transition> slide = com::tessary::behavior::Script::createSlideRightTransition(0.7);
  e.switchScene(1, nullptr, slide);
  f.frames(1);
  EXPECT_FALSE(e.leave) << "the level was entered";
  EXPECT_TRUE(slide->isActive());
  e.scene->name = name;
  return slide;
}

// Frames while the transition runs, at most ms of them; the logic time it
// took. A switch asked for in a frame that ends with the transition still
// running is one the engine drops: that fails the test.
int32_t whileRunning(scripts_test::Fixture& f, const Transition& t, int32_t ms = 2000) {
  Engine& e = f.scene.engine();
  const core::Ref<Transition> before = e.leave;
  int32_t elapsed = 0;
  for (; t.isActive() && elapsed < ms; elapsed += 10) {
    f.frames(1);
    EXPECT_FALSE(t.isActive() && e.leave != before) << "a switch asked for while the transition ran, at " << elapsed;
  }
  return elapsed;
}

// A player with the lives behaviour, touched at once by a creature of the
// harmful group: frames until the last life is gone.
core::Ref<Actor> playerHitOnItsLastLife(scripts_test::Fixture& f) {
  f.setAttribute("life", Dynamic(1));
  auto player = f.scene.place(f.scene.type(0, 0, f.scene.sprite(14, 20)), 100, 100);
  f.attach<scripts::Design_24_24_playerLIFEB>(player.get(), "playerLIFEB");
  f.scene.place(f.scene.type(24, 6, f.scene.sprite(16, 16)), 100, 100);
  for (int i = 0; i < 20 && f.attribute("life").toFloat() > 0; ++i) f.frames(1);
  EXPECT_EQ(f.attribute("life").toFloat(), 0);
  return player;
}

// An exit arrow of the current level whose left edge is at x, leading on
// when x is in the right half of the scene.
core::Ref<Actor> exitArrow(scripts_test::Fixture& f, double x) {
  auto sprite = f.scene.sprite(std::vector<Anim>{{.name = "sx", .width = 16, .height = 16, .sensor = true},
                                                 {.name = "dx", .width = 16, .height = 16, .sensor = true}});
  auto arrow = f.scene.place(f.scene.type(51, 4, sprite, 0, scenebuilder::Scene::bodyDef(1)), x, 100);
  f.attach<scripts::ActorEvents_51>(arrow.get(), "ActorEvents_51");
  return arrow;
}

// The game-over switch has been asked for, and the frame loop carries it
// out: the game-over scene is entered after the 0.2 s fade-out.
void expectTheGameToEnd(scripts_test::Fixture& f) {
  Engine& e = f.scene.engine();
  expectSwitch(e, {22, "fade out 0.2 colour 0", "fade in 0.2 colour 0"});
  if (!e.leave) return;
  const core::Ref<Transition> fadeOut = e.leave;
  EXPECT_LE(whileRunning(f, *fadeOut), 210);
  f.frames(1);
  EXPECT_FALSE(e.leave) << "the game-over scene was entered";
}

// The last life lost in the first 400 ms of a level entered with a slide: the
// game-over switch, which the engine would drop while the slide runs, is
// asked for as soon as the slide is over.
TEST(GameCasesTest, TheLastLifeLostWhileALevelSlidesInEndsTheGameAfterTheSlide) {
  scripts_test::Fixture f({.collide = {{0, 6}}});
  addScene(2, 22, "gameover");
  const core::Ref<Transition> slide = enterWithSlide(f, "3");
  playerHitOnItsLastLife(f);
  EXPECT_GT(whileRunning(f, *slide), 400) << "the switch came due while the slide ran";
  expectTheGameToEnd(f);
}

// The player reaches an exit arrow within 400 ms of losing its last life: the
// level it leaves for ends the game, 400 ms after its player starts and once
// its slide is over.
TEST(GameCasesTest, AnExitTakenRightAfterTheLastLifeLeadsToTheGameOver) {
  scripts_test::Fixture f({.width = 640, .collide = {{0, 4}, {0, 6}}});
  addScene(2, 22, "gameover");
  addScene(4, 40, "4");
  Engine& e = f.scene.engine();
  e.scene->name = "3";
  auto arrow = exitArrow(f, 500);
  auto player = playerHitOnItsLastLife(f);
  int32_t t = 0;
  for (; e.sceneToEnter != 40 && t < 300; t += 10) {
    player->setX(arrow->getX());
    player->setY(arrow->getY());
    player->setXVelocity(0);
    player->setYVelocity(0);
    f.frames(1);
  }
  ASSERT_EQ(e.sceneToEnter, 40) << "the exit was taken";
  const core::Ref<Transition> slide = e.enter;
  f.frames(1);
  ASSERT_TRUE(player->destroyed) << "the next level was entered";
  ASSERT_TRUE(slide && slide->isActive());
  // The next level's player, as the level makes one.
  auto next = f.scene.place(f.scene.type(0, 0, f.scene.sprite(14, 20)), 77, 100);
  f.attach<scripts::Design_24_24_playerLIFEB>(next.get(), "playerLIFEB");
  whileRunning(f, *slide);
  expectTheGameToEnd(f);
}

// The player on an exit arrow while the level slides in: nothing happens
// until the slide is over, and then the arrow leads on.
TEST(GameCasesTest, AnArrowTouchedWhileALevelSlidesInLeadsOnAfterTheSlide) {
  scripts_test::Fixture f({.width = 640, .collide = {{0, 4}}});
  addScene(4, 40, "4");
  const core::Ref<Transition> slide = enterWithSlide(f, "3");
  Engine& e = f.scene.engine();
  auto arrow = exitArrow(f, 500);
  auto player = f.scene.place(f.scene.type(0, 0, f.scene.sprite(14, 20)), arrow->getX(), arrow->getY());
  f.frames(5);
  ASSERT_TRUE(slide->isActive());
  EXPECT_EQ(player->alpha(), 1) << "the player is not hidden while the slide runs";
  whileRunning(f, *slide);
  EXPECT_EQ(player->alpha(), 0);
  expectSwitch(e, {40, "plain 0", "slide right 0.7"});
}

// The logo hands over to the title screen, entry 3 of the scene list, 0.3 s
// and then 3 s after its behaviours start, with blue fades of 0.3 s.
TEST(GameCasesTest, TheIntroSwitchesToTheTitleAfterItsTwoDelays) {
  scripts_test::Fixture f;
  addScene(3, 33, "menu");
  auto logo = f.scene.place(f.scene.type(78, 4, f.scene.sprite(64, 32)), 100, 100);
  f.attach<scripts::ActorEvents_78>(logo.get(), "ActorEvents_78");
  Engine& engine = f.scene.engine();
  // The 3000 ms task is made by the 300 ms one inside the step's walk over
  // the tasks, which advances it in that same step: the switch comes in the
  // 329th step.
  f.step(328);
  EXPECT_FALSE(engine.leave) << "no switch before 3290 ms";
  f.step(1);
  expectSwitch(engine, {33, "fade out 0.3 colour 255", "fade in 0.3 colour 255"});
}

}  // namespace
