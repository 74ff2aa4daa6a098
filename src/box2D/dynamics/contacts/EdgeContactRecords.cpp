// The polygon-edge collider's records reached by name: the axis kind, the axis, the
// reference face, the polygon in the edge's frame and the clip point. Each is a plain
// value that scripts hold through a ValueRef handle; their vectors read as handles on
// the record's own.
#include "box2D/common/ByName.h"
#include "box2D/dynamics/contacts/ClipVertex.h"
#include "box2D/dynamics/contacts/EPAxis.h"
#include "box2D/dynamics/contacts/ReferenceFace.h"
#include "box2D/dynamics/contacts/TempPolygon.h"
#include "box2D/dynamics/contacts/Type.h"
#include "core/Array.h"
#include "core/Enum.h"

namespace box2D::dynamics::contacts {

using common::ByName;
using common::ValueRef;
using common::math::B2Vec2;

const core::EnumType& typeEnum() {
  static const core::EnumType kType{"box2D.dynamics.contacts.Type", {"UNKNOWN", "EDGE_A", "EDGE_B"}};
  return kType;
}

core::Class& EPAxis::staticClass() {
  static core::Class c{"box2D.dynamics.contacts.EPAxis"};
  return c;
}

// The kind reads as the enumeration's shared value; a write takes a value of that
// enumeration and leaves the kind as it was for anything else.
void EPAxis::registerClass() {
  using H = ValueRef<EPAxis>;
  core::ClassBuilder<H> b(staticClass());
  b.constructor([](core::Args) -> core::Ref<core::Object> { return core::make<H>(); })
      .computed(
          "type", [](const H& h) { return typeEnum().value(static_cast<int32_t>(h->type)); },
          [](H& h, const core::Ref<core::EnumValue>& v) {
            if (v && &v->type() == &typeEnum()) h->type = static_cast<Type>(v->index());
          });
  ByName::member(b, "index", &EPAxis::index);
  ByName::member(b, "separation", &EPAxis::separation);
}

core::Class& ReferenceFace::staticClass() {
  static core::Class c{"box2D.dynamics.contacts.ReferenceFace"};
  return c;
}

void ReferenceFace::registerClass() {
  using H = ValueRef<ReferenceFace>;
  core::ClassBuilder<H> b(staticClass());
  b.constructor([](core::Args) -> core::Ref<core::Object> { return core::make<H>(); });
  ByName::member(b, "i1", &ReferenceFace::i1);
  ByName::member(b, "i2", &ReferenceFace::i2);
  ByName::member(b, "v1", &ReferenceFace::v1);
  ByName::member(b, "v2", &ReferenceFace::v2);
  ByName::member(b, "normal", &ReferenceFace::normal);
  ByName::member(b, "sideNormal1", &ReferenceFace::sideNormal1);
  ByName::member(b, "sideNormal2", &ReferenceFace::sideNormal2);
  ByName::member(b, "sideOffset1", &ReferenceFace::sideOffset1);
  ByName::member(b, "sideOffset2", &ReferenceFace::sideOffset2);
}

core::Class& TempPolygon::staticClass() {
  static core::Class c{"box2D.dynamics.contacts.TempPolygon"};
  return c;
}

// The two lists read as lists of handles on the polygon's own vectors, each found
// anew on access since the lists may grow.
void TempPolygon::registerClass() {
  using H = ValueRef<TempPolygon>;
  auto vectorsOf = [](std::vector<B2Vec2> TempPolygon::*list) {
    return [list](const H& h) {
      auto out = core::make<core::Array>();
      TempPolygon* poly = &h.value();
      core::Ref<core::Object> keep(const_cast<H*>(&h));
      for (size_t i = 0; i < (poly->*list).size(); ++i)
        out->push(core::Dynamic(ValueRef<B2Vec2>::located(keep, [poly, list, i] { return &(poly->*list)[i]; })));
      return out;
    };
  };
  core::ClassBuilder<H> b(staticClass());
  b.constructor([](core::Args) -> core::Ref<core::Object> { return core::make<H>(); })
      .computed("vertices", vectorsOf(&TempPolygon::vertices))
      .computed("normals", vectorsOf(&TempPolygon::normals));
  ByName::member(b, "count", &TempPolygon::count);
}

core::Class& ClipVertex::staticClass() {
  static core::Class c{"box2D.dynamics.contacts.ClipVertex"};
  return c;
}

void ClipVertex::registerClass() {
  using H = ValueRef<ClipVertex>;
  core::ClassBuilder<H> b(staticClass());
  b.constructor([](core::Args) -> core::Ref<core::Object> { return core::make<H>(); });
  ByName::member(b, "v", &ClipVertex::v);
  ByName::member(b, "id", &ClipVertex::id);
  b.dynamicMethod("set", [](H& h, core::Args a) {
    h->set(ByName::value<ClipVertex>(a, 0));
    return core::Dynamic();
  });
}

}  // namespace box2D::dynamics::contacts
