// One membership of a body in a controller: it sits in the controller's list of bodies
// and in the body's list of controllers at once. The controller's list owns its edges
// (through m_bodyList and nextBody); the other links are plain pointers.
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
};

}  // namespace box2D::dynamics::controllers
