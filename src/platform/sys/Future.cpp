/*
 * Carries a result from the code that produces it to the code that waits for it. The state leaves
 * Pending once, and settling and registering both branch on it: a handler is stored, run at once
 * or dropped. Chaining is built from the same two handler lists, and registerClass offers the
 * handlers to dynamic callers.
 */
#include "platform/sys/Future.h"

#include "core/ClassBuilder.h"
#include "core/ThrownString.h"

namespace platform::sys {

DD_DEFINE_CLASS(Future, "platform.sys.Future")

void Future::registerClass() {
  core::ClassBuilder<Future>(staticClass())
      .computed("isComplete", &Future::isComplete)
      .computed("isError", &Future::isError)
      .computed("value", [](const Future& f) { return f.value(); })
      .computed("error", [](const Future& f) { return f.error(); })
      .dynamicMethod("onComplete",
                     [](Future& f, core::Args a) {
                       core::Ref<core::Function> fn = core::arg(a, 0).asRef<core::Function>();
                       // A null function registers nothing, but the future is still returned so
                       // that calls can be chained.
                       if (fn) f.onComplete([fn](const core::Dynamic& v) { fn->call({&v, 1}); });
                       return core::Dynamic(&f);
                     })
      .dynamicMethod("onError", [](Future& f, core::Args a) {
        core::Ref<core::Function> fn = core::arg(a, 0).asRef<core::Function>();
        if (fn) f.onError([fn](const std::string& e) { (*fn)(e); });
        return core::Dynamic(&f);
      });
}

core::Ref<Future> Future::withValue(core::Dynamic value) {
  auto f = core::make<Future>();
  f->complete(std::move(value));
  return f;
}

core::Ref<Future> Future::withError(std::string error) {
  auto f = core::make<Future>();
  f->fail(std::move(error));
  return f;
}

void Future::complete(core::Dynamic value) {
  if (state_ != State::Pending) return;
  // State and value are set before the handlers run, so a handler that registers another one here
  // sees it run at once instead of joining a list.
  state_ = State::Complete;
  value_ = std::move(value);
  std::vector<ValueHandler> handlers;
  // Moved to a local first, so the handlers and whatever they capture are released when this call
  // ends.
  handlers.swap(onValue_);
  onError_.clear();
  for (auto& h : handlers) h(value_);
}

void Future::fail(std::string error) {
  if (state_ != State::Pending) return;
  state_ = State::Error;
  error_ = std::move(error);
  std::vector<ErrorHandler> handlers;
  handlers.swap(onError_);
  // These can no longer run; clearing them frees their captures.
  onValue_.clear();
  for (auto& h : handlers) h(error_);
}

// On a future that has failed, the handler is dropped without being called.
Future& Future::onComplete(ValueHandler handler) {
  if (state_ == State::Complete)
    handler(value_);
  else if (state_ == State::Pending)
    onValue_.push_back(std::move(handler));
  return *this;
}

Future& Future::onError(ErrorHandler handler) {
  if (state_ == State::Error)
    handler(error_);
  else if (state_ == State::Pending)
    onError_.push_back(std::move(handler));
  return *this;
}

core::Ref<Future> Future::then(std::function<core::Ref<Future>(const core::Dynamic&)> next) {
  auto chained = core::make<Future>();
  onComplete([chained, next = std::move(next)](const core::Dynamic& v) {
    core::Ref<Future> inner;
    try {
      inner = next(v);
    } catch (const core::FatalThrownString&) {
      throw;  // a refused data file ends the game, as everywhere else
    } catch (const core::ThrownString& e) {
      chained->fail(e.text());
      return;
    }
    // A null answer from next counts as finished without a value, so the chained future completes
    // with an empty Dynamic rather than staying pending.
    if (!inner) {
      chained->complete(core::Dynamic());
      return;
    }
    inner->onComplete([chained](const core::Dynamic& r) { chained->complete(r); });
    inner->onError([chained](const std::string& e) { chained->fail(e); });
  });
  onError([chained](const std::string& e) { chained->fail(e); });
  return chained;
}

}  // namespace platform::sys
