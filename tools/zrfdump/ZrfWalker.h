#pragma once
// Walks everything reachable from a value of a data file through the record
// descriptors and builds the ZrfNode tree: every field of every record, every
// list element, every dynamic value. No file makes it loop: a record or list
// met again becomes a back-reference (in shared mode only when it is its own
// ancestor), nesting is capped and so is the number of values. A value the
// record library refuses (a string index or string bytes past the data, a
// typecode outside the table, a list count larger than the file) becomes an
// Unreadable node with the library's message and the walk goes on; so does a
// string whose bytes are not UTF-8, as a NotUtf8 node. Too many values raise
// the library's zrf::ZrfError, and nothing else escapes.
// Refers to the store, which must outlive it.

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "ZrfNode.h"
#include "core/Dynamic.h"

namespace zrf::core {
class ComposedType;
}
namespace zrf::io {
class ZrfIO;
}

namespace zrfdump {

class ZrfWalker {
 public:
  // expandShared: print a record reached twice in full each time (for JSON
  // sources); otherwise the second meeting is a back-reference. The default
  // depth takes any file zrfc writes (its sources nest at most 128 levels).
  explicit ZrfWalker(zrf::io::ZrfIO& store, bool expandShared = false, int maxDepth = 160,
                     size_t maxValues = 4'000'000);

  ZrfNode walk(const ::core::Dynamic& value);
  // The Unreadable nodes of the last walk.
  size_t unreadable() const noexcept { return unreadable_; }
  // The TooDeep nodes of the last walk: where the walk was cut short.
  size_t tooDeep() const noexcept { return tooDeep_; }
  // The NotUtf8 nodes of the last walk.
  size_t notUtf8() const noexcept { return notUtf8_; }

  // Whether the bytes are well-formed UTF-8 (no overlong form, surrogate or
  // code point past U+10FFFF).
  static bool isUtf8(const std::string& bytes) noexcept;

 private:
  ZrfNode walkValue(const ::core::Dynamic& value, int depth);
  ZrfNode walkRecord(const zrf::core::ComposedType& type, int64_t address, int depth, bool addressed);
  ZrfNode walkList(int32_t address, int depth);
  ZrfNode walkSlot(const zrf::core::ZrfType* type, int64_t at, int depth);
  void count();
  ZrfNode refused(const std::string& message);
  ZrfNode string(std::string bytes);
  ZrfNode tooDeep(const zrf::core::ZrfType* type, int64_t address, bool list);

  zrf::io::ZrfIO& store_;
  bool expandShared_;
  int maxDepth_;
  size_t maxValues_;
  size_t values_ = 0;
  size_t unreadable_ = 0;
  size_t tooDeep_ = 0;
  size_t notUtf8_ = 0;
  std::set<std::pair<int64_t, const void*>> seen_;
  std::vector<std::pair<int64_t, const void*>> ancestors_;
};

}  // namespace zrfdump
