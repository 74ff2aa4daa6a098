// Base of the controllers: an object of the world, stepped once per world step, holding a
// set of bodies through membership edges (which it owns). The world's controller list
// owns listed controllers through m_next; a controller refers to its world and bodies.
#pragma once

#include <cstdint>

#include "core/Object.h"
#include "core/Ref.h"

namespace box2D::dynamics {
class B2Body;
class B2DebugDraw;
class B2TimeStep;
class B2World;
}  // namespace box2D::dynamics

namespace box2D::dynamics::controllers {

class B2ControllerEdge;

class B2Controller : public core::Object {
  DD_OBJECT(B2Controller)

 public:
  core::Ref<B2Controller> m_next;
  B2Controller* m_prev = nullptr;
  core::Ref<B2ControllerEdge> m_bodyList;
  int32_t m_bodyCount = 0;
  B2World* m_world = nullptr;  // null while the controller belongs to no world
  // The world whose controller list holds it (m_world stays after removeController).
  B2World* m_linkedWorld = nullptr;

  B2Controller();
  ~B2Controller() override;

  virtual void step(const B2TimeStep& step) { (void)step; }
  virtual void draw(B2DebugDraw& debugDraw) { (void)debugDraw; }
  // Attaching the same body twice makes two memberships.
  void addBody(B2Body* body);
  // Removes this controller's first membership of the body, if any.
  void removeBody(B2Body* body);
  void clear();
  B2Controller* getNext() const { return m_next.get(); }
  B2World* getWorld() const { return m_world; }
  B2ControllerEdge* getBodyList() const { return m_bodyList.get(); }
};

}  // namespace box2D::dynamics::controllers
