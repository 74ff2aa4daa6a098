// The engine's layer stack: lookups with their fallbacks, the drawing order
// and the front, middle and back layers after inserts, removals and moves,
// tile redraws with pixel snap, game attributes, groups and unit conversion.

#include <gtest/gtest.h>

#include "EngineFakes.h"
#include "TraceCapture.h"
#include "box2D/common/ValueRef.h"
#include "box2D/common/math/B2Vec2.h"
#include "core/Reflect.h"
#include "core/ThrownString.h"
#include "engine/Config.h"
#include "models/Scene.h"
#include "models/actor/Group.h"
#include "models/scene/Layer.h"
#include "models/scene/Tile.h"
#include "models/scene/TileLayer.h"
#include "models/scene/Tileset.h"
#include "models/scene/layers/BackgroundLayer.h"
#include "platform/display/BitmapData.h"

namespace engine_test {
namespace {

namespace ms = com::tessary::models::scene;
using box2D::common::math::B2Vec2;

// Fixture for the stack tests. The four-layer stack is not built in a set-up step: a test that
// wants it calls fourLayers() first, and the pixel snap test leaves it out to register a single
// layer of its own.
class LayerStack : public EngineTest {
 protected:
  // Only builds the layer; the caller still has to insert or register it. The 4 by 4 tile layer
  // takes the engine's scene, so the engine and its scene must exist by now.
  core::Ref<ms::Layer> actorLayer(int32_t id, const std::string& name) {
    return core::make<ms::Layer>(id, name, 0, 1, 1, 1, 10,
                                 core::make<ms::TileLayer>(id, engine->scene.get(), 4, 4));
  }
  // From the back: A (0), background 7, B (1), C (5).
  void fourLayers() {
    // The scene's own default layer makes way.
    engine->removeLayer(engine->getLayerById(0, false));
    // The IDs differ from the positions on purpose: C has ID 5 but order 3, so a mix-up of the two
    // shows in the tests.
    a = actorLayer(0, "A");
    bg = core::make<ms::layers::BackgroundLayer>(7, "sky", 0, 0, 0, 1, 10, -1, false);
    b = actorLayer(1, "B");
    c = actorLayer(5, "C");
    for (const core::Ref<ms::layers::RegularLayer>& l :
         std::vector<core::Ref<ms::layers::RegularLayer>>{a, bg, b, c})
      engine->insertLayer(l, engine->getNumberOfLayers());
  }
  // Reads the positions 0 to n - 1 and dereferences each entry, so it relies on layersToDraw
  // having no gaps after a change to the stack.
  std::vector<int32_t> drawingOrder() const {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < engine->getNumberOfLayers(); ++i)
      ids.push_back(engine->layersToDraw->get(i).as<ms::layers::RegularLayer>()->ID);
    return ids;
  }
  // These references keep a layer alive after removeLayer, so a test can still compare against it.
  core::Ref<ms::Layer> a, b, c;
  core::Ref<ms::layers::BackgroundLayer> bg;
};

TEST_F(LayerStack, FrontMiddleAndBackFollowTheStack) {
  fourLayers();
  EXPECT_EQ(drawingOrder(), (std::vector<int32_t>{0, 7, 1, 5}));
  // The background takes a place in the drawing order, though the middle layer is counted over
  // actor layers alone.
  EXPECT_EQ(bg->order, 1);
  EXPECT_EQ(engine->bottomLayer, a);
  EXPECT_EQ(engine->middleLayer, b);  // floor(3 / 2): the second actor layer from the back
  EXPECT_EQ(engine->topLayer, c);
  // One above the highest ID in use, and the background's 7 counts.
  EXPECT_EQ(engine->getNextLayerID(), 8);
  // Inserting an actor layer at the back makes it the back layer.
  auto d = actorLayer(2, "D");
  engine->insertLayer(d, 0);
  EXPECT_EQ(engine->bottomLayer, d);
  // Each older layer moves up by one: A from 0 to 1, C from 3 to 4.
  EXPECT_EQ(a->order, 1);
  EXPECT_EQ(c->order, 4);
  EXPECT_EQ(engine->layersByName->get("D").as<ms::Layer>(), d.get());
}

TEST_F(LayerStack, MovingAndRemovingRenumberTheRest) {
  fourLayers();
  // A position past the end is clamped to the last of the four, 3; the -4 below is clamped to 0 in
  // the same way.
  engine->moveLayerToOrder(a.get(), 100);
  EXPECT_EQ(a->order, 3);
  EXPECT_EQ(drawingOrder(), (std::vector<int32_t>{7, 1, 5, 0}));
  EXPECT_EQ(engine->topLayer, a);
  engine->moveLayerToOrder(a.get(), -4);
  EXPECT_EQ(a->order, 0);
  // Removing the front layer drops its drawing order.
  engine->removeLayer(c.get());
  EXPECT_EQ(engine->getNumberOfLayers(), 3);
  EXPECT_EQ(drawingOrder(), (std::vector<int32_t>{0, 7, 1}));
  // C was drawn at 3; an entry left under that key would keep a removed layer in the drawing
  // table.
  EXPECT_FALSE(engine->layersToDraw->exists(3));
  EXPECT_EQ(engine->topLayer, b);
  EXPECT_FALSE(engine->layers->exists(5));
  EXPECT_EQ(engine->interactiveLayers->size(), 2u);
  engine->removeLayer(bg.get());
  EXPECT_EQ(engine->backgroundLayers->size(), 0u);
  // With 7 and 5 gone the highest ID left is B's 1, so IDs of removed layers are handed out again.
  EXPECT_EQ(engine->getNextLayerID(), 2);
}

TEST_F(LayerStack, AChildOfTheSceneThatIsNoLayerIsRefused) {
  fourLayers();
  // Put there by name, as a script could.
  const auto stray = core::make<platform::display::Sprite>();
  // The sprite at index 1 pushes the background to 2 and C to 4. A refresh that renumbered as it
  // went, before checking every child, would leave those orders behind.
  engine->master->addChildAt(stray, 1);
  try {
    engine->refreshLayers();
    ADD_FAILURE() << "the stack was refreshed around a sprite";
  } catch (const core::ThrownString& e) {
    EXPECT_EQ(e.text(), "Invalid Cast");
  }
  // The bookkeeping stays as it was.
  EXPECT_EQ(bg->order, 1);
  EXPECT_EQ(c->order, 3);
  EXPECT_EQ(engine->layersToDraw->get(3).as<ms::Layer>(), c.get());
  EXPECT_FALSE(engine->layersToDraw->exists(4));
  // The children were A, sprite, background, B, C. Taking A out and putting it back at index 3
  // gives sprite, background, B, A, C, and only then does the refresh throw.
  EXPECT_THROW(engine->moveLayerToOrder(a.get(), 3), core::ThrownString);
  // The move itself was made; without the stray child the stack refreshes.
  engine->master->removeChild(stray.get());
  engine->refreshLayers();
  EXPECT_EQ(drawingOrder(), (std::vector<int32_t>{7, 1, 0, 5}));
}

// One lookup with the exact trace lines it must write; an empty list means it must stay silent.
// Where givesTop is false, the loop leaves the result unchecked.
struct Lookup {
  const char* name;
  std::function<core::Object*(Engine&)> call;
  std::vector<std::string> traces;
  bool givesTop;
};

TEST_F(LayerStack, LookupsFallBackToTheTopLayer) {
  fourLayers();
  const std::vector<Lookup> cases{
      {"by id",
       [](Engine& e) { return e.getLayerById(99); },
       {"Layer ID \"99\" does not exist", "Assuming top layer"},
       true},
      {"by id, quiet", [](Engine& e) { return e.getLayerById(99, false); }, {}, false},
      {"hud id", [](Engine& e) { return e.getLayerById(-1); }, {}, false},
      {"by name",
       [](Engine& e) { return e.getLayerByName("none"); },
       {"Layer name \"none\" does not exist", "Assuming top layer"},
       true},
      {"by order",
       [](Engine& e) { return e.getLayerByOrder(5); },
       {"Layer order identifier \"5\" is not FRONT, MIDDLE, or BACK.", "Assuming top layer"},
       true},
      {"by text", [](Engine& e) { return e.getLayer(0, "x"); }, {}, false},
  };
  for (const auto& l : cases) {
    // A new capture for each case, so the lines of one lookup don't count towards the next.
    TraceCapture traces;
    core::Object* found = l.call(*engine);
    EXPECT_EQ(traces.lines, l.traces) << l.name;
    if (l.givesTop) {
      EXPECT_EQ(found, c.get()) << l.name;
    }
  }
  // Text that is no number reads as layer 0.
  EXPECT_EQ(engine->getLayer(0, "x"), a.get());
  // The first argument picks the kind of lookup: 0 reads the text as an ID, 1 takes it as a name.
  EXPECT_EQ(engine->getLayer(1, "B"), b.get());
  EXPECT_EQ(engine->getLayerByOrder(Engine::BACK), a.get());
}

TEST_F(LayerStack, WithPixelSnapTilesRedrawOnlyWhenTheCameraCrossesACell) {
  // A static setting that outlives the engine, hence the reset at the end of the test.
  com::tessary::Config::pixelsnap = true;
  Engine::SCALE = 1;
  engine->scene->tileWidth = engine->scene->tileHeight = 32;
  auto tileset = core::make<ms::Tileset>(5, -1, "", 1, 1, 32, 32, true, std::vector<core::Ref<ms::Tile>>());
  tileset->tiles.push_back(ms::Tile::create(0, -1, "", 0, {100}, nullptr, nullptr, tileset.get()));
  tileset->pixels = platform::display::BitmapData::create(32, 32, true, 0);
  tileset->setupFLTileset();
  auto layer = actorLayer(0, "ground");
  // Four tiles of 32 fill the top row up to x = 128, so some are still in view at the furthest
  // camera position, 40.
  for (int col = 0; col < 4; ++col) layer->tiles->setTileAt(0, col, tileset->tiles[0]);
  // Written straight into the tables instead of through insertLayer; key 0 is the layer's ID.
  engine->layers->set(0, core::Dynamic(layer));
  engine->interactiveLayers->push(core::Dynamic(layer));
  ms::Tile& tile = *tileset->tiles[0];
  // A drawn tile clears its change mark: the mark tells whether a redraw ran.
  auto redrawnAt = [&](double x) {
    Engine::cameraX = x;
    // Set again before every frame, so a mark found cleared can only come from this frame's draw.
    tile.updateSource = true;
    engine->update(10);
    engine->draw();
    return !tile.updateSource;
  };
  EXPECT_TRUE(redrawnAt(0));  // the first draw
  EXPECT_FALSE(redrawnAt(10));
  EXPECT_FALSE(redrawnAt(31));
  // 32 / 32 enters cell 1, while 10 and 31 were still in cell 0; 40 stays in cell 1.
  EXPECT_TRUE(redrawnAt(32));
  EXPECT_FALSE(redrawnAt(40));
  com::tessary::Config::pixelsnap = false;
}

TEST_F(EngineTest, GameAttributesGroupsAndUnits) {
  engine->setGameAttribute("life", core::Dynamic(3));
  EXPECT_EQ(engine->getGameAttribute("life").toInt(), 3);
  EXPECT_TRUE(engine->getGameAttribute("none").isNull());
  engine->groups->set(3, core::Dynamic(core::make<com::tessary::models::actor::Group>(3, "Actors")));
  engine->reverseGroups->set("Actors", engine->groups->get(3));
  // An unknown name falls back to group 3, whereas an unknown ID without an actor gives null.
  EXPECT_EQ(engine->getGroupByName("nobody")->ID, 3);
  EXPECT_EQ(engine->getGroup(-1000), nullptr);
  // The vector converts in place, also by name.
  B2Vec2 v(30, -10);
  // Ten pixels make one physical unit, so (30, -10) becomes (3, -1). The returned reference is the
  // argument itself.
  EXPECT_EQ(&Engine::vToPhysicalUnits(v), &v);
  EXPECT_EQ(v.x, 3);
  EXPECT_EQ(v.y, -1);
  // A call by name passes objects, so the vector travels in a holder. The same holder must come
  // back with its content changed: 2.5 * 10 = 25.
  auto held = core::make<box2D::common::ValueRef<B2Vec2>>(B2Vec2(2.5, 1));
  const std::vector<core::Dynamic> args{core::Dynamic(held)};
  core::Dynamic back = core::callStatic(Engine::staticClass(), "vToPixelUnits", args);
  EXPECT_EQ(back.asObject(), held.get());
  EXPECT_EQ(held->value().x, 25);
  EXPECT_EQ(Engine::toPhysicalUnits(25), 2.5);
  engine->setOffscreenTolerance(10, 20, 30, 40);
  // The second argument is the left padding and the third the bottom one; four different values
  // expose a swapped pair.
  EXPECT_EQ(Engine::paddingLeft, 20);
  EXPECT_EQ(Engine::paddingBottom, 30);
}

}  // namespace
}  // namespace engine_test
