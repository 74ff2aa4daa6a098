/*
 * Guards a recursive walk with a stack of list addresses and a running byte total. A Step pushes
 * its address once the checks pass and pops when destroyed, so steps must end in reverse order.
 */
#include "zrf/io/ZrfValuePath.h"

#include <algorithm>
#include <string>

#include "zrf/ZrfError.h"
#include "zrf/io/ZrfIO.h"
#include "zrf/io/ZrfListBase.h"

namespace zrf::io {

ZrfValuePath::ZrfValuePath(const ZrfIO& store) : fileSize_(store.bytes().size()) {}

ZrfValuePath::Step::Step(ZrfValuePath& path, const ZrfListBase& list) : path_(path) {
  const int64_t address = list.getAddress();
  const std::string at = "Can't read zrf. The list at " + std::to_string(address);
  auto& entered = path.entered_;
  if (address != 0 && std::find(entered.begin(), entered.end(), address) != entered.end())
    throw ZrfError(at + " contains itself");
  if (path.depth() >= kMaxDepth)
    throw ZrfError(at + " is nested deeper than " + std::to_string(kMaxDepth) + " levels");
  if (address != 0) {
    // A list of 10 four-byte elements costs 8 + 40 = 48. Leaving a list does not lower the total,
    // which is how repeated walks of shared lists are caught.
    path.walked_ += 8 + static_cast<uint64_t>(list.length()) * static_cast<uint64_t>(list.getElementSize());
    if (path.walked_ > path.fileSize_)
      throw ZrfError(at + " is reached so often that the values walked exceed the file's " +
                     std::to_string(path.fileSize_) + " bytes");
  }
  entered.push_back(address);
}

ZrfValuePath::Step::~Step() {
  path_.entered_.pop_back();
}

}  // namespace zrf::io
