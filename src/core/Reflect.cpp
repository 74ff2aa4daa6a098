/*
 * Resolves a name at run time against an object's class or a class's statics, then reads, writes
 * or calls what it finds. Instance access asks findMember first and turns to the object's dynamic
 * fields only when the class has no such member, so a declared member hides a dynamic field of the
 * same name. Unknown names read as null, while a failed instance write or a failed call throws
 * ThrownString.
 */
#include "core/Reflect.h"

#include "core/ThrownString.h"

namespace core {

namespace {
Ref<Function> bindMethod(const Object& target, const Member& m) {
  auto* self = const_cast<Object*>(&target);
  // A bound method keeps its object alive, unless the object is not shared
  // through references at all (then the caller owns its lifetime).
  Ref<Object> keep = self->refCount() > 0 ? Ref<Object>(self) : Ref<Object>();
  // The closure stores the address of m, not a copy, so the member must outlive the function made
  // from it.
  const Member* member = &m;
  return Function::bound(self, member, [self, member, keep](Args a) { return member->invoke(*self, a, *member); });
}
}  // namespace

Dynamic getField(const Object& target, const Name& name, bool propertyAccess) {
  if (const Member* m = target.getClass().findMember(name, propertyAccess)) {
    if (m->type == Member::Type::Method) return Dynamic(bindMethod(target, *m));
    return m->get(target, *m);
  }
  Dynamic out;
  target.getDynamicField(name, out);
  return out;
}

Dynamic getField(const Dynamic& target, const Name& name, bool propertyAccess) {
  const Object* o = target.asObject();
  return o ? getField(*o, name, propertyAccess) : Dynamic();
}

Dynamic setField(Object& target, const Name& name, const Dynamic& value, bool propertyAccess) {
  const Member* m = target.getClass().findMember(name, propertyAccess);
  if (m && m->type != Member::Type::Method && !m->readOnly && m->set) return m->set(target, value, *m);
  // Dynamic fields are tried only when the class declares no such member. A method or read-only
  // name therefore falls through to the throw and never gains a dynamic field that reads could not
  // see.
  if (!m && target.setDynamicField(name, value)) return value;
  throw ThrownString("Invalid field:" + name.str());
}

bool hasField(const Object& target, const Name& name, bool propertyAccess) {
  if (target.getClass().findMember(name, propertyAccess)) return true;
  Dynamic out;
  return target.getDynamicField(name, out);
}

Dynamic callMethod(Object& target, const Name& name, Args args) {
  if (const Member* m = target.getClass().findMember(name, false)) {
    if (m->type == Member::Type::Method) return m->invoke(target, args, *m);
    Dynamic v = m->get(target, *m);
    // A declared member holding something other than a function ends in the throw below; dynamic
    // fields are not consulted for it.
    if (auto* f = v.as<Function>()) return f->call(args);
  } else {
    Dynamic v;
    if (target.getDynamicField(name, v))
      if (auto* f = v.as<Function>()) return f->call(args);
  }
  throw ThrownString("Invalid call:" + name.str());
}

Dynamic getStatic(const Class& cls, const Name& name) {
  const StaticMember* s = cls.findStatic(name);
  if (!s) return Dynamic();
  if (s->function) return Dynamic(s->function);
  return s->get ? s->get() : Dynamic();
}

bool setStatic(const Class& cls, const Name& name, const Dynamic& value) {
  const StaticMember* s = cls.findStatic(name);
  if (!s || s->function || !s->set) return false;
  // The value is converted here, before the setter runs, whereas setField hands the instance
  // setter the raw value together with its Member.
  s->set(convertTo(value, s->kind, s->objectClass));
  return true;
}

Dynamic callStatic(const Class& cls, const Name& name, Args args) {
  const StaticMember* s = cls.findStatic(name);
  if (s && s->function) return s->function->call(args);
  if (s && s->get)
    if (auto* f = s->get().as<Function>()) return f->call(args);
  throw ThrownString("Invalid call:" + name.str());
}

Ref<Object> createInstance(std::string_view dottedName, Args args) {
  const Class* c = Class::forName(dottedName);
  return c ? c->createInstance(args) : Ref<Object>();
}

}  // namespace core
