/*
 * Starts the packaged game in this process, plays it through with injected keys and, in a checked
 * run, compares what it does and draws with the test's own figures. Time moves in frame(), which
 * works out how many 10 ms steps the engine took and then lets the watch record hits, particles
 * and creatures in one shared record. The stages of loop() follow the game's own order and each
 * begins in the scene the previous one left, so they cannot be reordered. An Outcome is a failure
 * text, empty on success. until() gives up once the watch has recorded a failure, so that failure
 * is the one reported.
 */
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
#include "box2D/dynamics/B2Body.h"
#include "core/Maps.h"
#include "core/Object.h"
#include "core/Trace.h"
#include "engine/DataLoadError.h"
#include "engine/Engine.h"
#include "graphics/BitmapWrapper.h"
#include "graphics/fonts/BitmapFont.h"
#include "graphics/transitions/FadeInTransition.h"
#include "graphics/transitions/SlideTransition.h"
#include "models/Actor.h"
#include "models/Font.h"
#include "models/Scene.h"
#include "models/SoundChannel.h"
#include "models/Sound.h"
#include "models/actor/ActorType.h"
#include "models/actor/Group.h"
#include "models/scene/Layer.h"
#include "platform/app/Application.h"
#include "platform/display/BitmapData.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/sys/Random.h"
#include "platform/sys/Timer.h"

namespace playthrough {

using com::tessary::Engine;
using com::tessary::behavior::Script;
using com::tessary::graphics::BitmapWrapper;
using com::tessary::models::SoundChannel;
using core::Dynamic;

namespace {

// Likes by actor type name, the test's own table.
const std::map<std::string, double> kLikes = {
    {"Sandgrouse", 1}, {"Jackal", 6},    {"Warthog", 10}, {"Caracal", 16}, {"Jerboa", 8}, {"Firefly", 2},
    {"Tarantula", 3},  {"Chameleon", 4}, {"Meerkat", 4},  {"Fennec", 6},   {"Oryx", 14}};

// The nine tints a creature may be given, by index, the test's own table.
const int32_t kTints[] = {0xFFC800, 0xCC0033, 0x33FF00, 0xCC00CC, 0x3366FF,
                          0x00CCCC, 0xFF9900, 0xFFFFFF, 0x333333};

// The group whose actors cost the player a life on contact.
constexpr int32_t kHarmfulGroup = 6;
// The like and no-like particles.
constexpr int32_t kLikeType = 75, kNoLikeType = 71;
// Where the life text ends on the bar.
constexpr int32_t kLifeTextEnd = 256;
// How far ahead of the player a harmful actor makes the route jump.
constexpr double kJumpReach = 24;

// The mask drops the alpha byte, so 0xFFFFFFFF and 0x00FFFFFF both count as white.
bool white(uint32_t argb) {
  return (argb & 0xFFFFFF) == 0xFFFFFF;
}

// For 0xFFCC0033 the shift leaves 0xFFCC and the mask 0xCC, that is 204.
int32_t red(uint32_t argb) {
  return (argb >> 16) & 0xFF;
}
int32_t green(uint32_t argb) {
  return (argb >> 8) & 0xFF;
}
int32_t blue(uint32_t argb) {
  return argb & 0xFF;
}

// An actor without a type gives an empty text, which matches none of the names compared here.
std::string typeName(const Actor& a) {
  return a.getType() ? a.getType()->toString() : std::string();
}

// The sound a channel was last given. Whether a short one still sounds
// depends on the audio device's own clock, not on the game's.
bool started(const SoundChannel* ch, int32_t sound) {
  // A null channel, which channel() returns when there is no engine, counts as not started.
  return ch && ch->currentClip && ch->currentClip->ID == sound;
}

// A channel sounding the sound now: for looped ones and stopped ones.
bool playing(const SoundChannel* ch, int32_t sound) {
  return started(ch, sound) && ch->currentSound;
}

// The boxes of two actors overlap, the second widened by `margin`.
bool touching(const Actor& a, const Actor& b, double margin) {
  // The comparisons are strict, so boxes that merely share an edge do not touch at margin 0. With
  // margin 3 and b from x 100 to 120, a must begin left of 123 and end right of 97.
  return a.getX() < b.getX() + b.getWidth() + margin && b.getX() - margin < a.getX() + a.getWidth() &&
         a.getY() < b.getY() + b.getHeight() + margin && b.getY() - margin < a.getY() + a.getHeight();
}

// The alive actors of the particle types.
std::set<const Actor*> particlesAlive() {
  // The addresses serve as identities for createdSince(), which does not read the actors through
  // them. An address alone cannot tell a reused actor from the one seen here, so createTime
  // decides there.
  std::set<const Actor*> out;
  for (auto& [id, value] : *Engine::engine->allActors)
    if (Actor* a = value.as<Actor>();
        a && a->isAlive() && (a->typeID == kLikeType || a->typeID == kNoLikeType))
      out.insert(a);
  return out;
}

// The alive actors of a type that came after a point of the clock: new ones,
// or ones taken again from the recycle pool since.
std::vector<core::Ref<Actor>> createdSince(int32_t typeID, const std::set<const Actor*>& aliveThen,
                                           double timer) {
  // An actor missing from the earlier set is new. One that was in it counts only if its createTime
  // is later than `timer`, which is how an actor recycled at the same address is still found. The
  // references returned hold on to the actors while the caller looks at them.
  std::vector<core::Ref<Actor>> out;
  for (auto& [id, value] : *Engine::engine->allActors)
    if (Actor* a = value.as<Actor>();
        a && a->isAlive() && a->typeID == typeID && (!aliveThen.count(a) || a->createTime > timer))
      out.emplace_back(a);
  return out;
}

}  // namespace

// The engine's trace lines that tell a scene switch; nothing else is kept,
// so a long run holds no growing log.
struct Run::Trace {
  // rfind with position 0 can match only at the start of the text, so "Switching to scene 5" calls
  // onSwitch(5) and a line with the phrase further in is ignored.
  explicit Trace(std::function<void(int32_t)> onSwitch) {
    core::setTraceEnabled(true);
    core::setTraceSink([onSwitch = std::move(onSwitch)](const std::string& text, const core::TracePos&) {
      static const std::string prefix = "Switching to scene ";
      if (text.rfind(prefix, 0) == 0) onSwitch(std::atoi(text.c_str() + prefix.size()));
    });
  }
  // The sink holds the callback, and that callback holds the Run; cleared here, no later trace
  // line can call into a Run that is gone.
  ~Trace() { core::setTraceSink({}); }
};

// What the checked run saw frame by frame.
struct Run::Watch {
  // The first failure seen between the stages' own checks.
  Outcome failure;
  // The current scene's first frame.
  uint32_t firstPixel = 0;
  std::string entering;  // "fade", "slide right", "slide left" or another
  // Stays -1 unless the scene came in by a fade, so a check against black (0) cannot pass by
  // default.
  int32_t enterColor = -1;
  double enterSeconds = 0;
  double playerX = -1, playerY = -1;
  int32_t serial = 0;  // counts the scenes loaded

  // Hits: each lost life, in the scene it was lost in.
  struct Hit {
    // A loss is noticed after a frame that may have run several steps, so its exact step is
    // unknown. What must not happen too early is measured from `from`, and what must be over by
    // now from `to`, so the uncertainty cannot fail a correct game.
    int32_t from = 0, to = 0;  // the steps it may have come in
    // Compared with the watch's serial, it tells whether the hit belongs to the scene now running.
    int32_t serial = 0;
    bool last = false;
    // Both latch once their moment has been judged. A hit whose protectionOver is set is closed
    // and no longer looked at frame by frame.
    bool stunOver = false, protectionOver = false;
    // Whether the player was seen undrawn and drawn during the protection; blinking needs both.
    bool hidden = false, shown = false;
    bool due = false, transitionAtDue = false;
  };
  std::vector<Hit> hits;
  // Negative until a first value is read, so that no loss is computed from it.
  double life = -1;
  // The scene time of the last frame watched. When the scene changes it still holds the old
  // scene's time, which tells how long an open hit could be observed.
  int32_t lastTime = 0;
  // The bar's life text as last compared. Empty means there is nothing to compare with yet.
  std::vector<uint32_t> lifeStrip;
  // Stays set until a captured frame comes, since the text can be read only from pixels.
  bool stripDue = false;
  std::string lastLostTo;

  // Particles and the step by which each must be gone.
  struct Particle {
    // Held by reference, so the actor can still be asked whether it lives when its deadline comes.
    core::Ref<Actor> actor;
    // The createTime noted at the selfie. If the actor shows another one later, it has been reused
    // for a different particle.
    double created;
    int32_t goneBy;
  };
  std::vector<Particle> particles;

  // Selfies that took a thumbnail, by scene name, in order.
  std::map<std::string, int32_t> successes;
  // Counts over the whole loop; the game-over grid must hold as many.
  int32_t thumbnails = 0;

  // The creatures seen doing what they do.
  bool bark = false, henStep = false, flyerRight = false, flyerLeft = false, thread = false;
  // The greatest rise and descent seen, in pixels; titleAgain() compares them with 25 and 48.
  double hop = 0, drop = 0;
  std::map<const Actor*, double> home;
  std::set<const Actor*> pounced;
};

// The order matters. The video and audio drivers are chosen, the classes registered, and the
// random seed, clock and trace set before launch(), so the game starts under them and its first
// switches are recorded. The last argument 0 of setenv keeps a driver the caller's environment
// already names.
Run::Run(Options options) : options_(std::move(options)), watch_(std::make_unique<Watch>()) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  registerAllClasses();
  platform::sys::seedRandom(options_.seed);
  platform::sys::setManualClock(options_.manualClock);
  trace_ = new Trace([this](int32_t scene) {
    // The step now running is the frame's k-th: the accumulator lost k steps.
    const Engine* e = Engine::engine.get();
    // k is the number of steps already taken off the accumulator in this frame. With 25 at the
    // frame's start and 15 now, k is 1, and the switch is dated 20 ms after the scene time at
    // which the frame began.
    const int32_t k = e ? static_cast<int32_t>(std::round((accAtFrame_ - e->acc) / 10)) : 0;
    // The two lists grow together, so one index gives a switch's scene and its time.
    switches_.push_back(scene);
    switchTimes_.push_back(sceneTime() + 10 * (k + 1));
  });
  ApplicationMain::launch();
  // The engine may not exist right after the launch, and frame() copes with that. The limit of 200
  // frames keeps a start that fails from hanging.
  for (int i = 0; i < 200 && !Engine::engine; ++i) frame();
}

// The trace goes first, so that nothing traced during the shutdown reaches this object.
Run::~Run() {
  delete trace_;
  ApplicationMain::shutdown();
}

platform::app::Application& Run::app() const {
  return *ApplicationMain::app;
}

// Runs one frame and derives from the engine's accumulator how many steps it took. The order is
// fixed: choose whether to capture, run, restart the scene's step count if the scene changed, add
// the steps, then watch. The watch therefore sees the time after the frame and is given the time
// before it.
void Run::frame() {
  Engine* e = Engine::engine.get();
  const double accBefore = e ? e->acc : 0;
  // The 15 and 16 ms frames alternate from the engine's start, so that its
  // steps fall alike in every run whatever the loading took.
  const int32_t delta = e ? (frameNo_++ % 2 ? 16 : 15) : 16;
  // The value from which the trace callback counts the steps, so it must be set before the frame
  // runs.
  accAtFrame_ = accBefore + delta;
  // Transitions are looked at for their colours and the scene's first frame.
  looked_ = (options_.check || !options_.screenshotDir.empty()) &&
            (look_ || lookNext_ || (e && e->isTransitioning()));
  // A request for one frame. It is cleared before the game runs, so the watch can ask again for
  // the next.
  lookNext_ = false;
  app().setCaptureFrames(looked_);
  // On the real clock one call may run several of the engine's frames.
  const int32_t totalBefore = Engine::totalElapsedTime;
  // The manual clock is told the frame's length, which makes the timing repeatable. On the real
  // clock the division is an integer one, so the call runs for 15 ms.
  if (options_.manualClock)
    app().step(delta);
  else
    app().runFor(1000 / 65);
  // Read again, because the engine may have come into being during this very frame.
  e = Engine::engine.get();
  if (!e) return;
  // Taken before this frame's steps are added, so it is the scene time at which the frame began.
  const int32_t before = sceneTime();
  const void* scene = e->scene.get();
  const bool changed = scene != scene_;
  if (changed) {
    // Steps of the frame that loaded the scene ran after its load.
    scene_ = scene;
    sceneSteps_ = 0;
  }
  const double elapsed = options_.manualClock ? std::min(delta, 200) : Engine::totalElapsedTime - totalBefore;
  // What the accumulator held, plus what came in, minus what is left went into steps: 7 + 16 - 3 =
  // 20 is two steps. Rounding absorbs floating-point residue.
  const double steps = std::round((accBefore + elapsed - e->acc) / 10);
  lastSteps_ = steps > 0 ? static_cast<int32_t>(steps) : 0;
  sceneSteps_ += lastSteps_;
  // In a newly loaded scene the time before the frame is passed as 0, since the old scene's time
  // means nothing there.
  if (options_.check && e->scene) watch(changed, changed ? 0 : before);
}

// Runs frames until `done` holds and returns true then; a condition that already holds costs no
// frame. The limit is in game time, summed over scene changes. False means that more than `ms`
// passed or that the watch recorded a failure, so callers that must know test the result.
bool Run::until(const std::function<bool()>& done, int32_t ms) {
  const int32_t start = sceneTime();
  const void* scene = scene_;
  int32_t spent = 0;
  while (!done()) {
    if (spent > ms || !watch_->failure.empty()) return false;
    const int32_t before = scene == scene_ ? sceneTime() : 0;
    frame();
    // When the frame changed the scene, only the new scene's time is added: going from 3290 ms in
    // one scene to 10 ms in the next adds 10, not a negative amount.
    spent += scene == scene_ ? sceneTime() - before : sceneTime();
    scene = scene_;
    (void)start;
  }
  return true;
}

// The limit must be exceeded, so in steps of 10 ms frames(100) lasts at least 110 ms of game time.
// A failure found by the watch cuts it short.
void Run::frames(int32_t ms) {
  until([] { return false; }, ms);
}

// No frame runs here, so the game's steps can respond from the next frame() on. The key counts as
// held until release() is called for it.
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

// The frame after the release lets the game see the key go up before the caller checks anything.
void Run::tap(SDL_Keycode key, int32_t ms) {
  press(key);
  frames(ms);
  release(key);
  frame();
}

// -1 stands for no engine or no scene and equals none of the IDs the stages wait for.
int32_t Run::sceneId() const {
  Engine* e = Engine::engine.get();
  return e && e->scene ? e->scene->getID() : -1;
}

std::string Run::sceneName() const {
  Engine* e = Engine::engine.get();
  return e && e->scene ? e->scene->name : std::string();
}

// Takes the last alive actor of group 0, or null. The pointer is not owning and a scene load
// brings other actors, so fetch it again after frames that may switch scenes.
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

// Without an engine the result is an empty value, so the conditions polled during the start need
// no guard of their own.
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

// Takes coordinates in game pixels. Each covers a block of 3 by 3 in the captured frame, and the +
// 1 picks the middle: (160, 100) reads (481, 301). Without a captured frame the result is 0, which
// reads as black.
uint32_t Run::pixel(int32_t x, int32_t y) const {
  auto shot = app().lastFrame();
  return shot ? shot->getPixel32(3 * x + 1, 3 * y + 1) : 0;
}

// Does nothing without a directory or a captured frame, so the stages call it unconditionally. A
// file of the same name is overwritten.
void Run::screenshot(const std::string& name) const {
  if (options_.screenshotDir.empty()) return;
  auto shot = app().lastFrame();
  if (!shot) return;
  const std::vector<uint8_t> png = shot->encodePng(shot->rect());
  std::ofstream(options_.screenshotDir + "/" + name + ".png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// Counts what the game holds at this moment, so that two readings can be compared. A container
// that does not exist counts as 0, and the live objects are counted even without an engine.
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

// Only builds the text. It records nothing, so the caller has to return it or store it.
Outcome Run::fail(const std::string& stage, const std::string& what) const {
  return "stage \"" + stage + "\" at " + std::to_string(sceneTime()) + " ms of scene " +
         std::to_string(sceneId()) + ": " + what;
}

// Returns from the enclosing stage, which must have a local named `stage` or take one as a
// parameter. In an unchecked run the condition is not evaluated at all, so it must have no side
// effect, and code after it cannot rely on a pointer it tested.
#define STAGE_CHECK(cond, what) \
  if (options_.check && !(cond)) return fail(stage, what)

// A failure the watch found names the stage running then.
#define WATCH_CHECK(cond, what) \
  if (!(cond) && w.failure.empty()) w.failure = fail(stage_, what)

// Runs after a frame of a checked run. On a scene change the record of the old scene is reset
// first, then hits, particles and creatures are looked at in that order.
void Run::watch(bool sceneChanged, int32_t before) {
  Watch& w = *watch_;
  Engine& e = *Engine::engine;
  if (sceneChanged) {
    // Raised before watchHits() runs, so a hit of the scene just left is no longer taken as the
    // open one.
    ++w.serial;
    // The middle of the 320 by 200 view on the loading frame, when a fade still shows its colour.
    // The stages check it much later, once the transition is over, so it has to be kept.
    w.firstPixel = pixel(160, 100);
    w.entering.clear();
    w.enterColor = -1;
    w.enterSeconds = e.enter ? e.enter->getDuration() : 0;
    using namespace com::tessary::graphics::transitions;
    if (auto* fade = dynamic_cast<FadeInTransition*>(e.enter.get())) {
      w.entering = "fade";
      w.enterColor = fade->color & 0xFFFFFF;
    } else if (auto* slide = dynamic_cast<SlideTransition*>(e.enter.get())) {
      // The sign of tx gives the direction. The plain "slide" for 0 is accepted by none of the
      // stages.
      w.entering = slide->tx < 0 ? "slide right" : slide->tx > 0 ? "slide left" : "slide";
    }
    Actor* p = player();
    // Kept from the first frame, because level() looks only after the transition, when the player
    // may have moved. -1 means there was no player.
    w.playerX = p ? p->getX() : -1;
    w.playerY = p ? p->getY() : -1;
    // The scene's actors and particles went with the old one.
    w.particles.clear();
    // Both collections are keyed by actor address, which after a load may belong to another actor.
    w.home.clear();
    w.pounced.clear();
  }
  watchHits(sceneChanged, before);
  const int32_t t = sceneTime();
  for (auto it = w.particles.begin(); it != w.particles.end();) {
    if (t < it->goneBy) {
      ++it;
      continue;
    }
    // Only the same actor with the same createTime is the particle noted; one reused since then
    // passes.
    WATCH_CHECK(!it->actor->isAlive() || it->actor->createTime != it->created,
                "a particle lives on 1 s after it came");
    it = w.particles.erase(it);
  }
  watchCreatures();
}

// Follows each lost life through its stun, its blinking and the end of its protection. `open` is
// the latest hit if it belongs to this scene and its protection is not yet over, otherwise null.
// The deadlines leave a gap between "must still be" and "must no longer be", because the hit's
// step is known only to within a frame.
void Run::watchHits(bool sceneChanged, int32_t before) {
  Watch& w = *watch_;
  const double life = number("life");
  const int32_t t = sceneTime();
  Actor* p = player();
  Watch::Hit* open = w.hits.empty() || w.hits.back().serial != w.serial || w.hits.back().protectionOver
                         ? nullptr
                         : &w.hits.back();
  if (sceneChanged) {
    if (!w.hits.empty() && !w.hits.back().protectionOver) {
      // A hit whose scene ended early: the blinking is seen for what it lasted.
      Watch::Hit& h = w.hits.back();
      // Blinking is demanded only if there was time to see it: a hit at 1000 ms in a scene last
      // watched at 1200 ms passes without it, one last watched at 1300 ms does not.
      WATCH_CHECK(h.hidden || w.lastTime - h.to < 300, "the player did not blink after a hit");
      h.protectionOver = true;
    }
    // The baseline starts anew with the scene, so a life count changed by the load is not taken
    // for a hit.
    w.life = life;
    w.lastTime = t;
    return;
  }
  w.lastTime = t;
  // Returns before the life is stored, so a loss during frames without a player is still noticed
  // when one is there again.
  if (!p) return;
  if (w.life >= 0 && life < w.life) {
    WATCH_CHECK(life == w.life - 1, "a hit took more than one life");
    if (open) {
      // Measured from the earliest step of the first hit to the end of this frame, the longest
      // distance possible, so that only a certain breach of the 2 s fails.
      WATCH_CHECK(t >= open->from + 2000, "a second life was lost " + std::to_string(t - open->from) +
                                              " ms after a hit, within its 2 s");
      open->protectionOver = true;
    }
    Watch::Hit h;
    // The first step of this frame. A frame that began at 500 ms and ran two steps gives `from`
    // 510 and `to` 520.
    h.from = before + 10;
    h.to = t;
    h.serial = w.serial;
    h.last = life <= 0;
    w.hits.push_back(h);
    open = &w.hits.back();
    WATCH_CHECK(p->getActorValue("hitted").toBool(), "a hit does not stun the player");
    w.stripDue = true;
    // This frame may not have been captured, so the next one is asked for and the text compared
    // there.
    lookNext_ = true;
    if (h.last) {
      // What took it: the harmful actor against the player.
      w.lastLostTo.clear();
      for (auto& [id, value] : *Engine::engine->allActors) {
        Actor* a = value.as<Actor>();
        if (!a || a == p || !a->isAlive() || a->getGroupID() != kHarmfulGroup || !touching(*a, *p, 3))
          continue;
        // Closeness alone is not enough: the charger must be in its running animation, the
        // ambusher seen pouncing. The pounces are noted by watchCreatures(), which runs after this
        // method, so they come from earlier frames.
        if (a->hasBehavior("movATTACKB") && a->getAnimation() == "run") w.lastLostTo = "charger";
        if (typeName(*a) == "Caracal" && w.pounced.count(a)) w.lastLostTo = "ambusher";
      }
    }
  }
  w.life = life;
  if (w.stripDue && looked_) {
    w.stripDue = false;
    if (w.hits.size() == 1) screenshot("08-hit");
    const std::vector<uint32_t> strip = lifeStrip();
    WATCH_CHECK(w.lifeStrip.empty() || strip != w.lifeStrip, "the bar's life text did not change with a hit");
    w.lifeStrip = strip;
    // Its last inked column (what is not the bar's blue), just left of where
    // the text ends.
    int32_t end = 0;
    // Finds the rightmost column that is not bar blue in rows 2 to 14. The scan goes on to x 262,
    // past the allowed 250 to 256, so a text that runs too far is noticed as well as one that ends
    // too early.
    for (int32_t y = 2; y < 15; ++y)
      for (int32_t x = 180; x <= kLifeTextEnd + 6; ++x)
        if ((pixel(x, y) & 0xFFFFFF) != 0x0000FF) end = std::max(end, x);
    WATCH_CHECK(end >= kLifeTextEnd - 6 && end <= kLifeTextEnd,
                "the life text ends at x " + std::to_string(end) + ", not " + std::to_string(kLifeTextEnd));
  }
  if (!open) return;
  Watch::Hit& h = *open;
  const bool stunned = p->getActorValue("hitted").toBool();
  // With `from` 510 and `to` 520 the player must be stunned before 810 ms and no longer from 830
  // ms on; in between either state passes.
  if (t < h.from + 300) {
    WATCH_CHECK(stunned, "the stun ended " + std::to_string(t - h.from) + " ms after a hit");
  } else if (t >= h.to + 310 && !h.stunOver) {
    WATCH_CHECK(!stunned, "the player is stunned 300 ms after a hit");
    h.stunOver = true;
  }
  if (h.last && !h.due && t >= h.from + 400) {
    // Notes once, 400 ms after the last hit, whether a transition was running. gameOver() accepts
    // a late switch to its screen for that reason.
    h.due = true;
    h.transitionAtDue = Engine::engine->isTransitioning();
  }
  if (t < h.from + 2000) {
    (p->drawsImage() ? h.shown : h.hidden) = true;
  } else if (t >= h.to + 2020) {
    // Judged once, 2020 ms after the latest step the hit can have come in; closing the hit stops
    // any further checks on it.
    WATCH_CHECK(h.hidden && h.shown, "the player did not blink after a hit");
    WATCH_CHECK(p->drawsImage(), "the player is not drawn 2 s after a hit");
    h.protectionOver = true;
  }
}

// Columns 180 to 258 of rows 2 to 14, that is 79 x 13 = 1027 pixels, in a fixed order so that two
// strips can be compared directly.
std::vector<uint32_t> Run::lifeStrip() const {
  std::vector<uint32_t> strip;
  for (int32_t y = 2; y < 15; ++y)
    for (int32_t x = 180; x <= kLifeTextEnd + 2; ++x) strip.push_back(pixel(x, y));
  return strip;
}

// Collects sightings and fails nothing itself, since a creature may act at any time in the levels.
// The flags stay set once seen, and titleAgain() asks for them at the end.
void Run::watchCreatures() {
  Watch& w = *watch_;
  Engine& e = *Engine::engine;
  const SoundChannel* bark = channel(7);
  for (auto& [id, value] : *e.allActors) {
    Actor* a = value.as<Actor>();
    if (!a || !a->isAlive()) continue;
    const std::string& anim = a->getAnimation();
    const std::string type = typeName(*a);
    // Animation and looping sound must coincide in one frame; either alone proves no bark.
    if (a->hasBehavior("mov1B") && anim == "Animation 1" && playing(bark, 61) && bark->looping) w.bark = true;
    if (a->hasBehavior("gallinaB") && anim == "Animation 1") w.henStep = true;
    if (type == "Firefly") {
      w.flyerRight |= anim == "dx";
      w.flyerLeft |= anim == "sx";
    }
    if (type == "Caracal" && anim == "Animation 2") w.pounced.insert(a);
    if (type == "Jerboa") {
      // Its first position in the scene is home: the first hop comes seconds later.
      const double home = w.home.emplace(a, a->getY(false)).first->second;
      // Y grows downward, so a rise is home minus the present y: from 200 up to 175 is 25.
      // emplace() leaves an entry that exists alone, which keeps home at the first position seen.
      w.hop = std::max(w.hop, home - a->getY(false));
    }
    if (a->hasBehavior("ragnoB")) {
      // The resting height comes from the behaviour's own value, so it is right even if the spider
      // is first seen halfway down.
      const double home = Script::asNumber(a->getValue("ragnoB", "_yy"));
      const double drop = a->getY() - home;
      w.drop = std::max(w.drop, drop);
      // The thread runs from the spider's top up to where it rests.
      if (drop >= 16 && !w.thread && a->isOnScreen()) {
        // The thread is looked for in pixels, so without a captured frame one is requested and the
        // search is made then.
        if (!looked_) {
          lookNext_ = true;
        } else {
          const int32_t x = static_cast<int32_t>(std::round(a->getScreenX())) + 6;
          // The middle of the thread: with the spider's top at screen y 100 and a drop of 40 it is
          // y 80. One pixel to either side is tried too, to allow for the rounding.
          const int32_t y = static_cast<int32_t>(std::round(a->getScreenY() - drop / 2));
          for (int32_t dx = -1; dx <= 1; ++dx)
            if ((pixel(x + dx, y) & 0xFFFFFF) == 0x333333) w.thread = true;
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------

Outcome Run::loop() {
  Outcome o;
  // Hits, successes and the thumbnail count belong to one playthrough; left over, they would
  // distort the next loop's comparison with the game-over grid.
  watch_->hits.clear();
  watch_->successes.clear();
  watch_->thumbnails = 0;
  // Runs one stage and leaves its result in `o`, which loop() returns when the stage failed.
  auto run = [&](const std::function<Outcome()>& stage) {
    // An error that escapes the game (a data file the record library refuses
    // while a level loads) ends the stage with the text the program's entry
    // would print.
    try {
      o = stage();
    } catch (const com::tessary::DataLoadError& e) {
      o = fail(stage_, "Error : " + e.text() + " (" + e.describe() + ")");
    } catch (const std::exception& e) {
      o = fail(stage_, std::string("Error : ") + e.what());
    } catch (...) {
      o = fail(stage_, "Error : unknown error");
    }
    // A failure the watch saw comes first: the stage only ran on after it.
    if (!watch_->failure.empty()) o = watch_->failure;
    return o.empty();
  };
  // A later loop starts on the title the previous one returned to.
  if (loops_ == 0 && (!run([&] { return intro(); }) || !run([&] { return menu(true); }))) return o;
  if (!run([&] { return tutorial(); })) return o;
  // The levels in their order; the route loses its lives on the way and the
  // last one in "4".
  for (const char* name : {"2", "3", "4"})
    if (!run([&] { return level(name); })) return o;
  if (!run([&] { return gameOver(); })) return o;
  if (!run([&] { return titleAgain(); })) return o;
  // Raised only after a complete playthrough. Until then titleAgain() hands onTitle the index of
  // the loop being finished, and a nonzero value makes the next loop skip the intro and the first
  // title.
  ++loops_;
  return {};
}

// Checks the opening's timeline against scene time. Frames advance by 10 or 20 ms on the manual
// clock, so an event at 2.3 s is bracketed by looking at 2280 and 2320 ms instead of at one exact
// moment.
Outcome Run::intro() {
  const std::string stage = stage_ = "intro";
  if (!until([&] { return sceneId() == 6; }, 2000)) return fail(stage, "the intro scene never loaded");
  Actor* logo = nullptr;
  for (auto& [id, value] : *Engine::engine->allActors)
    if (Actor* a = value.as<Actor>(); a && typeName(*a) == "Logo") logo = a;
  STAGE_CHECK(logo, "no logo");
  frame();
  STAGE_CHECK(logo->alpha() == 0, "the logo is visible at first");
  // Which channel plays the sound is not assumed, so channels 0 to 31 are searched.
  auto sound60 = [&] {
    for (int32_t c = 0; c < 32; ++c)
      if (started(channel(c), 60)) return true;
    return false;
  };
  until([&] { return sceneTime() >= 2280; }, 3000);
  STAGE_CHECK(!sound60(), "sound 60 started before 2.3 s");
  if (!until([&] { return sceneTime() >= 2320; }, 3000)) return fail(stage, "time stands still");
  STAGE_CHECK(std::abs(logo->alpha() - 1) < 1e-9, "the logo has not faded in by 2.3 s");
  STAGE_CHECK(sound60(), "sound 60 did not start at 2.3 s");
  screenshot("01-intro");
  // The count before the wait tells a new switch from the ones already recorded, a pattern the
  // later stages use too.
  const size_t before = switches_.size();
  if (!until([&] { return switches_.size() > before; }, 1500)) return fail(stage, "no switch after the logo");
  STAGE_CHECK(switches_.back() == 3, "switched to " + std::to_string(switches_.back()) + ", not 3");
  // A tolerance of one step on either side of 3300 ms.
  STAGE_CHECK(std::abs(switchTimes_.back() - 3300) <= 10,
              "the switch came at " + std::to_string(switchTimes_.back()) + " ms, not 3.3 s");
  return {};
}

// Serves both the first title and the one after a game. On the first visit it notes which
// containers the game uses and tries the mute key; on a return it checks that the same containers
// were emptied, not replaced.
Outcome Run::menu(bool firstVisit) {
  const std::string stage = stage_ = firstVisit ? "menu" : "title again";
  if (!until([&] { return sceneId() == 3 && !Engine::engine->isTransitioning(); }, 3000))
    return fail(stage, "the title never came");
  // Static, because the visits are separate calls. The addresses are only compared.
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
  STAGE_CHECK(playing(music, 57) && music->looping, "channel 2 does not loop sound 57");
  // The card's left edge: one pixel inside it is white, three left of that not.
  until([&] { return sceneTime() >= 250; }, 500);
  auto font66 = Script::getFont(66);
  const double w66 = font66 && font66->font
                         ? font66->font->getTextWidth("didevuvo", font66->letterSpacing) / Engine::SCALE
                         : 0;
  // The card reaches 9 pixels beyond the text on each side of the centre at 160. For a text 100
  // pixels wide x is 160 - 50 - 9 = 101.
  const int32_t x = static_cast<int32_t>(160 - w66 / 2 - 9);
  STAGE_CHECK(white(pixel(x, 64)) && !white(pixel(x - 3, 64)),
              "the white card is not where the logo puts it");
  // Looks between the card's edges at the rows of the prompt; one pixel that is not white is
  // enough to say it shows.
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
  // Two presses, so the sound is on again for the later stages, which check the channels.
  tap(SDLK_m);
  STAGE_CHECK(attribute("SOUND").toBool() == false && SoundChannel::masterVolume == 0,
              "the first M did not mute");
  tap(SDLK_m);
  STAGE_CHECK(attribute("SOUND").toBool() == true && SoundChannel::masterVolume == 1,
              "the second M did not unmute");
  return {};
}

// Leaves the title with SPACE and checks walking, slowing down, jumping and the camera before it
// walks on through the tutorial. The movement comes first, while the player is still near its
// start.
Outcome Run::tutorial() {
  const std::string stage = stage_ = "tut";
  const size_t before = switches_.size();
  // The first step after the present time, so the switch must carry exactly this time.
  const int32_t pressed = sceneTime() + 10;
  press(SDLK_SPACE);
  frame();
  frame();
  release(SDLK_SPACE);
  STAGE_CHECK(switches_.size() > before && switches_[before] == 5, "SPACE did not switch to scene 5");
  STAGE_CHECK(
      switchTimes_[before] == pressed,
      "SPACE switched " + std::to_string(switchTimes_[before] - pressed) + " ms after the step that read it");
  if (!until([&] { return sceneName() == "tut" && !Engine::engine->isTransitioning(); }, 2000))
    return fail(stage, "the tutorial never came");
  Actor* p = player();
  // Unchecked runs follow the player too.
  if (!p) return fail(stage, "the tutorial has no player");
  STAGE_CHECK(p->getID() == 1001, "the tutorial's player is not its placed one");
  int32_t players = 0;
  for (auto& [id, value] : *Engine::engine->allActors)
    if (Actor* a = value.as<Actor>(); a && a->isAlive() && a->getGroupID() == 0) ++players;
  STAGE_CHECK(players == 1, std::to_string(players) + " players in the tutorial");
  STAGE_CHECK(attribute("provenienza").toString() == "tut", "provenienza is not tut");
  // The text before any hit, so that the first hit has something to differ from.
  watch_->lifeStrip = lifeStrip();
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
  // Released on the ground, the speed falls by 0.9 a step.
  for (int i = 0; i < 3; ++i) {
    const double v1 = p->getXVelocity();
    frame();
    const double v2 = p->getXVelocity();
    // 0.9 is applied once per step, and a frame may run two: a speed of 10 becomes 8.1. lastSteps_
    // says how many steps the frame just run took.
    const double expected = v1 * std::pow(0.9, lastSteps_);
    STAGE_CHECK(std::abs(v2 - expected) <= 0.01 * std::abs(v1) + 1e-9,
                "released, the speed went from " + std::to_string(v1) + " to " + std::to_string(v2) + " in " +
                    std::to_string(lastSteps_) + " steps");
  }
  frames(300);
  screenshot("03-tutorial");
  // A tap and a held jump.
  const double g = Engine::engine->gravityY;
  struct Rise {
    double height;
    bool jumpRising, fallPastApex, fallRising;
  };
  // Jumps with the key held for `holdMs`, follows the player until it is back on the ground and
  // returns the height with what was seen on the way. Y grows downward, so the top is the smallest
  // y.
  auto rise = [&](int32_t holdMs) {
    const double ground = player()->getY();
    double top = ground;
    Rise r{0, false, false, false};
    press(SDLK_UP);
    frames(holdMs);
    release(SDLK_UP);
    until(
        [&] {
          Actor* pl = player();
          top = std::min(top, pl->getY());
          const bool rising = pl->getYVelocity() < 0;
          r.jumpRising |= rising && pl->getAnimation() == "jumpR";
          r.fallRising |= rising && pl->getAnimation() == "fallR";
          // Below the highest point so far and not rising means the apex has passed.
          r.fallPastApex |= !rising && pl->getY() > top && pl->getAnimation() == "fallR";
          return pl->getY() >= ground && pl->getActorValue("On Ground?").toBool();
        },
        3000);
    // 10 pixels make one unit of the physics, in which the expected height is given.
    r.height = (ground - top) / 10;
    return r;
  };
  // The height of a throw, v * v / (2g), with a jump speed of 35: a g of 50 would give 1225 / 100
  // = 12.25 units.
  const double expected = 35.0 * 35.0 / (2 * g);
  const Rise tapped = rise(30);
  STAGE_CHECK(std::abs(tapped.height - expected) <= expected * 0.1,
              "a tap rose " + std::to_string(tapped.height) + " units, not " + std::to_string(expected));
  const Rise held = rise(300);
  STAGE_CHECK(held.height >= 1.5 * tapped.height, "a held jump is not higher");
  STAGE_CHECK(held.jumpRising && held.fallPastApex && !held.fallRising,
              "the jump does not show jumpR rising and fallR past the apex");
  tap(SDLK_LEFT, 10);
  frames(200);
  STAGE_CHECK(player()->getAnimation() == "idleL", "after a step left: " + player()->getAnimation());
  // The camera on the player.
  {
    Actor* pl = player();
    const double xc = pl->getXCenter(), yc = pl->getYCenter();
    const double W = Engine::sceneWidth, H = Engine::sceneHeight;
    // The view is 320 by 200 and puts the player's centre at (160, 120) unless the scene ends
    // there. A centre at x 100 would ask for -60 and gets 0; in a scene 960 wide a centre at 900
    // gets 640, not 740.
    const double cx = std::clamp(xc - 160, 0.0, W - 320), cy = std::clamp(yc - 120, 0.0, H - 200);
    STAGE_CHECK(std::abs(Engine::cameraX - cx) <= 1 && std::abs(Engine::cameraY - cy) <= 1,
                "the camera is not on the player");
  }
  Outcome o = walkTo(stage, 900, 20000);
  if (!o.empty()) return o;
  STAGE_CHECK(watch_->successes["tut"] >= 1, "no selfie took a thumbnail in the tutorial");
  return {};
}

// Reads what the watch kept from the scene's first frame, so it can be called after the transition
// has ended.
Outcome Run::checkSceneEntry(const std::string& stage, int32_t fromSwitch, bool slide) {
  const Watch& w = *watch_;
  STAGE_CHECK(!switches_.empty() && switches_.back() == fromSwitch,
              "the switch here was not to scene " + std::to_string(fromSwitch));
  if (slide) {
    STAGE_CHECK(w.entering == "slide right" && std::abs(w.enterSeconds - 0.7) < 1e-9,
                "the scene came in by " + w.entering + ", not a 0.7 s slide right");
  } else {
    STAGE_CHECK(w.entering == "fade", "the scene came in by " + w.entering + ", not a fade");
  }
  return {};
}

// The thumbnails of the game laid out again at a level's entry, and the bar
// around them.
Outcome Run::checkThumbnailsOnBar(const std::string& stage) {
  auto* list = attribute("IMlist").as<core::Array>();
  STAGE_CHECK(list, "no thumbnail list");
  auto* hud = Engine::engine->hudLayer.get();
  // The test of options_.check comes before list->size(), because in an unchecked run the list has
  // not been tested for null.
  for (size_t k = 0; options_.check && k < list->size(); ++k) {
    auto* im = (*list)[k].as<BitmapWrapper>();
    // Thirty places 6 pixels apart, then from the left again: k = 29 lies at x 174 and k = 30 back
    // at 0.
    const int32_t x = static_cast<int32_t>(6 * (k % 30));
    STAGE_CHECK(im && im->parent() == hud && im->imgX == x && im->imgY == 1,
                "thumbnail " + std::to_string(k) + " is not on the bar at (" + std::to_string(x) + ", 1)");
    STAGE_CHECK(white(pixel(x, 1)), "thumbnail " + std::to_string(k) + " is not white at its top-left");
  }
  STAGE_CHECK((pixel(300, 1) & 0xFFFFFF) == 0x0000FF, "the bar is not pure blue at (300, 1)");
  STAGE_CHECK(white(pixel(300, 16)), "the line under the bar is not white at (300, 16)");
  return {};
}

// Checks how a level came in, then walks through it; "4" instead ends with the loss of the last
// life. Scene 2 at any wait means the game is already over.
Outcome Run::level(const std::string& name) {
  const std::string stage = stage_ = "level " + name;
  // A last life lost just before an exit loads the level and then the
  // game-over screen.
  if (!until([&] { return (sceneName() == name && !Engine::engine->isTransitioning()) || sceneId() == 2; },
             4000))
    return fail(stage, "the level never came");
  STAGE_CHECK(sceneId() != 2, "the game ended on the way into the level");
  // In an unchecked run this counts as success. The remaining levels then return here too, and
  // gameOver() carries on from the screen.
  if (sceneId() == 2) return {};
  Actor* p = player();
  STAGE_CHECK(p, "no player");
  const Watch& w = *watch_;
  // The levels "2", "3" and "4" are scenes 1, 0 and 4, and "2" is the one that fades in instead of
  // sliding.
  Outcome o = checkSceneEntry(stage, name == "2" ? 1 : name == "3" ? 0 : 4, name != "2");
  if (!o.empty()) return o;
  if (name == "2") {
    STAGE_CHECK(blue(w.firstPixel) >= 220 && red(w.firstPixel) <= 40 && green(w.firstPixel) <= 40,
                "the first frame of the fade-in is not blue");
  }
  STAGE_CHECK(w.playerX == 77 && std::abs(w.playerY - 281) <= 1,
              "the player came in at (" + std::to_string(w.playerX) + ", " + std::to_string(w.playerY) +
                  "), not (77, 281)");
  STAGE_CHECK(attribute("provenienza").toString() == name, "provenienza is not the level's name");
  STAGE_CHECK(name != "4" || number("life") >= 1, "level 4 was entered without a life left");
  if (!(o = checkThumbnailsOnBar(stage)).empty()) return o;
  watch_->lifeStrip = lifeStrip();
  // The remembered looks of the creatures: a tint or an animation.
  auto* colors = attribute("colorMAP").as<core::StringMap>();
  for (auto& [id, value] : *Engine::engine->allActors) {
    Actor* a = value.as<Actor>();
    if (!a || !a->isAlive() || !colors) continue;
    // Type name, actor ID and level joined without a separator: a Jackal with ID 12 in level "2"
    // is looked up as "Jackal122".
    const std::string key = typeName(*a) + core::numberToString(a->getID()) + name;
    if (a->hasBehavior("rancolorB")) {
      STAGE_CHECK(colors->exists(key), "no tint remembered for " + key);
      const auto index = static_cast<size_t>(Script::asNumber(colors->get(key)));
      const auto* filters = a->bitmapFilters.get();
      const auto* tint = filters && filters->size()
                             ? filters->items().back().as<platform::display::ColorMatrixFilter>()
                             : nullptr;
      // The index is tested before it selects from the nine tints. The last filter of the actor is
      // compared with one the game's own script function builds for that tint.
      STAGE_CHECK(index < 9 && tint && tint->matrix() == Script::createTintFilter(kTints[index], 1)->matrix(),
                  key + " does not wear the tint of its entry");
    }
    if (a->hasBehavior("ranAnimB")) {
      STAGE_CHECK(colors->exists(key) && a->getAnimation() == colors->get(key).toString(),
                  key + " shows " + a->getAnimation() + ", not its remembered animation");
    }
  }
  // Gives level "2" the number 05 and level "4" the number 07, which keeps the pictures in playing
  // order.
  screenshot("0" + std::to_string(4 + std::atoi(name.c_str()) - 1) + "-level-" + name);
  if (name != "4") {
    if (!(o = walkTo(stage, 2090, 60000)).empty()) return o;
    STAGE_CHECK(w.successes.count(name) && w.successes.at(name) >= 1,
                "no selfie took a thumbnail in level " + name);
    return {};
  }
  // The last level: over the first charger's mesa without meeting it, then
  // to the ambusher and on until the first spider hangs on the screen; there
  // it waits for a descent, then meets the creatures until the last life is
  // gone.
  if (!(o = walkTo(stage, 620, 30000, Dodge::all)).empty() || sceneId() != 4) return o;
  if (!(o = walkTo(stage, 880, 30000, Dodge::taken)).empty() || sceneId() != 4) return o;
  until([&] { return w.thread || sceneId() != 4; }, 9000);
  // Under the spider only once it is back up.
  auto spidersUp = [&] {
    // A spider more than 1 pixel below its resting height is still down. Those off the screen do
    // not matter for the way ahead.
    for (auto& [id, value] : *Engine::engine->allActors)
      if (Actor* a = value.as<Actor>(); a && a->isAlive() && a->hasBehavior("ragnoB") && a->isOnScreen() &&
                                        a->getY() - Script::asNumber(a->getValue("ragnoB", "_yy")) > 1)
        return false;
    return true;
  };
  until([&] { return sceneId() != 4 || spidersUp(); }, 5000);
  // Toward the nearest charger and through it, again and again.
  for (int32_t tries = 0; tries < 8 && sceneId() == 4 && !Engine::engine->isTransitioning(); ++tries) {
    Actor* p = player();
    Actor* charger = nullptr;
    for (auto& [id, value] : *Engine::engine->allActors)
      if (Actor* a = value.as<Actor>();
          p && a && a->isAlive() && a->hasBehavior("movATTACKB") &&
          (!charger || std::abs(a->getX() - p->getX()) < std::abs(charger->getX() - p->getX())))
        charger = a;
    if (!p || !charger) break;
    // Aims 48 pixels past the charger, so the walk has to go through it: with the player at 400
    // and the charger at 500 the goal is 548, and from the other side 452.
    const double beyond = charger->getX() + (charger->getX() > p->getX() ? 48 : -48);
    // Running out of time is no failure here, as the charger moves. It is recognised by the words
    // "in time" in walkTo()'s message, so that wording must stay as it is.
    if (!(o = walkTo(stage, beyond, 8000, Dodge::none)).empty() && o.find("in time") == std::string::npos)
      return o;
  }
  STAGE_CHECK(w.successes.count(name) && w.successes.at(name) >= 1, "no selfie took a thumbnail in level 4");
  // The last hit must carry the present serial; a last life lost in an earlier scene does not
  // count.
  STAGE_CHECK(!w.hits.empty() && w.hits.back().last && w.hits.back().serial == w.serial,
              "the last life was not lost in level 4");
  STAGE_CHECK(w.lastLostTo == "charger" || w.lastLostTo == "ambusher",
              "the last life was not lost to a running charger or a pouncing ambusher");
  return {};
}

// Walks to `x`, taking selfies of new creatures, jumping over harmful ones if `dodge` says so and
// over whatever blocks the way. A scene switch also ends it with success, so callers who care
// check the scene. The work is done inside the condition given to until(), and the frames run in
// there do not count against `ms`.
Outcome Run::walkTo(const std::string& stage, double x, int32_t ms, Dodge dodge) {
  const int32_t entered = sceneId();
  const size_t switchesBefore = switches_.size();
  look_ = false;
  // Right, or left to an x behind the player.
  const bool right = !player() || x >= player()->getX();
  const SDL_Keycode walk = right ? SDLK_RIGHT : SDLK_LEFT;
  press(walk);
  int32_t stuck = 0;
  double lastX = player() ? player()->getX() : 0;
  // The condition can only answer true or false, so a failure is put here and true ends the wait.
  // It is therefore read before the result of until().
  Outcome o;
  const bool ok = until(
      [&] {
        if (switches_.size() > switchesBefore || sceneId() != entered) return true;
        Actor* p = player();
        if (!p) return false;
        if (right ? p->getX() >= x : p->getX() <= x) return true;
        if (Actor* c = creatureInFrame()) {
          // The walk key is let go for the selfie and pressed again after it, so that the walk
          // goes on.
          release(walk);
          const bool hen = stage == "tut" && c->hasBehavior("gallinaB");
          if (!(o = selfie(stage, true)).empty()) return true;
          // The tutorial's hen taken again gives nothing.
          if (hen) {
            if (options_.check && creatureInFrame(true) != c) {
              o = fail(stage, "the hen left the frame before its second selfie");
              return true;
            }
            if (!(o = selfie(stage, false)).empty()) return true;
          }
          press(walk);
        }
        // A harmful creature close ahead costs a life on contact: jump it.
        if (dodge != Dodge::none && harmfulAhead(dodge == Dodge::all)) {
          press(SDLK_UP);
          frames(300);
          release(SDLK_UP);
          stuck = 0;
          lastX = p->getX();
          return false;
        }
        // Counts frames in a row that moved the player less than half a pixel. After more than 8
        // on the ground something blocks the way and a jump is tried.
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
  release(walk);
  look_ = true;
  if (!o.empty()) return o;
  if (!ok) return fail(stage, "did not get through in time");
  return {};
}

// True when a harmful actor is close enough to jump now, and only from the ground. For a player 20
// wide and 30 high at (100, 200) the actor's box must reach beyond x 100 and begin before 144,
// with its centre between y 170 and 260.
bool Run::harmfulAhead(bool untakenToo) const {
  Actor* p = player();
  if (!p || !p->getActorValue("On Ground?").toBool()) return false;
  const double x = p->getX(), y = p->getY(), w = p->getWidth(), h = p->getHeight();
  for (auto& [id, value] : *Engine::engine->allActors) {
    Actor* a = value.as<Actor>();
    if (!a || a == p || !a->isAlive() || a->getGroupID() != kHarmfulGroup) continue;
    // Not before its selfie: the route takes every new creature's first.
    if (!untakenToo && a->hasBehavior("enemyShotedB") && !a->getValue("enemyShotedB", "_beccato").toBool())
      continue;
    const double ax = a->getX(), ay = a->getYCenter();
    if (ax + a->getWidth() > x && ax < x + w + kJumpReach && ay > y - h && ay < y + 2 * h) return true;
  }
  return false;
}

// Returns the first creature found in the selfie's frame, or null in the air or without the
// creature map. For a player 20 wide and 30 high at (100, 200) the frame spans x 101 to 137 and y
// 188 to 249. `again` admits creatures already taken.
Actor* Run::creatureInFrame(bool again) const {
  Actor* p = player();
  if (!p || !p->getActorValue("On Ground?").toBool() || !attribute("enemyMAP").as<core::StringMap>())
    return nullptr;
  // The selfie's frame: from just inside the player's left edge to w - 3
  // beyond its right, 12 above its top to h - 11 below its bottom.
  const double x = p->getX() + 1, y = p->getY() - 12, w = 2 * p->getWidth() - 4, h = 2 * p->getHeight() + 1;
  for (auto& [id, value] : *Engine::engine->allActors) {
    Actor* a = value.as<Actor>();
    if (!a || a == p || !a->isAlive() || !a->hasBehavior("enemyShotedB")) continue;
    if (!again && a->getValue("enemyShotedB", "_beccato").toBool()) continue;
    // Well inside, so that it is still there 20 ms later.
    const double ax = a->getX(), ay = a->getY();
    if (ax + a->getWidth() > x + 3 && ax < x + w - 3 && ay + a->getHeight() > y + 3 && ay < y + h - 3)
      return a;
  }
  return nullptr;
}

// Notes the state before the shot, presses DOWN and compares at fixed times after the press: the
// result at 20 ms, the restored speed at 220 ms. Everything read before the press must stay before
// it, since the checks are differences.
Outcome Run::selfie(const std::string& stage, bool expectSuccess) {
  Watch& w = *watch_;
  Actor* p = player();
  const double scoreBefore = number("score");
  // The thumbnail's place follows from the counter as it stands before the shot.
  const double slot = number("ShotCounter");
  auto* list = attribute("IMlist").as<core::Array>();
  const size_t thumbsBefore = list ? list->size() : 0;
  // Keys already marked "no" are noted, so that only those this shot adds are expected to bring
  // likes.
  std::set<std::string> newKeysBefore;
  if (auto* seen = attribute("enemyMAP").as<core::StringMap>())
    for (auto& [k, v] : *seen)
      if (v.toString() == "no") newKeysBefore.insert(k);
  const double clock = platform::sys::getTimer();
  const std::set<const Actor*> particlesBefore = particlesAlive();
  const int32_t pressed = sceneTime() + 10;
  look_ = true;
  // The shot zeroes the x velocity in its step's key phase, before the
  // physics. A walking push made in the actors' pass of the step before is
  // still pending on the body then, and the physics adds it after the
  // zeroing: at most that one push's velocity may be left.
  const box2D::dynamics::B2Body* body = p->body.get();
  const double pending = body ? body->m_force.x * body->m_invMass * 0.01 : 0;  // over the 0.01 s physics step
  press(SDLK_DOWN);
  frame();
  release(SDLK_DOWN);
  const double vx = p->getXVelocity();
  // A positive product means that both velocities have the same sign, so what is left must also
  // point the way of the pending push.
  STAGE_CHECK(vx == 0 || (vx * pending > 0 && std::abs(vx) <= std::abs(pending) + 1e-9),
              "the player moves at the selfie: x velocity " + std::to_string(vx) + " with " +
                  std::to_string(pending) + " pending from the walk");
  // The evaluation 20 ms after the press.
  until([&] { return sceneTime() >= pressed + 20; }, 100);
  // A new key counts for the type its text begins with, so an Oryx adds 14, and a Jackal together
  // with a Jerboa 6 + 8 = 14. No name in the table begins another, which keeps a key from counting
  // twice; a new row must keep to that.
  double expectedLikes = 0;
  if (auto* seen = attribute("enemyMAP").as<core::StringMap>())
    for (auto& [k, v] : *seen)
      if (v.toString() == "no" && !newKeysBefore.count(k))
        for (const auto& [type, likes] : kLikes)
          if (k.rfind(type, 0) == 0) expectedLikes += likes;
  const auto likes = createdSince(kLikeType, particlesBefore, clock);
  const auto noLikes = createdSince(kNoLikeType, particlesBefore, clock);
  // Hands the particles to the watch, which checks them while the route goes on. Pressed at 2010
  // ms, they must be gone by 3050.
  if (options_.check)
    for (const auto* made : {&likes, &noLikes})
      for (const auto& particle : *made)
        w.particles.push_back({particle, particle->createTime, pressed + 20 + 1020});
  const bool success = list && list->size() > thumbsBefore;
  if (success) {
    STAGE_CHECK(list->size() == thumbsBefore + 1, "a selfie took more than one thumbnail");
    STAGE_CHECK(number("score") == scoreBefore + expectedLikes, "the score did not rise by the likes");
    STAGE_CHECK(
        likes.size() == static_cast<size_t>(expectedLikes) && noLikes.empty(),
        std::to_string(likes.size()) + " like particles for " + std::to_string(expectedLikes) + " likes");
    STAGE_CHECK(p->getAnimation().rfind("shot", 0) == 0, "no shot animation");
    STAGE_CHECK(Script::asNumber(p->getValue("Walking", "_MaxWalkingSpeed")) == 0,
                "the player may walk in a selfie");
    // The bar takes a new thumbnail every 6 pixels from x 1: counter 3 gives x 19.
    const int32_t x = static_cast<int32_t>(6 * slot + 1);
    if (options_.check) {
      auto* im = list->items().back().as<BitmapWrapper>();
      STAGE_CHECK(im && im->parent() == Engine::engine->hudLayer.get() && im->imgX == x && im->imgY == 1,
                  "the thumbnail is not pinned at (" + std::to_string(x) + ", 1)");
      STAGE_CHECK(std::abs(im->scaleX() - 0.33) < 1e-9 && std::abs(im->scaleY() - 0.33) < 1e-9,
                  "the thumbnail is not at scale 0.33");
    }
    // One more frame, so that the thumbnail has been drawn before its pixel is read.
    frame();
    STAGE_CHECK(white(pixel(x, 1)), "the thumbnail is not white at its top-left");
    ++w.successes[sceneName()];
    if (++w.thumbnails == 1) screenshot("04-tutorial-selfie");
  } else {
    STAGE_CHECK(!expectSuccess, "a selfie of a new creature took no thumbnail");
    STAGE_CHECK(number("score") == scoreBefore, "a selfie of nothing new scored");
    STAGE_CHECK(likes.empty() && noLikes.size() == 1,
                "a selfie of nothing new gave " + std::to_string(noLikes.size()) + " no-like particles");
  }
  // The top speed is back 220 ms after the press.
  until([&] { return sceneTime() >= pressed + 220; }, 400);
  STAGE_CHECK(Script::asNumber(p->getValue("Walking", "_MaxWalkingSpeed")) == 10,
              "the top speed is not 10 again 220 ms after a selfie");
  until([&] { return sceneTime() >= pressed + 290; }, 200);
  look_ = false;
  return {};
}

// Checks when and how the screen came, the grid of thumbnails, and the worth that appears after 3
// s. The thumbnails are checked first, before the white box is drawn over part of the screen.
Outcome Run::gameOver() {
  const std::string stage = stage_ = "gameover";
  if (!until([&] { return sceneId() == 2 && !Engine::engine->isTransitioning(); }, 60000))
    return fail(stage, "the game-over screen never came");
  const Watch& w = *watch_;
  // The switch 400 ms after the last hit, later only while a transition ran.
  size_t i = switches_.size();
  while (i > 0 && switches_[i - 1] != 2) --i;
  STAGE_CHECK(i > 0 && !w.hits.empty() && w.hits.back().last, "no switch to scene 2 after the last hit");
  // An unchecked run (the soak) records no hits: the last one is read only when checked above.
  if (options_.check) {
    const Watch::Hit& last = w.hits.back();
    const int32_t at = switchTimes_[i - 1];
    // The last hit is known to within a frame, so the switch may come from 400 ms after its first
    // possible step to 410 ms after its latest. A later one is accepted if a transition was
    // running when it was due, or if the scene ended before that moment was seen.
    STAGE_CHECK(
        (at >= last.from + 400 && at <= last.to + 410) || (last.due && last.transitionAtDue) || !last.due,
        "the switch came " + std::to_string(at - last.from) + " ms after the last hit");
  }
  STAGE_CHECK(w.entering == "fade" && w.enterColor == 0, "the game-over screen does not fade in from black");
  STAGE_CHECK(red(w.firstPixel) <= 40 && green(w.firstPixel) <= 40 && blue(w.firstPixel) <= 40,
              "the first frame of the fade-in is not near-black");
  STAGE_CHECK(!playing(channel(2), 57), "the music plays on the game-over screen");
  // One thumbnail per successful selfie, seven to a row.
  auto* list = attribute("IMlist").as<core::Array>();
  STAGE_CHECK(list && static_cast<int32_t>(list->size()) == w.thumbnails,
              "the grid does not hold one thumbnail per selfie");
  for (size_t k = 0; options_.check && k < list->size(); ++k) {
    auto* im = (*list)[k].as<BitmapWrapper>();
    STAGE_CHECK(im && im->parent() == Engine::engine->hudLayer.get(), "a thumbnail is not on the screen");
    // Seven to a row, so k = 8 is column 1 of row 1. With a height of 10 its x is 320 / 7 + 3, cut
    // to 48, and its y 10 + 6 = 16.
    const int32_t col = static_cast<int32_t>(k % 7), row = static_cast<int32_t>(k / 7);
    const double h = im->height() / Engine::SCALE;
    const auto x = static_cast<int32_t>(320.0 / 7 * col + 3),
               y = static_cast<int32_t>(h * row + 3 * (row + 1));
    STAGE_CHECK(im->imgX == x && im->imgY == y, "thumbnail " + std::to_string(k) + " is at (" +
                                                    std::to_string(im->imgX) + ", " +
                                                    std::to_string(im->imgY) + "), not (" +
                                                    std::to_string(x) + ", " + std::to_string(y) + ")");
    STAGE_CHECK(white(pixel(x, y)), "thumbnail " + std::to_string(k) + " is not white at its top-left");
  }
  screenshot("09-gameover-grid");
  until([&] { return sceneTime() >= 2000; }, 3000);
  auto sound69 = [&] {
    for (int32_t c = 0; c < 32; ++c)
      if (started(channel(c), 69)) return true;
    return false;
  };
  STAGE_CHECK(!sound69(), "sound 69 started before 3 s");
  const size_t before = switches_.size();
  // The screen must ignore keys until the worth has appeared; titleAgain() later leaves it with
  // one.
  tap(SDLK_x);
  STAGE_CHECK(switches_.size() == before, "a key before 3 s left the game-over screen");
  until([&] { return sceneTime() >= 3100; }, 2000);
  STAGE_CHECK(sound69(), "sound 69 did not start at 3 s");
  // The box 4 px around "YOUR LIFE WAS WORTH" and the worth under it.
  auto font41 = Script::getFont(41);
  STAGE_CHECK(font41 && font41->font, "no font 41");
  // Text widths come in scaled pixels and are divided by the scale to fit the coordinates pixel()
  // takes.
  auto width = [&](const std::string& text) {
    return font41->font->getTextWidth(text, font41->letterSpacing) / Engine::SCALE;
  };
  const double c = Engine::sceneWidth * 0.5, m = Engine::sceneHeight * 0.5;
  // Its lower right corner: the upper row of thumbnails may cover the other.
  const double right = c + width("YOUR LIFE WAS WORTH") / 2 + 4, bottom = m - 14 + 55;
  // One pixel inside the corner; the check then looks 2 pixels further right and down, where the
  // box must have ended.
  const auto cx = static_cast<int32_t>(std::floor(right)) - 1,
             cy = static_cast<int32_t>(std::floor(bottom)) - 1;
  STAGE_CHECK(white(pixel(cx, cy)) && !white(pixel(cx + 2, cy)) && !white(pixel(cx, cy + 2)),
              "the white box does not end where the worth puts it");
  const std::string worth = core::numberToString(number("score")) + " LIKES";
  const double worthX = c - width(worth) / 2;
  bool ink = false, inkOutside = false;
  // The scan goes 6 pixels beyond the text on both sides. Ink must be found inside its computed
  // width and none outside, which fails for a text that is off centre or of another length.
  for (int32_t y = static_cast<int32_t>(m + 10); y < m + 22; ++y) {
    for (int32_t x = static_cast<int32_t>(worthX) - 6; x < worthX + width(worth) + 6; ++x) {
      const bool inside = x >= worthX && x < worthX + width(worth);
      (inside ? ink : inkOutside) |= !white(pixel(x, y));
    }
  }
  STAGE_CHECK(ink && !inkOutside, "\"" + worth + "\" is not drawn centred under the box's title");
  frames(100);
  screenshot("10-gameover-worth");
  return {};
}

// Leaves the game-over screen and checks the return to the title, then judges what the watch saw
// of the creatures over the whole way.
Outcome Run::titleAgain() {
  const std::string stage = stage_ = "title again";
  const size_t before = switches_.size();
  tap(SDLK_SPACE);
  STAGE_CHECK(switches_.size() > before && switches_[before] == 3, "a key did not switch to the title");
  // Waits for the scene alone, not for its transition, since the checks that follow read what was
  // kept from the first frame; menu() waits for the rest.
  if (!until([&] { return sceneId() == 3; }, 2000)) return fail(stage, "the title never came");
  const Watch& w = *watch_;
  STAGE_CHECK(w.entering == "fade" && w.enterColor == 0x0000FF, "the title does not fade in from blue");
  STAGE_CHECK(blue(w.firstPixel) >= 220 && red(w.firstPixel) <= 40 && green(w.firstPixel) <= 40,
              "the first frame of the fade-in is not blue");
  // Seen in the run, by the creatures of the levels.
  STAGE_CHECK(w.bark, "no barker barked with sound 61 looped on channel 7");
  STAGE_CHECK(w.henStep, "no hen stepped");
  STAGE_CHECK(w.flyerRight && w.flyerLeft, "no flyer flew both ways");
  // The greatest hop must lie within half a pixel of 25, which catches a hop cut short as well as
  // one too high.
  STAGE_CHECK(std::abs(w.hop - 25) < 0.5, "a hopper rose " + std::to_string(w.hop) + " px, not 25");
  STAGE_CHECK(std::abs(w.drop - 48) < 0.5, "a spider dropped " + std::to_string(w.drop) + " px, not 48");
  STAGE_CHECK(w.thread, "no spider's thread was seen");
  return menu(false);
}

}  // namespace playthrough
