// One membership of a body in a controller: it sits in the controller's list of bodies
// and in the body's list of controllers at once. The controller's list owns its edges
// (through m_bodyList and nextBody); the other links are plain pointers. An edge leaves
// both lists at once, whichever of its controller and its body goes first, so neither list
// ever points at a freed edge, controller or body.
#pragma once

#include "core/Object.h"
#include "core/Ref.h"

namespace box2D::dynamics {
class B2Body;
}

namespace box2D::dynamics::controllers {

class B2Controller;

class B2ControllerEdge : public core::Object {
  DD_OBJECT(B2ControllerEdge)

 public:
  B2Controller* controller = nullptr;
  B2Body* body = nullptr;
  B2ControllerEdge* prevBody = nullptr;
  core::Ref<B2ControllerEdge> nextBody;
  B2ControllerEdge* prevController = nullptr;
  B2ControllerEdge* nextController = nullptr;

  // Takes the edge out of its controller's list and its body's list (either may be null)
  // and clears its links; the edge itself stays valid for those still holding it.
  void unlink();
  // Puts a free edge at the head of both lists.
  void link(B2Controller* controller, B2Body* body);
  // Takes the edge out of its lists and into those of the pair given; null
  // raises "Null Object Reference" and leaves it where it was.
  void move(B2Controller* controller, B2Body* body);
};

}  // namespace box2D::dynamics::controllers
