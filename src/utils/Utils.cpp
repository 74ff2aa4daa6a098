/*
 * Provides static helpers that scripts and native code share: list and map searches, display tree
 * walks, number and rectangle arithmetic, object movement, colours, saved data, files and embedded
 * resources. Nearly all the state is static, published to scripts by registerClass and renewed by
 * resetStatics. Movement helpers reach x and y by field name, so they work on objects of unrelated
 * classes. Saving turns a dynamic value into a store tree through putField, and flushSharedObject
 * then writes the store, unless a value that could not be converted is still on record for it;
 * loading rebuilds values with fromStore.
 */
#include "utils/Utils.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <unordered_set>

#include "core/ClassBuilder.h"
#include "core/Enum.h"
#include "core/Reflect.h"
#include "core/Trace.h"
#include "platform/assets/EmbeddedResource.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/Tilemap.h"
#include "platform/io/ByteArray.h"
#include "platform/io/Files.h"
#include "platform/io/ImageCodec.h"
#include "platform/store/SharedObject.h"
#include "platform/sys/Future.h"
#include "platform/sys/PlatformError.h"
#include "platform/sys/Timer.h"
#include "utils/NullAccess.h"

namespace com::tessary::utils {

namespace display = platform::display;
namespace store = platform::store;

DD_DEFINE_CLASS(Utils, "com.tessary.utils.Utils")

int32_t Utils::width = 0;
int32_t Utils::height = 0;
double Utils::elapsed = 0;
double Utils::rate = 1;
core::Ref<core::ValueRef<platform::geom::Rectangle>> Utils::bounds;
core::Ref<PointObject> Utils::camera = core::make<PointObject>();
core::Ref<Copier> Utils::copier = core::make<Copier>();
double Utils::time = 0;
double Utils::_time = 0;
double Utils::_updateTime = 0;
double Utils::_renderTime = 0;
double Utils::_gameTime = 0;
double Utils::_flashTime = 0;
core::Ref<core::StringMap> Utils::_bitmap = core::make<core::StringMap>();
int32_t Utils::_seed = 0;
int32_t Utils::_getSeed = 0;
double Utils::_volume = 1;
double Utils::_pan = 0;
// Mirrors _volume and _pan. set_volume and set_pan update both copies together, so a direct write
// to either one puts them out of step.
platform::media::SoundTransform Utils::_soundTransform{1, 0};
core::Ref<display::Stage> Utils::stage;
// Scratch vector that stepTowards and anchorTo overwrite on each call. Nothing should be kept in
// it across a call to either.
core::Ref<PointObject> Utils::point = core::make<PointObject>();
core::Ref<PointObject> Utils::point2 = core::make<PointObject>();
core::Ref<PointObject> Utils::zero = core::make<PointObject>();
platform::geom::Rectangle Utils::rect{};
platform::geom::Matrix Utils::matrix{};
core::Ref<display::Sprite> Utils::sprite = core::make<display::Sprite>();
// Stays null until a script first reads it or resetStatics runs.
core::Ref<core::Object> Utils::collision;

namespace {

constexpr const char* kCollisionClass = "com.tessary.models.actor.Collision";

constexpr core::Name kX{"x"};
constexpr core::Name kY{"y"};

double getX(const core::Object& o) {
  return core::getField(o, kX, true).toFloat();
}
double getY(const core::Object& o) {
  return core::getField(o, kY, true).toFloat();
}
void setX(core::Object& o, double v) {
  core::setField(o, kX, v, true);
}
void setY(core::Object& o, double v) {
  core::setField(o, kY, v, true);
}

// The smaller of two numbers, NaN when either is NaN (as scripts' min does).
double minOf(double a, double b) {
  // A comparison with NaN is false, so without this test the result would depend on which argument
  // held the NaN.
  if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<double>::quiet_NaN();
  return b < a ? b : a;
}
double maxOf(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<double>::quiet_NaN();
  return b > a ? b : a;
}

// A function that only equals itself: a plain function, or any other object.
// Bound methods equal other bindings of the same method to the same object.
bool matchesByIdentityOnly(const core::Dynamic& value) {
  const core::Object* o = value.asObject();
  // Numbers, strings, booleans and null are no objects, so they are compared by value with ==.
  if (!o) return false;
  // Function has no subclasses, so its class identifies it without a cast.
  if (&o->getClass() != &core::Function::staticClass()) return true;
  return static_cast<const core::Function*>(o)->boundTarget() == nullptr;
}

// Reports a failed save to the trace output only; the caller still has to tell the script through
// its callback.
void traceFlushError(const std::string& reason) {
  if (core::traceEnabled())
    core::trace("Error: Failed to flush save file: " + reason,
                core::TracePos{"Utils", __LINE__, "com.tessary.utils.Utils", "flushSharedObject"});
}

// Values that a save could not encode, by store file and key: a flush of
// that store fails with the message until the key is saved again successfully.
std::map<std::string, std::map<std::string, std::string>>& unsavable() {
  // Built on first use and kept for the whole run; resetStatics does not clear it.
  static std::map<std::string, std::map<std::string, std::string>> table;
  return table;
}

// A type of its own lets putField catch just the refusals raised by ToStore, while other
// exceptions pass through to the caller.
class Unsavable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Dynamic value -> store value tree. Instances become object values (class
// name and fields); integer-keyed maps and enumeration values are objects of
// their own class name.
class ToStore {
 public:
  store::Value convert(const core::Dynamic& v) {
    switch (v.kind()) {
      case core::Kind::Null:
        return store::Value();
      case core::Kind::Bool:
        return store::Value(v.toBool());
      case core::Kind::Int:
        return store::Value(v.toInt());
      case core::Kind::Float:
        return store::Value(v.toFloat());
      case core::Kind::String:
        return store::Value(v.asString());
      case core::Kind::Object:
        break;
    }
    core::Object& o = *v.asObject();
    // The set holds the objects between the root and the current value, not all those seen so far.
    // A list that holds the same object twice is therefore saved with two separate copies, while a
    // list that holds itself is refused here instead of recursing without end.
    if (!onPath_.insert(&o).second) throw Unsavable("a value that contains itself cannot be saved");
    store::Value out = convertObject(o);
    // Leaving the path makes the object acceptable again to later siblings. When the conversion
    // throws, this step is skipped, which does no harm because putField makes a new converter for
    // each value.
    onPath_.erase(&o);
    return out;
  }

 private:
  store::Value convertObject(core::Object& o) {
    // The container and enumeration tests come before the general case below, which would
    // otherwise treat these objects as sets of named fields.
    if (auto* a = dynamic_cast<core::Array*>(&o)) {
      store::Value::List list;
      list.reserve(a->size());
      for (size_t i = 0; i < a->size(); ++i) list.push_back(convert((*a)[i]));
      return store::Value(std::move(list));
    }
    if (auto* m = dynamic_cast<core::StringMap*>(&o)) {
      store::Value out = store::Value::map();
      for (auto& [k, val] : *m) out.asMap().set(k, convert(val));
      return out;
    }
    if (auto* m = dynamic_cast<core::IntMap*>(&o)) {
      // Store keys are strings, so an integer key 7 is written as the field "7" and parsed back in
      // fromStore. The class name is what tells the result apart from a string-keyed map.
      store::Value out = store::Value::object(core::IntMap::staticClass().name());
      for (auto& [k, val] : *m) out.asObject().fields.set(std::to_string(k), convert(val));
      return out;
    }
    if (auto* e = dynamic_cast<core::EnumValue*>(&o)) {
      // Only the type and the name of the enumeration value are kept; fromStore looks the value up
      // again by that name.
      store::Value out = store::Value::object(e->type().name());
      out.asObject().fields.set("name", e->name());
      return out;
    }
    const core::Class& cls = o.getClass();
    // Objects that the copier treats as shared are refused, and the message names their class so
    // that the trace points at the cause.
    if (Copier::isShared(o)) throw Unsavable("a " + cls.name() + " value cannot be saved");
    store::Value out = store::Value::object(cls.name());
    for (const std::string& name : cls.allFieldNames()) {
      const core::Member* member = cls.findMember(core::Name(name));
      // Methods, read-only fields and fields without a setter are left out, since loading restores
      // an instance by assigning its fields.
      if (!member || member->type != core::Member::Type::Field || member->readOnly || !member->set) continue;
      out.asObject().fields.set(name, convert(core::getField(o, core::Name(name))));
    }
    return out;
  }

  std::unordered_set<const core::Object*> onPath_;
};

core::Dynamic fromStore(const store::Value& v) {
  switch (v.kind()) {
    case store::Value::Kind::Null:
      return core::Dynamic();
    case store::Value::Kind::Bool:
      return core::Dynamic(v.asBool());
    case store::Value::Kind::Int:
      // Store integers are narrowed to 32 bits, the size of a script Int.
      return core::Dynamic(static_cast<int32_t>(v.asInt()));
    case store::Value::Kind::Float:
      return core::Dynamic(v.asFloat());
    case store::Value::Kind::String:
      return core::Dynamic(v.asString());
    case store::Value::Kind::List: {
      auto out = core::make<core::Array>();
      for (const store::Value& item : v.asList()) out->push(fromStore(item));
      return core::Dynamic(out);
    }
    case store::Value::Kind::Map: {
      auto out = core::make<core::StringMap>();
      for (const auto& [k, item] : v.asMap()) out->set(k, fromStore(item));
      return core::Dynamic(out);
    }
    case store::Value::Kind::Object:
      break;
  }
  const store::Value::Object& obj = v.asObject();
  // Must be tested before the general class lookup: the fields of this object are map entries, not
  // members to assign.
  if (obj.className == core::IntMap::staticClass().name()) {
    auto out = core::make<core::IntMap>();
    for (const auto& [k, item] : obj.fields) out->set(core::parseInt(k).toInt(), fromStore(item));
    return core::Dynamic(out);
  }
  if (const core::EnumType* e = core::EnumType::forName(obj.className)) {
    const store::Value* name = obj.fields.find("name");
    // A missing or non-string name loads as null instead of failing the whole load.
    return name && name->isString() ? core::Dynamic(e->byName(name->asString())) : core::Dynamic();
  }
  core::Ref<core::Object> made;
  // The instance is made without arguments and its saved fields are assigned afterwards, so fields
  // that were not saved keep what construction gave them.
  if (const core::Class* cls = core::Class::forName(obj.className)) made = cls->createInstance({});
  if (!made) {
    // A class this build does not know: keep the saved fields readable.
    auto out = core::make<core::StringMap>();
    for (const auto& [k, item] : obj.fields) out->set(k, fromStore(item));
    return core::Dynamic(out);
  }
  for (const auto& [k, item] : obj.fields) {
    try {
      // Nested values are rebuilt before the assignment, inside the same try. A thrown string from
      // the field's setter therefore costs that one field, and the loop goes on with the next.
      core::setField(*made, core::Name(k), fromStore(item));
    } catch (const core::FatalThrownString&) {
      throw;  // a refused data file ends the game, as everywhere else
    } catch (const core::ThrownString&) {
      // A field the class no longer has is dropped.
    }
  }
  return core::Dynamic(made);
}

// Stores value under key in the store's data, or records why it cannot be.
void putField(store::SharedObject& so, const std::string& key, const core::Dynamic& value) {
  try {
    // The conversion finishes before set is called. If it throws, the store still holds the
    // previous value of this key.
    so.data().asMap().set(key, ToStore().convert(value));
    // A successful save withdraws an earlier complaint about the key. The store's entry has to go
    // once its last key is gone, because flushSharedObject takes the mere presence of an entry as
    // a failure and reads its first message.
    auto it = unsavable().find(so.path());
    if (it != unsavable().end()) {
      it->second.erase(key);
      if (it->second.empty()) unsavable().erase(it);
    }
  } catch (const Unsavable& e) {
    // The failure is only recorded here, and the caller learns of it at the next flush of this
    // store.
    unsavable()[so.path()][key] = e.what();
  }
}

// Takes the error number as an argument because clean-up calls such as close and unlink may change
// errno before the message is built.
[[noreturn]] void throwFileError(const std::string& what, const std::string& path, int err) {
  throw platform::sys::PlatformError(platform::sys::PlatformError::Kind::Generic,
                                     what + " " + path + ": " + std::strerror(err));
}

}  // namespace

void Utils::registerClass() {
  // The plain fields are bound directly to the statics. Those that need code on access, such as
  // time, collision, volume and pan, get hand-made members with their own get and set functions.
  core::ClassBuilder<Utils> b(staticClass());
  b.ctor<>()
      .staticField("width", &width)
      .staticField("height", &height)
      .staticField("elapsed", &elapsed)
      .staticField("rate", &rate)
      .staticField("bounds", &bounds)
      .staticField("camera", &camera)
      .staticField("copier", &copier);
  {
    // `time` writes through set_time and reads its own stored value.
    auto s = std::make_unique<core::StaticMember>();
    s->name = "time";
    s->kind = core::FieldKind::Float;
    s->get = [] { return core::Dynamic(time); };
    s->set = [](const core::Dynamic& v) { set_time(v.toFloat()); };
    staticClass().addStatic(std::move(s));
  }
  b.staticField("_time", &_time)
      .staticField("_updateTime", &_updateTime)
      .staticField("_renderTime", &_renderTime)
      .staticField("_gameTime", &_gameTime)
      .staticField("_flashTime", &_flashTime)
      .staticField("_bitmap", &_bitmap)
      .staticField("_seed", &_seed)
      .staticField("_getSeed", &_getSeed)
      .staticField("_volume", &_volume)
      .staticField("_pan", &_pan)
      .staticValueField("_soundTransform", &_soundTransform)
      .staticField("stage", &stage)
      .staticField("point", &point)
      .staticField("point2", &point2)
      .staticField("zero", &zero)
      .staticValueField("rect", &rect)
      .staticValueField("matrix", &matrix)
      .staticField("sprite", &sprite);
  {
    // The record class registers after this library; the first read after
    // that makes the record.
    auto s = std::make_unique<core::StaticMember>();
    s->name = "collision";
    s->kind = core::FieldKind::Object;
    s->get = [] {
      if (!collision) collision = core::createInstance(kCollisionClass);
      return core::Dynamic(collision);
    };
    // Assigning null, or a value that is no object, empties the field, and the next read then
    // makes a fresh record.
    s->set = [](const core::Dynamic& v) { collision = core::Ref<core::Object>(v.asObject()); };
    staticClass().addStatic(std::move(s));
  }
  // Going through the accessors applies the limits and keeps _soundTransform in step. The raw
  // _volume and _pan fields registered above bypass both.
  for (auto [name, get, set] :
       {std::tuple{"volume", &get_volume, &set_volume}, std::tuple{"pan", &get_pan, &set_pan}}) {
    auto s = std::make_unique<core::StaticMember>();
    s->name = name;
    s->kind = core::FieldKind::Float;
    // Init-captures: not every compiler captures a structured binding.
    s->get = [getter = get] { return core::Dynamic(getter()); };
    s->set = [setter = set](const core::Dynamic& v) { setter(v.toFloat()); };
    staticClass().addStatic(std::move(s));
  }
  b.staticMethod("resetStatics", &resetStatics)
      .staticMethod("toBoolean", &toBoolean)
      .staticMethod("clear", &clear)
      .staticMethod("removeValueFromArray", &removeValueFromArray)
      .staticFunction("contains",
                      [](core::Args a) {
                        return core::Dynamic(contains(core::arg(a, 0).as<core::Array>(), core::arg(a, 1)));
                      })
      .staticFunction(
          "indexOf",
          [](core::Args a) {
            return core::Dynamic(indexOf(deref(core::arg(a, 0).as<core::Array>()), core::arg(a, 1)));
          })
      .staticMethod("next", &next, {true})
      .staticMethod("prev", &prev, {true})
      .staticMethod("swap", &swap)
      .staticMethod("mapContainsValue", &mapContainsValue)
      .staticMethod("mapCount", &mapCount)
      .staticMethod("mapToList", &mapToList)
      .staticMethod("copyMap", &copyMap)
      .staticMethod("clone", &clone)
      .staticMethod("applyToAllChildren", &applyToAllChildren)
      .staticMethod("removeAllChildren", &removeAllChildren)
      .staticMethod("removeAllTiles", &removeAllTiles)
      .staticMethod("demouse", &demouse)
      .staticMethod("getAnchorPoint", &getAnchorPoint)
      .staticMethod("sign", &sign)
      .staticMethod("approach", &approach)
      .staticMethod("lerp", &lerp, {1})
      .staticMethod("clamp", &clamp)
      .staticMethod("scale", &scale)
      .staticMethod("scaleClamp", &scaleClamp)
      .staticMethod("frames", &frames, {0})
      .staticMethod("angle", &angle)
      .staticMethod("distance", &distance, {0, 0})
      .staticMethod("distanceSquared", &distanceSquared, {0, 0})
      .staticMethod("distanceRects", &distanceRects)
      .staticMethod("distanceRectPoint", &distanceRectPoint)
      .staticMethod("stepTowards", &stepTowards, {1})
      .staticMethod("anchorTo", &anchorTo, {0})
      .staticMethod("angleXY", &angleXY, {1, 0, 0})
      .staticMethod("rotateAround", &rotateAround, {0, true})
      .staticMethod("clampInRect", &clampInRect, {0})
      .staticMethod("setCamera", &setCamera, {0, 0})
      .staticMethod("resetCamera", &resetCamera)
      .staticMethod("get_volume", &get_volume)
      .staticMethod("set_volume", &set_volume)
      .staticMethod("get_pan", &get_pan)
      .staticMethod("set_pan", &set_pan)
      .staticMethod("timeFlag", &timeFlag)
      .staticMethod("set_time", &set_time)
      .staticMethod("colorLerp", &colorLerp, {1})
      .staticMethod("getColorRGB", &getColorRGB, {0, 0, 0})
      .staticMethod("getRed", &getRed)
      .staticMethod("getGreen", &getGreen)
      .staticMethod("getBlue", &getBlue)
      .staticMethod("convertColor", &convertColor)
      .staticMethod("saveToSharedObject", &saveToSharedObject)
      .staticMethod("loadFromSharedObject", &loadFromSharedObject)
      .staticMethod("flushSharedObject", &flushSharedObject)
      .staticMethod("saveMap", &saveMap)
      .staticMethod("loadMap", &loadMap)
      .staticMethod("convertLegacySharedObject", &convertLegacySharedObject)
      .staticMethod("loadBytes", &loadBytes)
      .staticMethod("loadText", &loadText)
      .staticMethod("loadBitmapData", &loadBitmapData)
      .staticMethod("saveImage", &saveImage)
      .staticMethod("getFlatName", &getFlatName)
      .staticMethod("getConfigBytes", &getConfigBytes)
      .staticMethod("getConfigBitmap", &getConfigBitmap)
      .staticFunction("getConfigText",
                      [](core::Args a) {
                        std::optional<std::string> text = getConfigText(core::arg(a, 0).toString());
                        // An absent resource becomes null for scripts, which keeps it distinct
                        // from an empty text.
                        return text ? core::Dynamic(std::move(*text)) : core::Dynamic();
                      })
      .staticFunction("getAssetClass", [](core::Args) { return core::Dynamic(); });
}

// Objects are replaced and not cleared, so a reference taken before the reset keeps the old object
// and no longer follows the static. The copier and time are left as they are.
void Utils::resetStatics() {
  width = 0;
  height = 0;
  elapsed = 0;
  rate = 1;
  bounds = nullptr;
  camera = core::make<PointObject>();
  _time = 0;
  _updateTime = 0;
  _renderTime = 0;
  _gameTime = 0;
  _flashTime = 0;
  _bitmap = core::make<core::StringMap>();
  _seed = 0;
  _getSeed = 0;
  _volume = 1;
  _pan = 0;
  _soundTransform = platform::media::SoundTransform(1, 0);
  stage = nullptr;
  point = core::make<PointObject>();
  point2 = core::make<PointObject>();
  zero = core::make<PointObject>();
  rect = platform::geom::Rectangle{};
  matrix = platform::geom::Matrix{};
  sprite = core::make<display::Sprite>();
  // Made at once here, unlike the lazy read in registerClass, so the record class has to be
  // registered before this runs.
  collision = core::createInstance(kCollisionClass);
}

// Lists and maps ------------------------------------------------------------

bool Utils::toBoolean(const core::Dynamic& text) {
  // Only the exact string "true" counts. "TRUE", "1" and even the boolean true give false.
  return text.isString() && text.asString() == "true";
}

void Utils::clear(const core::Ref<core::Array>& list) {
  deref(list.get()).clear();
}

void Utils::removeValueFromArray(const core::Ref<core::Array>& list, const core::Dynamic& value) {
  auto& items = deref(list.get()).items();
  // Runs from the end because erase moves the later entries down, and those have been tested
  // already. The index is compared before it is decremented, so the unsigned counter stops at 0
  // and an empty list is left alone.
  for (size_t i = items.size(); i-- > 0;)
    if (items[i] == value) items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
}

bool Utils::contains(const core::Array* list, const core::Dynamic& value) {
  if (!list) return false;
  const auto& items = list->items();
  // Such values can be found by comparing pointers, which skips the general equality of dynamic
  // values for each entry.
  if (matchesByIdentityOnly(value)) {
    const core::Object* target = value.asObject();
    for (size_t i = items.size(); i-- > 0;)
      if (items[i].asObject() == target) return true;
    return false;
  }
  for (size_t i = items.size(); i-- > 0;)
    if (items[i] == value) return true;
  return false;
}

int32_t Utils::indexOf(const core::Array& list, const core::Dynamic& value) {
  const auto& items = list.items();
  const size_t n = items.size();
  if (matchesByIdentityOnly(value)) {
    // Listener dispatch searches its lists with this on every call: compare
    // eight entries per test so the scan stays close to a raw pointer search.
    const core::Object* target = value.asObject();
    const core::Dynamic* d = items.data();
    // Bitwise, not logical: no branch per entry.
    auto holds = [d, target](size_t k) { return static_cast<unsigned>(d[k].holds(target)); };
    // This index is shared by the two loops. A block with a hit leaves it at the block's start and
    // the second loop finds the exact entry. With 20 entries and a match at 13, block 0..7 misses,
    // block 8..15 stops the scan at 8, and the second loop returns 13. Without a match it walks
    // only the last four entries.
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      const unsigned hit = holds(i) | holds(i + 1) | holds(i + 2) | holds(i + 3) | holds(i + 4) |
                           holds(i + 5) | holds(i + 6) | holds(i + 7);
      if (hit != 0) break;
    }
    for (; i < n; ++i)
      if (d[i].holds(target)) return static_cast<int32_t>(i);
    return -1;
  }
  for (size_t i = 0; i < n; ++i)
    if (items[i] == value) return static_cast<int32_t>(i);
  return -1;
}

core::Dynamic Utils::next(const core::Dynamic& current, const core::Ref<core::Array>& options, bool loop) {
  const core::Array& list = deref(options.get());
  const int32_t n = list.get_length();
  if (n == 0) return core::Dynamic();
  const int32_t i = indexOf(list, current);
  // A current value that is not an option has index -1, so both modes give the first option. With
  // three options, the last one is followed by the first when looping and by itself otherwise.
  return list.get(loop ? (i + 1) % n : std::min(i + 1, n - 1));
}

// Adding the count before the remainder keeps the index from going negative: with three options,
// index 0 gives (0 - 1 + 3) % 3 = 2. Without looping, the first option stays where it is.
core::Dynamic Utils::prev(const core::Dynamic& current, const core::Ref<core::Array>& options, bool loop) {
  const core::Array& list = deref(options.get());
  const int32_t n = list.get_length();
  if (n == 0) return core::Dynamic();
  const int32_t i = indexOf(list, current);
  // The remainder is taken towards zero: a current value that is not an option
  // gives the option at n - 2.
  return list.get(loop ? (i - 1 + n) % n : std::max(i - 1, 0));
}

core::Dynamic Utils::swap(const core::Dynamic& current, const core::Dynamic& a, const core::Dynamic& b) {
  // Toggles between two values. A current value that equals neither gives a, so repeated calls
  // settle into the pair.
  return current == a ? b : a;
}

bool Utils::mapContainsValue(const core::Ref<core::StringMap>& map, const core::Dynamic& value) {
  // Tests every entry in turn, so the cost grows with the size of the map.
  for (auto& [key, v] : deref(map.get()))
    if (v == value) return true;
  return false;
}

int32_t Utils::mapCount(const core::Ref<core::StringMap>& map) {
  return static_cast<int32_t>(deref(map.get()).size());
}

core::Ref<core::Array> Utils::mapToList(const core::Ref<core::StringMap>& map, const std::string& kind) {
  core::StringMap& m = deref(map.get());
  auto out = core::make<core::Array>();
  out->items().reserve(m.size());
  // Any kind other than "keys" gives the values.
  const bool keys = kind == "keys";
  for (auto& [key, v] : m) out->push(keys ? core::Dynamic(key) : v);
  return out;
}

core::Ref<core::StringMap> Utils::copyMap(const core::Ref<core::StringMap>& map) {
  auto out = core::make<core::StringMap>();
  // Copies the entries only: objects held as values are shared with the source map. Use clone
  // where the values have to be copied too.
  for (auto& [key, v] : deref(map.get())) out->set(key, v);
  return out;
}

core::Dynamic Utils::clone(const core::Dynamic& value) {
  return copier->copy(value);
}

// Display trees -------------------------------------------------------------

void Utils::applyToAllChildren(display::DisplayObjectContainer* container,
                               const core::Ref<core::Function>& f) {
  display::DisplayObjectContainer& c = deref(container);
  // The count is read once, so the callback must not remove children of this container; children
  // it appends are not visited.
  const int n = c.numChildren();
  for (int i = 0; i < n; ++i) {
    core::Ref<display::DisplayObject> child = c.getChildAt(i);
    // Descendants are visited before the container that holds them. The container the call started
    // with is not passed to the callback itself.
    if (auto* inner = dynamic_cast<display::DisplayObjectContainer*>(child.get()))
      applyToAllChildren(inner, f);
    deref(f.get())(core::Dynamic(child));
  }
}

void Utils::removeAllChildren(display::DisplayObjectContainer* container) {
  display::DisplayObjectContainer& c = deref(container);
  while (c.numChildren() > 0) {
    // Index 0 is taken each time because removal shifts the rest down. The reference keeps the
    // child alive after the container has let go of it.
    core::Ref<display::DisplayObject> child = c.getChildAt(0);
    // Nested containers are emptied before they are detached, so the whole tree is taken apart and
    // not just cut off at the top.
    if (auto* inner = dynamic_cast<display::DisplayObjectContainer*>(child.get())) removeAllChildren(inner);
    if (auto* tiles = dynamic_cast<display::Tilemap*>(child.get())) removeAllTiles(tiles);
    c.removeChild(child.get());
  }
}

void Utils::removeAllTiles(display::Tilemap* tiles) {
  // Tile maps hold plain tiles only (no tile groups), so one pass empties it.
  deref(tiles).removeTiles();
}

void Utils::demouse(display::DisplayObjectContainer* container) {
  display::DisplayObjectContainer& c = deref(container);
  const int n = c.numChildren();
  for (int i = 0; i < n; ++i) {
    core::Ref<display::DisplayObject> child = c.getChildAt(i);
    if (auto* inner = dynamic_cast<display::DisplayObjectContainer*>(child.get())) demouse(inner);
    c.setMouseEnabled(false);
    c.setMouseChildren(false);
  }
}

core::Ref<PointObject> Utils::getAnchorPoint(display::DisplayObject* object) {
  const display::DisplayObject& o = deref(object);
  // The bounds are measured in the object's own coordinates. Content that starts at (-10, -20)
  // gives the anchor (10, 20), which is where the origin lies as seen from the top-left corner.
  const platform::geom::Rectangle r = o.getRect(&o);
  return core::make<PointObject>(-r.x, -r.y);
}

// Numbers -------------------------------------------------------------------

int32_t Utils::sign(double value) {
  // Both zero and NaN fall through to 0.
  if (value < 0) return -1;
  if (value > 0) return 1;
  return 0;
}

double Utils::approach(double value, double target, double amount) {
  // The limit prevents overshooting: from 8 towards 10 by 5 gives 10, not 13. The amount is
  // expected to be positive, as a negative one moves away from the target.
  if (value < target) return minOf(target, value + amount);
  return maxOf(target, value - amount);
}

double Utils::lerp(double a, double b, double t) {
  // t is not limited, so 1.5 between 0 and 10 gives 15.
  return (b - a) * t + a;
}

double Utils::clamp(double value, double min, double max) {
  // The bounds may come in either order, as the second half handles max below min. A NaN value
  // comes out as min on both paths, because each comparison with it fails. scaleClamp and
  // clampInRect depend on the reversed case.
  if (max > min) {
    const double v = minOf(value, max);
    return v > min ? v : min;
  }
  const double v = value < min ? value : min;
  return v > max ? v : max;
}

double Utils::scale(double value, double min, double max, double min2, double max2) {
  // An empty source range divides by zero, which gives NaN when value equals min. A descending
  // target range is fine: 2 in 0..10 mapped to 100..0 gives 80.
  return ((value - min) / (max - min)) * (max2 - min2) + min2;
}

double Utils::scaleClamp(double value, double min, double max, double min2, double max2) {
  // Mapping 12 from 0..10 to 100..0 gives -20, and the clamp with its reversed bounds brings that
  // to 0.
  return clamp(scale(value, min, max, min2, max2), min2, max2);
}

core::Ref<core::Array> Utils::frames(int32_t from, int32_t to, int32_t skip) {
  // Counted in 64 bits with a step of at least 1, so every range ends.
  const int64_t step = static_cast<int64_t>(std::max(skip, 0)) + 1;
  auto out = core::make<core::Array>();
  // Both ends are included when the step lands on them: 0 to 5 with skip 1 gives 0, 2, 4, and 5 to
  // 0 gives 5, 3, 1. Equal ends take the second branch and give a single entry, and a negative
  // skip counts as 0.
  if (from < to) {
    for (int64_t v = from; v <= to; v += step) out->push(static_cast<int32_t>(v));
  } else {
    for (int64_t v = from; v >= to; v -= step) out->push(static_cast<int32_t>(v));
  }
  return out;
}

double Utils::angle(double x1, double y1, double x2, double y2) {
  // atan2 gives negative angles for the half where y2 is below y1 in value; a full turn is added
  // to these. From (0, 0) to (0, -1) this is -90, returned as 270.
  double a = std::atan2(y2 - y1, x2 - x1) * DEG;
  if (a < 0) a += 360;
  return a;
}

double Utils::distance(double x1, double y1, double x2, double y2) {
  // Where distances are only compared, distanceSquared gives the same order without the root.
  return std::sqrt(distanceSquared(x1, y1, x2, y2));
}

double Utils::distanceSquared(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  return dx * dx + dy * dy;
}

double Utils::distanceRects(double x1, double y1, double w1, double h1, double x2, double y2, double w2,
                            double h2) {
  // The tests are strict, so rectangles that merely touch do not overlap. They still end at
  // distance 0, since the gap computed below is 0.
  const bool overlapX = x1 < x2 + w2 && x2 < x1 + w1;
  const bool overlapY = y1 < y2 + h2 && y2 < y1 + h1;
  if (overlapX && overlapY) return 0;
  // Sharing columns means that the shortest line is vertical, so the gap between the facing edges
  // is the answer. The next line does the same for shared rows.
  if (overlapX) return y1 > y2 ? y1 - (y2 + h2) : y2 - (y1 + h1);
  if (overlapY) return x1 > x2 ? x1 - (x2 + w2) : x2 - (x1 + w1);
  // With no shared columns or rows, the nearest points are facing corners, and the four cases
  // choose which. A 10 by 10 rectangle at (0, 0) and another rectangle at (13, 14) reach the last
  // case: from (10, 10) to (13, 14) is 5.
  if (x1 > x2 && y1 > y2) return distance(x1, y1, x2 + w2, y2 + h2);
  if (x1 > x2) return distance(x1, y1 + h1, x2 + w2, y2);
  if (y1 > y2) return distance(x1 + w1, y1, x2, y2 + h2);
  return distance(x1 + w1, y1 + h1, x2, y2);
}

double Utils::distanceRectPoint(double px, double py, double rx, double ry, double rw, double rh) {
  // The edges belong to the rectangle here, so a point on the border is at distance 0.
  const bool inColumns = rx <= px && px <= rx + rw;
  const bool inRows = ry <= py && py <= ry + rh;
  if (inColumns && inRows) return 0;
  // The point is already known to be outside the rows, so being above ry in value means that it
  // lies past ry + rh.
  if (inColumns) return py > ry ? py - (ry + rh) : ry - py;
  if (inRows) return px > rx ? px - (rx + rw) : rx - px;
  // Outside both ranges, the nearest point is one of the four corners. Point (13, 14) and a 10 by
  // 10 rectangle at (0, 0) are 5 apart.
  if (px > rx && py > ry) return distance(px, py, rx + rw, ry + rh);
  if (px > rx) return distance(px, py, rx + rw, ry);
  if (py > ry) return distance(px, py, rx, ry + rh);
  return distance(px, py, rx, ry);
}

// Moving objects ------------------------------------------------------------

void Utils::stepTowards(core::Object* object, double x, double y, double distance) {
  core::Object& o = deref(object);
  PointObject& p = *point;
  p.setTo(x - getX(o), y - getY(o));
  // Within reach, the exact target is assigned, so the object neither overshoots nor stops short
  // through rounding. With a distance of 0 or more, a zero offset also ends here and is never
  // normalized.
  if (p.length() <= distance) {
    setX(o, x);
    setY(o, y);
    return;
  }
  // Shortens the offset to one step: from (0, 0) towards (30, 40) with distance 5, the object
  // moves by (3, 4).
  p.normalize(distance);
  setX(o, getX(o) + p.x);
  setY(o, getY(o) + p.y);
}

void Utils::anchorTo(core::Object* object, core::Object* anchor, double distance) {
  core::Object& o = deref(object);
  core::Object& a = deref(anchor);
  PointObject& p = *point;
  p.setTo(getX(o) - getX(a), getY(o) - getY(a));
  // Works like a leash: an object within the distance stays put, and one farther away is pulled in
  // along the same direction. With the anchor at (0, 0), an object at (30, 40) and distance 10
  // ends at (6, 8).
  if (p.length() > distance) p.normalize(distance);
  setX(o, getX(a) + p.x);
  setY(o, getY(a) + p.y);
}

void Utils::angleXY(core::Object* object, double angle, double length, double x, double y) {
  core::Object& o = deref(object);
  // The position is set outright from x, y, the angle and the length; where the object was before
  // plays no part.
  setX(o, std::cos(angle * RAD) * length + x);
  setY(o, std::sin(angle * RAD) * length + y);
}

void Utils::rotateAround(core::Object* object, core::Object* anchor, double angle, bool relative) {
  core::Object& o = deref(object);
  core::Object& a = deref(anchor);
  // All four coordinates are read before the first write. Reading later would mix the new x into
  // the radius or the angle, and object and anchor may be the same.
  const double ax = getX(a), ay = getY(a), ox = getX(o), oy = getY(o);
  // Adds the present bearing, which turns the argument into a rotation; otherwise it is the final
  // angle. The class name is needed because the parameter hides the function. An object at (10, 0)
  // turned by 90 around (0, 0) moves to (0, 10).
  if (relative) angle += Utils::angle(ax, ay, ox, oy);
  const double d = std::sqrt((ox - ax) * (ox - ax) + (oy - ay) * (oy - ay));
  setX(o, std::cos(angle * RAD) * d + ax);
  setY(o, std::sin(angle * RAD) * d + ay);
}

void Utils::clampInRect(core::Object* object, double x, double y, double w, double h, double margin) {
  core::Object& o = deref(object);
  // A margin wider than half the rectangle reverses the bounds, which clamp accepts: width 10 at x
  // 0 with margin 8 keeps x between 2 and 8.
  setX(o, clamp(getX(o), x + margin, x + w - margin));
  setY(o, clamp(getY(o), y + margin, y + h - margin));
}

// Camera, sound and time ----------------------------------------------------

void Utils::setCamera(double x, double y) {
  // Changes the existing point, so code that holds a reference to the camera sees the move.
  camera->setTo(x, y);
}

void Utils::resetCamera() {
  camera->setTo(0, 0);
}

double Utils::get_volume() {
  return _volume;
}

double Utils::set_volume(double value) {
  // Only the lower end is limited; values above 1 are stored as given. The return value is the
  // limited one.
  if (value < 0) value = 0;
  if (value != _volume) {
    _volume = value;
    _soundTransform.volume = value;
  }
  return value;
}

double Utils::get_pan() {
  return _pan;
}

double Utils::set_pan(double value) {
  // Limited to -1..1 before the comparison, so an out-of-range value that ends at the current pan
  // changes nothing.
  if (value < -1) value = -1;
  if (value > 1) value = 1;
  if (value != _pan) {
    _pan = value;
    _soundTransform.pan = value;
  }
  return value;
}

double Utils::timeFlag() {
  const int ms = platform::sys::getTimer();
  const double now = ms > 0 ? ms / 1000.0 : 0;
  // Gives the seconds since the last call or the last set_time: calls at 1500 and 1750 ms make the
  // second return 0.25. With the mark still at its initial 0, the result is the whole timer value.
  const double since = now - _time;
  _time = now;
  return since;
}

double Utils::set_time(double value) {
  // Moves the mark that timeFlag measures from. The separate static time is not changed.
  _time = value;
  return value;
}

// Colours -------------------------------------------------------------------

int32_t Utils::colorLerp(int32_t fromColor, int32_t toColor, double t) {
  // The ends return the colours untouched, and beyond them t is in effect limited to 0..1.
  if (t <= 0) return fromColor;
  if (t >= 1) return toColor;
  const auto from = static_cast<uint32_t>(fromColor), to = static_cast<uint32_t>(toColor);
  uint32_t out = 0;
  // All four bytes are blended, the top one included. Working on unsigned values keeps a set top
  // bit from smearing into the lower bytes.
  for (int shift = 24; shift >= 0; shift -= 8) {
    const int32_t f = static_cast<int32_t>((from >> shift) & 0xFF);
    const int32_t c = static_cast<int32_t>((to >> shift) & 0xFF);
    // The step is truncated towards zero, so halfway from 0 to 255 is 127 but halfway from 255 to
    // 0 is 128. As t lies between 0 and 1, the sum stays between the two bytes and cannot spill
    // into its neighbour.
    out |= static_cast<uint32_t>(f + core::truncToInt((c - f) * t)) << shift;
  }
  return static_cast<int32_t>(out);
}

int32_t Utils::getColorRGB(int32_t r, int32_t g, int32_t b) {
  // Components are not masked and must be within 0..255: a green of 256 gives 0x010000, which
  // reads as red 1. RGB::setRGBi is the masking counterpart.
  return static_cast<int32_t>((static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
                              static_cast<uint32_t>(b));
}

int32_t Utils::getRed(int32_t color) {
  return (color >> 16) & 0xFF;
}
int32_t Utils::getGreen(int32_t color) {
  return (color >> 8) & 0xFF;
}
int32_t Utils::getBlue(int32_t color) {
  return color & 0xFF;
}

int32_t Utils::convertColor(int32_t color) {
  // Adds 2 to the power 24 to negative colours, so -1 becomes 0xFFFFFF. Only values from
  // -0x1000000 upwards land in the 24-bit range; lower ones stay negative.
  return color < 0 ? static_cast<int32_t>(static_cast<uint32_t>(color) + 0x1000000u) : color;
}

// Saved values --------------------------------------------------------------

void Utils::saveToSharedObject(const core::Ref<store::SharedObject>& so, const std::string& key,
                               const core::Dynamic& value) {
  // The store's tree is itself a deep copy: nothing the caller changes later
  // reaches it.
  putField(deref(so.get()), key, value);
}

core::Dynamic Utils::loadFromSharedObject(const core::Ref<store::SharedObject>& so, const std::string& key) {
  const store::Value* v = deref(so.get()).data().asMap().find(key);
  // A missing key and a saved null look the same to the caller. Lists, maps and instances are
  // built anew on each load, so changing them does not alter the store.
  return v ? fromStore(*v) : core::Dynamic();
}

void Utils::flushSharedObject(const core::Ref<store::SharedObject>& so,
                              const core::Ref<core::Function>& onComplete) {
  store::SharedObject& s = deref(so.get());
  // One value that could not be converted blocks the whole store, so nothing is written until its
  // key is saved again with a value that can be. The message traced is that of the first such key
  // in sorted order.
  if (auto it = unsavable().find(s.path()); it != unsavable().end()) {
    traceFlushError(it->second.begin()->second);
    if (onComplete) (*onComplete)(false);
    return;
  }
  store::SharedObject::FlushStatus status;
  try {
    // The try block covers the write alone, so an exception thrown by the callback is not mistaken
    // for a failed save. On every path the callback, if given, runs before this function returns.
    status = s.flush(0);
  } catch (const std::exception& e) {
    traceFlushError(e.what());
    if (onComplete) (*onComplete)(false);
    return;
  }
  if (status == store::SharedObject::Flushed) {
    if (onComplete) (*onComplete)(true);
    return;
  }
  // A save that is not on disk when this returns is a failed save.
  traceFlushError("PENDING");
  if (onComplete) (*onComplete)(false);
}

void Utils::saveMap(const core::Ref<core::StringMap>& map, const std::string& name,
                    const core::Ref<core::Function>& onComplete) {
  core::StringMap& m = deref(map.get());
  core::Ref<store::SharedObject> so = store::SharedObject::getLocal(name);
  // Adds to what the store already holds: keys that are absent from the map stay saved. A key that
  // cannot be converted does not stop the others from being stored in memory, but it makes the
  // flush below fail.
  for (auto& [key, value] : m) putField(*so, key, value);
  flushSharedObject(so, onComplete);
}

void Utils::loadMap(const core::Ref<core::StringMap>& map, const std::string& name,
                    const core::Ref<core::Function>& onComplete) {
  core::StringMap& m = deref(map.get());
  core::Ref<store::SharedObject> so = store::SharedObject::getLocal(name);
  // Merges into the caller's map: saved keys overwrite, and others remain. An empty store leaves
  // the map as it is and still reports true.
  for (const auto& [key, value] : so->data().asMap()) m.set(key, fromStore(value));
  if (onComplete) (*onComplete)(true);
}

void Utils::convertLegacySharedObject(const std::string&, int32_t) {}

// Files ---------------------------------------------------------------------

core::Ref<platform::io::ByteArray> Utils::loadBytes(const std::string& path) {
  auto bytes = platform::io::readFile(path);
  // A file that cannot be read gives an empty array and not null, so callers check the length.
  return core::make<platform::io::ByteArray>(bytes ? std::move(*bytes) : std::vector<uint8_t>());
}

std::string Utils::loadText(const std::string& path) {
  auto bytes = platform::io::readFile(path);
  // An unreadable file and an empty one give the same result.
  if (!bytes) return "";
  // Bytes that are not valid UTF-8 pass through as they are.
  return std::string(bytes->begin(), bytes->end());
}

core::Ref<display::BitmapData> Utils::loadBitmapData(const std::string& path) {
  auto bytes = platform::io::readFile(path);
  // Unlike loadBytes, a missing or empty file gives null here, and the decoder is not called.
  if (!bytes || bytes->empty()) return nullptr;
  return display::BitmapData::fromImageBytes(*bytes);
}

void Utils::saveImage(const core::Ref<display::BitmapData>& image, const std::string& path) {
  const display::BitmapData& img = deref(image.get());
  const std::vector<uint32_t>& pixels = img.data();
  // The encoder gets a bare pointer and the dimensions, so the pixel count has to match them
  // exactly. The factors are widened first so that the product is not computed in int.
  if (pixels.size() != static_cast<size_t>(img.width()) * static_cast<size_t>(img.height()))
    throw platform::sys::PlatformError(platform::sys::PlatformError::Kind::InvalidImage,
                                       "Cannot save an image that is not readable: " + path);
  const std::vector<uint8_t> png =
      platform::io::encodePng(img.width(), img.height(), pixels.data(), img.width());
  if (png.empty())
    throw platform::sys::PlatformError(platform::sys::PlatformError::Kind::InvalidImage,
                                       "Cannot encode PNG: " + path);

  // Written beside the target and renamed over it, so a failure midway never
  // destroys the previous file.
  const std::string tmp = path + ".tmp";
  // O_TRUNC discards what an interrupted save may have left under the temporary name.
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throwFileError("Cannot write", path, errno);
  size_t done = 0;
  // write may accept only part of the data, so the loop continues from the bytes already written
  // until none remain.
  while (done < png.size()) {
    const ssize_t n = ::write(fd, png.data() + done, png.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of 0 bytes sets no errno, so a full disk is reported in its place. The number is
      // taken before close and unlink, either of which may overwrite it.
      const int err = n < 0 ? errno : ENOSPC;
      ::close(fd);
      ::unlink(tmp.c_str());
      throwFileError("Cannot write", path, err);
    }
    done += static_cast<size_t>(n);
  }
  // The data has to reach the disk before the rename; otherwise a crash could leave the final name
  // pointing at incomplete contents.
  const int syncErr = ::fsync(fd) != 0 ? errno : 0;
  // Runs even when fsync failed, so the descriptor is released on every path. Of two errors, the
  // one from fsync is reported, as it came first.
  const int closeErr = ::close(fd) != 0 ? errno : 0;
  if (syncErr != 0 || closeErr != 0) {
    ::unlink(tmp.c_str());
    throwFileError("Cannot write", path, syncErr != 0 ? syncErr : closeErr);
  }
  // Both names are in the same directory and so normally on one file system, where rename swaps
  // the file in a single step: readers see the old image or the new one.
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    throwFileError("Cannot replace", path, err);
  }
}

// Embedded resources --------------------------------------------------------

std::string Utils::getFlatName(const std::string& path) {
  // Turns "data/ui-main.xml" into "data_ui_main_xml". Paths that differ only in these separators
  // share one name, so resource paths have to differ in more than that.
  std::string out = path;
  for (char& c : out)
    if (c == '/' || c == '.' || c == '-') c = '_';
  return out;
}

core::Ref<platform::io::ByteArray> Utils::getConfigBytes(const std::string& path) {
  const platform::assets::EmbeddedResource* r = platform::assets::embedded(getFlatName(path));
  if (!r) return nullptr;
  // The bytes are copied, so a caller may change the array without touching the embedded data. An
  // unknown path gives null, not an empty array.
  return core::make<platform::io::ByteArray>(std::vector<uint8_t>(r->data, r->data + r->size));
}

std::optional<std::string> Utils::getConfigText(const std::string& path) {
  const platform::assets::EmbeddedResource* r = platform::assets::embedded(getFlatName(path));
  if (!r) return std::nullopt;
  // The length is passed explicitly, so the text needs no terminator and may contain zero bytes.
  return std::string(reinterpret_cast<const char*>(r->data), r->size);
}

core::Ref<platform::sys::Future> Utils::getConfigBitmap(const std::string& path) {
  namespace display = platform::display;
  // Decoding completes through a future, and the image is wrapped in a display object only once it
  // has arrived. The future returned yields that bitmap, not the raw image data.
  return display::BitmapData::loadFromBytes(getConfigBytes(path))->then([](const core::Dynamic& image) {
    auto bitmap = core::make<display::Bitmap>(image.asRef<display::BitmapData>(), display::PixelSnapping::Auto, false);
    return platform::sys::Future::withValue(core::Dynamic(bitmap));
  });
}

const core::Class* Utils::getAssetClass(const std::string& path) {
  // Asset classes are found by a fixed prefix and the flattened path, so the name they are
  // registered under has to follow the same rule as getFlatName.
  return core::Class::forName("__ASSET__" + getFlatName(path));
}

}  // namespace com::tessary::utils
