#include "box2D/dynamics/controllers/B2Controller.h"

#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2World.h"
#include "box2D/dynamics/controllers/B2ControllerEdge.h"
#include "box2D/common/ByName.h"
#include "core/ClassBuilder.h"
#include "core/ThrownString.h"

namespace box2D::dynamics::controllers {

B2Controller::B2Controller() = default;

B2Controller::~B2Controller() {
  while (m_bodyList) {
    core::Ref<B2ControllerEdge> next = m_bodyList->nextBody;
    m_bodyList->nextBody = nullptr;
    m_bodyList = next;
  }
}

void B2Controller::addBody(B2Body* body) {
  if (!body) throw core::ThrownString("Null Object Reference");
  auto edge = core::make<B2ControllerEdge>();
  edge->controller = this;
  edge->body = body;
  edge->nextBody = m_bodyList;
  edge->prevBody = nullptr;
  if (edge->nextBody) edge->nextBody->prevBody = edge.get();
  m_bodyList = edge;
  ++m_bodyCount;
  edge->nextController = body->m_controllerList;
  edge->prevController = nullptr;
  if (edge->nextController) edge->nextController->prevController = edge.get();
  body->m_controllerList = edge.get();
  ++body->m_controllerCount;
}

void B2Controller::removeBody(B2Body* body) {
  if (!body) throw core::ThrownString("Null Object Reference");
  B2ControllerEdge* edge = body->m_controllerList;
  while (edge && edge->controller != this) edge = edge->nextController;
  if (!edge) return;
  core::Ref<B2ControllerEdge> keep(edge);
  if (edge->prevBody) edge->prevBody->nextBody = edge->nextBody;
  if (edge->nextBody) edge->nextBody->prevBody = edge->prevBody;
  if (edge->nextController) edge->nextController->prevController = edge->prevController;
  if (edge->prevController) edge->prevController->nextController = edge->nextController;
  if (m_bodyList == edge) m_bodyList = edge->nextBody;
  if (body->m_controllerList == edge) body->m_controllerList = edge->nextController;
  --body->m_controllerCount;
  --m_bodyCount;
}

void B2Controller::clear() {
  while (m_bodyList) removeBody(m_bodyList->body);
}

DD_DEFINE_CLASS(B2Controller, "box2D.dynamics.controllers.B2Controller")
DD_DEFINE_CLASS(B2ControllerEdge, "box2D.dynamics.controllers.B2ControllerEdge")

void B2Controller::registerClass() {
  core::ClassBuilder<B2Controller>(staticClass())
      .ctor<>()
      .computed("m_next", [](const B2Controller& c) { return c.m_next.get(); })
      .computed("m_prev", [](const B2Controller& c) { return c.m_prev; })
      .computed("m_bodyList", [](const B2Controller& c) { return c.m_bodyList.get(); })
      .field("m_bodyCount", &B2Controller::m_bodyCount)
      .field("m_world", &B2Controller::m_world, true)
      .method("addBody", &B2Controller::addBody)
      .method("removeBody", &B2Controller::removeBody)
      .method("clear", &B2Controller::clear)
      .method("getNext", &B2Controller::getNext)
      .method("getWorld", &B2Controller::getWorld)
      .method("getBodyList", &B2Controller::getBodyList)
      .dynamicMethod("step", [](B2Controller&, core::Args) { return core::Dynamic(); })
      .dynamicMethod("draw", [](B2Controller&, core::Args) { return core::Dynamic(); });
}

void B2ControllerEdge::registerClass() {
  core::ClassBuilder<B2ControllerEdge> b(staticClass());
  common::ByName::requiredField(b, "controller", &B2ControllerEdge::controller);
  common::ByName::requiredField(b, "body", &B2ControllerEdge::body);
  b.field("prevBody", &B2ControllerEdge::prevBody)
      .computed("nextBody", [](const B2ControllerEdge& e) { return e.nextBody.get(); })
      .field("prevController", &B2ControllerEdge::prevController)
      .field("nextController", &B2ControllerEdge::nextController);
}

}  // namespace box2D::dynamics::controllers
