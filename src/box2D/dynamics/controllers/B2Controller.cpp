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
  // The bodies list their memberships by plain pointer: each edge leaves its body's list
  // before it goes, or the body's next destroyBody would walk freed edges.
  while (m_bodyList) m_bodyList->unlink();
  if (m_world) m_world->forgetController(this);
}

void B2ControllerEdge::unlink() {
  core::Ref<B2ControllerEdge> keep(this);  // the list's reference may be the last
  if (controller) {
    if (prevBody) prevBody->nextBody = nextBody;
    if (nextBody) nextBody->prevBody = prevBody;
    if (controller->m_bodyList == this) controller->m_bodyList = nextBody;
    --controller->m_bodyCount;
  }
  if (body) {
    if (nextController) nextController->prevController = prevController;
    if (prevController) prevController->nextController = nextController;
    if (body->m_controllerList == this) body->m_controllerList = nextController;
    --body->m_controllerCount;
  }
  controller = nullptr;
  body = nullptr;
  prevBody = nullptr;
  nextBody = nullptr;
  prevController = nullptr;
  nextController = nullptr;
}

void B2ControllerEdge::link(B2Controller* c, B2Body* b) {
  controller = c;
  body = b;
  nextBody = c->m_bodyList;
  prevBody = nullptr;
  if (nextBody) nextBody->prevBody = this;
  c->m_bodyList = core::Ref<B2ControllerEdge>(this);
  ++c->m_bodyCount;
  nextController = b->m_controllerList;
  prevController = nullptr;
  if (nextController) nextController->prevController = this;
  b->m_controllerList = this;
  ++b->m_controllerCount;
}

void B2ControllerEdge::move(B2Controller* c, B2Body* b) {
  if (!c || !b) throw core::ThrownString("Null Object Reference");
  core::Ref<B2ControllerEdge> keep(this);
  unlink();
  link(c, b);
}

void B2Controller::addBody(B2Body* body) {
  if (!body) throw core::ThrownString("Null Object Reference");
  core::make<B2ControllerEdge>()->link(this, body);
}

void B2Controller::removeBody(B2Body* body) {
  if (!body) throw core::ThrownString("Null Object Reference");
  B2ControllerEdge* edge = body->m_controllerList;
  while (edge && edge->controller != this) edge = edge->nextController;
  if (edge) edge->unlink();
}

void B2Controller::clear() {
  while (m_bodyList) m_bodyList->unlink();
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
  // A written controller or body moves the membership: the edge leaves both lists and joins
  // those of its new pair, so that each list holds exactly the edges that name it. Null, or
  // an edge no longer a membership (its other end is null), fails as a read through null.
  b.computed(
       "controller", [](const B2ControllerEdge& e) { return e.controller; },
       [](B2ControllerEdge& e, B2Controller* const& c) { e.move(c, e.body); })
      .computed(
          "body", [](const B2ControllerEdge& e) { return e.body; },
          [](B2ControllerEdge& e, B2Body* const& body) { e.move(e.controller, body); });
  // The links are the two lists' own bookkeeping: a written link would leave a list
  // pointing at an edge that is freed or in no list, so they are read, never written.
  b.field("prevBody", &B2ControllerEdge::prevBody, true)
      .computed("nextBody", [](const B2ControllerEdge& e) { return e.nextBody.get(); })
      .field("prevController", &B2ControllerEdge::prevController, true)
      .field("nextController", &B2ControllerEdge::nextController, true);
}

}  // namespace box2D::dynamics::controllers
