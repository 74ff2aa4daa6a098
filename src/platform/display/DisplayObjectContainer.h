#pragma once
// A display object with an ordered list of children (index 0 drawn first).
// Owns its children through references; each child points back by a plain
// pointer that is cleared on removal.

#include <climits>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace platform::display {

class DisplayObjectContainer : public DisplayObject {
  DD_OBJECT(DisplayObjectContainer)
 public:
  DisplayObjectContainer() : DisplayObject(DisplayKind::Container) {}
  ~DisplayObjectContainer() override;

  int numChildren() const { return static_cast<int>(children_.size()); }
  // Takes the child from its parent and appends it. A container cannot be
  // added into itself or its descendant (Argument error).
  core::Ref<DisplayObject> addChild(core::Ref<DisplayObject> child);
  // index in 0..numChildren() (Range error otherwise, nothing changes).
  core::Ref<DisplayObject> addChildAt(core::Ref<DisplayObject> child, int index);
  // child must be a direct child (Argument error).
  core::Ref<DisplayObject> removeChild(DisplayObject* child);
  core::Ref<DisplayObject> removeChildAt(int index);
  void removeChildren(int begin = 0, int end = INT_MAX);
  // Null when out of range.
  const core::Ref<DisplayObject>& getChildAt(int index) const;
  DisplayObject* getChildByName(const std::string& name) const;
  int getChildIndex(const DisplayObject* child) const;
  void setChildIndex(DisplayObject* child, int index);
  void swapChildren(DisplayObject* a, DisplayObject* b);
  void swapChildrenAt(int i, int j);
  // True for this container and every descendant.
  bool contains(const DisplayObject* obj) const;

  const std::vector<core::Ref<DisplayObject>>& children() const { return children_; }

 protected:
  explicit DisplayObjectContainer(DisplayKind kind) : DisplayObject(kind) {}

 private:
  friend class Stage;
  void checkAddable(DisplayObject* child) const;
  // Links child at index (already detached) and sends its events.
  void link(core::Ref<DisplayObject> child, int index);
  // Sends removal events, then unlinks the child at its current index.
  core::Ref<DisplayObject> unlink(DisplayObject* child);

  // Send "addedToStage" / "removedFromStage" over a snapshot of the subtree
  // taken before the first listener runs.
  static void connectSubtree(DisplayObject& root, Stage* stage);
  static void disconnectSubtree(DisplayObject& root);

  std::vector<core::Ref<DisplayObject>> children_;
};

}  // namespace platform::display
