// The callback of a tree ray cast: called with a sub-input (the caller's segment and
// maxFraction) and a leaf the segment may cross; it returns the new maximum fraction, and
// 0 or no value ends the cast. An empty callback fails with "Null Function Pointer".
#pragma once

#include <functional>
#include <optional>

namespace box2D::collision {

class B2DynamicTreeNode;
class B2RayCastInput;

using RayCastCallback = std::function<std::optional<double>(const B2RayCastInput& subInput, B2DynamicTreeNode* proxy)>;

}  // namespace box2D::collision
