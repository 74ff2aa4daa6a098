/*
 * A growable list of Dynamic values held in a vector, usable from C++ and, through the registered
 * methods, by name. Positions outside the list are clamped, ignored or met by growing it,
 * depending on the method, and taking from an empty list gives a default Dynamic.
 */
#include "core/Array.h"

#include <algorithm>

#include "core/ClassBuilder.h"

namespace core {

DD_DEFINE_CLASS(Array, "Array")

void Array::registerClass() {
  ClassBuilder<Array>(staticClass())
      .ctor<>()
      .computed("length", &Array::get_length)
      .method("push", &Array::push)
      .method("pop", &Array::pop)
      .method("shift", &Array::shift)
      .method("unshift", &Array::unshift)
      .method("insert", &Array::insert)
      .method("remove", &Array::remove)
      .method("indexOf", &Array::indexOf)
      .method("lastIndexOf", &Array::lastIndexOf)
      .method("contains", &Array::contains)
      .method("splice", &Array::splice)
      .method("copy", &Array::copy)
      .method("join", &Array::join)
      .method("get", &Array::get)
      .method("set", &Array::set);
}

// A negative index is ignored. Writing past the end grows the list with default values: with
// length 2, set(4, v) makes the length 5 and leaves 2 and 3 default.
void Array::set(int32_t i, Dynamic v) {
  if (i < 0) return;
  if (static_cast<size_t>(i) >= items_.size()) items_.resize(static_cast<size_t>(i) + 1);
  items_[i] = std::move(v);
}

int32_t Array::push(Dynamic v) {
  items_.push_back(std::move(v));
  return get_length();
}

// An empty list and a stored default value give the same result, so check the length to tell them
// apart.
Dynamic Array::pop() {
  if (items_.empty()) return Dynamic();
  Dynamic v = std::move(items_.back());
  items_.pop_back();
  return v;
}

// Every remaining element moves down one place, so the cost grows with the length.
Dynamic Array::shift() {
  if (items_.empty()) return Dynamic();
  Dynamic v = std::move(items_.front());
  items_.erase(items_.begin());
  return v;
}

void Array::unshift(Dynamic v) { items_.insert(items_.begin(), std::move(v)); }

void Array::insert(int32_t pos, Dynamic v) {
  int32_t n = get_length();
  // A negative position counts from the end: with 4 elements, -1 inserts at 3, before the last,
  // and -9 at 0. Position 10 becomes 4, which appends.
  if (pos < 0) pos = std::max(0, n + pos);
  pos = std::min(pos, n);
  items_.insert(items_.begin() + pos, std::move(v));
}

// Only the first equal element goes; later duplicates stay.
bool Array::remove(const Dynamic& v) {
  auto it = std::find(items_.begin(), items_.end(), v);
  if (it == items_.end()) return false;
  items_.erase(it);
  return true;
}

int32_t Array::indexOf(const Dynamic& v, int32_t from) const {
  // Here a negative start means 0; it does not count from the end as in insert and splice.
  for (size_t i = static_cast<size_t>(std::max(0, from)); i < items_.size(); ++i)
    if (items_[i] == v) return static_cast<int32_t>(i);
  return -1;
}

int32_t Array::lastIndexOf(const Dynamic& v) const {
  // The test happens before the decrement, so the unsigned index stops at 0 and an empty list
  // skips the loop.
  for (size_t i = items_.size(); i-- > 0;)
    if (items_[i] == v) return static_cast<int32_t>(i);
  return -1;
}

Ref<Array> Array::splice(int32_t pos, int32_t len) {
  int32_t n = get_length();
  if (pos < 0) pos = std::max(0, n + pos);
  pos = std::min(pos, n);
  // With 5 elements, splice(-2, 10) becomes position 3 and length 2. A negative length becomes 0
  // and gives an empty result.
  len = std::clamp(len, 0, n - pos);
  // The range is copied out before the erase, which would destroy those elements.
  auto out = make<Array>(std::vector<Dynamic>(items_.begin() + pos, items_.begin() + pos + len));
  items_.erase(items_.begin() + pos, items_.begin() + pos + len);
  return out;
}

std::string Array::join(const std::string& sep) const {
  std::string out;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (i) out += sep;
    out += items_[i].toString();
  }
  return out;
}

// Elements a, b and c give [a,b,c], and an empty list gives [].
std::string Array::toString() const {
  std::string out(1, '[');
  out += join(",");
  out += ']';
  return out;
}

}  // namespace core
