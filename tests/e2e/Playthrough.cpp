#include "Playthrough.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

#include "app/ApplicationMain.h"
#include "app/registerAllClasses.h"
#include "behavior/BehaviorManager.h"
#include "behavior/Script.h"
#include "core/Maps.h"
#include "core/Object.h"
#include "core/Trace.h"
#include "engine/Engine.h"
#include "graphics/fonts/BitmapFont.h"
#include "models/Actor.h"
#include "models/Font.h"
#include "models/Scene.h"
#include "models/SoundChannel.h"
#include "models/Sound.h"
#include "models/actor/ActorType.h"
#include "models/actor/Group.h"
#include "platform/app/Application.h"
#include "platform/display/BitmapData.h"
#include "platform/sys/Random.h"
#include "platform/sys/Timer.h"

namespace playthrough {

using com::tessary::Engine;
using com::tessary::models::SoundChannel;
using core::Dynamic;

namespace {

// Likes by actor type name, the test's own table.
const std::map<std::string, double> kLikes = {
    {"Sandgrouse", 1}, {"Jackal", 6}, {"Warthog", 10}, {"Caracal", 16}, {"Jerboa", 8}, {"Firefly", 2},
    {"Tarantula", 3},  {"Chameleon", 4}, {"Meerkat", 4}, {"Fennec", 6}, {"Oryx", 14}};

// The group whose actors cost the player a life on contact.
constexpr int32_t kHarmfulGroup = 6;
// How far ahead of the player a harmful actor makes the route jump.
constexpr double kJumpReach = 24;

bool white(uint32_t argb) {
  return (argb & 0xFFFFFF) == 0xFFFFFF;
}

}  // namespace

// The engine's trace lines that tell a scene switch; nothing else is kept,
// so a long run holds no growing log.
struct Run::Trace {
  explicit Trace(std::vector<int32_t>& out) {
    core::setTraceEnabled(true);
    core::setTraceSink([&out](const std::string& text, const core::TracePos&) {
      static const std::string prefix = "Switching to scene ";
      if (text.rfind(prefix, 0) == 0) out.push_back(std::atoi(text.c_str() + prefix.size()));
    });
  }
  ~Trace() { core::setTraceSink({}); }
};

Run::Run(Options options) : options_(std::move(options)) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  registerAllClasses();
  platform::sys::seedRandom(options_.seed);
  platform::sys::setManualClock(options_.manualClock);
  trace_ = new Trace(switches_);
  ApplicationMain::launch();
  if (options_.screenshotDir.size()) app().setCaptureFrames(true);
  for (int i = 0; i < 200 && !Engine::engine; ++i) frame();
}

Run::~Run() {
  delete trace_;
  ApplicationMain::shutdown();
}

platform::app::Application& Run::app() const {
  return *ApplicationMain::app;
}

void Run::frame() {
  Engine* e = Engine::engine.get();
  const double accBefore = e ? e->acc : 0;
  const int32_t delta = frameNo_++ % 2 ? 16 : 15;
  if (options_.manualClock)
    app().step(delta);
  else
    app().runFor(1000 / 65);
  e = Engine::engine.get();
  if (!e) return;
  const void* scene = e->scene.get();
  if (scene != scene_) {
    // Steps of the frame that loaded the scene ran after its load.
    scene_ = scene;
    sceneSteps_ = 0;
  }
  const double elapsed = options_.manualClock ? delta : Engine::elapsedTime;
  const double steps = std::round((accBefore + std::min(elapsed, 200.0) - e->acc) / 10);
  if (steps > 0) sceneSteps_ += static_cast<int32_t>(steps);
}

bool Run::until(const std::function<bool()>& done, int32_t ms) {
  const int32_t start = sceneTime();
  const void* scene = scene_;
  int32_t spent = 0;
  while (!done()) {
    if (spent > ms) return false;
    const int32_t before = scene == scene_ ? sceneTime() : 0;
    frame();
    spent += scene == scene_ ? sceneTime() - before : sceneTime();
    scene = scene_;
    (void)start;
  }
  return true;
}

void Run::frames(int32_t ms) {
  until([] { return false; }, ms);
}

void Run::press(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  app().inject(e);
}

void Run::release(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYUP;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  app().inject(e);
}

void Run::tap(SDL_Keycode key, int32_t ms) {
  press(key);
  frames(ms);
  release(key);
  frame();
}

int32_t Run::sceneId() const {
  Engine* e = Engine::engine.get();
  return e && e->scene ? e->scene->getID() : -1;
}

std::string Run::sceneName() const {
  Engine* e = Engine::engine.get();
  return e && e->scene ? e->scene->name : std::string();
}

Actor* Run::player() const {
  Engine* e = Engine::engine.get();
  if (!e || !e->groups) return nullptr;
  auto* group = e->groups->get(0).as<com::tessary::models::actor::Group>();
  if (!group || !group->list) return nullptr;
  Actor* found = nullptr;
  for (size_t i = 0; i < group->list->size(); ++i)
    if (Actor* a = (*group->list)[i].as<Actor>(); a && a->isAlive()) found = a;
  return found;
}

Dynamic Run::attribute(const std::string& name) const {
  Engine* e = Engine::engine.get();
  return e && e->gameAttributes ? e->gameAttributes->get(name) : Dynamic();
}

double Run::number(const std::string& name) const {
  return com::tessary::behavior::Script::asNumber(attribute(name));
}

SoundChannel* Run::channel(int32_t n) const {
  Engine* e = Engine::engine.get();
  return e && e->channels ? e->channels->get(n).as<SoundChannel>() : nullptr;
}

uint32_t Run::pixel(int32_t x, int32_t y) const {
  auto shot = app().lastFrame();
  return shot ? shot->getPixel32(3 * x + 1, 3 * y + 1) : 0;
}

void Run::screenshot(const std::string& name) const {
  if (options_.screenshotDir.empty()) return;
  auto shot = app().lastFrame();
  if (!shot) return;
  const std::vector<uint8_t> png = shot->encodePng(shot->rect());
  std::ofstream(options_.screenshotDir + "/" + name + ".png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

Run::Registries Run::registries() const {
  Registries r;
  r.objects = core::Object::liveCount();
  Engine* e = Engine::engine.get();
  if (!e) return r;
  r.actors = e->allActors ? e->allActors->size() : 0;
  r.tasks = e->tasks ? e->tasks->size() : 0;
  if (auto* m = dynamic_cast<com::tessary::behavior::BehaviorManager*>(e->behaviors.get()))
    r.behaviors = m->behaviors ? m->behaviors->size() : 0;
  for (const auto* list : {e->whenUpdatedListeners.get(), e->whenDrawingListeners.get(),
                           e->whenAnyKeyPressedListeners.get(), e->whenAnyKeyReleasedListeners.get()})
    r.listeners += list ? list->size() : 0;
  r.listeners += e->whenKeyPressedListeners ? e->whenKeyPressedListeners->size() : 0;
  r.listeners += e->collisionListeners ? e->collisionListeners->size() : 0;
  return r;
}

Outcome Run::fail(const std::string& stage, const std::string& what) const {
  return "stage \"" + stage + "\" at " + std::to_string(sceneTime()) + " ms of scene " + std::to_string(sceneId()) +
         ": " + what;
}

#define STAGE_CHECK(cond, what) \
  if (options_.check && !(cond)) return fail(stage, what)

// ---------------------------------------------------------------------------

Outcome Run::loop() {
  Outcome o;
  // A later loop starts on the title the previous one returned to.
  if (loops_ == 0 && (!(o = intro()).empty() || !(o = menu(true)).empty())) return o;
  if (!(o = tutorial()).empty()) return o;
  // The levels in their order; the route loses its lives on the way and the
  // last one in "4".
  for (const char* name : {"2", "3", "4"}) {
    if (sceneId() == 2) break;
    if (!(o = level(name)).empty()) return o;
  }
  if (!(o = gameOver()).empty()) return o;
  if (!(o = titleAgain()).empty()) return o;
  ++loops_;
  return {};
}

Outcome Run::intro() {
  const std::string stage = "intro";
  if (!until([&] { return sceneId() == 6; }, 2000)) return fail(stage, "the intro scene never loaded");
  Actor* logo = nullptr;
  for (auto& [id, value] : *Engine::engine->allActors)
    if (Actor* a = value.as<Actor>(); a && a->getType() && a->getType()->toString() == "Logo") logo = a;
  STAGE_CHECK(logo, "no logo");
  frame();
  STAGE_CHECK(logo->alpha() == 0, "the logo is visible at first");
  if (!until([&] { return sceneTime() >= 2320; }, 3000)) return fail(stage, "time stands still");
  STAGE_CHECK(std::abs(logo->alpha() - 1) < 1e-9, "the logo has not faded in by 2.3 s");
  bool sound60 = false;
  for (int32_t c = 0; c < 32; ++c)
    if (SoundChannel* ch = channel(c); ch && ch->currentClip && ch->currentClip->ID == 60) sound60 = true;
  STAGE_CHECK(sound60, "sound 60 is not playing at 2.3 s");
  screenshot("01-intro");
  const size_t before = switches_.size();
  if (!until([&] { return switches_.size() > before; }, 1500)) return fail(stage, "no switch after the logo");
  STAGE_CHECK(switches_.back() == 3, "switched to " + std::to_string(switches_.back()) + ", not 3");
  STAGE_CHECK(sceneTime() >= 3300 && sceneTime() <= 3310 + 20,
              "the switch came at " + std::to_string(sceneTime()) + " ms, not 3.3 s");
  return {};
}

Outcome Run::menu(bool firstVisit) {
  const std::string stage = firstVisit ? "menu" : "title again";
  if (!until([&] { return sceneId() == 3 && !Engine::engine->isTransitioning(); }, 3000))
    return fail(stage, "the title never came");
  static const void* firstList = nullptr;
  static const void* firstEnemies = nullptr;
  static const void* firstColors = nullptr;
  STAGE_CHECK(number("life") == 5, "life is not 5");
  STAGE_CHECK(number("score") == 0, "score is not 0");
  STAGE_CHECK(attribute("provenienza").toString() == "menu", "provenienza is not menu");
  STAGE_CHECK(number("TIMER") == 180, "TIMER is not 180");
  auto* list = attribute("IMlist").as<core::Array>();
  auto* enemies = attribute("enemyMAP").as<core::StringMap>();
  auto* colors = attribute("colorMAP").as<core::StringMap>();
  STAGE_CHECK(list && list->empty() && enemies && enemies->size() == 0 && colors && colors->size() == 0,
              "the thumbnails or the creature maps are not empty");
  if (firstVisit) {
    firstList = list;
    firstEnemies = enemies;
    firstColors = colors;
  }
  STAGE_CHECK(list == firstList && enemies == firstEnemies && colors == firstColors,
              "the title replaced the thumbnail list or a map");
  SoundChannel* music = channel(2);
  STAGE_CHECK(music && music->currentClip && music->currentClip->ID == 57 && music->looping,
              "channel 2 does not loop sound 57");
  // The card's left edge: one pixel inside it is white, three left of that not.
  until([&] { return sceneTime() >= 250; }, 500);
  auto font66 = com::tessary::behavior::Script::getFont(66);
  const double w66 = font66 && font66->font
                         ? font66->font->getTextWidth("didevuvo", font66->letterSpacing) / Engine::SCALE
                         : 0;
  const int32_t x = static_cast<int32_t>(160 - w66 / 2 - 9);
  STAGE_CHECK(white(pixel(x, 64)) && !white(pixel(x - 3, 64)), "the white card is not where the logo puts it");
  auto promptInk = [&] {
    for (int32_t y = 178; y <= 187; ++y)
      for (int32_t px = x + 2; px < 320 - x - 2; ++px)
        if (!white(pixel(px, y))) return true;
    return false;
  };
  STAGE_CHECK(!promptInk(), "the prompt shows in the first 500 ms");
  until([&] { return sceneTime() >= 750; }, 1000);
  STAGE_CHECK(promptInk(), "the prompt does not show from 500 ms");
  screenshot(firstVisit ? "02-title" : "11-title-again");
  if (onTitle) {
    until([&] { return sceneTime() >= 1000; }, 1000);
    onTitle(loops_);
  }
  if (!firstVisit) return {};
  tap(SDLK_m);
  STAGE_CHECK(attribute("SOUND").toBool() == false && SoundChannel::masterVolume == 0, "the first M did not mute");
  tap(SDLK_m);
  STAGE_CHECK(attribute("SOUND").toBool() == true && SoundChannel::masterVolume == 1, "the second M did not unmute");
  return {};
}

Outcome Run::tutorial() {
  const std::string stage = "tut";
  const size_t before = switches_.size();
  press(SDLK_SPACE);
  frame();
  frame();
  release(SDLK_SPACE);
  STAGE_CHECK(switches_.size() > before && switches_[before] == 5, "SPACE did not switch to scene 5");
  if (!until([&] { return sceneName() == "tut" && !Engine::engine->isTransitioning(); }, 2000))
    return fail(stage, "the tutorial never came");
  Actor* p = player();
  STAGE_CHECK(p && p->getID() == 1001, "the tutorial's player is not its placed one");
  STAGE_CHECK(attribute("provenienza").toString() == "tut", "provenienza is not tut");
  // Walking right on the ground: the top speed of 10 with the walk animation.
  press(SDLK_RIGHT);
  until([&] { return player()->getXVelocity() >= 10; }, 2000);
  frames(100);
  p = player();
  STAGE_CHECK(std::abs(p->getXVelocity() - 10) < 1e-6, "walking right does not hold x velocity 10");
  STAGE_CHECK(p->getAnimation() == "walkR", "walking right shows " + p->getAnimation());
  release(SDLK_RIGHT);
  frame();
  frame();
  const double v1 = p->getXVelocity();
  frame();
  const double v2 = p->getXVelocity();
  STAGE_CHECK(v1 == 0 || std::abs(v2 / v1 - 0.9) < 0.05 || std::abs(v2 / v1 - 0.81) < 0.05,
              "released, the speed does not fall by 0.9 a step");
  frames(300);
  screenshot("03-tutorial");
  // A tap and a held jump.
  const double g = Engine::engine->gravityY;
  auto rise = [&](int32_t holdMs) {
    const double ground = player()->getY();
    double top = ground;
    press(SDLK_UP);
    frames(holdMs);
    release(SDLK_UP);
    bool sawJump = false, sawFall = false;
    until(
        [&] {
          top = std::min(top, player()->getY());
          sawJump |= player()->getAnimation() == "jumpR";
          sawFall |= player()->getAnimation() == "fallR";
          return player()->getY() >= ground && player()->getActorValue("On Ground?").toBool();
        },
        3000);
    return std::tuple{(ground - top) / 10, sawJump, sawFall};
  };
  const double expected = 35.0 * 35.0 / (2 * g);
  auto [tapRise, tapJump, tapFall] = rise(30);
  STAGE_CHECK(std::abs(tapRise - expected) <= expected * 0.1,
              "a tap rose " + std::to_string(tapRise) + " units, not " + std::to_string(expected));
  auto [heldRise, heldJump, heldFall] = rise(300);
  STAGE_CHECK(heldRise >= 1.5 * tapRise, "a held jump is not higher");
  STAGE_CHECK(heldJump && heldFall, "the jump showed no jumpR or no fallR");
  tap(SDLK_LEFT, 10);
  frames(200);
  STAGE_CHECK(player()->getAnimation() == "idleL", "after a step left: " + player()->getAnimation());
  // The camera on the player.
  {
    Actor* pl = player();
    const double xc = pl->getXCenter(), yc = pl->getYCenter();
    const double W = Engine::sceneWidth, H = Engine::sceneHeight;
    const double cx = std::clamp(xc - 160, 0.0, W - 320), cy = std::clamp(yc - 20 - 100, 0.0, H - 200);
    STAGE_CHECK(std::abs(Engine::cameraX - cx) <= 1 && std::abs(Engine::cameraY - cy) <= 1,
                "the camera is not on the player");
  }
  Outcome o = walkTo(stage, 900, 20000);
  if (!o.empty()) return o;
  return {};
}

Outcome Run::level(const std::string& name) {
  const std::string stage = "level " + name;
  // A last life lost just before an exit loads the level and then the
  // game-over screen.
  if (!until([&] { return (sceneName() == name && !Engine::engine->isTransitioning()) || sceneId() == 2; },
             4000))
    return fail(stage, "the level never came");
  if (sceneId() == 2) {
    STAGE_CHECK(false, "the game ended on the way into the level");
    return {};
  }
  Actor* p = player();
  STAGE_CHECK(p, "no player");
  STAGE_CHECK(attribute("provenienza").toString() == name, "provenienza is not the level's name");
  screenshot("0" + std::to_string(4 + std::atoi(name.c_str()) - 1) + "-level-" + name);
  return walkTo(stage, 2090, 60000);
}

Outcome Run::walkTo(const std::string& stage, double x, int32_t ms) {
  const int32_t entered = sceneId();
  const size_t switchesBefore = switches_.size();
  press(SDLK_RIGHT);
  int32_t stuck = 0;
  double lastX = player() ? player()->getX() : 0;
  const bool ok = until(
      [&] {
        if (switches_.size() > switchesBefore || sceneId() != entered) return true;
        Actor* p = player();
        if (!p) return false;
        if (p->getX() >= x) return true;
        if (creatureInFrame()) {
          release(SDLK_RIGHT);
          frames(60);
          selfie(stage, true);
          press(SDLK_RIGHT);
        }
        // A harmful creature close ahead costs a life on contact: jump it.
        if (harmfulAhead()) {
          press(SDLK_UP);
          frames(300);
          release(SDLK_UP);
          stuck = 0;
          lastX = p->getX();
          return false;
        }
        stuck = std::abs(p->getX() - lastX) < 0.5 ? stuck + 1 : 0;
        lastX = p->getX();
        if (stuck > 8 && p->getActorValue("On Ground?").toBool()) {
          press(SDLK_UP);
          frames(250);
          release(SDLK_UP);
          stuck = 0;
        }
        return false;
      },
      ms);
  release(SDLK_RIGHT);
  if (!ok) return fail(stage, "did not get through in time");
  return {};
}

bool Run::harmfulAhead() const {
  Actor* p = player();
  if (!p || !p->getActorValue("On Ground?").toBool()) return false;
  const double x = p->getX(), y = p->getY(), w = p->getWidth(), h = p->getHeight();
  for (auto& [id, value] : *Engine::engine->allActors) {
    Actor* a = value.as<Actor>();
    if (!a || a == p || !a->isAlive() || a->getGroupID() != kHarmfulGroup) continue;
    // Not before its selfie: the route takes every new creature's first.
    if (a->hasBehavior("enemyShotedB") && !a->getValue("enemyShotedB", "_beccato").toBool()) continue;
    const double ax = a->getX(), ay = a->getYCenter();
    if (ax + a->getWidth() > x && ax < x + w + kJumpReach && ay > y - h && ay < y + 2 * h) return true;
  }
  return false;
}

bool Run::creatureInFrame() const {
  Actor* p = player();
  if (!p || !p->getActorValue("On Ground?").toBool()) return false;
  auto* seen = attribute("enemyMAP").as<core::StringMap>();
  const double x = p->getX(), y = p->getY(), w = p->getWidth(), h = p->getHeight();
  for (auto& [id, value] : *Engine::engine->allActors) {
    Actor* a = value.as<Actor>();
    if (!a || a == p || !a->isAlive() || !a->hasBehavior("enemyShotedB")) continue;
    if (a->getValue("enemyShotedB", "_beccato").toBool()) continue;
    const double ax = a->getXCenter(), ay = a->getYCenter();
    if (ax > x + 4 && ax < x + 2 * w - 6 && ay > y - 10 && ay < y + 2 * h - 13) return seen != nullptr;
  }
  return false;
}

Outcome Run::selfie(const std::string& stage, bool expectSuccess) {
  Actor* p = player();
  const double scoreBefore = number("score");
  auto* list = attribute("IMlist").as<core::Array>();
  const size_t thumbsBefore = list ? list->size() : 0;
  std::set<std::string> newKeysBefore;
  if (auto* seen = attribute("enemyMAP").as<core::StringMap>())
    for (auto& [k, v] : *seen)
      if (v.toString() == "no") newKeysBefore.insert(k);
  press(SDLK_DOWN);
  frame();
  release(SDLK_DOWN);
  STAGE_CHECK(p->getXVelocity() == 0, "the player moves at the selfie");
  frames(40);
  double expectedLikes = 0;
  if (auto* seen = attribute("enemyMAP").as<core::StringMap>())
    for (auto& [k, v] : *seen)
      if (v.toString() == "no" && !newKeysBefore.count(k))
        for (const auto& [type, likes] : kLikes)
          if (k.rfind(type, 0) == 0) expectedLikes += likes;
  const bool success = list && list->size() > thumbsBefore;
  if (success) {
    STAGE_CHECK(number("score") == scoreBefore + expectedLikes, "the score did not rise by the likes");
    STAGE_CHECK(p->getAnimation().rfind("shot", 0) == 0, "no shot animation");
    ++selfies_;
    if (selfies_ == 1) screenshot("04-tutorial-selfie");
  } else if (expectSuccess) {
    STAGE_CHECK(false, "a selfie of a new creature took no thumbnail");
  }
  frames(250);
  return {};
}

Outcome Run::gameOver() {
  const std::string stage = "gameover";
  if (!until([&] { return sceneId() == 2 && !Engine::engine->isTransitioning(); }, 60000))
    return fail(stage, "the game-over screen never came");
  screenshot("09-gameover-grid");
  until([&] { return sceneTime() >= 2000; }, 3000);
  const size_t before = switches_.size();
  tap(SDLK_x);
  STAGE_CHECK(switches_.size() == before, "a key before 3 s left the game-over screen");
  until([&] { return sceneTime() >= 3100; }, 2000);
  bool sound69 = false;
  for (int32_t c = 0; c < 32; ++c)
    if (SoundChannel* ch = channel(c); ch && ch->currentClip && ch->currentClip->ID == 69) sound69 = true;
  STAGE_CHECK(sound69, "sound 69 is not playing from 3 s");
  frames(100);
  screenshot("10-gameover-worth");
  return {};
}

Outcome Run::titleAgain() {
  const std::string stage = "title again";
  const size_t before = switches_.size();
  tap(SDLK_SPACE);
  STAGE_CHECK(switches_.size() > before && switches_[before] == 3, "a key did not switch to the title");
  return menu(false);
}

}  // namespace playthrough
