#pragma once
// A small pooled record of the mask family: the two masks of a test, whether
// their overlap is solid, and the extent of a projection onto an axis (only
// Mask.projectMask fills one). Taken from and given back to a static stack.

#include "core/Array.h"
#include "core/Ref.h"
#include "models/collision/Mask.h"

namespace com::tessary::models::collision {

class CollisionInfo : public core::Object {
  DD_OBJECT(CollisionInfo)

 public:
  double max = 0;
  double min = 0;
  core::Ref<Mask> maskA;
  core::Ref<Mask> maskB;
  bool solidCollision = true;

  // The records waiting for reuse; the last given back is handed out first.
  // Scripts reach this list itself, so an entry may be null or of another
  // class.
  static core::Ref<core::Array>& infoArray;

  void reset();
  // The last record given back, as it was given back, or a new one. Entries
  // of another kind on top of the pool are dropped on the way.
  static core::Ref<CollisionInfo> getCollisionInfo();
  // Appends the record as it is (no reset, no duplicate test); null is ignored.
  static void recycle(CollisionInfo* info);
  static void resetStatics();
};

}  // namespace com::tessary::models::collision
