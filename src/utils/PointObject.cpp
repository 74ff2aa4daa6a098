/*
 * Registers the shared point object for use by name and converts to and from the platform's point
 * value.
 */
#include "utils/PointObject.h"

#include "core/ClassBuilder.h"
#include "core/ValueRef.h"

namespace com::tessary::utils {

DD_DEFINE_CLASS(PointObject, "com.tessary.utils.PointObject")

void PointObject::registerClass() {
  core::ClassBuilder<PointObject>(staticClass())
      .ctor<double, double>()
      .field("x", &PointObject::x)
      .field("y", &PointObject::y)
      .method("setTo", &PointObject::setTo)
      .method("length", &PointObject::length)
      .method("normalize", &PointObject::normalize);
}

// A point object comes back as itself, so writes reach its other holders; a platform point is
// copied, so they do not.
core::Ref<PointObject> PointObject::from(const core::Dynamic& v) {
  if (auto p = v.asRef<PointObject>()) return p;
  if (const platform::geom::Point* p = core::valueIn<platform::geom::Point>(v)) return core::make<PointObject>(*p);
  return nullptr;
}

void PointObject::normalize(double thickness) {
  platform::geom::Point p = value();
  p.normalize(thickness);
  x = p.x;
  y = p.y;
}

}  // namespace com::tessary::utils
