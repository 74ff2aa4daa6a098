// The handle that lets scripts hold a physics value (a vector, matrix, box, record) by
// reference is the core's handle of plain values; the physics names it here.
//
//   auto own = core::make<ValueRef<B2Vec2>>(B2Vec2(3, 0));            // owns its vector
//   auto centre = ValueRef<B2Vec2>::into(circle, &circle->m_p);       // the circle's own centre
#pragma once

#include "core/ValueRef.h"

namespace box2D::common {

template <class T>
using ValueRef = core::ValueRef<T>;

}  // namespace box2D::common
