#include "models/collision/Masklist.h"

#include <algorithm>

#include "core/Array.h"
#include "core/ClassBuilder.h"
#include "core/ThrownString.h"
#include "models/Actor.h"
#include "models/ActorCasts.h"
#include "models/GameModel.h"
#include "models/collision/Grid.h"

namespace com::tessary::models::collision {

DD_DEFINE_CLASS(Masklist, "com.tessary.models.collision.Masklist")

namespace {

// A member test runs the members' own tests, which may be lists: lists that
// hold each other by name would recurse until the stack ran out.
constexpr int kMaxMasklistNesting = 64;
int masklistNesting = 0;

struct MasklistNestingGuard {
  MasklistNestingGuard() {
    if (masklistNesting >= kMaxMasklistNesting) throw core::ThrownString("Mask lists nest too deep: a list holds itself");
    ++masklistNesting;
  }
  ~MasklistNestingGuard() { --masklistNesting; }
  MasklistNestingGuard(const MasklistNestingGuard&) = delete;
  MasklistNestingGuard& operator=(const MasklistNestingGuard&) = delete;
};

// A member as a mask, for the tests that walk the members on every step: the
// kinds a list holds are told by their exact class before the checked cast,
// which searches the class graph.
Mask* member(const core::Dynamic& d) noexcept {
  core::Object* o = d.asObject();
  if (!o) return nullptr;
  const core::Class& c = o->getClass();
  if (&c == &Hitbox::staticClass()) return static_cast<Hitbox*>(o);
  if (&c == &Grid::staticClass()) return static_cast<Grid*>(o);
  if (&c == &Masklist::staticClass()) return static_cast<Masklist*>(o);
  return dynamic_cast<Mask*>(o);
}

}  // namespace

Masklist::Masklist(const std::vector<core::Ref<Mask>>& masks, Actor* owner) {
  setClass(MASKLIST);
  solid = false;
  setParent(owner);
  for (const auto& m : masks) add(m.get());
}

Masklist::~Masklist() {
  for (Mask* m : linked_) m->list = nullptr;
  linked_.clear();
}

int32_t Masklist::resolveGroup(Mask& m) {
  if (m.groupID == GameModel::INHERIT_GROUP_ID && m.parent) m.groupID = m.parent->groupID;
  return m.groupID;
}

bool Masklist::holdsOrIs(const Mask* mask) const {
  // The lists above this one, through the lists each was added to; add
  // refuses a mask among them, so that chain has no loop.
  for (const Mask* l = this; l; l = l->list)
    if (l == mask) return true;
  return false;
}

Mask* Masklist::add(Mask* mask) {
  if (!dynamic_cast<Hitbox*>(mask)) return mask;
  // This list or one above it as a member would make the bounds update,
  // which tells the list above, go round forever.
  if (holdsOrIs(mask)) throw core::ThrownString("A mask list cannot hold itself");
  _masks->set(_count, core::Dynamic(mask));
  ++_count;
  mask->setList(this);
  mask->setParent(parent);
  solid = solid || mask->solid;
  update();
  if (mask->groupID == GameModel::INHERIT_GROUP_ID && parent) mask->groupID = parent->groupID;
  GameModel* model = GameModel::instance.get();
  if (model && model->groupsCollidesWith) {
    if (auto* groups = model->groupsCollidesWith->get(mask->groupID).as<core::Array>())
      for (const core::Dynamic& g : groups->items()) {
        const int32_t id = g.toInt();
        if (std::find(collideTypes.begin(), collideTypes.end(), id) == collideTypes.end()) collideTypes.push_back(id);
      }
  }
  return mask;
}

void Masklist::detach(Mask& m, bool keepParent) {
  if (m.list == this) m.setList(nullptr);
  if (!keepParent) m.setParent(nullptr);
  forget(&m);
}

Mask* Masklist::remove(Mask* mask) {
  if (!mask || !_masks->contains(core::Dynamic(mask))) return mask;
  core::Ref<Mask> keep(mask);  // the list may hold the only reference
  core::Ref<core::Array> masks = _masks;
  _temp->clear();
  for (const core::Dynamic& m : masks->items()) {
    if (m.holds(mask)) {
      detach(*mask, false);
      // Members taken out by name leave the count above the list's length;
      // it never goes below an empty list's.
      if (_count > 0) --_count;
    } else {
      _temp->push(m);
    }
  }
  _masks.swap(_temp);
  _temp->clear();
  update();
  return mask;
}

void Masklist::removeAt(int32_t index) {
  if (_count <= 0) return;
  const int32_t i = index % _count;
  if (i < 0 || i >= _masks->get_length()) return;
  core::Ref<Mask> m = (*_masks)[static_cast<size_t>(i)].asRef<Mask>();
  _masks->splice(i, 1);
  if (m) detach(*m, true);
  if (_count > 0) --_count;
  update();
}

void Masklist::removeAll() {
  core::Ref<core::Array> masks = _masks;
  for (const core::Dynamic& d : masks->items())
    if (Mask* m = d.as<Mask>()) detach(*m, true);
  _count = 0;
  _masks->clear();
  _temp->clear();
  update();
}

Mask* Masklist::getMask(int32_t index) const {
  if (_count <= 0) return nullptr;
  const int32_t i = index % _count;
  if (i < 0) return nullptr;
  return _masks->get(i).as<Mask>();
}

void Masklist::assignTo(Actor* actor) {
  for (const core::Dynamic& d : _masks->items())
    if (Mask* m = d.as<Mask>()) m->setParent(actor);
  setParent(actor);
  if (actor) update();
}

void Masklist::update() {
  int32_t left = 100000, top = 100000, right = 0, bottom = 0;
  const auto& items = _masks->items();
  for (int32_t i = std::min(_count, static_cast<int32_t>(items.size())) - 1; i >= 0; --i) {
    const auto* h = fastDownAs<Hitbox, Mask>(items[static_cast<size_t>(i)].asObject());
    if (!h) continue;
    left = std::min(left, h->_x);
    top = std::min(top, h->_y);
    right = std::max(right, h->_x + h->_width);
    bottom = std::max(bottom, h->_y + h->_height);
  }
  _x = left;
  _y = top;
  _width = right - left;
  _height = bottom - top;
  Hitbox::update();
}

bool Masklist::collide(Mask& other) {
  const MasklistNestingGuard nested;
  const bool filtered = !fastDownAs<Masklist, Hitbox, Mask, Grid>(&other) && other.groupID != GameModel::REGIONS_GROUP_ID;
  const core::Ref<core::Array> masks = _masks;  // a test may not free it
  for (size_t i = 0; i < masks->size(); ++i) {
    core::Ref<Mask> m(member((*masks)[i]));  // nor its member
    if (!m) continue;
    const int32_t group = resolveGroup(*m);
    if (filtered && !GameModel::collides(group, other.groupID)) continue;
    if (m->collide(other)) {
      lastBounds = m->lastBounds;
      setLastChecked(m.get());
      lastColID = other.groupID;
      return true;
    }
  }
  return false;
}

bool Masklist::collideMasklist(Masklist& other) {
  const MasklistNestingGuard nested;
  const core::Ref<core::Array> mine = _masks;
  for (size_t i = 0; i < mine->size(); ++i) {
    core::Ref<Mask> a(member((*mine)[i]));
    if (!a) continue;
    resolveGroup(*a);
    const core::Ref<core::Array> theirs = other._masks;
    for (size_t j = 0; j < theirs->size(); ++j) {
      core::Ref<Mask> b(member((*theirs)[j]));
      if (!b) continue;
      resolveGroup(*b);
      if (a->collide(*b)) {
        other.lastBounds = b->lastBounds;
        other.setLastChecked(b.get());
        other.lastColID = a->groupID;
        return true;
      }
    }
  }
  return false;
}

void Masklist::registerClass() {
  core::ClassBuilder<Masklist>(staticClass())
      .parent<Hitbox>()
      .constructor([](core::Args a) {
        std::vector<core::Ref<Mask>> masks;
        if (auto* list = core::arg(a, 0).as<core::Array>())
          for (const core::Dynamic& d : list->items())
            if (auto* m = d.as<Mask>()) masks.emplace_back(m);
        return core::Ref<core::Object>(core::make<Masklist>(masks, core::arg(a, 1).as<Actor>()));
      })
      .property("count", &Masklist::get_count)
      // The members and the removal scratch themselves: a member a script
      // pushes is tested. A write that is no list leaves them as they were, so
      // the walks always have one.
      .keptField("_masks", &Masklist::_masks)
      .keptField("_temp", &Masklist::_temp)
      .field("_count", &Masklist::_count, true)
      .method("get_count", &Masklist::get_count)
      .method("add", &Masklist::add)
      .method("remove", &Masklist::remove)
      .method("removeAt", &Masklist::removeAt)
      .method("removeAll", &Masklist::removeAll)
      .method("getMask", &Masklist::getMask);
}

}  // namespace com::tessary::models::collision
