/*
 * Implements the run-time class model: a process-wide map from dotted names to Class objects, and
 * per-class hash tables of instance and static members. Registration appends a member to its
 * owning list and puts a raw pointer to it in the table. Instance lookups then walk from a class
 * up through parent_, remembering the outcome in the Name that was asked for. Type tests climb the
 * same chain, and value conversion relies on them for object members.
 */
#include "core/Class.h"

#include <map>

namespace core {

namespace {
// The map holds plain pointers and owns nothing, so a registered Class must outlive its use. Being
// a local static, it is built on the first call, whichever source file makes it.
std::map<std::string, Class*, std::less<>>& registry() {
  static std::map<std::string, Class*, std::less<>> r;
  return r;
}
}  // namespace

Class::Class(std::string dottedName) : name_(std::move(dottedName)) {}

std::string_view Class::shortName() const noexcept {
  std::string_view n = name_;
  size_t dot = n.rfind('.');
  return dot == std::string_view::npos ? n : n.substr(dot + 1);
}

// Compares addresses, not names, so each class needs a single Class object.
bool Class::isSubclassOf(const Class& other) const noexcept {
  for (const Class* c = this; c; c = c->parent_)
    if (c == &other) return true;
  return false;
}

bool Class::implements(std::string_view interfaceName) const noexcept {
  for (const Class* c = this; c; c = c->parent_)
    for (const std::string& i : c->interfaces_)
      if (i == interfaceName) return true;
  return false;
}

void Class::addInterface(std::string interfaceName) {
  for (const std::string& i : interfaces_)
    if (i == interfaceName) return;
  interfaces_.push_back(std::move(interfaceName));
}

bool isOfType(const Dynamic& value, const Class& cls) {
  const Object* o = value.asObject();
  if (!o) return false;
  const Class& own = o->getClass();
  // Interfaces match by dotted name alone, so cls need not be in the parent chain.
  return own.isSubclassOf(cls) || own.implements(cls.name());
}

const Class* Class::forName(std::string_view dottedName) {
  auto& r = registry();
  auto it = r.find(dottedName);
  return it == r.end() ? nullptr : it->second;
}

std::vector<const Class*> Class::all() {
  std::vector<const Class*> out;
  for (auto& [name, cls] : registry()) out.push_back(cls);
  return out;
}

// Registering a second class under the same name replaces the first.
void Class::addToRegistry() { registry()[name_] = this; }

Ref<Object> Class::createInstance(Args args) const { return ctor_ ? ctor_(args) : Ref<Object>(); }

Ref<Object> Class::createEmptyInstance() const {
  if (emptyCtor_) return emptyCtor_();
  // Without emptyCtor_, the ordinary constructor does run, with an empty argument list.
  return ctor_ ? ctor_(Args()) : Ref<Object>();
}

template <class E>
void Class::insert(std::vector<Slot<E>>& table, size_t& count, uint64_t hash, const E* entry) {
  // Keeps the table at most half full, so a probe always meets an empty slot and ends. With 16
  // slots, the insert made when count is 8 gives 18 > 16 and doubles the table to 32.
  if ((count + 1) * 2 > table.size()) {
    std::vector<Slot<E>> old = std::move(table);
    table.assign(old.empty() ? 16 : old.size() * 2, Slot<E>{});
    count = 0;
    for (const Slot<E>& s : old)
      if (s.entry) insert(table, count, s.hash, s.entry);
  }
  // Sizes start at 16 and double, so they stay powers of two and the mask can stand in for a
  // modulo.
  size_t mask = table.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    Slot<E>& s = table[i];
    if (!s.entry) {
      s = Slot<E>{hash, entry};
      ++count;
      return;
    }
    if (s.hash == hash && s.entry->name == entry->name) {
      s.entry = entry;  // a later registration of the same name replaces it
      return;
    }
  }
}

Member& Class::addMember(std::unique_ptr<Member> m) {
  Member& ref = *m;
  if (m->type == Member::Type::Method)
    methodNames_.push_back(m->name);
  else if (m->type == Member::Type::Field)
    fieldNames_.push_back(m->name);
  insert(memberTable_, memberCount_, hashName(ref.name), &ref);
  // The table's pointer stays valid because the Member lives on the heap; growing members_ moves
  // only the unique_ptr. A replaced member also stays owned here.
  members_.push_back(std::move(m));
  // Outdates cached lookups in every class, misses included, since a subclass may have cached a
  // result this member changes.
  ++generation_;
  return ref;
}

StaticMember& Class::addStatic(std::unique_ptr<StaticMember> s) {
  StaticMember& ref = *s;
  staticNames_.push_back(s->name);
  insert(staticTable_, staticCount_, hashName(ref.name), &ref);
  statics_.push_back(std::move(s));
  return ref;
}

const Member* Class::findMemberSlow(const Name& name, bool propertyAccess) const noexcept {
  const Member* found = nullptr;
  for (const Class* c = this; c && !found; c = c->parent_) {
    const Member* m = c->findOwnMember(name);
    // A skipped property does not hide a field or method of the same name in a parent.
    if (m && (propertyAccess || m->type != Member::Type::Property)) found = m;
  }
  name.cachedClass = this;
  name.cachedMember = found;
  name.cachedGeneration = generation_;
  name.cachedPropertyAccess = propertyAccess;
  return found;
}

// Looks at this class only, not its parents; the first matching entry wins.
const std::string* Class::metadataOf(std::string_view member, std::string_view key) const noexcept {
  for (const MemberMetadata& m : metadata_)
    if (m.member == member && m.key == key) return &m.value;
  return nullptr;
}

std::vector<std::string> Class::allFieldNames() const {
  std::vector<std::string> out;
  for (const Class* c = this; c; c = c->parent_) out.insert(out.end(), c->fieldNames_.begin(), c->fieldNames_.end());
  return out;
}

Dynamic convertTo(const Dynamic& value, FieldKind kind, const Class* objectClass) {
  switch (kind) {
    case FieldKind::Dynamic:
      return value;
    case FieldKind::Bool:
      return Dynamic(value.toBool());
    case FieldKind::Int:
      return Dynamic(value.toInt());
    case FieldKind::Float:
      return Dynamic(value.toFloat());
    case FieldKind::String:
      return value.isNull() ? Dynamic(std::string_view()) : (value.isString() ? value : Dynamic(value.toString()));
    case FieldKind::Object: {
      Object* o = value.asObject();
      if (!o) return Dynamic();
      // Only the parent chain counts here; implementing an interface is not enough.
      if (objectClass && !o->getClass().isSubclassOf(*objectClass)) return Dynamic();
      return value;
    }
  }
  return Dynamic();
}

}  // namespace core
