#pragma once
// The lists a recursive walk over decoded values has entered: those from the
// root value down to the current one, and how many bytes all entered lists
// hold. A data file links lists by address, so a list may hold itself or an
// ancestor, a chain of lists may be as deep as the file is long, and lists
// shared along the way repeat a walk without end. Entering a list that is on
// the path, one more than kMaxDepth deep, or one that takes the bytes walked
// past the file's size (distinct lists never can) raises the library's
// error, naming the list's address, before a walk loops, runs out of stack
// or builds more than the file holds.
//
//   ZrfValuePath path(store);
//   ZrfValuePath::Step step(path, list);  // raises, or enters the list
//   ... walk the list's elements, passing path down ...

#include <cstdint>
#include <vector>

namespace zrf::io {

class ZrfIO;
class ZrfListBase;

class ZrfValuePath {
 public:
  // Deeper than any game's data nests: maps of lists of maps ... 64 levels.
  static constexpr int kMaxDepth = 64;

  explicit ZrfValuePath(const ZrfIO& store);

  // Enters the list for the step's lifetime.
  class Step {
   public:
    Step(ZrfValuePath& path, const ZrfListBase& list);
    ~Step();
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

   private:
    ZrfValuePath& path_;
  };

  int depth() const noexcept { return static_cast<int>(entered_.size()); }

 private:
  std::vector<int64_t> entered_;
  uint64_t walked_ = 0;
  uint64_t fileSize_;
};

}  // namespace zrf::io
