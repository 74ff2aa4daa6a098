/*
 * Registers the layer's classes with the reflection runtime in one fixed sequence, guarded by a
 * flag so that later calls do nothing. Each registerClass() describes its own class; this function
 * decides only which classes take part and in what order. A new class needs both its header above
 * and a line in the list.
 */
#include "platform/registerClasses.h"

#include "platform/app/Joystick.h"
#include "platform/app/LoaderInfo.h"
#include "platform/app/WindowObject.h"
#include "platform/events/SignalObject.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/CustomDisplayObject.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/Tilemap.h"
#include "platform/events/EventObject.h"
#include "platform/geom/Matrix.h"
#include "platform/io/ByteArray.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/SoundTransform.h"
#include "platform/net/Loader.h"
#include "platform/net/URLLoader.h"
#include "platform/store/SharedObject.h"
#include "platform/sys/Future.h"
#include "platform/render/GL.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/RendererRef.h"
#include "platform/text/StaticText.h"
#include "platform/text/StatsOverlay.h"

namespace platform {

void registerClasses() {
  // Registering twice would list every member twice.
  static bool done = false;
  // The flag is a plain bool without a lock, so the first call must not run at the same time as
  // another.
  if (done) return;
  // Set before the work starts: a call made from within a registration returns at once, and a
  // registration that throws is not tried again by a later call.
  done = true;
  geom::Point::registerClass();
  geom::Rectangle::registerClass();
  geom::Matrix::registerClass();
  // URLLoader names EventDispatcher as its parent when it registers, and this line comes well
  // before that one.
  events::EventDispatcher::registerClass();
  events::EventObject::registerClass();
  display::DisplayObject::registerClass();
  display::DisplayObjectContainer::registerClass();
  display::Shape::registerClass();
  display::Sprite::registerClass();
  display::Bitmap::registerClass();
  display::BitmapData::registerClass();
  display::BitmapFilter::registerClass();
  display::ColorMatrixFilter::registerClass();
  display::Tileset::registerClass();
  display::Tilemap::registerClass();
  display::Stage::registerClass();
  display::CustomDisplayObject::registerClass();
  io::ByteArray::registerClass();
  render::RenderTexture::registerClass();
  render::GL::registerClass();
  render::RendererRef::registerClass();
  app::Joystick::registerClass();
  app::LoaderInfo::registerClass();
  app::WindowObject::registerClass();
  events::SignalObject::registerClass();
  assets::AssetLibrary::registerClass();
  text::StaticText::registerClass();
  text::StatsOverlay::registerClass();
  media::Sound::registerClass();
  media::SoundChannel::registerClass();
  media::SoundTransform::registerClass();
  store::SharedObject::registerClass();
  net::URLLoader::registerClass();
  // Loader adds no members of its own to its builder, so this registers the bare class.
  net::Loader::registerClass();
  sys::Future::registerClass();
}

}  // namespace platform
