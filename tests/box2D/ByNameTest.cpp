// The physics classes reached by their dotted names.
#include <gtest/gtest.h>

#include "box2D/collision/B2Distance.h"
#include "box2D/collision/B2DynamicTreeNode.h"
#include "box2D/common/B2Settings.h"
#include "box2D/common/math/B2Vec2.h"
#include "box2D/registerClasses.h"
#include "core/Array.h"
#include "core/ClassBuilder.h"
#include "core/Reflect.h"
#include "core/ThrownString.h"
#include "core/registerClasses.h"

using core::Dynamic;

namespace {
// A script-side object: answers queries and receives pairs by name.
class Recorder : public core::Object {
  // Goes with DD_DEFINE_CLASS below the class, which ties it to its dotted name.
  DD_OBJECT(Recorder)

 public:
  int queries = 0;
  int pairs = 0;
  // Counts each call, null proxy or not. The true result for a real proxy asks the query to go on,
  // so one query can report several boxes. Returning false would stop it at the first.
  bool queryCallback(box2D::collision::B2DynamicTreeNode* proxy) {
    ++queries;
    return proxy != nullptr;
  }
  // Counts a pair only when both user data objects arrive, so one lost on the way shows up as a
  // missing pair.
  void addPair(core::Object* a, core::Object* b) {
    if (a != nullptr && b != nullptr) ++pairs;
  }
};
}  // namespace

DD_DEFINE_CLASS(Recorder, "tests.box2D.Recorder")
void Recorder::registerClass() {
  // The strings are the names the broad phase looks up on the object it is handed, so they must
  // stay equal to the callback names it calls.
  core::ClassBuilder<Recorder>(staticClass())
      .method("queryCallback", &Recorder::queryCallback)
      .method("addPair", &Recorder::addPair);
}

namespace {
class ByName : public ::testing::Test {
 protected:
  // Runs once for the whole suite, before its first test. Statics therefore carry over from test
  // to test, which is why a test that changes a setting has to put it back.
  static void SetUpTestSuite() {
    core::registerClasses();
    box2D::registerClasses();
    Recorder::registerClass();
  }
  // The arguments are copied into a named vector that lives until the call has returned, so the
  // Args built on it stay valid throughout. The other helpers do the same.
  static Dynamic make(const char* cls, std::initializer_list<Dynamic> args = {}) {
    const std::vector<Dynamic> a(args);
    return Dynamic(core::createInstance(cls, core::Args(a)));
  }
  // The target must hold an object, because its pointer is dereferenced without a check.
  static Dynamic call(const Dynamic& target, const char* name, std::initializer_list<Dynamic> args = {}) {
    const std::vector<Dynamic> a(args);
    return core::callMethod(*target.asObject(), core::Name(name), core::Args(a));
  }
  // The class name must already be registered, since the lookup gives a null pointer for an
  // unknown one and the result is dereferenced here.
  static Dynamic callStatic(const char* cls, const char* name, std::initializer_list<Dynamic> args = {}) {
    const std::vector<Dynamic> a(args);
    return core::callStatic(*core::Class::forName(cls), core::Name(name), core::Args(a));
  }
  static Dynamic getStatic(const char* cls, const char* name) {
    return core::getStatic(*core::Class::forName(cls), core::Name(name));
  }
  // Turns a thrown string into a value that can be compared. An empty result means nothing was
  // thrown, and exceptions of other types pass through and fail the test.
  static std::string thrownBy(const std::function<void()>& f) {
    try {
      f();
    } catch (const core::ThrownString& e) {
      return e.text();
    }
    return "";
  }
};
}  // namespace

TEST_F(ByName, VectorsConstructPrintAndNormalize) {
  // One argument for a two-part vector: the missing y is taken as 0, as the printed form shows.
  const Dynamic v = make("box2D.common.math.B2Vec2", {3});
  ASSERT_TRUE(v.isObject());
  EXPECT_EQ(v.toString(), "(3, 0)");
  EXPECT_EQ(v.asObject()->getClass().name(), "box2D.common.math.B2Vec2");
  const Dynamic w = make("box2D.common.math.B2Vec2", {3, 4});
  // The call returns the length from before scaling, sqrt(9 + 16) = 5, and changes the vector in
  // place, so x becomes 3 / 5 = 0.6. That one is compared with a tolerance because 0.6 has no
  // exact binary form.
  EXPECT_EQ(call(w, "normalize").toFloat(), 5.0);
  EXPECT_NEAR(core::getField(w, core::Name("x")).toFloat(), 0.6, 1e-15);
}

TEST_F(ByName, ACirclesOwnCentreIsWrittenThroughItsHandle) {
  const Dynamic circle = make("box2D.collision.shapes.B2CircleShape", {1.0});
  const Dynamic xf = make("box2D.common.math.B2Transform");
  const Dynamic p = make("box2D.common.math.B2Vec2", {5, 0});
  EXPECT_FALSE(call(circle, "testPoint", {xf, p}).toBool());
  // This must be a handle on the circle's own centre and not a copy. The point (5, 0) is 5 away
  // from the radius 1 circle at first, and only 0.5 away once x is 4.5, so a copy would leave the
  // second test false.
  const Dynamic centre = call(circle, "getLocalPosition");
  core::setField(*centre.asObject(), core::Name("x"), Dynamic(4.5));
  EXPECT_TRUE(call(circle, "testPoint", {xf, p}).toBool());
}

TEST_F(ByName, StaticsAndCounters) {
  EXPECT_EQ(getStatic("box2D.common.B2Settings", "b2_linearSlop").toFloat(), 0.005);
  EXPECT_EQ(getStatic("box2D.common.B2Settings", "VERSION").toString(), "2.1alpha");
  // The counter is shared by the whole process and may already have been raised, so the test keeps
  // its starting value and checks the difference. One overlap test adds exactly 1.
  const int32_t calls = getStatic("box2D.collision.B2Distance", "b2_gjkCalls").toInt();
  const Dynamic a = make("box2D.collision.shapes.B2CircleShape", {1.0});
  const Dynamic b = make("box2D.collision.shapes.B2CircleShape", {1.0});
  const Dynamic xfA = make("box2D.common.math.B2Transform");
  const Dynamic xfB = make("box2D.common.math.B2Transform");
  EXPECT_TRUE(callStatic("box2D.collision.shapes.B2Shape", "testOverlap", {a, xfA, b, xfB}).toBool());
  EXPECT_EQ(getStatic("box2D.collision.B2Distance", "b2_gjkCalls").toInt(), calls + 1);
  EXPECT_EQ(thrownBy([] { callStatic("box2D.common.B2Settings", "b2Assert", {false}); }), "Assertion Failed");
}

TEST_F(ByName, EverySettingIsWrittenAndReadBackByName) {
  const core::Class& settings = *core::Class::forName("box2D.common.B2Settings");
  const char* const names[] = {"b2_pi",
                               "b2_maxManifoldPoints",
                               "b2_aabbExtension",
                               "b2_aabbMultiplier",
                               "b2_linearSlop",
                               "b2_polygonRadius",
                               "b2_angularSlop",
                               "b2_toiSlop",
                               "b2_maxTOIContactsPerIsland",
                               "b2_maxTOIJointsPerIsland",
                               "b2_velocityThreshold",
                               "b2_maxLinearCorrection",
                               "b2_maxAngularCorrection",
                               "b2_maxTranslation",
                               "b2_maxTranslationSquared",
                               "b2_maxRotation",
                               "b2_maxRotationSquared",
                               "b2_contactBaumgarte",
                               "b2_timeToSleep",
                               "b2_linearSleepTolerance",
                               "b2_angularSleepTolerance"};
  for (const char* name : names) {
    const Dynamic before = core::getStatic(settings, core::Name(name));
    ASSERT_TRUE(before.isNumber()) << name;
    // Adding 7 to the whole part gives a value that differs from the old one and suits integer and
    // fractional settings alike: 0.005 becomes 0 + 7 = 7, and 3.14 becomes 3 + 7 = 10.
    ASSERT_TRUE(core::setStatic(settings, core::Name(name), Dynamic(before.toInt() + 7))) << name;
    EXPECT_EQ(core::getStatic(settings, core::Name(name)).toFloat(), before.toInt() + 7) << name;
    // The old value goes back before the next name is tried, because other tests rely on these
    // settings, such as the linear slop of 0.005.
    ASSERT_TRUE(core::setStatic(settings, core::Name(name), before)) << name;
    EXPECT_EQ(core::getStatic(settings, core::Name(name)).toFloat(), before.toFloat()) << name;
  }
  ASSERT_TRUE(core::setStatic(settings, core::Name("VERSION"), Dynamic("2.2")));
  // Reads the C++ static directly, which proves that the write by name reached the same storage
  // and not a separate table.
  EXPECT_EQ(box2D::common::B2Settings::VERSION, "2.2");
  core::setStatic(settings, core::Name("VERSION"), Dynamic("2.1alpha"));
  // A write reaches the static the physics reads.
  ASSERT_TRUE(core::setStatic(settings, core::Name("b2_linearSlop"), Dynamic(0.5)));
  EXPECT_EQ(box2D::common::B2Settings::b2_linearSlop, 0.5);
  core::setStatic(settings, core::Name("b2_linearSlop"), Dynamic(0.005));
  EXPECT_EQ(box2D::common::B2Settings::b2_linearSlop, 0.005);
}

TEST_F(ByName, StoredIdentifierValues) {
  // The stored key and feature values: a write to one leaves the other as it was, where the
  // key and feature properties keep both in step.
  const Dynamic id = make("box2D.collision.B2ContactID");
  // The trailing true goes with the property names, key and flip, while the underscored stored
  // values are used without it. Setting the property also splits the key into the features, lowest
  // byte first: 0x01020304 gives reference edge 4, incident edge 3, incident vertex 2 and flip 1.
  core::setField(*id.asObject(), core::Name("key"), Dynamic(0x01020304), true);
  const Dynamic features = core::getField(id, core::Name("features"));
  EXPECT_EQ(core::getField(id, core::Name("_key")).toInt(), 0x01020304);
  const char* const stored[] = {"_referenceEdge", "_incidentEdge", "_incidentVertex", "_flip"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(core::getField(features, core::Name(stored[i])).toInt(), 4 - i) << stored[i];
  // Writing the stored key bypasses that split. The reference edge stays 4 although the new key's
  // lowest byte is 0x0D, which is 13.
  core::setField(*id.asObject(), core::Name("_key"), Dynamic(0x0A0B0C0D));
  EXPECT_EQ(core::getField(features, core::Name("_referenceEdge")).toInt(), 4);
  EXPECT_EQ(core::getField(id, core::Name("key"), true).toInt(), 0x0A0B0C0D);
  // 300 does not fit in one byte, yet the feature returns it whole, and the stored key does not
  // change because the write bypasses the property.
  core::setField(*features.asObject(), core::Name("_flip"), Dynamic(300));
  EXPECT_EQ(core::getField(features, core::Name("flip"), true).toInt(), 300);
  EXPECT_EQ(core::getField(id, core::Name("_key")).toInt(), 0x0A0B0C0D);
}

TEST_F(ByName, PooledFlagPicksTheFormAtRunTime) {
  // Puts the pool index back to 0. The checks below compare it with fixed numbers, so a result
  // pooled earlier would upset them.
  callStatic("box2D.common.math.B2Vec2", "freePool");
  const Dynamic m = make("box2D.common.math.B2Mat22");
  call(m, "setIdentity");
  const Dynamic v = make("box2D.common.math.B2Vec2", {1, 2});
  callStatic("box2D.common.math.B2Math", "mulMV", {m, v});
  EXPECT_EQ(getStatic("box2D.common.math.B2Vec2", "pooli").toInt(), 0);
  // The third argument asks for a pooled result, which takes one slot and moves the index from 0
  // to 1. The call without it left the index alone, as does the plain copy below.
  const Dynamic pooled = callStatic("box2D.common.math.B2Math", "mulMV", {m, v, true});
  EXPECT_EQ(getStatic("box2D.common.math.B2Vec2", "pooli").toInt(), 1);
  EXPECT_EQ(pooled.toString(), "(1, 2)");
  call(v, "copy");
  EXPECT_EQ(getStatic("box2D.common.math.B2Vec2", "pooli").toInt(), 1);
}

TEST_F(ByName, DefaultsWinOverZero) {
  // Built without arguments, the fraction still starts at 1 and the transform's rotation at
  // identity, so a missing argument must not be turned into a zero that overwrites the default.
  const Dynamic in = make("box2D.collision.B2RayCastInput");
  EXPECT_EQ(core::getField(in, core::Name("maxFraction")).toFloat(), 1.0);
  const Dynamic xf = make("box2D.common.math.B2Transform");
  const Dynamic r = core::getField(xf, core::Name("R"));
  EXPECT_EQ(core::getField(r, core::Name("col1")).toString(), "(1, 0)");
}

TEST_F(ByName, MissingOrWrongObjectArgumentsFailBeforeAnythingChanges) {
  const Dynamic poly = make("box2D.collision.shapes.B2PolygonShape");
  call(poly, "setAsBox", {1, 1});
  // The centre is missing here, and the next call passes a vector of the wrong class together with
  // a null. Both must fail before the polygon is touched, so the count of 4 from setAsBox still
  // stands afterwards.
  EXPECT_EQ(thrownBy([&] { call(poly, "setAsOrientedBox", {1, 1}); }), "Assertion Failed");
  EXPECT_EQ(thrownBy([&] { call(poly, "setAsEdge", {make("box2D.common.math.B2Vec3"), Dynamic()}); }),
            "Assertion Failed");
  EXPECT_EQ(call(poly, "getVertexCount").toInt(), 4);
  // A written vertex count beyond the arrays grows them.
  core::setField(*poly.asObject(), core::Name("m_vertexCount"), Dynamic(6));
  EXPECT_EQ(call(poly, "getVertices").as<core::Array>()->size(), 6u);
}

TEST_F(ByName, ContactIdPropertiesAndKeys) {
  const Dynamic id = make("box2D.collision.B2ContactID");
  const Dynamic features = core::getField(id, core::Name("features"));
  // 257 is 0x101. The feature keeps the full number, but its place in the key is one byte wide, so
  // only the low 0x01 gets there, shifted up by 8 bits to 0x100.
  call(features, "set_incidentEdge", {257});
  EXPECT_EQ(call(features, "get_incidentEdge").toInt(), 257);
  EXPECT_EQ(call(id, "get_key").toInt(), 0x100);
  // -1 sets all 32 bits. The key is compared as a float because it reads back as the unsigned
  // 4294967295, beyond a signed 32-bit integer, and its top byte gives a flip of 255.
  call(id, "set_key", {-1});
  EXPECT_EQ(call(id, "get_key").toFloat(), 4294967295.0);  // read as unsigned
  EXPECT_EQ(call(features, "get_flip").toInt(), 255);
}

TEST_F(ByName, EveryClassIsRegistered) {
  for (const char* name :
       {"box2D.common.math.B2Vec2", "box2D.common.math.B2Vec3", "box2D.common.math.B2Mat22",
        "box2D.common.math.B2Mat33", "box2D.common.math.B2Transform", "box2D.common.math.B2Sweep",
        "box2D.common.math.B2Math", "box2D.common.B2Settings", "box2D.common.B2Color", "box2D.collision.B2AABB",
        "box2D.collision.B2RayCastInput", "box2D.collision.B2RayCastOutput", "box2D.collision.B2OBB",
        "box2D.collision.shapes.B2Shape", "box2D.collision.shapes.B2MassData", "box2D.collision.shapes.B2CircleShape",
        "box2D.collision.shapes.B2PolygonShape", "box2D.collision.shapes.B2EdgeShape",
        "box2D.collision.B2DynamicTreeNode", "box2D.collision.B2DynamicTree", "box2D.collision.B2DynamicTreePair",
        "box2D.collision.B2DynamicTreeBroadPhase", "box2D.collision.B2Manifold", "box2D.collision.B2ManifoldPoint",
        "box2D.collision.B2ContactID", "box2D.collision.Features", "box2D.collision.ClipVertex",
        "box2D.collision.B2WorldManifold", "box2D.collision.B2ContactPoint", "box2D.collision.B2Collision",
        "box2D.collision.B2DistanceProxy", "box2D.collision.B2DistanceInput", "box2D.collision.B2DistanceOutput",
        "box2D.collision.B2SimplexCache", "box2D.collision.B2SimplexVertex", "box2D.collision.B2Simplex",
        "box2D.collision.B2Distance", "box2D.collision.B2TOIInput", "box2D.collision.B2SeparationFunction",
        "box2D.collision.B2TimeOfImpact"})
    EXPECT_NE(core::Class::forName(name), nullptr) << name;
}

TEST_F(ByName, BroadPhaseQueriesAndPairsReachScriptObjects) {
  const Dynamic bp = make("box2D.collision.B2DynamicTreeBroadPhase");
  // Makes a unit square from (x, 0) to (x + 1, 1). The corners are set through the handles
  // getField returns, so those must refer to the box's own vectors.
  auto box = [](double x) {
    const Dynamic b = make("box2D.collision.B2AABB");
    call(core::getField(b, core::Name("lowerBound")), "set", {x, 0});
    call(core::getField(b, core::Name("upperBound")), "set", {x + 1, 1});
    return b;
  };
  auto fixtureA = core::make<Recorder>(), fixtureB = core::make<Recorder>();
  // The two squares cover x 0 to 1 and 0.5 to 1.5, so they overlap and form one pair, reported
  // once although both proxies are new.
  const Dynamic pa = call(bp, "createProxy", {box(0), Dynamic(fixtureA)});
  call(bp, "createProxy", {box(0.5), Dynamic(fixtureB)});
  EXPECT_EQ(call(bp, "getUserData", {pa}).asObject(), fixtureA.get());
  auto script = core::make<Recorder>();
  call(bp, "updatePairs", {Dynamic(script)});
  EXPECT_EQ(script->pairs, 1);
  // This box covers x 0.2 to 1.2 and meets both squares, so the callback runs twice.
  call(bp, "query", {Dynamic(script), box(0.2)});
  EXPECT_EQ(script->queries, 2);
  const Dynamic fat = call(bp, "getFatAABB", {pa});
  // The tree stores an enlarged box: the corner given as (0, 0) has moved out by 0.1 on each axis.
  EXPECT_EQ(core::getField(fat, core::Name("lowerBound")).toString(), "(-0.1, -0.1)");

  const Dynamic in = make("box2D.collision.B2RayCastInput", {make("box2D.common.math.B2Vec2", {-5, 0.5}),
                                                            make("box2D.common.math.B2Vec2", {5, 0.5})});
  EXPECT_EQ(thrownBy([&] { call(bp, "rayCast", {Dynamic(), in}); }), "Null Function Pointer");
  // The ray runs along y 0.5 through both squares, so a count of 1 shows that the callback's empty
  // result stopped the cast after the first.
  int hits = 0;
  auto fn = core::Function::make([&](core::Args a) {
    ++hits;
    EXPECT_EQ(core::getField(a[0], core::Name("maxFraction")).toFloat(), 1.0);
    return Dynamic();  // no value ends the cast
  });
  call(bp, "rayCast", {Dynamic(fn), in});
  EXPECT_EQ(hits, 1);

  // A proxy of another broad phase, or an internal node, is refused.
  const Dynamic other = make("box2D.collision.B2DynamicTreeBroadPhase");
  EXPECT_EQ(thrownBy([&] { call(other, "destroyProxy", {pa}); }), "Assertion Failed");
  EXPECT_EQ(thrownBy([&] { call(other, "bufferMove", {pa}); }), "Assertion Failed");
  // The refused calls left the proxy intact, so its own broad phase can still remove it, taking
  // the count from 2 to 1.
  call(bp, "destroyProxy", {pa});
  EXPECT_EQ(call(bp, "getProxyCount").toInt(), 1);
}

TEST_F(ByName, PolygonsFromVectorListsAndTheirOwnVertices) {
  auto list = core::make<core::Array>();
  list->push(make("box2D.common.math.B2Vec2", {0, 0}));
  list->push(make("box2D.common.math.B2Vec2", {2, 2}));
  // A count of 0 means the length of the list, here 2. The segment's centroid is its midpoint, (1,
  // 1).
  const Dynamic seg = callStatic("box2D.collision.shapes.B2PolygonShape", "asArray", {Dynamic(list), 0});
  EXPECT_EQ(core::getField(seg, core::Name("m_centroid")).toString(), "(1, 1)");
  list->push(Dynamic(3));  // not a vector: refused before anything changes
  EXPECT_EQ(thrownBy([&] { call(seg, "setAsArray", {Dynamic(list), 0}); }), "Assertion Failed");
  EXPECT_EQ(call(seg, "getVertexCount").toInt(), 2);

  // A vertex handle writes the polygon's own vertex, also after the arrays have grown.
  const Dynamic v1 = call(seg, "getVertices").as<core::Array>()->get(1);
  // Going from two vertices to four makes the arrays grow while v1 is still held, and the handle
  // must go on referring to vertex 1.
  call(seg, "setAsBox", {1, 1});
  core::setField(*v1.asObject(), core::Name("x"), Dynamic(5.0));
  const Dynamic xf = make("box2D.common.math.B2Transform");
  // The box spans x -1 to 1, so a point at x 4 is inside only if the write through the old handle
  // moved the polygon's own vertex out to x 5.
  EXPECT_TRUE(call(seg, "testPoint", {xf, make("box2D.common.math.B2Vec2", {4, -0.5})}).toBool());
}
