// The identifier of the pair of shape features that produced a contact point, packed into
// one 32-bit key (bytes from the lowest: reference edge, incident edge, incident vertex,
// flip). Owns its Features; a copy gets features bound to the copy.
#pragma once

#include <cstdint>

#include "box2D/collision/Features.h"

namespace core {
class Class;
}

namespace box2D::collision {

class B2ContactID {
 public:
  // Reflection: the class registered under the dotted name (values reach scripts through ValueRef).
  static core::Class& staticClass();
  static void registerClass();

  static constexpr int32_t VERTEX = 0;
  static constexpr int32_t FACE = 1;

  Features features{this};
  int32_t indexA = 0;
  int32_t indexB = 0;
  int32_t typeA = 0;
  int32_t typeB = 0;

  B2ContactID() = default;
  B2ContactID(const B2ContactID& o) : indexA(o.indexA), indexB(o.indexB), typeA(o.typeA), typeB(o.typeB) {
    copyKey(o);
  }
  B2ContactID& operator=(const B2ContactID& o) {
    indexA = o.indexA;
    indexB = o.indexB;
    typeA = o.typeA;
    typeB = o.typeB;
    copyKey(o);
    return *this;
  }

  // Copies the key and with it the features; the index and type fields stay.
  void set(const B2ContactID& other) { set_key(other._key); }
  // A new identifier with this key; its index and type fields are 0.
  B2ContactID copy() const {
    B2ContactID id;
    id.set_key(_key);
    return id;
  }
  uint32_t get_key() const { return _key; }
  uint32_t set_key(uint32_t value) {
    _key = value;
    features._referenceEdge = static_cast<int32_t>(value & 0xFFu);
    features._incidentEdge = static_cast<int32_t>((value >> 8) & 0xFFu);
    features._incidentVertex = static_cast<int32_t>((value >> 16) & 0xFFu);
    features._flip = static_cast<int32_t>((value >> 24) & 0xFFu);
    return value;
  }

 private:
  friend class Features;
  // Keeps the whole feature values (a feature may hold more than its key byte).
  void copyKey(const B2ContactID& o) {
    _key = o._key;
    features._referenceEdge = o.features._referenceEdge;
    features._incidentEdge = o.features._incidentEdge;
    features._incidentVertex = o.features._incidentVertex;
    features._flip = o.features._flip;
  }
  void setByte(int byte, int32_t value) {
    const uint32_t shift = static_cast<uint32_t>(byte) * 8u;
    _key = (_key & ~(0xFFu << shift)) | ((static_cast<uint32_t>(value) & 0xFFu) << shift);
  }

  uint32_t _key = 0;
};

inline int32_t Features::set_referenceEdge(int32_t value) {
  _referenceEdge = value;
  _m_id->setByte(0, value);
  return value;
}
inline int32_t Features::set_incidentEdge(int32_t value) {
  _incidentEdge = value;
  _m_id->setByte(1, value);
  return value;
}
inline int32_t Features::set_incidentVertex(int32_t value) {
  _incidentVertex = value;
  _m_id->setByte(2, value);
  return value;
}
inline int32_t Features::set_flip(int32_t value) {
  _flip = value;
  _m_id->setByte(3, value);
  return value;
}

}  // namespace box2D::collision
