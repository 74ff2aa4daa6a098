#pragma once
// The engine's static utility operations: list, map and display-tree helpers;
// number, angle, distance, colour and time helpers; moving objects that have
// `x` and `y`; saved values in the local named store; embedded configuration
// resources; file and PNG access. Static members only.
//
// The statics hold the shared scratch objects (`point`, `point2`, `rect`),
// the shared origin `zero`, the script-side camera offset, volume and pan.
// Holders keep references to the scratch objects; resetStatics makes new ones
// and leaves the old ones with whoever holds them.

#include <cstdint>
#include <optional>
#include <string>

#include "core/Maps.h"
#include "core/ValueRef.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"
#include "platform/media/SoundTransform.h"
#include "utils/Copier.h"
#include "utils/PointObject.h"

namespace platform::display {
class BitmapData;
class DisplayObject;
class DisplayObjectContainer;
class Sprite;
class Stage;
class Tilemap;
}  // namespace platform::display
namespace platform::io {
class ByteArray;
}
namespace platform::sys {
class Future;
}  // namespace platform::sys
namespace platform::store {
class SharedObject;
}

namespace com::tessary::utils {

class Utils : public core::Object {
  DD_OBJECT(Utils)
 public:
  // Fixed values, not reachable by name.
  static constexpr int32_t INTEGER_MAX = 100000000;
  static constexpr double NUMBER_MAX_VALUE = 1.79769313486231e+308;
  static constexpr int32_t blackColor = static_cast<int32_t>(0xFF000000u);
  static constexpr double DEG = 57.29577951308402;
  static constexpr double RAD = 0.01745329251994278;

  static int32_t width;
  static int32_t height;
  static double elapsed;
  static double rate;
  // A rectangle or null, as scripts hold one.
  static core::Ref<core::ValueRef<platform::geom::Rectangle>> bounds;
  static core::Ref<PointObject> camera;
  static core::Ref<Copier> copier;
  // Stored value of the write-through property `time`; see set_time.
  static double time;
  static double _time;
  static double _updateTime;
  static double _renderTime;
  static double _gameTime;
  static double _flashTime;
  static core::Ref<core::StringMap> _bitmap;
  static int32_t _seed;
  static int32_t _getSeed;
  static double _volume;
  static double _pan;
  static platform::media::SoundTransform _soundTransform;
  static core::Ref<platform::display::Stage> stage;
  static core::Ref<PointObject> point;
  static core::Ref<PointObject> point2;
  static core::Ref<PointObject> zero;
  // Scratch rectangle: a user fills it and reads it back within one call.
  static platform::geom::Rectangle rect;
  static platform::geom::Matrix matrix;
  static core::Ref<platform::display::Sprite> sprite;
  // A collision record (com.tessary.models.actor.Collision), made by name so
  // that this library does not depend on the actors; null until that class
  // is registered. Nothing reads it.
  static core::Ref<core::Object> collision;

  static void resetStatics();

  // Lists and maps. Every comparison uses the runtime's equality.
  static bool toBoolean(const core::Dynamic& text);
  static void clear(const core::Ref<core::Array>& list);
  static void removeValueFromArray(const core::Ref<core::Array>& list, const core::Dynamic& value);
  // False for a null list; scans from the last element.
  static bool contains(const core::Array* list, const core::Dynamic& value);
  static int32_t indexOf(const core::Array& list, const core::Dynamic& value);
  static core::Dynamic next(const core::Dynamic& current, const core::Ref<core::Array>& options,
                            bool loop = true);
  static core::Dynamic prev(const core::Dynamic& current, const core::Ref<core::Array>& options,
                            bool loop = true);
  static core::Dynamic swap(const core::Dynamic& current, const core::Dynamic& a, const core::Dynamic& b);
  static bool mapContainsValue(const core::Ref<core::StringMap>& map, const core::Dynamic& value);
  static int32_t mapCount(const core::Ref<core::StringMap>& map);
  // The keys when kind is exactly "keys", otherwise the values.
  static core::Ref<core::Array> mapToList(const core::Ref<core::StringMap>& map, const std::string& kind);
  static core::Ref<core::StringMap> copyMap(const core::Ref<core::StringMap>& map);
  static core::Dynamic clone(const core::Dynamic& value);

  // Display trees.
  static void applyToAllChildren(platform::display::DisplayObjectContainer* container,
                                 const core::Ref<core::Function>& f);
  static void removeAllChildren(platform::display::DisplayObjectContainer* container);
  static void removeAllTiles(platform::display::Tilemap* tiles);
  static void demouse(platform::display::DisplayObjectContainer* container);
  static core::Ref<PointObject> getAnchorPoint(platform::display::DisplayObject* object);

  // Numbers.
  static int32_t sign(double value);
  static double approach(double value, double target, double amount);
  static double lerp(double a, double b, double t = 1);
  static double clamp(double value, double min, double max);
  static double scale(double value, double min, double max, double min2, double max2);
  static double scaleClamp(double value, double min, double max, double min2, double max2);
  // from, from ± (skip + 1), ... up to and including to; a skip below 0 counts
  // as 0.
  static core::Ref<core::Array> frames(int32_t from, int32_t to, int32_t skip = 0);

  // Angles (degrees) and distances.
  static double angle(double x1, double y1, double x2, double y2);
  static double distance(double x1, double y1, double x2 = 0, double y2 = 0);
  static double distanceSquared(double x1, double y1, double x2 = 0, double y2 = 0);
  static double distanceRects(double x1, double y1, double w1, double h1, double x2, double y2, double w2,
                              double h2);
  static double distanceRectPoint(double px, double py, double rx, double ry, double rw, double rh);

  // Moving objects: `x` and `y` are read and written by name with property
  // access, so the objects' own accessors run.
  static void stepTowards(core::Object* object, double x, double y, double distance = 1);
  static void anchorTo(core::Object* object, core::Object* anchor, double distance = 0);
  static void angleXY(core::Object* object, double angle, double length = 1, double x = 0, double y = 0);
  static void rotateAround(core::Object* object, core::Object* anchor, double angle = 0,
                           bool relative = true);
  static void clampInRect(core::Object* object, double x, double y, double w, double h, double margin = 0);

  // Camera, sound and time (script-side state only).
  static void setCamera(double x = 0, double y = 0);
  static void resetCamera();
  static double get_volume();
  static double set_volume(double value);
  static double get_pan();
  static double set_pan(double value);
  static double timeFlag();
  static double set_time(double value);

  // Colours.
  static int32_t colorLerp(int32_t fromColor, int32_t toColor, double t = 1);
  static int32_t getColorRGB(int32_t r = 0, int32_t g = 0, int32_t b = 0);
  static int32_t getRed(int32_t color);
  static int32_t getGreen(int32_t color);
  static int32_t getBlue(int32_t color);
  static int32_t convertColor(int32_t color);

  // Saved values.
  static void saveToSharedObject(const core::Ref<platform::store::SharedObject>& store,
                                 const std::string& key, const core::Dynamic& value);
  static core::Dynamic loadFromSharedObject(const core::Ref<platform::store::SharedObject>& store,
                                            const std::string& key);
  static void flushSharedObject(const core::Ref<platform::store::SharedObject>& store,
                                const core::Ref<core::Function>& onComplete);
  static void saveMap(const core::Ref<core::StringMap>& map, const std::string& name,
                      const core::Ref<core::Function>& onComplete);
  static void loadMap(const core::Ref<core::StringMap>& map, const std::string& name,
                      const core::Ref<core::Function>& onComplete);
  static void convertLegacySharedObject(const std::string& name, int32_t number);

  // Files, from script-given paths only.
  static core::Ref<platform::io::ByteArray> loadBytes(const std::string& path);
  static std::string loadText(const std::string& path);
  static core::Ref<platform::display::BitmapData> loadBitmapData(const std::string& path);
  // Writes the whole image as PNG beside the target and renames it over the
  // old file; on failure the old file stays and the error is raised.
  static void saveImage(const core::Ref<platform::display::BitmapData>& image, const std::string& path);

  // Embedded resources by flat name (exact, case-sensitive); null when there
  // is none.
  static std::string getFlatName(const std::string& path);
  static core::Ref<platform::io::ByteArray> getConfigBytes(const std::string& path);
  static std::optional<std::string> getConfigText(const std::string& path);
  static const core::Class* getAssetClass(const std::string& path);
  // The embedded image of the path decoded into a bitmap display object
  // (default pixel snapping, no smoothing). Returns before decoding; the
  // future fails when there is no such resource or it is not an image.
  static core::Ref<platform::sys::Future> getConfigBitmap(const std::string& path);
};

}  // namespace com::tessary::utils
