// A node of a body's contact list, and of its touching list while the contact touches:
// the other body and the contact. Lives inside its contact (each has two); every link is
// a plain pointer kept by the contact manager and the contact.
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
  // What the island search reads first: with both edges of a contact in one cache line,
  // so are these three fields of each.
  B2Contact* contact = nullptr;
  B2Body* other = nullptr;
  B2ContactEdge* nextTouching = nullptr;  // the body's touching list
  B2ContactEdge* next = nullptr;
  B2ContactEdge* prev = nullptr;

  // Reached by name through a handle into its contact (common::ValueRef).
  static core::Class& staticClass();
  static void registerClass();
};

// A by-name handle to the edge (null for none), keeping its contact alive.
core::Dynamic contactEdgeHandle(B2ContactEdge* edge);

}  // namespace box2D::dynamics::contacts
