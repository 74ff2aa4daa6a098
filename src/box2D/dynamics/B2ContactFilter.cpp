/*
 * Decides whether two fixtures may touch by reducing each to a group number, settling the special
 * negative groups first and looking the rest up in the collision map. Ray tests reuse the same
 * decision, and both are offered by name as static functions.
 */
#include "box2D/dynamics/B2ContactFilter.h"

#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2Fixture.h"
#include "core/ClassBuilder.h"
#include "core/ThrownString.h"

namespace box2D::dynamics {

const B2ContactFilter::CollisionMap* B2ContactFilter::collisionMap = nullptr;
core::Ref<B2ContactFilter> B2ContactFilter::b2_defaultFilter;

namespace {
// Resolved on every call, so a changed body group applies at once to fixtures holding -1000.
int32_t groupOf(const B2Fixture* f) { return f->groupID == -1000 ? f->m_body->groupID : f->groupID; }
}  // namespace

bool B2ContactFilter::shouldCollide(const B2Fixture* fixtureA, const B2Fixture* fixtureB) {
  const int32_t gA = groupOf(fixtureA);
  const int32_t gB = groupOf(fixtureB);
  if (gA == -1 || gB == -1) return false;
  // Comes after the -1 test and before the map: -2 with 3 passes even with no map, -2 with 1 or -1
  // fails.
  if (gA == -2 || gB == -2) return gA != 1 && gB != 1;
  const CollisionMap* map = collisionMap;
  if (!map || gA < 0 || gB < 0) return false;
  const auto a = static_cast<size_t>(gA), b = static_cast<size_t>(gB);
  if (a >= map->size()) return false;
  const auto& row = (*map)[a];
  // Only gA's row is read, and rows may differ in length, so b is checked against this one.
  return b < row.size() && row[b];
}

bool B2ContactFilter::rayCollide(const core::Object* userData, const B2Fixture* fixture) {
  if (!userData) return true;
  const auto* other = dynamic_cast<const B2Fixture*>(userData);
  if (!other) throw core::ThrownString("Invalid Cast");
  return shouldCollide(other, fixture);
}

DD_DEFINE_CLASS(B2ContactFilter, "box2D.dynamics.B2ContactFilter")

void B2ContactFilter::registerClass() {
  // A repeated registration keeps the existing instance.
  if (!b2_defaultFilter) b2_defaultFilter = core::make<B2ContactFilter>();
  core::ClassBuilder<B2ContactFilter>(staticClass())
      .ctor<>()
      .staticValue("b2_defaultFilter", [] { return core::Dynamic(b2_defaultFilter); })
      .staticFunction("shouldCollide",
                      [](core::Args a) {
                        auto* fa = core::arg(a, 0).as<B2Fixture>();
                        auto* fb = core::arg(a, 1).as<B2Fixture>();
                        // groupOf dereferences both fixtures unchecked, so null must stop here.
                        if (!fa || !fb) throw core::ThrownString("Null Object Reference");
                        return core::Dynamic(shouldCollide(fa, fb));
                      })
      .staticFunction("rayCollide", [](core::Args a) {
        auto* f = core::arg(a, 1).as<B2Fixture>();
        if (!f) throw core::ThrownString("Null Object Reference");
        return core::Dynamic(rayCollide(core::arg(a, 0).asObject(), f));
      });
}

}  // namespace box2D::dynamics
