/*
 * Turns a binary URLLoader transfer into a bitmap and reports the outcome on a separate
 * dispatcher. load() hands the request to the inner loader, whose complete and ioError events both
 * end in finished(), which decodes the bytes and dispatches one event on info_. keepAlive_ holds a
 * reference to this object from load() until finished() or close() drops it.
 */
#include "platform/net/Loader.h"

#include "core/ClassBuilder.h"
#include "platform/display/BitmapData.h"
#include "platform/events/ErrorEvent.h"
#include "platform/events/EventNames.h"
#include "platform/net/URLLoader.h"

namespace platform::net {

DD_DEFINE_CLASS(Loader, "platform.net.Loader")

void Loader::registerClass() { core::ClassBuilder<Loader> builder(staticClass()); }

Loader::Loader() : loader_(core::make<URLLoader>()), info_(core::make<events::EventDispatcher>()) {
  loader_->dataFormat = URLLoader::DataFormat::Binary;
  // The URLLoader is ours alone and keepAlive_ holds us while it can fire, so
  // the listeners may refer to this object directly.
  loader_->addEventListener(events::names::COMPLETE, [this](events::Event&) { finished(true); });
  loader_->addEventListener(events::names::IO_ERROR, [this](events::Event&) { finished(false); });
}

Loader::~Loader() = default;

void Loader::load(const URLRequest& request) {
  loader_->load(request);  // throws before anything changes
  content_ = nullptr;
  keepAlive_ = core::Ref<Loader>(this);
}

void Loader::close() {
  core::Ref<Loader> self(this);
  loader_->close();
  keepAlive_ = nullptr;
}

void Loader::finished(bool transferOk) {
  core::Ref<Loader> self(this);
  // Cleared before dispatching, because a listener may call load() again and the reference that
  // call sets must survive. self covers the rest of this method.
  keepAlive_ = nullptr;
  core::Ref<display::BitmapData> image;
  if (transferOk) image = display::BitmapData::fromImageBytes(loader_->bytes());
  if (image) {
    content_ = core::make<display::Bitmap>(image);
    events::Event e(events::names::COMPLETE);
    info_->dispatchEvent(e);
  } else {
    // A transfer that arrived but did not decode gives 2124, a failed one 2035; content_ stays
    // null in both cases.
    events::IOErrorEvent e(events::names::IO_ERROR, transferOk ? "Error #2124: Loaded file is an unknown type."
                                                                : "Error #2035: URL Not Found.",
                           transferOk ? 2124 : 2035);
    info_->dispatchEvent(e);
  }
}

}  // namespace platform::net
