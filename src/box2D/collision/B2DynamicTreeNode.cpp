#include "box2D/collision/B2DynamicTreeNode.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

#include "box2D/common/ByName.h"

namespace box2D::collision {

int32_t B2DynamicTreeNode::currentID = 0;

namespace {
// Fixed-size slots carved from 2 MB chunks, with a free list; chunks are kept for the run.
class NodeSlots {
 public:
  static constexpr size_t kChunk = size_t{2} << 20;
  static constexpr size_t kSlot = sizeof(B2DynamicTreeNode);
  static_assert(kSlot % alignof(B2DynamicTreeNode) == 0);

  void* take() {
    if (free_ != nullptr) {
      void* p = free_;
      free_ = *static_cast<void**>(free_);
      return p;
    }
    if (next_ == end_) grow();
    void* p = next_;
    next_ += kSlot;
    return p;
  }
  void give(void* p) noexcept {
    *static_cast<void**>(p) = free_;
    free_ = p;
  }

 private:
  void grow() {
    void* chunk = std::aligned_alloc(kChunk, kChunk);
    if (chunk == nullptr) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(chunk, kChunk, MADV_HUGEPAGE);
#endif
    next_ = static_cast<char*>(chunk);
    end_ = next_ + (kChunk / kSlot) * kSlot;
  }

  void* free_ = nullptr;
  char* next_ = nullptr;
  char* end_ = nullptr;
};

NodeSlots& slots() {
  static NodeSlots* s = new NodeSlots();  // never destroyed: nodes may outlive static destruction order
  return *s;
}
}  // namespace

void* B2DynamicTreeNode::operator new(size_t size) {
  if (size != sizeof(B2DynamicTreeNode)) return ::operator new(size, std::align_val_t(alignof(B2DynamicTreeNode)));
  return slots().take();
}

void B2DynamicTreeNode::operator delete(void* p) noexcept {
  if (p != nullptr) slots().give(p);
}

B2DynamicTreeNode::B2DynamicTreeNode() : id(currentID) {
  currentID = static_cast<int32_t>(static_cast<uint32_t>(currentID) + 1u);
}

}  // namespace box2D::collision

namespace box2D::collision {

DD_DEFINE_CLASS(B2DynamicTreeNode, "box2D.collision.B2DynamicTreeNode")

void B2DynamicTreeNode::registerClass() {
  using N = B2DynamicTreeNode;
  core::ClassBuilder<N> b(staticClass());
  b.field("id", &N::id, true)
      .computed("userData", [](const N& n) { return core::Dynamic(n.userData); })
      .computed("parent", [](const N& n) { return core::Dynamic(n.parent); })
      .computed("child1", [](const N& n) { return core::Dynamic(n.child1); })
      .computed("child2", [](const N& n) { return core::Dynamic(n.child2); })
      .method("isLeaf", &N::isLeaf)
      .staticField("currentID", &currentID);
  common::ByName::objectMember(b, "aabb", &N::aabb);
}

}  // namespace box2D::collision
