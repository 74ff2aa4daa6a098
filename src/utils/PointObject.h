#pragma once
// A point shared by identity: the engine's scratch points, image anchors and
// polygon vertices, which several holders refer to and see change in place.
// platform::geom::Point is the value form; this object holds one point and is
// reached by name ("x", "y") like any other object.

#include <string>

#include "core/Dynamic.h"
#include "core/Object.h"
#include "platform/geom/Point.h"

namespace com::tessary::utils {

class PointObject : public core::Object {
  DD_OBJECT(PointObject)
 public:
  double x = 0, y = 0;

  explicit PointObject(double x = 0, double y = 0) : x(x), y(y) {}
  explicit PointObject(const platform::geom::Point& p) : x(p.x), y(p.y) {}

  platform::geom::Point value() const { return {x, y}; }
  void setTo(double nx, double ny) { x = nx, y = ny; }
  double length() const { return value().length(); }
  // Scales to the given length; (0, 0) stays (0, 0).
  void normalize(double thickness);
  std::string toString() const override { return value().toString(); }

  // A point written by name: the point object v holds, a new one with the
  // value of a platform point v holds a handle on, or null for anything else.
  static core::Ref<PointObject> from(const core::Dynamic& v);
};

}  // namespace com::tessary::utils
