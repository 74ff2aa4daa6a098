// One entry of a body's doubly linked list of joints. Lives inside its joint (each
// joint has two); every link is a plain pointer, the world keeps the lists consistent.
#pragma once

namespace core {
class Class;
}

namespace box2D::dynamics {
class B2Body;
}

namespace box2D::dynamics::joints {

class B2Joint;

class B2JointEdge {
 public:
  B2Body* other = nullptr;  // the body at the other end of the joint
  B2Joint* joint = nullptr;
  B2JointEdge* prev = nullptr;
  B2JointEdge* next = nullptr;

  // Reached by name through a handle into its joint (common::ValueRef).
  static core::Class& staticClass();
  static void registerClass();
};

}  // namespace box2D::dynamics::joints
