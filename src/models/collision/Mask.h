#pragma once
// The collision mask of an actor in the simple collision mode, and the base of
// the mask family (Hitbox, Grid, Masklist, Pixelmask). A bare mask stands for
// its parent actor's whole collision box. Any two masks are tested through one
// mechanism: each mask keeps a small table from the other mask's class name to
// the operation that tests against that class; the pair test looks in the
// receiver's table, then in the other's. A mask also records where its last
// overlap was. Refers to its parent actor and its list by plain pointers (the
// actor and the list own the mask).

#include <array>
#include <cstdint>
#include <vector>

#include "core/Name.h"
#include "core/Object.h"
#include "core/Ref.h"
#include "platform/geom/Rectangle.h"

namespace platform::display {
class Graphics;
}
namespace com::tessary::utils {
class PointObject;
}
namespace com::tessary::models {
class Actor;
}

namespace com::tessary::models::collision {

class CollisionInfo;
class Hitbox;
class Masklist;
class Pixelmask;

class Mask : public core::Object {
  DD_OBJECT(Mask)

 public:
  // The class names under which masks find each other's tests.
  static const core::Name MASK;
  static const core::Name HITBOX;
  static const core::Name MASKLIST;
  static const core::Name GRID;
  static const core::Name PIXELMASK;

  Mask();
  ~Mask() override;

  // The actor whose collision box places the mask. Set only through
  // setParent, which keeps the actor told of it, so an actor that goes
  // clears it.
  Actor* parent = nullptr;
  int32_t groupID = 0;
  // The list holding this mask. Set only through setList, which keeps the
  // list told of it, so a list that goes clears it.
  Masklist* list = nullptr;
  // The box that this mask, or the part of it that overlapped, occupied at
  // its last overlap.
  platform::geom::Rectangle lastBounds;
  // The mask that produced the last overlap: this one or one of its members.
  // Written through setLastChecked, which keeps another mask alive while it
  // is named here.
  Mask* lastCheckedMask = nullptr;
  // The group of the other side of the last overlap, where a test records it.
  int32_t lastColID = -1;
  bool solid = true;
  // The groups the owning actor collides with (filled by mask lists).
  std::vector<int32_t> collideTypes;

  const core::Name& className() const { return *_class; }

  // The pair test: false or true; throws "Mask must be attached to a parent
  // Entity" when this mask has no parent.
  virtual bool collide(Mask& other);
  // This mask's parent box against the other mask's parent box.
  virtual bool collideMask(Mask& other);
  virtual bool collideMasklist(Masklist& other);
  virtual void assignTo(Actor* actor);
  virtual void update() {}
  // Debug drawing of masks draws nothing.
  void debugDraw(platform::display::Graphics* graphics, double scaleX, double scaleY) {
    (void)graphics, (void)scaleX, (void)scaleY;
  }
  // Writes the parent box's projection onto the axis into min and max.
  void projectMask(const utils::PointObject* axis, CollisionInfo* result) const;

  // Forgets an overlap that named m (m leaves this mask's reach).
  void forget(const Mask* m) {
    if (lastCheckedMask == m) setLastChecked(nullptr);
  }
  void setLastChecked(Mask* m) {
    lastCheckedMask = m;
    // A member taken out of its list by name, or a mask a script named,
    // would otherwise be freed while the actor's moves still read it here.
    if (m == this) m = nullptr;
    if (lastCheckedHold_.get() != m) lastCheckedHold_ = core::Ref<Mask>(m);
  }
  // Joins the list's set of masks it names (null leaves the current one).
  void setList(Masklist* l);
  // The same for the parent actor.
  void setParent(Actor* a);

 protected:
  // What a table entry runs.
  enum class Test : uint8_t { Mask, Masklist, Hitbox, GridPixelmask, PixelPixelmask };
  struct Entry {
    const core::Name* key = nullptr;
    Test test = Test::Mask;
  };

  // Run by subclasses' constructors after the base's, so the most derived
  // class names the mask.
  void setClass(const core::Name& name) { _class = &name; }
  void setEntry(const core::Name& key, Test test);
  const Entry* findEntry(const core::Name& key) const;
  bool run(Test test, Mask& other);

  // The parent box test shared by collideMask: the strict overlap of two
  // boxes, in the order the tests compare.
  static bool boxesOverlap(double al, double at, double aw, double ah, double bl, double bt, double bw, double bh) {
    return bl < al + aw && bt < at + ah && al < bl + bw && at < bt + bh;
  }

 private:
  core::Ref<Mask> lastCheckedHold_;
  const core::Name* _class;
  std::array<Entry, 4> _check{};
  uint8_t checkCount_ = 0;
};

}  // namespace com::tessary::models::collision
