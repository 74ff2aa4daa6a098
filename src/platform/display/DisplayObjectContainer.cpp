/*
 * Keeps the ordered child list of a container and sends the events that go with each change.
 * Adding and removing run through link and unlink, which change children_, the child's parent_
 * and, when the container is on a stage, stage_ for the child's whole subtree. Listeners run in
 * the middle of both and may change the tree, so the code checks parents and indexes again after
 * sending events. The reordering calls only move entries in children_ and send nothing.
 */
#include "platform/display/DisplayObjectContainer.h"

#include <algorithm>
#include <deque>
#include <string>

#include "core/Class.h"
#include "core/ClassBuilder.h"
#include "platform/events/EventNames.h"
#include "platform/sys/PlatformError.h"

namespace platform::display {

using sys::PlatformError;

DD_DEFINE_CLASS(DisplayObjectContainer, "platform.display.DisplayObjectContainer")
void DisplayObjectContainer::registerClass() {
  using C = DisplayObjectContainer;
  core::ClassBuilder<C>(staticClass())
      .parent<DisplayObject>()
      .computed("numChildren", &C::numChildren)
      .method("addChild", &C::addChild)
      .method("addChildAt", &C::addChildAt)
      .method("removeChild", &C::removeChild)
      .method("removeChildAt", &C::removeChildAt)
      .method("getChildAt", &C::getChildAt)
      .method("getChildByName", &C::getChildByName)
      .method("getChildIndex", &C::getChildIndex)
      .method("contains", &C::contains);
}

namespace {
// getChildAt returns a reference, so its null result needs an object that outlives the call.
const core::Ref<DisplayObject> kNull;

PlatformError rangeError() { return PlatformError(PlatformError::Kind::Range, "child index out of range"); }
PlatformError notChild() { return PlatformError(PlatformError::Kind::Argument, "not a child of this container"); }

// Lists a parent before its children, in child order, and stage events go out in that order. The
// cast relies on kind Container being given to DisplayObjectContainer objects.
void collect(DisplayObject& o, std::vector<core::Ref<DisplayObject>>& out) {
  out.emplace_back(&o);
  if (o.kind() == DisplayKind::Container) {
    for (auto& c : static_cast<DisplayObjectContainer&>(o).children()) collect(*c, out);
  }
}

// The events are made only for objects that listen: the name of the second is
// too long for a string's inline storage. Never destroyed, like the lists
// below: display objects are still taken off the stage while statics go.
const std::string& addedToStage() {
  static const std::string* name = new std::string(events::names::ADDED_TO_STAGE);
  return *name;
}
const std::string& removedFromStage() {
  static const std::string* name = new std::string(events::names::REMOVED_FROM_STAGE);
  return *name;
}

// The objects of a subtree as they stood before its stage listeners ran. The
// lists are kept for the next add or remove, one per nesting level (a listener
// may add or remove objects in turn), so that once warm these allocate nothing.
class SubtreeSnapshot {
 public:
  // Every snapshot entry is a counted reference, so an object that a listener removes stays alive
  // until the walk ends.
  explicit SubtreeSnapshot(DisplayObject& root) : objects_(acquire()) { collect(root, objects_); }
  ~SubtreeSnapshot() {
    // Drops the references but keeps the capacity. The level is given back afterwards, so a
    // snapshot taken while objects die here gets a list of its own.
    objects_.clear();
    --depth_;
  }
  // A copy would lower depth_ a second time for one acquire.
  SubtreeSnapshot(const SubtreeSnapshot&) = delete;
  SubtreeSnapshot& operator=(const SubtreeSnapshot&) = delete;
  const std::vector<core::Ref<DisplayObject>>& objects() const { return objects_; }

 private:
  static std::vector<core::Ref<DisplayObject>>& acquire() {
    // A deque: a deeper level added later leaves the outer lists in place.
    static auto* lists = new std::deque<std::vector<core::Ref<DisplayObject>>>();
    // The outermost change uses list 0; if one of its listeners adds an object, that nested change
    // uses list 1, which is created the first time this depth is reached.
    if (depth_ == lists->size()) lists->emplace_back();
    return (*lists)[depth_++];
  }
  static inline size_t depth_ = 0;
  std::vector<core::Ref<DisplayObject>>& objects_;
};
}  // namespace

DisplayObjectContainer::~DisplayObjectContainer() {
  for (auto& c : children_) {
    // Children outliving this container must not point back at it.
    if (c) c->parent_ = nullptr;
  }
}

// Both add methods call this before they touch anything, so a refused child stays with its old
// parent. The last test asks whether the child lies on this container's own parent chain; linking
// it would make a loop that contains() could not leave.
void DisplayObjectContainer::checkAddable(DisplayObject* child) const {
  if (!child) throw PlatformError(PlatformError::Kind::Argument, "child is null");
  if (child == this) throw PlatformError(PlatformError::Kind::Argument, "cannot add an ancestor");
  if (child->kind() == DisplayKind::Container &&
      static_cast<const DisplayObjectContainer*>(child)->contains(this))
    throw PlatformError(PlatformError::Kind::Argument, "cannot add an ancestor");
}

core::Ref<DisplayObject> DisplayObjectContainer::addChild(core::Ref<DisplayObject> child) {
  checkAddable(child.get());
  // The old parent may be this container. The child then gets its removal and added events and
  // ends up last, since numChildren() is read after the unlink.
  if (child->parent_) child->parent_->unlink(child.get());
  link(child, numChildren());
  return child;
}

core::Ref<DisplayObject> DisplayObjectContainer::addChildAt(core::Ref<DisplayObject> child, int index) {
  checkAddable(child.get());
  if (index < 0 || index > numChildren()) throw rangeError();
  // A move within the same container sends no events. The index is limited again once the child is
  // out: with A, B, C, addChildAt(A, 3) leaves B, C, so 3 becomes 2 and the result is B, C, A.
  if (child->parent_ == this) {
    int cur = getChildIndex(child.get());
    children_.erase(children_.begin() + cur);
    index = std::min(index, numChildren());
    children_.insert(children_.begin() + index, child);
    return child;
  }
  if (child->parent_) child->parent_->unlink(child.get());
  // Listeners of the removal may have shortened this list since the range check, so the index is
  // limited to the present end.
  link(child, std::min(index, numChildren()));
  return child;
}

void DisplayObjectContainer::link(core::Ref<DisplayObject> child, int index) {
  children_.insert(children_.begin() + index, child);
  child->parent_ = this;
  events::Event added(events::names::ADDED);
  child->dispatchEvent(added);
  // The listener of the added event may already have moved the child elsewhere; its stage is then
  // the new parent's concern.
  if (stage_ && child->parent_ == this) connectSubtree(*child, stage_);
}

core::Ref<DisplayObject> DisplayObjectContainer::unlink(DisplayObject* child) {
  // Erasing the entry may drop the last other reference, and the caller still needs the child as
  // the result.
  core::Ref<DisplayObject> keep(child);
  events::Event removed(events::names::REMOVED);
  // Sent while parent_ and stage_ are still set, so listeners can see where the child is being
  // removed from.
  child->dispatchEvent(removed);
  if (child->stage_) disconnectSubtree(*child);
  // A listener may have moved the child meanwhile.
  int idx = getChildIndex(child);
  if (idx >= 0) {
    children_.erase(children_.begin() + idx);
    child->parent_ = nullptr;
  }
  return keep;
}

core::Ref<DisplayObject> DisplayObjectContainer::removeChild(DisplayObject* child) {
  if (!child || child->parent_ != this) throw notChild();
  return unlink(child);
}

core::Ref<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
  if (index < 0 || index >= numChildren()) throw rangeError();
  return unlink(children_[index].get());
}

// end is inclusive: with five children, removeChildren(1, 3) takes out indexes 1, 2 and 3. An end
// past the last child is cut back, which is how the default removes everything.
void DisplayObjectContainer::removeChildren(int begin, int end) {
  int last = std::min(end, numChildren() - 1);
  if (begin < 0 || begin > last) {
    // An empty container, or an end before a valid begin, is simply no work; a begin beyond the
    // last child is an error.
    if (begin < 0 || (numChildren() > 0 && begin > numChildren() - 1)) throw rangeError();
    return;
  }
  // Works on a copy because listeners may change children_ during the loop. A child that has left
  // this container by its turn is skipped.
  std::vector<core::Ref<DisplayObject>> doomed(children_.begin() + begin, children_.begin() + last + 1);
  for (auto& c : doomed)
    if (c->parent_ == this) unlink(c.get());
}

const core::Ref<DisplayObject>& DisplayObjectContainer::getChildAt(int index) const {
  if (index < 0 || index >= numChildren()) return kNull;
  return children_[index];
}

// With duplicate names the child with the lowest index wins. The pointer carries no ownership.
DisplayObject* DisplayObjectContainer::getChildByName(const std::string& name) const {
  for (auto& c : children_)
    if (c->name() == name) return c.get();
  return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return static_cast<int>(i);
  return -1;
}

// index is the final position, counted after the child is taken out: with A, B, C, moving A to 2
// gives B, C, A.
void DisplayObjectContainer::setChildIndex(DisplayObject* child, int index) {
  int cur = getChildIndex(child);
  if (cur < 0) throw notChild();
  if (index < 0 || index >= numChildren()) throw rangeError();
  core::Ref<DisplayObject> keep = children_[cur];
  children_.erase(children_.begin() + cur);
  children_.insert(children_.begin() + index, keep);
}

void DisplayObjectContainer::swapChildren(DisplayObject* a, DisplayObject* b) {
  int i = getChildIndex(a), j = getChildIndex(b);
  if (i < 0 || j < 0) throw notChild();
  std::swap(children_[i], children_[j]);
}

void DisplayObjectContainer::swapChildrenAt(int i, int j) {
  if (i < 0 || j < 0 || i >= numChildren() || j >= numChildren()) throw rangeError();
  std::swap(children_[i], children_[j]);
}

// Climbs parent_ from obj, so the cost is the depth of the tree and not its size. Null gives
// false.
bool DisplayObjectContainer::contains(const DisplayObject* obj) const {
  for (const DisplayObject* p = obj; p; p = p->parent_)
    if (p == this) return true;
  return false;
}

// Stage pointers are set for the whole subtree before the first listener
// runs, so stage() is right inside every listener.
void DisplayObjectContainer::connectSubtree(DisplayObject& root, Stage* stage) {
  const SubtreeSnapshot snap(root);
  for (auto& o : snap.objects()) o->stage_ = stage;
  for (auto& o : snap.objects()) {
    if (!o->hasEventListener(addedToStage())) continue;
    events::Event e(addedToStage());
    o->dispatchEvent(e);
  }
}

void DisplayObjectContainer::disconnectSubtree(DisplayObject& root) {
  const SubtreeSnapshot snap(root);
  for (auto& o : snap.objects()) {
    if (!o->hasEventListener(removedFromStage())) continue;
    events::Event e(removedFromStage());
    o->dispatchEvent(e);
  }
  // Cleared only after the last listener has run, the reverse of connectSubtree, so stage() still
  // answers inside removal listeners.
  for (auto& o : snap.objects()) o->stage_ = nullptr;
}

}  // namespace platform::display
