// A node of a body's contact list: the other body and the contact. Lives inside its
// contact (each has two); every link is a plain pointer kept by the contact manager.
#pragma once

namespace core {
class Class;
class Dynamic;
}  // namespace core

namespace box2D::dynamics {
class B2Body;
}

namespace box2D::dynamics::contacts {

class B2Contact;

class B2ContactEdge {
 public:
  // next and contact first: a walk that passes over the edge reads only these two.
  B2ContactEdge* next = nullptr;
  B2Contact* contact = nullptr;
  B2Body* other = nullptr;
  B2ContactEdge* prev = nullptr;

  // Reached by name through a handle into its contact (common::ValueRef).
  static core::Class& staticClass();
  static void registerClass();
};

// A by-name handle to the edge (null for none), keeping its contact alive.
core::Dynamic contactEdgeHandle(B2ContactEdge* edge);

}  // namespace box2D::dynamics::contacts
