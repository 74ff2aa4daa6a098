// The four feature numbers of a contact identifier, unpacked from its key. Exists only
// inside its B2ContactID, which it points back at: each setter also writes its byte of
// the owner's key.
#pragma once

#include <cstdint>

namespace core {
class Class;
}

namespace box2D::collision {

class B2ContactID;

class Features {
 public:
  // Reflection: the class registered under the dotted name (values reach scripts through ValueRef).
  static core::Class& staticClass();
  static void registerClass();

  int32_t get_referenceEdge() const { return _referenceEdge; }
  int32_t set_referenceEdge(int32_t value);
  int32_t get_incidentEdge() const { return _incidentEdge; }
  int32_t set_incidentEdge(int32_t value);
  int32_t get_incidentVertex() const { return _incidentVertex; }
  int32_t set_incidentVertex(int32_t value);
  int32_t get_flip() const { return _flip; }
  int32_t set_flip(int32_t value);

  B2ContactID& owner() const { return *_m_id; }


 private:
  friend class B2ContactID;
  explicit Features(B2ContactID* owner) : _m_id(owner) {}
  Features(const Features&) = delete;
  Features& operator=(const Features&) = delete;

  int32_t _referenceEdge = 0;
  int32_t _incidentEdge = 0;
  int32_t _incidentVertex = 0;
  int32_t _flip = 0;
  B2ContactID* _m_id;
};

}  // namespace box2D::collision
