// The actor reached by name: its field list, the shape property, methods
// with their defaults, the conversions of written values and the statics.
#include <gtest/gtest.h>

#include "core/ThrownString.h"

#include <set>
#include <string>
#include <vector>

#include "core/Reflect.h"
#include "engine/Engine.h"
#include "models/Actor.h"
#include "models/PhysicsMode.h"
#include "models/actor/Animation.h"
#include "models/collision/Hitbox.h"
#include "platform/display/Sprite.h"
#include "support/SceneBuilder.h"

namespace {

using com::tessary::models::Actor;
using core::Dynamic;
using core::make;
using core::Ref;

// Actor's own list fills indexes 0 to 116, so the base's fields must begin at index 117. A field
// added to Actor moves both the count and that offset, and may change the first four or last three
// names as well.
TEST(ActorByName, FieldsInDeclarationOrderThenTheBase) {
  scenebuilder::registerAllOnce();
  const std::vector<std::string> fields = Actor::staticClass().allFieldNames();
  // This stops the test on a short list, because the ranges built from begin() + 4 and begin() +
  // 117 would otherwise run past its end.
  ASSERT_GT(fields.size(), 120u);
  EXPECT_EQ(std::vector<std::string>(fields.begin(), fields.begin() + 4),
            (std::vector<std::string>{"engine", "createTime", "ID", "groupID"}));
  const std::vector<std::string>& own = Actor::staticClass().fieldNames();
  EXPECT_EQ(own.size(), 117u);
  EXPECT_EQ(std::vector<std::string>(own.end() - 3, own.end()),
            (std::vector<std::string>{"simpleCollisions", "collidedList", "listChecked"}));
  ASSERT_EQ(Actor::staticClass().parent(), &platform::display::Sprite::staticClass());
  EXPECT_EQ(std::vector<std::string>(fields.begin() + 117, fields.end()),
            platform::display::Sprite::staticClass().allFieldNames());
  // Drawing into a drawing context joins once the context class exists.
  EXPECT_EQ(Actor::staticClass().methodNames().size(), 198u);
  // Static functions and static variables share one list: createBox stands between lastCollided
  // and manifold, so the order checked covers both kinds together.
  EXPECT_EQ(Actor::staticClass().staticNames(),
            (std::vector<std::string>{"resetStatics", "GROUP_OFFSET", "recycledAnimation", "lastCollided", "createBox",
                                      "manifold", "scaleShape"}));
}

TEST(ActorByName, ConversionsOfWrittenValues) {
  scenebuilder::Scene scene;
  Actor::Args args;
  args.physicsMode = com::tessary::models::PhysicsMode::SIMPLE_PHYSICS;
  Ref<Actor> a = scene.actor(args);
  core::Object& o = *a;
  // Writes by name convert to the field's type. 7.9 is cut to 7 rather than rounded to 8, and 0.5
  // becomes false, although a plain C++ conversion to bool would make it true.
  core::setField(o, "ID", Dynamic(7.9));
  EXPECT_EQ(a->ID, 7);
  core::setField(o, "paused", Dynamic(0.5));
  EXPECT_FALSE(a->paused);
  // An object of the wrong class leaves null in a typed field; it neither throws nor keeps the old
  // pointer.
  core::setField(o, "engine", Dynamic(make<core::Array>()));
  EXPECT_EQ(a->engine, nullptr);
  a->engine = &scene.engine();

  // "shape" answers only with property access; writing it attaches.
  EXPECT_NE(core::getField(o, "shape").asObject(), a->_mask.get());
  EXPECT_EQ(core::getField(o, "shape", true).asObject(), a->_mask.get());
  auto box = make<com::tessary::models::collision::Hitbox>(4, 4);
  // With the last argument true the write goes through the property, which makes the actor the
  // box's parent. The write to "_mask" below stores the mask alone, so its parent stays null.
  core::setField(o, "shape", Dynamic(box), true);
  EXPECT_EQ(box->parent, a.get());
  auto other = make<com::tessary::models::collision::Hitbox>(4, 4);
  core::setField(o, "_mask", Dynamic(other));
  EXPECT_EQ(other->parent, nullptr);
}

// Each call passes an empty argument list, so a method must cope with its defaults both on a live
// actor and on a destroyed one.
TEST(ActorByName, EveryMethodCanBeCalledWithItsDefaults) {
  scenebuilder::Scene scene;
  for (int32_t mode : {0, 1, 2}) {
    Ref<Actor> a = scene.place(scene.type(10 + mode, 3, scene.sprite(16, 16), mode), 10, 10);
    const std::set<std::string> skip = {"destroy", "die"};  // called last
    // A shape of no size is refused before any fixture is made.
    auto call = [&](const std::string& m, const char* when) {
      // In mode 0 these two throw in both passes, before and after destroy; in modes 1 and 2 the
      // same calls return quietly.
      if (mode == 0 && (m == "addPolygonalShape" || m == "addRectangularShape"))
        EXPECT_THROW(core::callMethod(*a, m, {}), core::ThrownString) << m << when << mode;
      else
        EXPECT_NO_THROW(core::callMethod(*a, m, {})) << m << when << mode;
    };
    for (const std::string& m : Actor::staticClass().methodNames())
      if (!skip.count(m)) call(m, " in mode ");
    core::callMethod(*a, "die", {});
    core::callMethod(*a, "destroy", {});
    // This pass leaves nothing out, so die and destroy run a second time here and must tolerate an
    // actor that is already gone. The Ref keeps the object itself alive meanwhile.
    for (const std::string& m : Actor::staticClass().methodNames()) call(m, " after destroy, mode ");
  }
}

TEST(ActorByName, ResetKeepsTheBlankAnimationAndRenewsTheManifold) {
  scenebuilder::Scene scene;
  Ref<Actor> a = scene.actor({});
  auto blank = Actor::recycledAnimation;
  auto manifold = Actor::manifold;
  // Given a value first, since a null after the reset would otherwise prove nothing.
  Actor::lastCollided = a;
  Actor::resetStatics();
  EXPECT_EQ(Actor::recycledAnimation, blank);
  EXPECT_NE(Actor::manifold, manifold);
  EXPECT_EQ(Actor::lastCollided, nullptr);
  // A manifold nulled by name is made anew when a contact is read.
  core::setStatic(Actor::staticClass(), "manifold", Dynamic());
  EXPECT_EQ(Actor::manifold, nullptr);
}

}  // namespace
