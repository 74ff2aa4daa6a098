// What a box query of the tree reports to: called with each proxy whose fat box overlaps
// the query box; returning false ends the query.
#pragma once

namespace box2D::collision {

class B2DynamicTreeNode;

class QueryCallback {
 public:
  virtual ~QueryCallback() = default;
  virtual bool queryCallback(B2DynamicTreeNode* proxy) = 0;
};

}  // namespace box2D::collision
