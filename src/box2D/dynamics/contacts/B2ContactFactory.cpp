#include "box2D/dynamics/contacts/B2ContactFactory.h"

#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2Fixture.h"
#include "box2D/dynamics/contacts/B2CircleContact.h"
#include "box2D/dynamics/contacts/B2Contact.h"
#include "box2D/dynamics/contacts/B2EdgeAndCircleContact.h"
#include "box2D/dynamics/contacts/B2PolyAndCircleContact.h"
#include "box2D/dynamics/contacts/B2PolyAndEdgeContact.h"
#include "box2D/dynamics/contacts/B2PolygonContact.h"

namespace box2D::dynamics::contacts {

namespace {
// The pools of the last factory to go, by register, for the next one made. Bounded, so
// that one crowded scene does not keep its contacts for the rest of the run.
constexpr int32_t kKeptPerRegister = 4096;
static_assert(B2ContactFactory::kReservePerRegister <= kKeptPerRegister);
struct SparePool {
  core::Ref<B2Contact> pool;
  int32_t count = 0;
  int64_t reserveMade = 0;  // by every factory so far
};
std::array<SparePool, 6>& sparePools() {
  static auto* pools = new std::array<SparePool, 6>();  // never destroyed: a world may go during exit
  return *pools;
}
}  // namespace

B2ContactFactory::B2ContactFactory() {
  initializeRegisters();
  auto& spare = sparePools();
  for (size_t i = 0; i < m_storage.size(); ++i) {
    if (!m_storage[i]) continue;
    B2ContactRegister& reg = *m_storage[i];
    reg.pool = std::move(spare[i].pool);
    reg.poolCount = spare[i].count;
    spare[i].count = 0;
    // The reserve made up now rather than one contact at a time through the run.
    for (; reg.createFcn && reg.poolCount < kReservePerRegister; ++reg.poolCount) {
      core::Ref<B2Contact> c = reg.createFcn();
      c->m_next = std::move(reg.pool);
      reg.pool = std::move(c);
      ++spare[i].reserveMade;
    }
  }
}

int64_t B2ContactFactory::reserveMade(int32_t type1, int32_t type2) const {
  for (size_t i = 0; i < m_storage.size(); ++i)
    if (m_storage[i] && m_storage[i].get() == m_registers[type1][type2]) return sparePools()[i].reserveMade;
  return 0;
}

B2ContactFactory::~B2ContactFactory() {
  auto& spare = sparePools();
  for (size_t i = 0; i < m_storage.size(); ++i) {
    auto& reg = m_storage[i];
    if (!reg) continue;
    // Moved one by one onto the spare pool while it has room, the rest unchained so,
    // rather than through nested releases.
    while (reg->pool) {
      core::Ref<B2Contact> c = std::move(reg->pool);
      reg->pool = std::move(c->m_next);
      if (spare[i].count < kKeptPerRegister) {
        // Pooled as it is: create resets what a contact's next life reads.
        c->m_next = std::move(spare[i].pool);
        spare[i].pool = std::move(c);
        ++spare[i].count;
      }
    }
  }
}

void B2ContactFactory::addType(B2ContactRegister::CreateFcn createFcn, B2ContactRegister::DestroyFcn destroyFcn,
                               int32_t type1, int32_t type2) {
  B2ContactRegister& reg = *m_registers[type1][type2];
  reg.createFcn = createFcn;
  reg.destroyFcn = destroyFcn;
  reg.primary = type1;
}

void B2ContactFactory::initializeRegisters() {
  size_t next = 0;
  for (auto& row : m_registers) row.fill(nullptr);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      if (m_registers[i][j]) continue;
      m_storage[next] = std::make_unique<B2ContactRegister>();
      B2ContactRegister* r = m_storage[next++].get();
      m_registers[i][j] = r;
      if (i != j) m_registers[j][i] = r;
    }
  }
  addType(&B2CircleContact::create, &B2CircleContact::destroy, 0, 0);
  addType(&B2PolyAndCircleContact::create, &B2PolyAndCircleContact::destroy, 1, 0);
  addType(&B2PolygonContact::create, &B2PolygonContact::destroy, 1, 1);
  addType(&B2EdgeAndCircleContact::create, &B2EdgeAndCircleContact::destroy, 2, 0);
  addType(&B2PolyAndEdgeContact::create, &B2PolyAndEdgeContact::destroy, 1, 2);
}

core::Ref<B2Contact> B2ContactFactory::create(B2Fixture* fixtureA, B2Fixture* fixtureB) {
  const int32_t typeA = fixtureA->getType();
  const int32_t typeB = fixtureB->getType();
  if (typeA < 0 || typeA > 2 || typeB < 0 || typeB > 2) return nullptr;
  B2ContactRegister& reg = *m_registers[typeA][typeB];
  core::Ref<B2Contact> c;
  if (reg.pool) {
    c = reg.pool;
    reg.pool = c->m_next;
    --reg.poolCount;
  } else {
    if (!reg.createFcn) return nullptr;
    c = reg.createFcn();
  }
  if (typeA == reg.primary)
    c->reset(fixtureA, fixtureB);
  else
    c->reset(fixtureB, fixtureA);
  return c;
}

void B2ContactFactory::retire(core::Ref<B2Contact> contact) {
  if (!contact || contact->refCount() != 1 || !contact->m_fixtureA || !contact->m_fixtureB) return;
  const int32_t type1 = contact->m_fixtureA->getType();
  const int32_t type2 = contact->m_fixtureB->getType();
  if (type1 < 0 || type1 > 2 || type2 < 0 || type2 > 2) return;
  pool(*m_registers[type1][type2], contact);
}

void B2ContactFactory::destroy(const core::Ref<B2Contact>& contact) {
  if (contact->m_manifold->m_pointCount > 0) {
    contact->m_fixtureA->getBody()->setAwake(true);
    contact->m_fixtureB->getBody()->setAwake(true);
  }
  const int32_t type1 = contact->m_fixtureA->getType();
  const int32_t type2 = contact->m_fixtureB->getType();
  pool(*m_registers[type1][type2], contact);
}

void B2ContactFactory::pool(B2ContactRegister& reg, const core::Ref<B2Contact>& contact) {
  ++reg.poolCount;
  contact->m_next = std::move(reg.pool);
  reg.pool = contact;
  if (reg.destroyFcn) reg.destroyFcn(contact.get());
  contact->forgetPair();  // its fixtures and bodies may go while it waits
}

}  // namespace box2D::dynamics::contacts
