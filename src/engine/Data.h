#pragma once
// The game data loader: opens the four data files once, indexes the resource
// and behaviour files by identifier and name without building anything, and
// builds each resource or behaviour definition on its first lookup. Loads
// and unloads atlases and reloads scaled graphics. A lazily built singleton.
// Owns the file readers, the readers of resources, the lookups and the lazy
// tables, which own the resources they hold.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Array.h"
#include "core/Maps.h"
#include "core/Ref.h"
#include "zrf/core/ZrfObject.h"
#include "zrf/io/ZrfDynamicHelper.h"

namespace zrf::core {
class ZrfType;
}
namespace zrf::io {
class ZrfReader;
}
namespace com::tessary::io {
class AbstractReader;
}
namespace com::tessary::io::zrf::snippet {
class ZrfSnippetDef;
}
namespace com::tessary::models {
class GameModel;
class Resource;
}  // namespace com::tessary::models
namespace com::tessary::utils {
class LazyIntMap;
class LazyStringMap;
}  // namespace com::tessary::utils

namespace com::tessary {

class Data : public core::Object {
  DD_OBJECT(Data)

 public:
  static constexpr const char* GAME_FILE = "assets/data/game.zrf";
  static constexpr const char* SCENES_FILE = "assets/data/scenes.zrf";
  static constexpr const char* RESOURCES_FILE = "assets/data/resources.zrf";
  static constexpr const char* BEHAVIORS_FILE = "assets/data/behaviors.zrf";
  // What start-up reports when the game data cannot be loaded; the cause
  // goes to the trace, and with the file into the DataLoadError raised.
  static constexpr const char* COULD_NOT_LOAD =
      "Data - Could not load game. Check your logs for a possible cause.";

  static core::Ref<Data> instance;

  // The loader, built and loaded on the first call. When building fails the
  // error passes out and no instance is kept, so the next call tries again.
  static Data& get();
  static void resetStatics();

  // Fetches the game file; throws "Data - Could not load game. Check your
  // logs for a possible cause." when it is missing. What the loader or the
  // record library refuses of a data file leaves as a DataLoadError naming
  // the file, with the text it has always had.
  Data();
  ~Data() override;

  // The six resource readers, in the order they are tried.
  core::Ref<core::Array> readers;
  core::Ref<::zrf::io::ZrfReader> gameZrf;
  core::Ref<::zrf::io::ZrfReader> resourceListZrf;
  core::Ref<::zrf::io::ZrfReader> sceneListZrf;
  core::Ref<::zrf::io::ZrfReader> behaviorListZrf;
  core::Ref<utils::LazyIntMap> resources;
  core::Ref<utils::LazyStringMap> resourceMap;
  core::Ref<utils::LazyIntMap> behaviors;
  // Resource identifier to the address of its dynamic value in the root list.
  core::Ref<core::IntMap> resourceLookup;
  // Lookup name ("Sprite_" + name for sprites) to resource identifier.
  core::Ref<core::StringMap> resourceNameLookup;
  // Behaviour identifier to the address of its definition record.
  core::Ref<core::IntMap> behaviorLookup;
  core::Ref<io::zrf::snippet::ZrfSnippetDef> behaviorReader;
  ::zrf::io::ZrfDynamicHelper::ObjectPool resourceReaderPool;
  bool actorTypesLoaded = false;

  void loadAll();
  // Reads the game file into the model's definitions and releases its reader.
  // Throws "Data - Unexpected root in assets/data/game.zrf" without a game
  // record (the file was read already, or holds something else).
  void readGame(models::GameModel& model);
  void loadReaders();
  void scanBehaviorZrf();
  void scanResourceZrf();

  // Builds the resource anew and stores it in both tables; null (with a
  // trace) for an unknown identifier, null silently for a record no reader
  // accepts.
  core::Ref<models::Resource> loadResourceFromZrf(int32_t id);
  core::Ref<models::Resource> loadResourceFromZrfByName(const std::string& name);
  core::Dynamic loadBehaviorFromZrf(int32_t id);
  core::Ref<models::Resource> readResource(const std::string& typeName, ::zrf::core::ZrfObject& record);
  // Builds every resource of the record type not yet held.
  void loadAllResourcesOfType(const ::zrf::core::ZrfType& type);
  // Every actor type, the objects handed out before included.
  core::Ref<core::Array> getAllActorTypes();
  void loadAtlas(int32_t id);
  void unloadAtlas(int32_t id);
  void reloadScaledResources();

  // The resource under the identifier, built on first use.
  models::Resource* resource(int32_t id);

 private:
  core::Ref<::zrf::io::ZrfReader> openReader(const char* path, bool decodeStrings);
  std::vector<uint8_t> gameBytes_;
};

}  // namespace com::tessary
