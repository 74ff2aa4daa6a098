/*
 * Opens the packaged data files and builds the game's resources and behaviors from them on demand.
 * loadAll scans the resource and behavior lists once and indexes where each entry lies; the lazy
 * tables then call back into the loader when an entry they do not hold is asked for. A reader
 * chosen by record type name turns the record into a model object, which is kept by id and by
 * name. get creates the one shared loader, and readGame uses up the game file. Failures while
 * reading are turned into errors tied to the file concerned.
 */
#include "engine/Data.h"

#include "core/ClassBuilder.h"
#include "core/ThrownString.h"
#include "core/Trace.h"
#include "engine/DataLoadError.h"
#include "engine/Engine.h"
#include "io/AbstractReader.h"
#include "io/ActorTypeReader.h"
#include "io/BackgroundReader.h"
#include "io/BehaviorReader.h"
#include "io/FontReader.h"
#include "io/GameReader.h"
#include "io/TilesetReader.h"
#include "io/SoundReader.h"
#include "models/Sound.h"
#include "io/SpriteReader.h"
#include "io/zrf/Typedefs.h"
#include "io/zrf/ZrfResource.h"
#include "io/zrf/actortype/ZrfActorType.h"
#include "io/zrf/actortype/ZrfSprite.h"
#include "io/zrf/game/ZrfGame.h"
#include "io/zrf/snippet/ZrfSnippetDef.h"
#include "models/Atlas.h"
#include "models/GameModel.h"
#include "models/Resource.h"
#include "models/actor/ActorType.h"
#include "platform/assets/Assets.h"
#include "utils/LazyIntMap.h"
#include "utils/LazyStringMap.h"
#include "zrf/ZrfError.h"
#include "zrf/core/ComposedType.h"
#include "zrf/io/ZrfDynamicList.h"
#include "zrf/io/ZrfList.h"
#include "zrf/io/ZrfReader.h"

namespace com::tessary {

namespace {
constexpr const char* kCouldNotLoad = Data::COULD_NOT_LOAD;

// Returns false for a missing asset and leaves out untouched; the caller decides how to report it.
bool fetch(const char* path, std::vector<uint8_t>& out) {
  auto bytes = platform::assets::getBytes(path);
  if (!bytes) return false;
  // The bytes were read for this call alone: taken over, not copied.
  out = std::move(bytes->bytes());
  return true;
}

// Throws a ThrownString on purpose: loadAll and readGame catch that type and rethrow it together
// with the file's path.
[[noreturn]] void unexpectedRoot(const char* path) { throw core::ThrownString(std::string("Data - Unexpected root in ") + path); }

// A list root: null stands for an empty list.
template <class L>
core::Ref<L> listRoot(::zrf::io::ZrfReader& reader, const char* path) {
  // There are three outcomes: a null root gives null, a root of type L gives the list, and any
  // other root throws. Callers have to test for null before using the result.
  core::Dynamic root = reader.getRoot();
  if (root.isNull()) return nullptr;
  auto list = root.asRef<L>();
  if (!list) unexpectedRoot(path);
  return list;
}
}  // namespace

DD_DEFINE_CLASS(Data, "com.tessary.Data")

core::Ref<Data> Data::instance;

void Data::registerClass() {
  core::ClassBuilder<Data>(staticClass())
      .field("gameZrf", &Data::gameZrf)
      .field("resourceListZrf", &Data::resourceListZrf)
      .field("sceneListZrf", &Data::sceneListZrf)
      .field("behaviorListZrf", &Data::behaviorListZrf)
      .field("resources", &Data::resources)
      .field("resourceMap", &Data::resourceMap)
      .field("behaviors", &Data::behaviors)
      .field("resourceLookup", &Data::resourceLookup)
      .field("resourceNameLookup", &Data::resourceNameLookup)
      .field("behaviorLookup", &Data::behaviorLookup)
      .field("behaviorReader", &Data::behaviorReader)
      // The pool is keyed by record type, which is no object: by name it reads
      // as the record type's name to that type's pooled cursor.
      .computed("resourceReaderPool",
                [](const Data& d) {
                  auto pool = core::make<core::StringMap>();
                  for (const auto& [type, cursor] : d.resourceReaderPool) pool->set(type->getName(), core::Dynamic(cursor));
                  return core::Dynamic(pool);
                })
      .field("actorTypesLoaded", &Data::actorTypesLoaded)
      .field("readers", &Data::readers)
      .method("loadAll", &Data::loadAll)
      .method("loadReaders", &Data::loadReaders)
      .method("scanBehaviorZrf", &Data::scanBehaviorZrf)
      .method("scanResourceZrf", &Data::scanResourceZrf)
      .dynamicMethod("loadResourceFromZrf",
                     [](Data& d, core::Args a) { return core::Dynamic(d.loadResourceFromZrf(core::arg(a, 0).toInt())); })
      .dynamicMethod("loadResourceFromZrfByName",
                     [](Data& d, core::Args a) {
                       return core::Dynamic(d.loadResourceFromZrfByName(core::arg(a, 0).asString()));
                     })
      .dynamicMethod("loadBehaviorFromZrf",
                     [](Data& d, core::Args a) { return d.loadBehaviorFromZrf(core::arg(a, 0).toInt()); })
      .dynamicMethod("readResource",
                     [](Data& d, core::Args a) {
                       // An argument that is not a record gives null without reaching the readers.
                       auto* record = core::arg(a, 1).as<::zrf::core::ZrfObject>();
                       return record ? core::Dynamic(d.readResource(core::arg(a, 0).asString(), *record)) : core::Dynamic();
                     })
      .dynamicMethod("loadAllResourcesOfType",
                     [](Data& d, core::Args a) {
                       if (auto* type = core::arg(a, 0).as<::zrf::core::ComposedType>()) d.loadAllResourcesOfType(*type);
                       return core::Dynamic();
                     })
      .method("getAllActorTypes", &Data::getAllActorTypes)
      .method("loadAtlas", &Data::loadAtlas)
      .method("unloadAtlas", &Data::unloadAtlas)
      .method("reloadScaledResources", &Data::reloadScaledResources)
      .staticValue("instance", [] { return core::Dynamic(instance); })
      .staticFunction("get", [](core::Args) { return core::Dynamic(&get()); })
      .staticFunction("resetStatics", [](core::Args) { return resetStatics(), core::Dynamic(); });
}

Data& Data::get() {
  if (!instance) {
    auto data = core::make<Data>();
    // Set before loadAll, so a call to get() made while loading receives this loader and does not
    // start a second one.
    instance = data;
    try {
      data->loadAll();
    } catch (...) {
      // A half-built loader must not be handed out by the next call.
      instance = nullptr;
      throw;
    }
  }
  return *instance;
}

// Drops only this reference: whoever still holds the loader keeps it alive, and the next get()
// reads the files afresh.
void Data::resetStatics() { instance = nullptr; }

// Fetching the game file here makes its absence fail before any other file is opened. The bytes
// are kept for openReader, which saves a second read.
Data::Data() {
  if (!fetch(GAME_FILE, gameBytes_))
    throw DataLoadError(kCouldNotLoad, GAME_FILE, std::string("Data - Missing data file: ") + GAME_FILE);
}

Data::~Data() {
  // Tables still held elsewhere must not call back into a loader that is gone.
  if (resources) resources->initializer = nullptr;
  if (resourceMap) resourceMap->initializer = nullptr;
  if (behaviors) behaviors->initializer = nullptr;
}

// Returns a reader already filled with the whole file, or throws a DataLoadError when the asset is
// missing.
core::Ref<::zrf::io::ZrfReader> Data::openReader(const char* path, bool decodeStrings) {
  std::vector<uint8_t> bytes;
  // The bytes fetched by the constructor serve the first opening of the game file only; they are
  // moved out here, and a later opening would fetch the asset again.
  if (path == std::string(GAME_FILE) && !gameBytes_.empty()) {
    bytes = std::move(gameBytes_);
    gameBytes_.clear();
  } else if (!fetch(path, bytes)) {
    const std::string missing = std::string("Data - Missing data file: ") + path;
    DD_TRACE(missing);
    throw DataLoadError(kCouldNotLoad, path, missing);
  }
  auto reader = core::make<::zrf::io::ZrfReader>(io::zrf::Typedefs::get(), false, decodeStrings);
  // The whole file is here: a file cut short is refused where a read passes
  // its end, instead of loading as records of zeros (an empty game).
  reader->setRefusesPastEnd(true);
  try {
    reader->readData(std::move(bytes));
  } catch (const core::ThrownString&) {
    DataLoadError::rethrowReading(path);
  }
  return reader;
}

void Data::loadAll() {
  gameZrf = openReader(GAME_FILE, true);
  sceneListZrf = openReader(SCENES_FILE, true);
  resourceListZrf = openReader(RESOURCES_FILE, false);
  behaviorListZrf = openReader(BEHAVIORS_FILE, false);
  try {
    // The root's type is checked now, so a wrong file fails during loading and not later in
    // readGame.
    if (!gameZrf->getRoot().as<io::zrf::game::ZrfGame>()) unexpectedRoot(GAME_FILE);
  } catch (const core::ThrownString&) {
    DataLoadError::rethrowReading(GAME_FILE);
  }
  try {
    // Called only for its type check, so the result is dropped; a null root passes as an empty
    // list.
    listRoot<::zrf::io::ZrfList>(*sceneListZrf, SCENES_FILE);
  } catch (const core::ThrownString&) {
    DataLoadError::rethrowReading(SCENES_FILE);
  }

  // The loaders refer to this loader, which owns the tables: no cycle.
  behaviors = core::make<utils::LazyIntMap>(core::make<core::IntMap>(), core::Function::make([this](core::Args a) {
                                              return loadBehaviorFromZrf(core::arg(a, 0).toInt());
                                            }));
  // Each table runs its loader for a key it lacks. The loader itself stores a resource in both
  // this table and resourceMap, so a resource first reached by id is also found by name without
  // being built twice.
  resources = core::make<utils::LazyIntMap>(core::make<core::IntMap>(), core::Function::make([this](core::Args a) {
                                              return core::Dynamic(loadResourceFromZrf(core::arg(a, 0).toInt()));
                                            }));
  resourceMap = core::make<utils::LazyStringMap>(
      core::make<core::StringMap>(), core::Function::make([this](core::Args a) {
        return core::Dynamic(loadResourceFromZrfByName(core::arg(a, 0).toString()));
      }));
  // Without the readers readResource returns null for every record, so they are set up before
  // anything can ask for a resource.
  loadReaders();
  try {
    scanBehaviorZrf();
  } catch (const core::ThrownString&) {
    DataLoadError::rethrowReading(BEHAVIORS_FILE);
  }
  try {
    scanResourceZrf();
  } catch (const core::ThrownString&) {
    DataLoadError::rethrowReading(RESOURCES_FILE);
  }
}

// Works once per loader: the reader is released at the end, so a second call finds no game and
// throws.
void Data::readGame(models::GameModel& model) {
  try {
    // The reference keeps the game record alive while GameReader copies it into the model.
    auto game = gameZrf ? gameZrf->getRoot().asRef<io::zrf::game::ZrfGame>() : nullptr;
    if (!game) unexpectedRoot(GAME_FILE);
    io::GameReader::read(*game, model);
  } catch (const core::ThrownString&) {
    DataLoadError::rethrowReading(GAME_FILE);
  }
  // Frees the game file's reader, whose content now lives in the model. It is reached only on
  // success; after a failure the reader is still there.
  gameZrf = nullptr;
}

// The order counts only if two readers accept the same type name, because readResource takes the
// first match.
void Data::loadReaders() {
  readers = core::make<core::Array>();
  readers->push(core::Dynamic(core::make<io::BackgroundReader>()));
  readers->push(core::Dynamic(core::make<io::SoundReader>()));
  readers->push(core::Dynamic(core::make<io::TilesetReader>()));
  readers->push(core::Dynamic(core::make<io::ActorTypeReader>()));
  readers->push(core::Dynamic(core::make<io::SpriteReader>()));
  readers->push(core::Dynamic(core::make<io::FontReader>()));
}

void Data::scanBehaviorZrf() {
  behaviorLookup = core::make<core::IntMap>();
  auto list = listRoot<::zrf::io::ZrfList>(*behaviorListZrf, BEHAVIORS_FILE);
  // Created before the early return, so the cursor exists even when the list is empty.
  // loadBehaviorFromZrf moves this one cursor from definition to definition.
  behaviorReader = core::make<io::zrf::snippet::ZrfSnippetDef>(*behaviorListZrf);
  if (!list || list->length() == 0) return;
  if (list->getType() != io::zrf::snippet::ZrfSnippetDef::ZRF_SNIPPET_DEF) unexpectedRoot(BEHAVIORS_FILE);
  // Room for every definition at once: the list's count is bounded by the
  // file's size, and growing the table step by step would copy it over again.
  behaviorLookup->table().reserve(static_cast<size_t>(list->length()));
  for (int32_t i = 0, n = list->length(); i < n; ++i) {
    // Taken before getNext, which moves the list on to the following element. Reading it
    // afterwards would index each id under its neighbour's address. If an id occurs twice, the
    // later definition wins.
    const auto address = static_cast<int32_t>(list->elementAddress);
    auto& def = list->getNext<io::zrf::snippet::ZrfSnippetDef>();
    behaviorLookup->set(def.getId(), core::Dynamic(address));
  }
}

// Notes where each resource lies without building any, so start-up cost does not include decoding
// the resources themselves.
void Data::scanResourceZrf() {
  resourceLookup = core::make<core::IntMap>();
  resourceNameLookup = core::make<core::StringMap>();
  resourceReaderPool = ::zrf::io::ZrfDynamicHelper::createObjectPool();
  auto list = listRoot<::zrf::io::ZrfDynamicList>(*resourceListZrf, RESOURCES_FILE);
  if (!list) return;
  io::zrf::ZrfResource cursor(*resourceListZrf);
  const auto* spriteType = io::zrf::actortype::ZrfSprite::ZRF_SPRITE;
  const int32_t n = list->length();
  // Room for every resource at once (see scanBehaviorZrf).
  resourceLookup->table().reserve(static_cast<size_t>(n));
  resourceNameLookup->table().reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    // The list is stepped by hand, as only the type, id and name are wanted here and not the
    // element's value.
    const int64_t pos = list->elementAddress;
    list->elementAddress += list->getElementSize();
    const ::zrf::core::ZrfType& type = resourceListZrf->readTypecode(pos);
    // Only records are resources; any other stored value is skipped.
    if (!dynamic_cast<const ::zrf::core::ComposedType*>(&type)) continue;
    // An element holds its type code at pos and, four bytes further on, the address of its record.
    // The cursor is moved to that record to read the id and name.
    cursor.setAddress(resourceListZrf->readInt(pos + 4));
    const int32_t id = cursor.getId();
    // The element's position is stored, not the record's address, because loadResourceFromZrf
    // reads the element again and needs its type code.
    resourceLookup->set(id, core::Dynamic(static_cast<int32_t>(pos)));
    const std::string& name = cursor.getName();
    // The prefix keeps a sprite apart from another resource of the same name: a sprite "Hero" is
    // filed as "Sprite_Hero", an actor type "Hero" as "Hero". loadResourceFromZrf has to form its
    // keys in the same way, or lookups by name would miss what is already loaded.
    resourceNameLookup->set(&type == spriteType ? "Sprite_" + name : name, core::Dynamic(id));
  }
}

// Builds a new object on every call and replaces the one held under that id, so callers wanting
// the existing object go through the resources table. Returns null for an unknown id, for a value
// that is not a record and for a type without a reader.
core::Ref<models::Resource> Data::loadResourceFromZrf(int32_t id) {
  const core::Dynamic* found = resourceLookup ? resourceLookup->table().find(id) : nullptr;
  if (!found) {
    DD_TRACE("Error: resource with id " + std::to_string(id) + " doesn't exist.");
    return nullptr;
  }
  core::Dynamic value;
  try {
    // The record is a pooled cursor shared by its type, so it is turned into a model object within
    // this call and not kept.
    value = ::zrf::io::ZrfDynamicHelper::readDynamicUsingPool(*resourceListZrf, found->toInt(), resourceReaderPool);
  } catch (const ::zrf::ZrfError&) {
    DataLoadError::rethrowReading(RESOURCES_FILE);
  }
  auto* record = value.as<::zrf::core::ZrfObject>();
  if (!record) return nullptr;
  const std::string typeName = record->getZrfType().getName();
  core::Ref<models::Resource> built;
  try {
    built = readResource(typeName, *record);
  } catch (const ::zrf::ZrfError&) {
    // The resource's record; what the readers refuse of their own passes as it is.
    DataLoadError::rethrowReading(RESOURCES_FILE);
  }
  if (built) {
    // Written to the map inside the lazy table, which stores the object without running the
    // table's initializer.
    resources->map->set(built->ID, core::Dynamic(built));
    const bool isSprite = typeName == io::zrf::actortype::ZrfSprite::ZRF_SPRITE->getName();
    resourceMap->map->set(isSprite ? "Sprite_" + built->name : built->name, core::Dynamic(built));
  }
  return built;
}

// Goes through the id, so both ways of loading share one path. Sprites have to be asked for with
// their "Sprite_" prefix.
core::Ref<models::Resource> Data::loadResourceFromZrfByName(const std::string& name) {
  const core::Dynamic* found = resourceNameLookup ? resourceNameLookup->table().find(name) : nullptr;
  if (!found) {
    DD_TRACE("Resource with name " + name + " doesn't exist.");
    return nullptr;
  }
  return loadResourceFromZrf(found->toInt());
}

// An unknown id gives null without a trace, unlike an unknown resource.
core::Dynamic Data::loadBehaviorFromZrf(int32_t id) {
  const core::Dynamic* found = behaviorLookup ? behaviorLookup->table().find(id) : nullptr;
  if (!found) return {};
  // Moves the shared cursor, so a definition has to be read out completely before the next one is
  // loaded.
  behaviorReader->setAddress(found->toInt());
  try {
    return core::Dynamic(io::BehaviorReader::readBehavior(*behaviorReader));
  } catch (const ::zrf::ZrfError& e) {
    // A definition the record library refuses (a default value holding itself).
    DD_TRACE(e.text());
    throw DataLoadError(kCouldNotLoad, BEHAVIORS_FILE, e.text());
  }
}

core::Ref<models::Resource> Data::readResource(const std::string& typeName, ::zrf::core::ZrfObject& record) {
  for (int32_t i = 0, n = readers ? readers->get_length() : 0; i < n; ++i)
    if (auto reader = readers->get(i).asRef<io::AbstractReader>(); reader && reader->accepts(typeName)) {
      // The reader takes the record as its own type: a record of another type
      // named by typeName reads nothing.
      if (!reader->accepts(record.getZrfType().getName())) return nullptr;
      return reader->read(record);
    }
  // No reader takes this type, so the record does not become a resource and loadResourceFromZrf
  // stores nothing.
  return nullptr;
}

void Data::loadAllResourcesOfType(const ::zrf::core::ZrfType& type) {
  auto list = listRoot<::zrf::io::ZrfDynamicList>(*resourceListZrf, RESOURCES_FILE);
  if (!list) return;
  io::zrf::ZrfResource cursor(*resourceListZrf);
  // The ids are collected before anything is built, so building a resource, which uses the same
  // file reader, cannot disturb the walk through the list.
  std::vector<int32_t> ids;
  try {
    for (int32_t i = 0, n = list->length(); i < n; ++i) {
      const int64_t pos = list->elementAddress;
      list->elementAddress += list->getElementSize();
      // Types are compared by identity, so only records of exactly this type match.
      if (&resourceListZrf->readTypecode(pos) != &type) continue;
      cursor.setAddress(resourceListZrf->readInt(pos + 4));
      ids.push_back(cursor.getId());
    }
  } catch (const ::zrf::ZrfError&) {
    DataLoadError::rethrowReading(RESOURCES_FILE);
  }
  // Only what is not held yet: live actors and listener tables keep the
  // objects handed out before.
  for (int32_t id : ids)
    if (resources->map->get(id).isNull()) loadResourceFromZrf(id);
}

// The first call builds the actor types not loaded yet; later calls only filter the table. The
// array is new each time, so a caller may change it freely.
core::Ref<core::Array> Data::getAllActorTypes() {
  if (!actorTypesLoaded) {
    loadAllResourcesOfType(*io::zrf::actortype::ZrfActorType::ZRF_ACTOR_TYPE);
    // Set after the load, so a load that throws is tried again on the next call.
    actorTypesLoaded = true;
  }
  auto out = core::make<core::Array>();
  for (auto& entry : resources->map->table())
    if (entry.second.as<models::actor::ActorType>()) out->push(entry.second);
  return out;
}

// Builds the resource when it is not held yet. The pointer is borrowed from the table, and null
// means that no such resource could be built.
models::Resource* Data::resource(int32_t id) { return resources->get(id).as<models::Resource>(); }

void Data::loadAtlas(int32_t id) {
  DD_TRACE("Load Atlas: " + std::to_string(id));
  models::Atlas* atlas = models::GameModel::get().atlas(id);
  if (!atlas || atlas->active) return;
  // Marked first, so a nested request for the same atlas stops at the check above and does not
  // load the members again.
  atlas->active = true;
  core::Ref<models::Atlas> keep(atlas);
  // Loops over a copy of the member list, since loading a resource may run code that changes the
  // original; keep does the same for the atlas object.
  for (int32_t member : std::vector<int32_t>(atlas->members))
    if (models::Resource* r = resource(member)) r->loadGraphics();
}

// Mirrors loadAtlas: an unknown or inactive atlas is left alone, and the flag is cleared before
// the members drop their graphics.
void Data::unloadAtlas(int32_t id) {
  DD_TRACE("Unload Atlas: " + std::to_string(id));
  models::Atlas* atlas = models::GameModel::get().atlas(id);
  if (!atlas || !atlas->active) return;
  atlas->active = false;
  core::Ref<models::Atlas> keep(atlas);
  for (int32_t member : std::vector<int32_t>(atlas->members))
    if (models::Resource* r = resource(member)) r->unloadGraphics();
}

void Data::reloadScaledResources() {
  // References are gathered first because reloading may load further resources, and adding to the
  // table during iteration could invalidate the iterator.
  std::vector<core::Ref<models::Resource>> loaded;
  for (auto& entry : resources->map->table())
    if (auto* r = entry.second.as<models::Resource>()) loaded.emplace_back(r);
  for (const auto& r : loaded) {
    // An actor type's graphics are its sprite's, reloaded on its own.
    if (dynamic_cast<models::actor::ActorType*>(r.get()) || dynamic_cast<models::Sound*>(r.get())) continue;
    // Resources of an inactive atlas are passed over; loadAtlas loads their graphics when the
    // atlas is activated.
    if (r->isAtlasActive()) r->reloadGraphics(-1);
  }
}

}  // namespace com::tessary
