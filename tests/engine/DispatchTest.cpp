/*
 * Drives Engine's listener dispatch directly and checks who is called, in what order and with
 * which arguments. The first tests cover the plain list rules: changes to the list during a call,
 * thrown values and argument passing. The CollisionTest fixture then builds two actors and nested
 * listener maps, hands records to handleCollision and reads the call order from a log. A last test
 * follows soundFinished from the sound's listeners to the channel's.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "EngineFakes.h"
#include "TraceCapture.h"
#include "box2D/collision/shapes/B2PolygonShape.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2BodyDef.h"
#include "box2D/dynamics/B2Fixture.h"
#include "box2D/dynamics/B2FixtureDef.h"
#include "box2D/dynamics/B2World.h"
#include "core/ThrownString.h"
#include "models/Actor.h"
#include "models/PhysicsMode.h"
#include "models/Sound.h"
#include "models/actor/Collision.h"
#include "models/SoundChannel.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/Voice.h"

namespace engine_test {
namespace {

using com::tessary::models::Actor;
using com::tessary::models::actor::Collision;

// The list rule, driven through invokeListeners2 so a traced string names it.
TEST_F(EngineTest, ListenerListRules) {
  std::vector<std::string> calls;
  auto list = core::make<core::Array>();
  // Declared outside the cases because B's listener captures them by reference and looks up a or b
  // only when it runs, after build has assigned them.
  core::Ref<core::Function> a, b, c;
  auto named = [&](const char* n, std::function<void(core::Args)> extra = {}) {
    return listener([&, n, extra](core::Args args) {
      calls.push_back(n);
      // The list itself comes last.
      EXPECT_EQ(args.back().asObject(), list.get());
      // Runs after the name is logged, so a listener that throws or removes itself still shows in
      // calls.
      if (extra) extra(args);
    });
  };

  // build assigns fresh listeners to a, b and c; the loop below pushes them in that order, and
  // expected is the resulting call order.
  struct Case {
    const char* name;
    std::function<void()> build;
    std::vector<std::string> expected;
  };
  std::vector<Case> cases = {
      {"plain", [&] { a = named("A"), b = named("B"), c = named("C"); }, {"A", "B", "C"}},
      {"B removes itself",
       [&] {
         a = named("A"), c = named("C");
         // Self-removal costs nobody a call: [A,B,C] becomes [A,C] while B runs at index 1, and C,
         // now at index 1, is still called.
         b = named("B", [&](core::Args) { list->remove(core::Dynamic(b)); });
       },
       {"A", "B", "C"}},
      {"B removes A",
       [&] {
         a = named("A"), c = named("C");
         // Removing an earlier listener does cost a call. [A,B,C] becomes [B,C] while index 1
         // runs, so C slides into index 1, the dispatch moves on to index 2, and C is passed over
         // for this round.
         b = named("B", [&](core::Args) { list->remove(core::Dynamic(a)); });
       },
       {"A", "B"}},
      {"B appends D",
       [&] {
         a = named("A"), c = named("C");
         // The end of the list is not fixed when the dispatch starts: D, pushed during B's call,
         // runs in the same round.
         b = named("B", [&](core::Args) { list->push(core::Dynamic(named("D"))); });
       },
       {"A", "B", "C", "D"}},
      {"B throws a string",
       [&] {
         a = named("A"), c = named("C");
         // A ThrownString is caught for this listener alone: its text is traced and C still runs.
         b = named("B", [](core::Args) { throw core::ThrownString("boom"); });
       },
       {"A", "B", "C"}},
  };
  for (auto& tc : cases) {
    calls.clear();
    // Needed between cases, since a removal or the appended D leaves the list different from the
    // one it started as.
    list->clear();
    tc.build();
    for (auto& f : {a, b, c}) list->push(core::Dynamic(f));
    TraceCapture traces;
    Engine::invokeListeners2(list.get(), core::Dynamic(7));
    EXPECT_EQ(calls, tc.expected) << tc.name;
    if (std::string(tc.name) == "B throws a string") {
      ASSERT_EQ(traces.lines, std::vector<std::string>{"boom"});
      EXPECT_EQ(traces.positions[0].file, "Engine");
      EXPECT_EQ(traces.positions[0].line, 4233);
      EXPECT_EQ(traces.positions[0].className, "com.tessary.Engine");
      EXPECT_EQ(traces.positions[0].method, "invokeListeners2");
      // Throwing doesn't unregister the listener.
      EXPECT_EQ(list->size(), 3u);
    }
  }
}

// Only thrown strings are swallowed. A std::runtime_error leaves invokeListeners at once, so the
// third listener never runs.
TEST_F(EngineTest, OtherExceptionsStopTheDispatch) {
  std::vector<int> calls;
  auto list = core::make<core::Array>();
  list->push(core::Dynamic(listener([&](core::Args) { calls.push_back(1); })));
  list->push(core::Dynamic(listener([&](core::Args) { throw std::runtime_error("bad"); })));
  list->push(core::Dynamic(listener([&](core::Args) { calls.push_back(3); })));
  EXPECT_THROW(Engine::invokeListeners(list.get()), std::runtime_error);
  EXPECT_EQ(calls, std::vector<int>{1});
}

TEST_F(EngineTest, DispatchPassesValuesThenTheList) {
  auto list = core::make<core::Array>();
  std::vector<std::string> seen;
  list->push(core::Dynamic(listener([&](core::Args a) {
    // None of the six values passed is an object, so the one object among the seven arguments is
    // the list.
    for (const auto& v : a) seen.push_back(v.isObject() ? "list" : v.toString());
  })));
  Engine::invokeListeners6(list.get(), 1, "two", 3.5, true, core::Dynamic());
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "two", "3.5", "true", "null", "list"}));
}

// Collision dispatch of real actors and records.
class CollisionTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Actor 1 has type 5 and group 3, actor 2 has type 7 and group 4; the listener keys in the
    // tests below are built from these numbers.
    a5 = actor(1, 5, 3);
    a7 = actor(2, 7, 4);
  }

  core::Ref<Actor> actor(int32_t id, int32_t type, int32_t group) {
    Actor::Args args;
    args.engine = engine.get();
    args.ID = id;
    args.groupID = group;
    args.physicsMode = com::tessary::models::PhysicsMode::MINIMAL_PHYSICS;
    core::Ref<Actor> a = Actor::create(args);
    a->typeID = type;
    return a;
  }

  // Registers a logging listener under collisionListeners[k1][k2], creating the inner map when
  // needed and replacing any list already at k2. The log is held by reference and must outlive the
  // dispatch. The list is returned so that a test can empty it.
  core::Ref<core::Array> listen(int32_t k1, int32_t k2, std::vector<std::string>& log, const char* tag) {
    auto inner = engine->collisionListeners->get(k1).asRef<core::IntMap>();
    if (!inner) {
      inner = core::make<core::IntMap>();
      engine->collisionListeners->set(k1, core::Dynamic(inner));
    }
    auto list = core::make<core::Array>();
    list->push(core::Dynamic(listener([this, &log, tag](core::Args a) {
      auto* rec = a[0].as<Collision>();
      // Any record other than the one handed in is the mirror made for the opposite order, and it
      // must link back to the reported one.
      log.push_back(std::string(tag) + (rec && rec != reported ? " mirrored" : " as reported"));
      if (rec && rec != reported) {
        EXPECT_EQ(rec->linkedCollision.get(), reported);
      }
    })));
    inner->set(k2, core::Dynamic(list));
    return list;
  }

  // Makes a report of self hitting other and remembers it as the one the listeners compare with.
  // Call it just before the matching handleCollision, because the next call overwrites reported.
  core::Ref<Collision> record(Actor* self, Actor* other) {
    auto r = core::make<Collision>();
    r->thisActor = core::Ref<Actor>(self);
    r->otherActor = core::Ref<Actor>(other);
    reported = r.get();
    records.push_back(r);
    return r;
  }

  void TearDown() override {
    // A dispatch links a record and its mirror both ways; an actor's record
    // disposal unlinks them, which no step does here.
    for (auto& r : records) {
      // The mirror is reached through r, so its back link has to be cleared before r's own link.
      if (r->linkedCollision) r->linkedCollision->linkedCollision = nullptr;
      r->linkedCollision = nullptr;
    }
    records.clear();
    a5->destroy();
    a7->destroy();
    EngineTest::TearDown();
  }

  core::Ref<Actor> a5, a7;
  std::vector<core::Ref<Collision>> records;
  Collision* reported = nullptr;
};

// One report serves both orders: (5,7) gets the record and (7,5) its mirror. The second report,
// from the other actor, finds the pair already handled and adds nothing.
TEST_F(CollisionTest, PairDispatchesOncePerStepWhoeverReports) {
  std::vector<std::string> log;
  listen(5, 7, log, "(5,7)");
  listen(7, 5, log, "(7,5)");
  engine->handleCollision(a5.get(), record(a5.get(), a7.get()).get());
  engine->handleCollision(a7.get(), record(a7.get(), a5.get()).get());
  EXPECT_EQ(log, (std::vector<std::string>{"(5,7) as reported", "(7,5) mirrored"}));
  // The next step empties the pairs, so the pair dispatches again.
  engine->collisionPairs->clear();
  log.clear();
  engine->handleCollision(a7.get(), record(a7.get(), a5.get()).get());
  EXPECT_EQ(log, (std::vector<std::string>{"(7,5) as reported", "(5,7) mirrored"}));
}

// With both types 5, the record and its mirror lead to the same list, which must not be called
// twice.
TEST_F(CollisionTest, SameTypeIsCalledOnceAndEmptiedListsGo) {
  std::vector<std::string> log;
  a7->typeID = 5;
  auto list = listen(5, 5, log, "(5,5)");
  engine->handleCollision(a5.get(), record(a5.get(), a7.get()).get());
  EXPECT_EQ(log, std::vector<std::string>{"(5,5) as reported"});
  // A list left empty by its listeners is removed after the call.
  list->clear();
  // Otherwise the pair would count as handled and the emptied list would never be visited.
  engine->collisionPairs->clear();
  engine->handleCollision(a5.get(), record(a5.get(), a7.get()).get());
  // Only the inner entry goes; the map for type 5 itself stays.
  EXPECT_FALSE(engine->collisionListeners->get(5).as<core::IntMap>()->exists(5));
}

// Group listeners share the map with type listeners under 1000000 plus the group, so groups 3 and
// 4 become 1000003 and 1000004. The terrain flag silences type(5,7) alone; the mirrored type list
// and both group lists still run, types before groups.
TEST_F(CollisionTest, TerrainSuppressesOnlyTheFirstTypeList) {
  std::vector<std::string> log;
  listen(5, 7, log, "type(5,7)");
  listen(7, 5, log, "type(7,5)");
  listen(1000003, 1000004, log, "group(3,4)");
  listen(1000004, 1000003, log, "group(4,3)");
  auto r = record(a5.get(), a7.get());
  r->otherCollidedWithTerrain = true;
  engine->handleCollision(a5.get(), r.get());
  EXPECT_EQ(log, (std::vector<std::string>{"type(7,5) mirrored", "group(3,4) as reported", "group(4,3) mirrored"}));
}

TEST_F(CollisionTest, NegativeTypesSkipTheTypePassAndShapesGiveTheGroup) {
  std::vector<std::string> log;
  a5->typeID = -1;
  a7->typeID = -1;
  // Registered so that a type pass run for -1 would show up in the log.
  listen(-1, -1, log, "type");
  listen(1000009, 1000004, log, "group(9,4)");
  // A fixture of group -1000 stands for the group of its body's actor.
  core::Ref<Actor> owner = actor(3, -1, 9);
  box2D::common::math::B2Vec2 gravity(0, 0);
  auto world = core::make<box2D::dynamics::B2World>(&gravity, true);
  box2D::dynamics::B2BodyDef bodyDef;
  bodyDef.userData = owner.get();
  box2D::dynamics::B2Body* body = world->createBody(bodyDef);
  auto box = core::make<box2D::collision::shapes::B2PolygonShape>();
  box->setAsBox(1, 1);
  box2D::dynamics::B2FixtureDef fixtureDef;
  fixtureDef.shape = box;
  // The group is then read from the body's user data: owner has group 9, which replaces a5's own 3
  // and gives the key 1000009. The other side has no shape, so a7's group 4 is used.
  fixtureDef.groupID = -1000;
  auto r = record(a5.get(), a7.get());
  r->thisShape = core::Ref<box2D::dynamics::B2Fixture>(body->createFixture(fixtureDef));
  r->otherShape = nullptr;
  ASSERT_NE(r->thisShape, nullptr);
  engine->handleCollision(a5.get(), r.get());
  EXPECT_EQ(log, std::vector<std::string>{"group(9,4) as reported"});
  // The body was given owner as a bare pointer, so it is detached before the locals go away.
  body->setUserData(nullptr);
}

// Without the table nothing remembers a handled pair, so two reports of the same pair give two
// calls.
TEST_F(CollisionTest, WithoutPairTableBothActorsDispatch) {
  std::vector<std::string> log;
  listen(5, 7, log, "(5,7)");
  engine->collisionPairs = nullptr;
  engine->handleCollision(a5.get(), record(a5.get(), a7.get()).get());
  engine->handleCollision(a5.get(), record(a5.get(), a7.get()).get());
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(EngineTest, SoundFinishedCallsTheSoundThenTheChannel) {
  auto sound = core::make<com::tessary::models::Sound>(1, "Boom", false, false, 0, 100, "ogg", 0);
  auto* channel = (*engine->channels)[3].as<com::tessary::models::SoundChannel>();
  ASSERT_NE(channel, nullptr);
  channel->currentClip = sound;
  // Gives the channel a playback to let go of, which the sound listener below checks.
  channel->currentSound = core::make<platform::media::SoundChannel>(0, platform::media::SoundTransform());
  std::vector<std::string> log;
  auto soundList = core::make<core::Array>();
  soundList->push(core::Dynamic(listener([&](core::Args) {
    // The channel has let go of its playback before the listeners run.
    log.push_back(channel->currentSound ? "sound, still playing" : "sound");
  })));
  // Sound listeners are keyed by the Sound object, channel listeners by the channel number.
  engine->soundListeners->set(sound, core::Dynamic(soundList));
  auto channelList = core::make<core::Array>();
  channelList->push(core::Dynamic(listener([&](core::Args) { log.push_back("channel"); })));
  engine->channelListeners->set(3, core::Dynamic(channelList));
  engine->soundFinished(3);
  EXPECT_EQ(log, (std::vector<std::string>{"sound", "channel"}));
  // Only the playback is dropped; the channel keeps its clip.
  EXPECT_EQ(channel->currentClip, sound);
  // These numbers call no listener and raise nothing, so the log stays at two entries.
  for (int n : {-1, 32, 1000}) engine->soundFinished(n);
  EXPECT_EQ(log.size(), 2u);
}

}  // namespace
}  // namespace engine_test
