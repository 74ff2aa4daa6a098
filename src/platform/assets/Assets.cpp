/*
 * Resolves asset ids to files under the root and loads them as bytes, text, images or sounds.
 * Every loader goes through getPath, which checks the form of the id, then the "default" manifest
 * if one is loaded, then the disk. Images and sounds can be kept in caches keyed by id, and these
 * sit with the root, the libraries and the set of reported ids in one shared state. Changing the
 * root clears the caches, because the same id may then mean another file.
 */
#include "platform/assets/Assets.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <set>

#include "core/ThrownString.h"
#include "platform/io/Files.h"
#include "platform/media/Sound.h"
#include "platform/sys/Log.h"

namespace platform::assets {

namespace {
struct State {
  std::string root;
  bool rootSet = false;
  std::map<std::string, core::Ref<AssetLibrary>> libraries;
  std::map<std::string, core::Ref<display::BitmapData>> images;
  std::map<std::string, core::Ref<media::Sound>> sounds;
  std::set<std::string> reported;
};
// The state is built on first use, so calls made during static initialisation find it ready.
State& state() {
  static State s;
  return s;
}

bool isFile(const std::string& path) {
  struct stat st {};
  // Directories and other non-regular files do not count as assets.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void reportMissing(const std::string& id) {
  // The insert succeeds just the first time, which limits the warning to one per id; clearing the
  // caches does not reset this.
  if (state().reported.insert(id).second) log(LogWarning, "missing asset \"" + id + "\"");
}

// The library that lists packaged ids, if any manifest was loaded.
const AssetLibrary* manifest() {
  auto& libs = state().libraries;
  // Lookups consult the library registered as "default" and no other. A null entry, left by a
  // manifest that failed to load, counts as having no manifest.
  auto it = libs.find("default");
  if (it != libs.end() && it->second) return it->second.get();
  return nullptr;
}
}  // namespace

bool isSafeId(const std::string& id) {
  if (id.empty() || id[0] == '/' || id.find('\\') != std::string::npos) return false;
  size_t start = 0;
  while (start <= id.size()) {
    size_t end = id.find('/', start);
    if (end == std::string::npos) end = id.size();
    // Whole segments are compared: "a/../b" is refused, while "a..b" and "..." pass because they
    // are ordinary names.
    if (id.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

void setRootPath(const std::string& path) {
  state().root = path;
  state().rootSet = true;
  clearCache();
}

std::string rootPath() {
  // The environment is read on each call and its value is returned as it stands, without the
  // trimming of slashes below.
  if (const char* env = std::getenv("PLATFORM_ASSET_ROOT"); env && *env) return env;
  std::string r = state().root;
  if (r.empty()) {
    if (char* base = SDL_GetBasePath()) {
      // SDL allocates this text, so it is copied and then freed with SDL_free.
      r = base;
      SDL_free(base);
    }
  }
  while (r.size() > 1 && r.back() == '/') r.pop_back();
  return r;
}

void setLibraryPath(const std::string& name, const std::string& manifestPath) {
  // The key is the given name, not the one inside the manifest. A failed load stores null over an
  // earlier library of that name.
  state().libraries[name] = AssetLibrary::fromManifest(manifestPath);
}

core::Ref<AssetLibrary> getLibrary(const std::string& name) {
  auto it = state().libraries.find(name);
  return it == state().libraries.end() ? nullptr : it->second;
}

std::string getPath(const std::string& id) {
  if (!isSafeId(id)) return "";
  if (const AssetLibrary* lib = manifest()) {
    // A file on disk that the manifest does not list is treated as missing.
    if (!lib->find(id)) return "";
  }
  std::string root = rootPath();
  std::string path = root.empty() ? id : root + "/" + id;
  return isFile(path) ? path : "";
}

bool exists(const std::string& id, AssetType type) {
  if (getPath(id).empty()) return false;
  if (type == AssetType::Any) return true;
  // The find result can be used directly, since a non-empty path already proves that the manifest
  // lists the id.
  if (const AssetLibrary* lib = manifest()) return lib->find(id)->type == type;
  return assetTypeFromPath(id) == type;
}

core::Ref<io::ByteArray> getBytes(const std::string& id) {
  std::string path = getPath(id);
  auto bytes = path.empty() ? std::nullopt : io::readFile(path);
  if (!bytes) {
    reportMissing(id);
    return nullptr;
  }
  return core::make<io::ByteArray>(std::move(*bytes));
}

std::optional<std::string> getText(const std::string& id) {
  std::string path = getPath(id);
  auto bytes = path.empty() ? std::nullopt : io::readFile(path);
  if (!bytes) {
    reportMissing(id);
    return std::nullopt;
  }
  std::string s(bytes->begin(), bytes->end());
  // The casts are needed where char is signed, as 0xEF would otherwise compare as a negative
  // number. A file holding just the mark gives an empty text, not a missing one.
  if (s.size() >= 3 && static_cast<unsigned char>(s[0]) == 0xEF && static_cast<unsigned char>(s[1]) == 0xBB &&
      static_cast<unsigned char>(s[2]) == 0xBF)
    s.erase(0, 3);
  return s;
}

core::Ref<display::BitmapData> getBitmapData(const std::string& id, bool useCache) {
  if (useCache) {
    auto it = state().images.find(id);
    // A hit skips the path check and the disk, and shares the image, so a change to its pixels
    // shows for every holder.
    if (it != state().images.end()) return it->second;
  }
  std::string path = getPath(id);
  core::Ref<display::BitmapData> img = path.empty() ? nullptr : display::BitmapData::fromFile(path);
  if (!img) {
    // An undecodable file counts as missing.
    reportMissing(id);
    return nullptr;
  }
  // Failures are not stored, so a later call tries the file again. An uncached call neither reads
  // nor replaces the stored image.
  if (useCache) state().images[id] = img;
  return img;
}

core::Ref<display::BitmapData> requireBitmapData(const std::string& id, bool useCache) {
  auto img = getBitmapData(id, useCache);
  // The miss has already gone through the once-only warning before this throws.
  if (!img) throw core::ThrownString("There is no image asset with the id \"" + id + "\"");
  return img;
}

core::Ref<media::Sound> getSound(const std::string& id, bool useCache) {
  if (useCache) {
    auto it = state().sounds.find(id);
    if (it != state().sounds.end()) return it->second;
  }
  std::string path = getPath(id);
  core::Ref<media::Sound> sound = path.empty() ? nullptr : media::Sound::fromFile(path);
  if (!sound) {
    reportMissing(id);  // an undecodable file counts as missing
    return nullptr;
  }
  if (useCache) state().sounds[id] = sound;
  return sound;
}

core::Ref<media::Sound> getMusic(const std::string& id) {
  std::string path = getPath(id);
  // Streams bypass the cache, since each carries its own playback position.
  core::Ref<media::Sound> music = path.empty() ? nullptr : media::Sound::openStream(path);
  if (!music) reportMissing(id);
  return music;
}

void clearCache() {
  // This drops the cache's references; images and sounds still held elsewhere live on, and the
  // next cached request loads a new copy.
  state().images.clear();
  state().sounds.clear();
}

}  // namespace platform::assets
