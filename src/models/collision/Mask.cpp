/*
 * Decides which overlap test a pair of masks runs, and keeps the links between a mask, its parent
 * actor and its list true in both directions. Constructors fill a table from class name to test;
 * collide() finds an entry by the other mask's class name and run() turns it into a call of the
 * matching method. A test that hits leaves its result in the fields of the mask it ran on, which
 * may be either of the pair. Scripts reach the same tests through wrappers that check the
 * argument's type first.
 */
#include "models/collision/Mask.h"

#include <algorithm>
#include <cmath>

#include "core/ClassBuilder.h"
#include "core/Maps.h"
#include "core/ThrownString.h"
#include "models/Actor.h"
#include "models/collision/CollisionInfo.h"
#include "models/collision/Grid.h"
#include "models/collision/Hitbox.h"
#include "models/collision/Masklist.h"
#include "models/collision/Pixelmask.h"
#include "utils/PointObject.h"

namespace com::tessary::models::collision {

// Masks and table entries keep the addresses of these names, not copies, so they have to outlive
// every mask.
const core::Name Mask::MASK{"com.tessary.models.collision.Mask"};
const core::Name Mask::HITBOX{"com.tessary.models.collision.Hitbox"};
const core::Name Mask::MASKLIST{"com.tessary.models.collision.Masklist"};
const core::Name Mask::GRID{"com.tessary.models.collision.Grid"};
const core::Name Mask::PIXELMASK{"com.tessary.models.collision.Pixelmask"};

DD_DEFINE_CLASS(Mask, "com.tessary.models.collision.Mask")

Mask::Mask() : _class(&MASK) {
  // Subclass constructors add to these two entries, so any mask can be tested against a bare mask
  // or a list.
  setEntry(MASK, Test::Mask);
  setEntry(MASKLIST, Test::Masklist);
}

// Takes the mask out of the list's and the actor's records, which hold plain pointers and would
// otherwise name a freed mask.
Mask::~Mask() {
  setList(nullptr);
  setParent(nullptr);
}

// The old actor's record is erased before parent is overwritten, since parent is the only way to
// it. Setting the same actor again returns early, so the mask is recorded once.
void Mask::setParent(Actor* a) {
  if (a == parent) return;
  if (parent) std::erase(parent->maskChildren_, this);
  parent = a;
  if (a) a->maskChildren_.push_back(this);
}

void Mask::setList(Masklist* l) {
  if (l == list) return;
  if (list) std::erase(list->linked_, this);
  list = l;
  if (l) l->linked_.push_back(this);
}

// A key already present has its test replaced, so a subclass can override an inherited entry. The
// table has room for four keys and Grid uses all of them: a class needing a fifth needs a larger
// array.
void Mask::setEntry(const core::Name& key, Test test) {
  for (uint8_t i = 0; i < checkCount_; ++i)
    if (*_check[i].key == key) {
      _check[i].test = test;
      return;
    }
  _check[checkCount_++] = Entry{&key, test};
}

// Comparing addresses first settles the usual case, where both sides use the shared constants,
// without comparing text.
const Mask::Entry* Mask::findEntry(const core::Name& key) const {
  for (uint8_t i = 0; i < checkCount_; ++i)
    if (_check[i].key == &key || *_check[i].key == key) return &_check[i];
  return nullptr;
}

// The casts are unchecked. They hold because the entry was chosen by the other mask's exact class
// name, and because the entry was put in by a constructor of the class that this mask is cast to.
bool Mask::run(Test test, Mask& other) {
  switch (test) {
    case Test::Mask:
      return collideMask(other);
    case Test::Masklist:
      return collideMasklist(static_cast<Masklist&>(other));
    case Test::Hitbox:
      return static_cast<Hitbox&>(*this).collideHitbox(static_cast<Hitbox&>(other));
    case Test::GridPixelmask:
      return static_cast<Grid&>(*this).collidePixelmask(static_cast<Pixelmask&>(other));
    case Test::PixelPixelmask:
      return static_cast<Pixelmask&>(*this).collidePixelmask(static_cast<Pixelmask&>(other));
  }
  return false;
}

// When the other's table answers, the roles swap and the result is recorded there. A bare mask has
// no HITBOX entry, so against a Hitbox it is the Hitbox that runs its collideMask and gets
// lastBounds. Two grids find no entry on either side and answer false. Only the receiver's missing
// parent throws.
bool Mask::collide(Mask& other) {
  if (!parent) throw core::ThrownString("Mask must be attached to a parent Entity");
  if (const Entry* e = findEntry(*other._class)) return run(e->test, other);
  if (const Entry* e = other.findEntry(*_class)) return other.run(e->test, *this);
  return false;
}

bool Mask::collideMask(Mask& other) {
  if (!parent || !other.parent) return false;  // a detached side overlaps nothing
  const Actor& a = *parent;
  const Actor& b = *other.parent;
  // Boxes that merely touch do not overlap: with a at 0 and 10 wide and b at 10, the test 10 < 0 +
  // 10 fails.
  if (!boxesOverlap(a.colX, a.colY, a.cacheWidth, a.cacheHeight, b.colX, b.colY, b.cacheWidth, b.cacheHeight))
    return false;
  lastBounds = {a.colX, a.colY, a.cacheWidth, a.cacheHeight};
  setLastChecked(this);
  return true;
}

// The list becomes the receiver, so its own collide() decides the result.
bool Mask::collideMasklist(Masklist& other) { return other.collide(*this); }

// The parent is set first because update() may read it; a null actor detaches the mask without an
// update.
void Mask::assignTo(Actor* actor) {
  setParent(actor);
  if (actor) update();
}

// The corners are taken relative to the actor's currOffset, or to the box corner when there is
// none. For a box 20 by 10, offset (5, 5) and axis (1, 0), the corners project to -5 and 15, which
// become min and max. The axis is not normalized, so a longer one stretches the extent. With a
// null argument or no parent, result keeps its old values.
void Mask::projectMask(const utils::PointObject* axis, CollisionInfo* result) const {
  if (!axis || !result || !parent) return;
  const double ox = parent->currOffset ? parent->currOffset->x : 0;
  const double oy = parent->currOffset ? parent->currOffset->y : 0;
  const double w = parent->cacheWidth, h = parent->cacheHeight;
  double lo = 9999999999.0, hi = -9999999999.0;
  const double corners[4][2] = {{-ox, -oy}, {w - ox, -oy}, {-ox, h - oy}, {w - ox, h - oy}};
  for (const auto& c : corners) {
    const double p = c[0] * axis->x + c[1] * axis->y;
    lo = std::min(lo, p);
    hi = std::max(hi, p);
  }
  result->min = lo;
  result->max = hi;
}

namespace {
// A test called by name: a missing or wrong other mask answers false.
core::Dynamic byName(Mask& m, core::Args a, bool (Mask::*test)(Mask&)) {
  // A call through a pointer to a virtual method still reaches the subclass's override.
  auto* other = core::arg(a, 0).as<Mask>();
  return core::Dynamic(other ? (m.*test)(*other) : false);
}
}  // namespace

void Mask::registerClass() {
  core::ClassBuilder<Mask>(staticClass())
      .ctor<>()
      .computed(
          "parent", [](const Mask& m) { return m.parent; }, [](Mask& m, Actor* a) { m.setParent(a); })
      .field("groupID", &Mask::groupID)
      // Read only: a list written here would not hold the mask, and lists
      // naming each other would send the bounds update round them forever.
      .computed("list", [](const Mask& m) { return m.list; })
      .valueField("lastBounds", &Mask::lastBounds)
      .computed(
          "lastCheckedMask", [](const Mask& m) { return m.lastCheckedMask; },
          [](Mask& m, Mask* named) { m.setLastChecked(named); })
      .field("lastColID", &Mask::lastColID)
      .field("solid", &Mask::solid)
      // The groups as a list of their own: the masks test against the vector, and a
      // write replaces its contents.
      .computed(
          "collideTypes",
          [](const Mask& m) { return core::Array::of(m.collideTypes); },
          [](Mask& m, const core::Ref<core::Array>& groups) {
            // Cleared before the null check, so writing null empties the groups.
            m.collideTypes.clear();
            if (groups)
              for (const core::Dynamic& g : groups->items()) m.collideTypes.push_back(g.toInt());
          })
      .computed("_class", [](const Mask& m) { return m.className().str(); })
      // The dispatch table: the class name of the other mask to its test, which takes
      // that mask (another kind, or a mask without a parent, answers false). The
      // constructors fill the table and nothing changes it afterwards, so by name it
      // is a new map, as other containers fixed once built are; the pair test keeps
      // reading the mask's own table.
      .computed("_check",
                [](const Mask& m) {
                  auto table = core::make<core::StringMap>();
                  // Each function holds a reference to the mask, so a table kept by a script keeps
                  // the mask alive.
                  core::Ref<Mask> self(const_cast<Mask*>(&m));
                  for (uint8_t i = 0; i < m.checkCount_; ++i) {
                    const Entry entry = m._check[i];
                    table->set(entry.key->str(), core::Dynamic(core::Function::make([self, entry](core::Args a) {
                                 Mask* other = core::arg(a, 0).as<Mask>();
                                 // The exact name is compared because run() casts without
                                 // checking. A Grid passed to the HITBOX entry answers false,
                                 // although it derives from Hitbox.
                                 if (!other || !self->parent || !other->parent || *other->_class != *entry.key)
                                   return core::Dynamic(false);
                                 return core::Dynamic(self->run(entry.test, *other));
                               })));
                  }
                  return table;
                })
      .dynamicMethod("collide", [](Mask& m, core::Args a) { return byName(m, a, &Mask::collide); })
      .dynamicMethod("collideMask", [](Mask& m, core::Args a) { return byName(m, a, &Mask::collideMask); })
      .dynamicMethod("collideMasklist",
                     [](Mask& m, core::Args a) {
                       auto* other = core::arg(a, 0).as<Masklist>();
                       return core::Dynamic(other ? m.collideMasklist(*other) : false);
                     })
      .method("assignTo", &Mask::assignTo)
      .method("update", &Mask::update)
      .method("debugDraw", &Mask::debugDraw)
      .method("projectMask", &Mask::projectMask);
}

}  // namespace com::tessary::models::collision
