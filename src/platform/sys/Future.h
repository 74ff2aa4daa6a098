#pragma once
// A value that arrives later on the main thread: decoding an image from bytes
// answers one. A future settles once, with a value or an error text; handlers
// added before run when it settles, handlers added after run at once.
//
//   BitmapData::loadFromBytes(bytes)->then([](const core::Dynamic& img) {
//     return Future::withValue(core::make<Bitmap>(img.asRef<BitmapData>()));
//   });
//
// Holds its handlers and its value; a chained future is kept alive by the
// future it waits on.

#include <functional>
#include <string>
#include <vector>

#include "core/Function.h"

namespace platform::sys {

class Future : public core::Object {
  DD_OBJECT(Future)
 public:
  using ValueHandler = std::function<void(const core::Dynamic&)>;
  using ErrorHandler = std::function<void(const std::string&)>;

  static core::Ref<Future> withValue(core::Dynamic value);
  static core::Ref<Future> withError(std::string error);

  bool isComplete() const noexcept { return state_ == State::Complete; }
  bool isError() const noexcept { return state_ == State::Error; }
  const core::Dynamic& value() const noexcept { return value_; }
  const std::string& error() const noexcept { return error_; }

  // Settles the future; a second settlement is ignored.
  void complete(core::Dynamic value);
  void fail(std::string error);

  Future& onComplete(ValueHandler handler);
  Future& onError(ErrorHandler handler);
  // A future of what next answers for this future's value; an error passes
  // through unchanged, and so does an error thrown as core::ThrownString by next.
  core::Ref<Future> then(std::function<core::Ref<Future>(const core::Dynamic&)> next);

 private:
  enum class State { Pending, Complete, Error };
  State state_ = State::Pending;
  core::Dynamic value_;
  std::string error_;
  std::vector<ValueHandler> onValue_;
  std::vector<ErrorHandler> onError_;
};

}  // namespace platform::sys
