// Run-time groups and the resource base.

#include <gtest/gtest.h>

#include "models/Resource.h"
#include "models/actor/Group.h"

using com::tessary::models::actor::Group;

namespace {

// The text form keeps a negative id's sign, and sID and toString agree on it. The second half adds
// one actor twice and removes it once: the list still has 2 entries, so addChild accepts
// duplicates and removeChild leaves the list as it was. Code that walks a group's list has to
// expect both repeated and already removed actors.
TEST(Group, TextFormAndListThatNeverForgets) {
  struct Case {
    int32_t id;
    const char* name;
    const char* text;
  };
  for (const Case& c : {Case{2, "Doodads", "[Group 2,Doodads]"}, Case{-2, "Regions", "[Group -2,Regions]"}}) {
    Group g(c.id, c.name);
    EXPECT_EQ(g.sID, c.text);
    EXPECT_EQ(g.toString(), c.text);
    EXPECT_TRUE(g.list->empty());
  }
  auto g = core::make<Group>(3, "Actors");
  auto actor = core::make<core::Array>();
  g->addChild(core::Dynamic(actor));
  g->addChild(core::Dynamic(actor));
  g->removeChild(core::Dynamic(actor));
  ASSERT_EQ(g->list->size(), 2u);
  EXPECT_EQ((*g->list)[1].asObject(), actor.get());
}

// The base text form is id and name with no brackets, unlike a group's, and the third argument, 3,
// does not show up in it.
TEST(Resource, TextFormAndAtlasWithoutAModel) {
  com::tessary::models::Resource r(7, "Door", 3);
  EXPECT_EQ(r.sID, "7,Door");
  EXPECT_EQ(r.toString(), "7,Door");
  EXPECT_FALSE(r.isAtlasActive());
  r.reloadGraphics(-1);  // the base has nothing to load
}

}  // namespace

#include "core/Class.h"
#include "behavior/registerClasses.h"
#include "core/registerClasses.h"
#include "engine/registerClasses.h"
#include "graphics/registerClasses.h"
#include "io/registerClasses.h"
#include "models/registerClasses.h"

namespace {

// Lookup by name works only after the registration calls have run, so all six come before the
// loop.
TEST(ByName, ModelReaderAndLoaderClassesAreRegistered) {
  core::registerClasses();
  com::tessary::graphics::registerClasses();
  com::tessary::models::registerClasses();
  com::tessary::io::registerClasses();
  com::tessary::behavior::registerClasses();
  com::tessary::registerClasses();
  // These names are plain strings, so the compiler cannot notice a renamed or unregistered class.
  // The streamed name tells which entry failed, and EXPECT lets the loop go on to the rest.
  for (const char* name : {"com.tessary.Data", "com.tessary.models.GameModel", "com.tessary.models.Atlas",
                           "com.tessary.models.Resource", "com.tessary.models.actor.ActorType",
                           "com.tessary.models.actor.Group", "com.tessary.io.ActorTypeReader",
                           "com.tessary.behavior.BehaviorInstance", "com.tessary.models.PhysicsMode",
                           "com.tessary.models.Sound", "com.tessary.models.SoundChannel", "com.tessary.models.Font",
                           "com.tessary.models.actor.Sprite", "com.tessary.models.actor.Animation",
                           "com.tessary.io.SpriteReader", "com.tessary.io.SoundReader", "com.tessary.io.FontReader",
                           "com.tessary.io.TilesetReader", "com.tessary.io.BackgroundReader",
                           "com.tessary.models.scene.Tileset", "com.tessary.models.background.ScrollingBackground",
                           "com.tessary.graphics.fonts.BitmapFont", "com.tessary.models.collision.Hitbox"})
    EXPECT_TRUE(core::Class::forName(name)) << name;
}

}  // namespace
