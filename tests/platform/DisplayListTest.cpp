// The display tree: child list operations and their errors, display-list
// events, the decomposed transform, bounds, and reflection by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Dynamic.h"
#include "core/Reflect.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/EventNames.h"
#include "platform/sys/PlatformError.h"
#include "PlatformTestEnvironment.h"
#include "support/AllocationCounter.h"

namespace platform::test {
namespace {

using core::make;
using core::Ref;
using display::DisplayObject;
using display::Sprite;
using sys::PlatformError;

// Runs f and returns the kind of the PlatformError it throws. Generic is also the answer when
// nothing is thrown, so a case that expects Generic could not tell the two apart; the table below
// expects only Range and Argument. Other exceptions pass through and fail the test.
PlatformError::Kind kindOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const PlatformError& e) {
    return e.kind;
  }
  return PlatformError::Kind::Generic;
}

TEST(DisplayList, ChildOperationsAndTheirErrors) {
  auto box = make<Sprite>();
  auto a = make<Sprite>(), b = make<Sprite>(), c = make<Sprite>();
  a->setName("a"), b->setName("b"), c->setName("c");
  box->addChild(a);
  box->addChild(b);
  box->addChildAt(c, 0);  // c a b
  EXPECT_EQ(box->getChildAt(0), c);
  EXPECT_EQ(box->getChildIndex(b.get()), 2);
  EXPECT_EQ(box->getChildByName("a"), a.get());
  // Reading outside the list gives null, while the calls below that change the list throw a Range
  // error for a bad index.
  EXPECT_EQ(box->getChildAt(3), nullptr);
  EXPECT_EQ(box->getChildAt(-1), nullptr);
  box->setChildIndex(c.get(), 2);  // a b c
  EXPECT_EQ(box->getChildAt(2), c);
  box->swapChildren(a.get(), c.get());  // c b a
  EXPECT_EQ(box->getChildAt(0), c);
  box->swapChildrenAt(0, 1);  // b c a
  EXPECT_EQ(box->getChildAt(0), b);
  // The index is checked against the count while b is still in the list, so 3 is allowed; once b
  // has left its old place the top is index 2.
  box->addChildAt(b, 3);  // re-adding at the count: moves to the top
  EXPECT_EQ(box->getChildAt(2), b);
  EXPECT_EQ(box->numChildren(), 3);

  struct Case {
    const char* what;
    std::function<void()> f;
    PlatformError::Kind kind;
  };
  auto stranger = make<Sprite>();
  // The cases share one tree and nothing resets it between them, which works only because each
  // failed call must leave it as it was. Index 3 is refused by setChildIndex although addChildAt
  // accepted it above: an existing child can only go to places 0 to 2. The last two cases would
  // make the tree contain itself.
  const Case cases[] = {
      {"addChildAt past the end", [&] { box->addChildAt(stranger, 5); }, PlatformError::Kind::Range},
      {"addChildAt negative", [&] { box->addChildAt(stranger, -1); }, PlatformError::Kind::Range},
      {"removeChildAt past the end", [&] { box->removeChildAt(3); }, PlatformError::Kind::Range},
      {"setChildIndex past the end", [&] { box->setChildIndex(a.get(), 3); }, PlatformError::Kind::Range},
      {"removeChild of a stranger", [&] { box->removeChild(stranger.get()); }, PlatformError::Kind::Argument},
      {"swapChildren with a stranger", [&] { box->swapChildren(a.get(), stranger.get()); }, PlatformError::Kind::Argument},
      {"setChildIndex of a stranger", [&] { box->setChildIndex(stranger.get(), 0); }, PlatformError::Kind::Argument},
      {"add into itself", [&] { box->addChild(box); }, PlatformError::Kind::Argument},
      {"add an ancestor into a descendant", [&] { a->addChild(box); }, PlatformError::Kind::Argument},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.what);
    EXPECT_EQ(kindOf(cs.f), cs.kind);
    EXPECT_EQ(box->numChildren(), 3);  // nothing changed
    EXPECT_EQ(stranger->parent(), nullptr);
  }
  // Moving a child to another parent takes it out of the first.
  stranger->addChild(a);
  EXPECT_EQ(a->parent(), stranger.get());
  EXPECT_EQ(box->numChildren(), 2);
  EXPECT_TRUE(box->contains(c.get()));
  EXPECT_FALSE(box->contains(a.get()));
  box->removeChildren();
  EXPECT_EQ(box->numChildren(), 0);
  EXPECT_EQ(c->parent(), nullptr);
}

TEST(DisplayList, DisplayListEventsInOrderAndListenersMayChangeTheTree) {
  std::vector<std::string> log;
  auto root = make<Sprite>(), child = make<Sprite>(), grandchild = make<Sprite>();
  root->setName("root"), child->setName("child"), grandchild->setName("grand");
  child->addChild(grandchild);
  auto watch = [&](const Ref<Sprite>& s) {
    for (const char* t : {events::names::ADDED, events::names::ADDED_TO_STAGE, events::names::REMOVED,
                          events::names::REMOVED_FROM_STAGE}) {
      Sprite* self = s.get();  // a Ref here would keep the sprite alive through its own listener
      // self and t change with each pass, so they are captured by value; log is shared and
      // outlives the sprites. The on or off suffix records whether the stage was already set at
      // the moment the listener ran.
      s->addEventListener(t, [&log, self, t](events::Event&) {
        log.push_back(self->name() + " " + t + (self->stage() ? " on" : " off"));
      });
    }
  };
  watch(root), watch(child), watch(grandchild);
  // Only the sprite being added hears the event: neither root nor the grandchild logs anything,
  // although both are watched.
  root->addChild(child);
  EXPECT_EQ(log, std::vector<std::string>{"child added off"});
  log.clear();
  stage().addChild(root);
  // The added event comes before root has a stage, hence off. The whole branch is then told parent
  // first, and each sprite already sees the stage.
  EXPECT_EQ(log, (std::vector<std::string>{"root added off", "root addedToStage on", "child addedToStage on",
                                           "grand addedToStage on"}));
  log.clear();
  root->removeChild(child.get());
  // Both removal events run while the stage is still set, so listeners can still use it; it is
  // null only after removeChild returns.
  EXPECT_EQ(log, (std::vector<std::string>{"child removed on", "child removedFromStage on",
                                           "grand removedFromStage on"}));
  EXPECT_EQ(grandchild->stage(), nullptr);

  // A listener that adds a sibling while the subtree is connected.
  log.clear();
  auto late = make<Sprite>();
  // The child is off the list at this point, so this listener first runs when it is added again
  // below. It then changes root's child list while that add is still in progress, and the late
  // sprite must end up on the stage as well.
  child->addEventListener(events::names::ADDED_TO_STAGE, [&](events::Event&) { root->addChild(late); });
  root->addChild(child);
  EXPECT_EQ(root->numChildren(), 2);
  EXPECT_EQ(late->stage(), &stage());
  clearStage();
  EXPECT_EQ(late->stage(), nullptr);
}

TEST(DisplayList, SwappingASubtreeOnTheStageAllocatesNothingOnceWarm) {
  // An actor's switch of animation: one child out, another in, nobody listening.
  auto holder = make<Sprite>();
  Ref<Sprite> poses[2] = {make<Sprite>(), make<Sprite>()};
  for (auto& p : poses) p->addChild(make<display::Shape>());
  stage().addChild(holder);
  // Puts pose i into the holder after taking the other one out. The parent check is needed for the
  // very first call, when the other pose was never added and removeChild would throw.
  auto swap = [&](int i) {
    if (poses[1 - i]->parent()) holder->removeChild(poses[1 - i].get());
    holder->addChild(poses[i]);
  };
  // One swap each way lets both poses enter the stage and one leave it, so storage that grows on
  // first use is in place before the count is taken.
  swap(0), swap(1);
  const uint64_t before = testsupport::allocations();
  // The warm-up ended with pose 1 in, so starting at 0 makes each of the ten steps a real
  // exchange. The last step is i = 9, which leaves pose 1 on the stage, as checked below.
  for (int i = 0; i < 10; ++i) swap(i % 2);
  EXPECT_EQ(testsupport::allocations() - before, 0u);
  EXPECT_EQ(poses[1]->getChildAt(0)->stage(), &stage());
  EXPECT_EQ(poses[0]->getChildAt(0)->stage(), nullptr);
  clearStage();
}

TEST(DisplayList, PropertiesAndDecomposedMatrix) {
  auto s = make<Sprite>();
  s->setRotation(270);
  // Angles are brought into the range above -180 and up to 180, so 270 becomes -90 and -180 reads
  // back as 180.
  EXPECT_DOUBLE_EQ(s->rotation(), -90);
  s->setRotation(-180);
  EXPECT_DOUBLE_EQ(s->rotation(), 180);
  s->setAlpha(2);
  EXPECT_EQ(s->alpha(), 1);
  s->setAlpha(std::nan(""));
  // NaN fails every ordinary comparison, so a plain clamp could let it through; here it has to end
  // as 0.
  EXPECT_EQ(s->alpha(), 0);
  // A skewed matrix is kept verbatim; the properties read back decomposed.
  s->setMatrix({2, 0, 0.5, -3, 7, 8});
  EXPECT_EQ(s->x(), 7);
  EXPECT_DOUBLE_EQ(s->scaleX(), 2);
  // The vertical scale is the length of (c, d) = (0.5, -3), about 3.04. It is negative because the
  // determinant, 2 * -3, is negative, which means the matrix mirrors.
  EXPECT_DOUBLE_EQ(s->scaleY(), -std::sqrt(0.25 + 9));
  EXPECT_EQ(s->matrix().c, 0.5);
  s->setX(1);  // only tx changes
  EXPECT_EQ(s->matrix().c, 0.5);
  s->setRotation(0);  // rebuilt from the decomposed values: skew dropped
  EXPECT_EQ(s->matrix().c, 0);
  EXPECT_EQ(s->matrix().tx, 1);
}

TEST(DisplayList, BoundsInOwnAndOtherSpaces) {
  auto outer = make<Sprite>();
  outer->setX(100);
  outer->setScaleX(2);
  auto shape = make<display::Shape>();
  shape->graphics().lineStyle(4, 0);
  shape->graphics().beginFill(0xFF0000);
  shape->graphics().drawRect(10, 20, 30, 40);
  shape->graphics().endFill();
  shape->setX(5);
  outer->addChild(shape);
  EXPECT_EQ(shape->getBounds(nullptr), geom::Rectangle(8, 18, 34, 44));
  EXPECT_EQ(shape->getRect(nullptr), geom::Rectangle(10, 20, 30, 40));
  EXPECT_EQ(shape->getBounds(outer.get()), geom::Rectangle(13, 18, 34, 44));
  EXPECT_EQ(outer->getBounds(nullptr), geom::Rectangle(13, 18, 34, 44));
  auto top = make<Sprite>();
  top->addChild(outer);
  // The bounds are 13 to 47 inside outer. Its scale of 2 and offset of 100 turn the left edge into
  // 100 + 2 * 13 = 126 and the width into 68.
  EXPECT_EQ(outer->getBounds(top.get()), geom::Rectangle(126, 18, 68, 44));
  EXPECT_DOUBLE_EQ(outer->width(), 68);
  // The new scale is 34 / 34 = 1, worked out from the content and not from the current width of
  // 68, so the old scale has no influence.
  outer->setWidth(34);  // from the unscaled content width
  EXPECT_DOUBLE_EQ(outer->scaleX(), 1);
  // Taken off the list, an object keeps its scaled size.
  outer->setScaleY(0.5);
  top->removeChild(outer.get());
  EXPECT_DOUBLE_EQ(outer->width(), 34);
  EXPECT_DOUBLE_EQ(outer->height(), 22);
  top->addChild(outer);
  // The scale goes back to 1 and outer back under top, so that the checks below start from a known
  // state.
  outer->setScaleY(1);
  // No content: a point at the origin; a scroll rectangle gives its size.
  auto empty = make<Sprite>();
  empty->setX(3);
  top->addChild(empty);
  EXPECT_EQ(empty->getBounds(top.get()), geom::Rectangle(3, 0, 0, 0));
  outer->setScrollRect(geom::Rectangle(0, 0, 10, 5));
  // The scroll rectangle takes the place of the content bounds, although the shape inside is 34 by
  // 44.
  EXPECT_EQ(outer->getBounds(nullptr), geom::Rectangle(0, 0, 10, 5));
  // An image's bounds.
  auto bm = make<display::Bitmap>(display::BitmapData::create(7, 9));
  EXPECT_EQ(bm->getBounds(nullptr), geom::Rectangle(0, 0, 7, 9));
}

TEST(DisplayList, MembersAreReachableByName) {
  auto s = make<Sprite>();
  core::setField(*s, "x", 12.5);
  core::setField(*s, "alpha", 0.25);
  core::setField(*s, "name", std::string("hero"));
  EXPECT_EQ(s->x(), 12.5);
  EXPECT_EQ(s->alpha(), 0.25);
  EXPECT_EQ(core::getField(*s, "name").toString(), "hero");
  auto parent = make<Sprite>();
  parent->addChild(s);
  EXPECT_EQ(core::getField(*parent, "numChildren").toInt(), 1);
  // The parent comes back as the same object, compared by address, so reading it by name does not
  // make a copy.
  EXPECT_EQ(core::getField(*s, "parent").asObject(), parent.get());
  // visible was never set here, so this also fixes its default as true.
  EXPECT_TRUE(core::getField(*s, "visible").toBool());
  EXPECT_EQ(s->toString(), "[object Sprite]");
}

}  // namespace
}  // namespace platform::test
