#pragma once
// The script-facing growable list of dynamic values, shared by reference: a list
// emptied in place is empty for every holder. Reads past the end give null;
// writes past the end grow the list with nulls.

#include <iterator>
#include <vector>

#include "core/Function.h"

namespace core {

class Array : public Object {
  DD_OBJECT(Array)
 public:
  Array() = default;
  explicit Array(std::vector<Dynamic> items) : items_(std::move(items)) {}
  // A new list of the items of a container, each as a value.
  template <class Container>
  static Ref<Array> of(const Container& items) {
    auto list = make<Array>();
    list->items_.reserve(std::size(items));
    for (const auto& item : items) list->items_.emplace_back(item);
    return list;
  }

  int32_t get_length() const noexcept { return static_cast<int32_t>(items_.size()); }
  size_t size() const noexcept { return items_.size(); }
  bool empty() const noexcept { return items_.empty(); }

  Dynamic get(int32_t i) const { return i >= 0 && static_cast<size_t>(i) < items_.size() ? items_[i] : Dynamic(); }
  void set(int32_t i, Dynamic v);
  const Dynamic& operator[](size_t i) const { return items_[i]; }
  Dynamic& operator[](size_t i) { return items_[i]; }

  int32_t push(Dynamic v);
  Dynamic pop();
  Dynamic shift();
  void unshift(Dynamic v);
  // Inserts at pos (negative counts from the end; clamped to the list).
  void insert(int32_t pos, Dynamic v);
  // Removes the first element equal to v; false when there is none.
  bool remove(const Dynamic& v);
  int32_t indexOf(const Dynamic& v, int32_t from = 0) const;
  int32_t lastIndexOf(const Dynamic& v) const;
  bool contains(const Dynamic& v) const { return indexOf(v) >= 0; }
  // Removes len elements from pos and returns them.
  Ref<Array> splice(int32_t pos, int32_t len);
  Ref<Array> copy() const { return make<Array>(items_); }
  void clear() { items_.clear(); }
  std::string join(const std::string& sep) const;
  std::string toString() const override;

  std::vector<Dynamic>& items() noexcept { return items_; }
  const std::vector<Dynamic>& items() const noexcept { return items_; }

 private:
  std::vector<Dynamic> items_;
};

}  // namespace core
