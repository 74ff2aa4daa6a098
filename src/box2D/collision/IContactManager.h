// What the broad phase hands new pairs to: the world's contact manager, which creates a
// contact for two fixtures whose fat boxes overlap and ignores a pair that has one.
#pragma once

namespace core {
class Object;
}

namespace box2D::collision {

class IContactManager {
 public:
  virtual ~IContactManager() = default;
  // The two fixtures are the proxies' user data, the one of the smaller node id first.
  virtual void addPair(core::Object* fixtureA, core::Object* fixtureB) = 0;
};

}  // namespace box2D::collision
