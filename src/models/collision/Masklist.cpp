#include "models/collision/Masklist.h"

#include <algorithm>

#include "core/Array.h"
#include "core/ClassBuilder.h"
#include "models/Actor.h"
#include "models/ActorCasts.h"
#include "models/GameModel.h"
#include "models/collision/Grid.h"

namespace com::tessary::models::collision {

DD_DEFINE_CLASS(Masklist, "com.tessary.models.collision.Masklist")

Masklist::Masklist(const std::vector<core::Ref<Mask>>& masks, Actor* owner) {
  setClass(MASKLIST);
  solid = false;
  parent = owner;
  for (const auto& m : masks) add(m.get());
}

Masklist::~Masklist() {
  for (auto& m : _masks)
    if (m->list == this) m->list = nullptr;
}

int32_t Masklist::resolveGroup(Mask& m) {
  if (m.groupID == GameModel::INHERIT_GROUP_ID && m.parent) m.groupID = m.parent->groupID;
  return m.groupID;
}

Mask* Masklist::add(Mask* mask) {
  if (!dynamic_cast<Hitbox*>(mask)) return mask;
  _masks.emplace_back(mask);
  ++_count;
  mask->list = this;
  mask->parent = parent;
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
  m.list = nullptr;
  if (!keepParent) m.parent = nullptr;
  forget(&m);
}

Mask* Masklist::remove(Mask* mask) {
  if (!mask || std::find(_masks.begin(), _masks.end(), mask) == _masks.end()) return mask;
  core::Ref<Mask> keep(mask);  // the list may hold the only reference
  _temp.clear();
  for (auto& m : _masks) {
    if (m.get() == mask) {
      detach(*m, false);
      --_count;
    } else {
      _temp.push_back(m);
    }
  }
  _masks.swap(_temp);
  _temp.clear();
  update();
  return mask;
}

void Masklist::removeAt(int32_t index) {
  if (_count <= 0) return;
  const int32_t i = index % _count;
  if (i < 0 || i >= static_cast<int32_t>(_masks.size())) return;
  detach(*_masks[i], true);
  _masks.erase(_masks.begin() + i);
  --_count;
  update();
}

void Masklist::removeAll() {
  for (auto& m : _masks) detach(*m, true);
  _count = 0;
  _masks.clear();
  _temp.clear();
  update();
}

Mask* Masklist::getMask(int32_t index) const {
  if (_count <= 0) return nullptr;
  const int32_t i = index % _count;
  if (i < 0 || i >= static_cast<int32_t>(_masks.size())) return nullptr;
  return _masks[i].get();
}

void Masklist::assignTo(Actor* actor) {
  for (auto& m : _masks) m->parent = actor;
  parent = actor;
  if (actor) update();
}

void Masklist::update() {
  int32_t left = 100000, top = 100000, right = 0, bottom = 0;
  for (int32_t i = static_cast<int32_t>(_masks.size()) - 1; i >= 0; --i) {
    const auto* h = static_cast<const Hitbox*>(_masks[i].get());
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
  const bool filtered = !fastDownAs<Masklist, Hitbox, Mask, Grid>(&other) && other.groupID != GameModel::REGIONS_GROUP_ID;
  for (size_t i = 0; i < _masks.size(); ++i) {
    core::Ref<Mask> m = _masks[i];  // a test may not free it
    const int32_t group = resolveGroup(*m);
    if (filtered && !GameModel::collides(group, other.groupID)) continue;
    if (m->collide(other)) {
      lastBounds = m->lastBounds;
      lastCheckedMask = m.get();
      lastColID = other.groupID;
      return true;
    }
  }
  return false;
}

bool Masklist::collideMasklist(Masklist& other) {
  for (size_t i = 0; i < _masks.size(); ++i) {
    core::Ref<Mask> a = _masks[i];
    resolveGroup(*a);
    for (size_t j = 0; j < other._masks.size(); ++j) {
      core::Ref<Mask> b = other._masks[j];
      resolveGroup(*b);
      if (a->collide(*b)) {
        other.lastBounds = b->lastBounds;
        other.lastCheckedMask = b.get();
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
      // The members and the removal scratch as lists of their own (copies): the
      // list's operations change them.
      .computed("_masks", [](const Masklist& l) { return core::Array::of(l._masks); })
      .computed("_temp", [](const Masklist& l) { return core::Array::of(l._temp); })
      .field("_count", &Masklist::_count, true)
      .method("get_count", &Masklist::get_count)
      .method("add", &Masklist::add)
      .method("remove", &Masklist::remove)
      .method("removeAt", &Masklist::removeAt)
      .method("removeAll", &Masklist::removeAll)
      .method("getMask", &Masklist::getMask);
}

}  // namespace com::tessary::models::collision
