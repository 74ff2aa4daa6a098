// The behaviour manager: say, shout, attribute access by name, enabling, and
// what is left after destroy.
#include "BehaviorFixture.h"
#include "engine/Data.h"
#include "engine/DataLoadError.h"
#include "utils/LazyIntMap.h"

namespace behavior_test {
namespace {

// Sends messages and attribute reads and writes to a BehaviorManager holding three Walk
// behaviours, A, B and C. A shout (call) goes to every enabled behaviour and a say (call2) to one
// by name. The scripts note in the Journal what they ran, and taking the journal also empties it,
// so each check sees only what came after the last take. SetUp takes it once to drop the entries
// of the first init. Warnings go to traces instead, so a test can tell a silent miss from a
// reported one.
class ManagerTest : public BehaviorTest {
 protected:
  void SetUp() override {
    BehaviorTest::SetUp();
    for (const char* name : {"A", "B", "C"}) attach(scene, engine.get(), name, "scripts.Walk");
    scene.initScripts();
    Journal::take();
  }
  // The name has to exist, as the result of find() is used unchecked. The pointer goes stale when
  // the behaviour is given a new script.
  Walk* script(const std::string& name) { return dynamic_cast<Walk*>(scene.find(name)->script.get()); }
  static Ref<core::Array> args(std::vector<Dynamic> v) { return core::make<core::Array>(std::move(v)); }

  BehaviorManager scene;
};

TEST_F(ManagerTest, ShoutAndSay) {
  struct Case {
    std::string what;
    std::function<Dynamic()> call;
    std::vector<std::string> journal;
    std::string result;
  };
  // The cases share one manager and run in order, so none may change what a later one relies on.
  // Results are compared as text, which is why a null result is written "null".
  const std::vector<Case> cases = {
      {"a shout reaches every enabled behaviour; the last result returns",
       [&] { return scene.call("hop", args({Dynamic(3)})); },
       {"hop A", "hop B", "hop C"},
       "3"},
      {"a message no method answers is forwarded",
       [&] { return scene.call("land", nullptr); },
       {"forward A land", "forward B land", "forward C land"},
       "null"},
      {"a say reaches one", [&] { return scene.call2("B", "hop", args({Dynamic("x")})); }, {"hop B"}, "x"},
      {"a say to no such behaviour", [&] { return scene.call2("Z", "hop", nullptr); }, {}, "null"},
      {"a say without a method forwards and gives null",
       [&] { return scene.call2("C", "land", nullptr); },
       {"forward C land"},
       "null"},
      {"a thrown text is forwarded",
       [&] { return scene.call("fail", nullptr); },
       {"fail A", "forward A fail", "fail B", "forward B fail", "fail C", "forward C fail"},
       "null"},
      {"a say whose handler throws forwards and gives null",
       [&] { return scene.call2("B", "fail", nullptr); },
       {"fail B", "forward B fail"},
       "null"},
      {"a field holding a value is called and fails",
       [&] { return scene.call2("A", "label", nullptr); },
       {"forward A label"},
       "null"},
  };
  for (const auto& c : cases) {
    // The call has to run before the journal is taken, as it is what fills it.
    EXPECT_EQ(c.call().toString(), c.result) << c.what;
    EXPECT_EQ(Journal::take(), c.journal) << c.what;
  }
  // A handler's thrown text goes to forwardMessage, not to the trace.
  EXPECT_EQ(traces.lines, std::vector<std::string>{});
}

// A data file refused inside a behaviour's call (a resource built on first
// use) is neither traced nor forwarded: it leaves the call, so that it ends
// the game instead of leaving the behaviour half done.
TEST_F(ManagerTest, ARefusedDataFileLeavesEveryBehaviourCall) {
  // Each resource built from here on is refused as a damaged file is.
  com::tessary::Data::get().resources->initializer = core::Function::make([](core::Args) -> Dynamic {
    // Unlike the text thrown by a handler, this error must not be caught on its way through the
    // manager, a behaviour or a property change.
    throw com::tessary::DataLoadError("Can't read zrf. String index out of range: 32767", "assets/data/resources.zrf",
                                      "Can't read zrf. String index out of range: 32767");
  });
  // SetUp has already run init for A, B and C, so the flag matters only to the inits that the
  // cases below start.
  Walk::lookUpInInit = true;
  BehaviorManager other;
  struct Case {
    std::string what;
    std::function<void()> call;
    std::vector<std::string> journal;
  };
  // The shout stops at A: there is no "forward A fail" and neither B nor C is reached. With a
  // plain thrown text, as in ShoutAndSay, all three ran and forwarded.
  const std::vector<Case> cases = {
      {"a shout", [&] { scene.call("fail", nullptr); }, {"fail A"}},
      {"a say", [&] { scene.call2("B", "fail", nullptr); }, {"fail B"}},
      {"enabling a behaviour whose init has not run",
       [&] {
         // Enabling runs init only for a behaviour whose init has not run, so the flag is cleared
         // to bring that state back.
         script("C")->scriptInit = false;
         scene.disableBehavior("C");
         scene.enableBehavior("C");
       },
       {"init C"}},
      {"a behaviour's start", [&] { scene.find("A")->initScript(); }, {"init A"}},
      {"a sound attribute's value",
       [&] {
         // The sound is looked up while the attributes are given their values, before init. The
         // journal therefore stays empty, though init would have failed as well.
         auto attributes = core::make<core::StringMap>();
         addAttribute(*attributes, 1, "any", "sound", Dynamic(12));
         attach(other, engine.get(), "D", "scripts.Walk", true, attributes)->initScript(true);
       },
       {}},
      {"a property change listener",
       [&] {
         // The listener's own lookup fails, and the error has to come out through
         // propertyChanged().
         Walk& s = *script("B");
         s.addPropertyChangeListener("lives", Dynamic(), core::Function::make([](core::Args) {
                                       return com::tessary::Data::get().resources->get(12);
                                     }));
         s.propertyChanged("lives", Dynamic(2));
       },
       {}},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(c.call(), com::tessary::DataLoadError) << c.what;
    EXPECT_EQ(Journal::take(), c.journal) << c.what;
  }
  EXPECT_EQ(traces.lines, std::vector<std::string>{});
  other.destroy();
}

TEST_F(ManagerTest, DisabledBehavioursHearNothing) {
  scene.disableBehavior("B");
  scene.disableBehavior("nobody");  // nothing, no trace
  EXPECT_FALSE(scene.isBehaviorEnabled("B"));
  EXPECT_FALSE(scene.isBehaviorEnabled("nobody"));
  // The result is that of the last behaviour still enabled, here C.
  EXPECT_EQ(scene.call("hop", args({Dynamic(1)})).toInt(), 1);
  EXPECT_TRUE(scene.call2("B", "hop", args({Dynamic(1)})).isNull());
  EXPECT_EQ(Journal::take(), (std::vector<std::string>{"hop A", "hop C"}));
  EXPECT_TRUE(traces.lines.empty());
  // Disabled behaviours keep their script and fields.
  EXPECT_EQ(scene.getAttribute("B", "label").toString(), "unset");
}

TEST_F(ManagerTest, ShoutingInitRunsItAgain) {
  // The three have already been initialised in SetUp, yet a shouted init runs once more: a message
  // is not held back by an earlier start.
  scene.call("init", nullptr);
  EXPECT_EQ(Journal::take(), (std::vector<std::string>{"init A", "init B", "init C"}));
}

TEST_F(ManagerTest, GetValueMapsNamesSetValueDoesNot) {
  script("A")->speed = 4;
  // A read passes through the script's name map, so "Speed" finds the field speed. The field's own
  // name works as well, and an unknown name gives null without a trace.
  EXPECT_EQ(scene.getAttribute("A", "Speed").toInt(), 4);
  EXPECT_EQ(scene.getAttribute("A", "speed").toInt(), 4);
  EXPECT_TRUE(scene.getAttribute("A", "nothing").isNull());
  scene.setAttribute("A", "speed", Dynamic(9));
  EXPECT_EQ(script("A")->speed, 9);
  // A write takes the name as it stands. "Speed" is no field, so the call throws and the value
  // stays at 9.
  EXPECT_THROW(scene.setAttribute("A", "Speed", Dynamic(1)), core::ThrownString);
  EXPECT_EQ(script("A")->speed, 9);
  EXPECT_TRUE(scene.getAttribute("Z", "speed").isNull());
  scene.setAttribute("Z", "speed", Dynamic(1));
  // A missing behaviour is reported once for the read and once for the write, and neither throws.
  EXPECT_EQ(traces.take(), (std::vector<std::string>{"Warning: Behavior does not exist - Z",
                                                     "Warning: Behavior does not exist - Z"}));
}

TEST_F(ManagerTest, RepeatedLookupsFollowEveryChangeOfWhatTheyRead) {
  script("A")->speed = 4;
  // This read comes first so that there is a kept lookup which the changes below could leave out
  // of date.
  EXPECT_EQ(scene.getAttribute("A", "Speed").toInt(), 4);
  // A namesake added later answers from then on.
  auto second = attach(scene, engine.get(), "A", "scripts.Jump");
  second->initScript();
  // The script is fetched from the behaviour again each time, because initScript() puts a new one
  // in its place.
  dynamic_cast<Walk*>(second->script.get())->speed = 8;
  EXPECT_EQ(scene.getAttribute("A", "Speed").toInt(), 8);
  // A new script for the same behaviour is read, not the one before.
  second->initScript();
  dynamic_cast<Walk*>(second->script.get())->speed = 3;
  EXPECT_EQ(scene.getAttribute("A", "Speed").toInt(), 3);
  scene.setAttribute("A", "speed", Dynamic(6));
  EXPECT_EQ(dynamic_cast<Walk*>(second->script.get())->speed, 6);
  // A changed name map entry maps the name anew.
  second->script->nameMap->set("Speed", Dynamic("label"));
  EXPECT_EQ(scene.getAttribute("A", "Speed").toString(), "unset");
  // Says to scripts of two classes in turn each reach their own.
  Journal::take();
  // The second round repeats the lookups of the first, so it also shows that what was kept for one
  // class does not answer for the other.
  for (int i = 0; i < 2; ++i) {
    scene.call2("A", "hop", nullptr);
    scene.call2("B", "hop", nullptr);
    scene.call2("B", "land", nullptr);
  }
  EXPECT_EQ(Journal::take(), (std::vector<std::string>{"hop A", "hop B", "forward B land", "hop A", "hop B",
                                                       "forward B land"}));
  scene.destroy();
  EXPECT_FALSE(scene.find("A"));
  // After destroy() a kept lookup must not answer either, although the same names were read just
  // before.
  EXPECT_TRUE(scene.getAttribute("A", "Speed").isNull());
}

// Kept lookups compare names in words of several widths: two names of one
// length that differ in one character, first, middle or last, are told
// apart, for behaviour names and for attribute names alike.
TEST_F(ManagerTest, RepeatedLookupsTellApartNamesThatDifferInOneCharacter) {
  struct Pair {
    std::string one, other;
  };
  std::vector<Pair> pairs;
  // The lengths lie on and around 1, 2, 4, 8 and 16, with a longer one at the end.
  for (size_t n : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 30})
    for (size_t at : {size_t{0}, n / 2, n - 1}) {
      // With length 4 and position 2 the pair is "qqqq" and "qqrq". Short lengths give the same
      // pair more than once, as all three positions are 0 for length 1.
      Pair p{std::string(n, 'q'), std::string(n, 'q')};
      p.other[at] = 'r';
      pairs.push_back(p);
    }
  Walk& a = *script("A");
  a.speed = 1;
  int32_t next = 100;
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.other);
    // As behaviour names: each has a script with a speed of its own.
    auto one = attach(scene, engine.get(), p.one, "scripts.Walk");
    auto other = attach(scene, engine.get(), p.other, "scripts.Walk");
    // The name made only of q comes back for each position of a length, so namesakes pile up in
    // the manager. The checks still hold because the one added last answers.
    one->initScript();
    other->initScript();
    // Each script gets a speed no other has, 101 and 102 for the first pair, so a wrong match
    // shows as a wrong number.
    dynamic_cast<Walk*>(one->script.get())->speed = ++next;
    dynamic_cast<Walk*>(other->script.get())->speed = ++next;
    // The first round may have to search, while the second can be answered from what was kept.
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(scene.getAttribute(p.one, "speed").toInt(), next - 1);
      EXPECT_EQ(scene.getAttribute(p.other, "speed").toInt(), next);
    }
    // Writes to the two names take turns. If they were mixed up, the last one would leave the 3 on
    // the wrong script.
    scene.setAttribute(p.one, "speed", Dynamic(1));
    scene.setAttribute(p.other, "speed", Dynamic(2));
    scene.setAttribute(p.one, "speed", Dynamic(3));
    EXPECT_EQ(dynamic_cast<Walk*>(one->script.get())->speed, 3);
    EXPECT_EQ(dynamic_cast<Walk*>(other->script.get())->speed, 2);
    // As attribute names, mapped to two fields of one script.
    a.nameMap->set(p.one, Dynamic("speed"));
    // The names lead to fields of different kinds, a number and a text, so taking one for the
    // other cannot go unseen.
    a.nameMap->set(p.other, Dynamic("label"));
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(scene.getAttribute("A", p.one).toInt(), 1);
      EXPECT_EQ(scene.getAttribute("A", p.other).toString(), "unset");
    }
  }
}

TEST_F(ManagerTest, TheLaterOfTwoNamesakesAnswersByName) {
  auto second = attach(scene, engine.get(), "A", "scripts.Jump");
  second->initScript();
  Journal::take();
  scene.call("hop", nullptr);
  // A shout follows the order of adding and reaches both namesakes, the later one last. Only calls
  // by name choose between them.
  EXPECT_EQ(Journal::take(), (std::vector<std::string>{"hop A", "hop B", "hop C", "hop A"}));
  scene.setAttribute("A", "speed", Dynamic(5));
  EXPECT_EQ(dynamic_cast<Walk*>(second->script.get())->speed, 5);
  EXPECT_EQ(scene.behaviors->size(), 4u);
  scene.disableBehavior("A");
  EXPECT_FALSE(second->enabled);
  // The first A, at index 0, is left alone: disabling by name touches the later one only.
  EXPECT_TRUE(scene.behaviors->get(0).as<Behavior>()->enabled);
}

TEST_F(ManagerTest, DestroyLeavesNothing) {
  // This reference keeps the behaviour alive past destroy(), so that its script can be checked
  // afterwards.
  Ref<Behavior> a(scene.find("A"));
  scene.destroy();
  EXPECT_FALSE(scene.behaviors);
  EXPECT_FALSE(scene.cache);
  EXPECT_FALSE(a->script) << "the behaviour let go of its script";
  EXPECT_FALSE(scene.hasBehavior("A"));
  // The behaviour list is null by now, so each of the calls from here on has to cope without it.
  // Adding D does not bring the manager back to life.
  EXPECT_TRUE(scene.call("hop", nullptr).isNull());
  EXPECT_TRUE(scene.call2("A", "hop", nullptr).isNull());
  scene.enableBehavior("A");
  scene.disableBehavior("A");
  scene.initScripts();
  scene.add(core::make<Behavior>(engine.get(), engine.get(), 1, "D", "scripts.Walk", true, false, nullptr, "",
                                 false));
  EXPECT_TRUE(Journal::take().empty());
}

TEST_F(ManagerTest, ReachableByName) {
  const core::Class* c = core::Class::forName("com.tessary.behavior.BehaviorManager");
  ASSERT_TRUE(c);
  Ref<core::Object> m = c->createInstance({});
  ASSERT_TRUE(m);
  // An instance made by name with no arguments has its behaviour list from the start.
  EXPECT_TRUE(core::getField(*m, "behaviors").as<core::Array>());
  // Seen as a plain Object, the manager can be reached only by method names. The third say
  // argument is itself an array, the arguments for hop, whose 8 comes back as the result.
  core::Object& s = scene;
  const Dynamic sayArgs[] = {Dynamic("C"), Dynamic("hop"), Dynamic(args({Dynamic(8)}))};
  EXPECT_EQ(core::callMethod(s, "call2", sayArgs).toInt(), 8);
  const Dynamic getArgs[] = {Dynamic("C"), Dynamic("Speed")};
  // The name map applies here too: "Speed" gives the speed of C, which is still 0.
  EXPECT_EQ(core::callMethod(s, "getAttribute", getArgs).toInt(), 0);
  EXPECT_EQ(Journal::take(), (std::vector<std::string>{"hop C"}));
}

}  // namespace
}  // namespace behavior_test
