/*
 * Keeps named data maps as JSON files and hands out one shared object per file path. getLocal
 * turns a name into an encoded path, then takes the store from the process-wide cache or builds
 * and loads a new one. Callers change the map in memory, and nothing reaches the disk until flush
 * or clear runs. Saving goes through a temporary file in the same directory, so a rename swaps old
 * content for new in one step. A file that cannot be decoded sets a flag during load, and flush
 * and clear move that file aside before they replace or delete it.
 */
#include "platform/store/SharedObject.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "core/ClassBuilder.h"
#include "platform/app/Application.h"
#include "platform/store/StoreFormat.h"
#include "platform/sys/Log.h"
#include "platform/sys/PlatformError.h"

namespace platform::store {

DD_DEFINE_CLASS(SharedObject, "platform.store.SharedObject")

void SharedObject::registerClass() { core::ClassBuilder<SharedObject> builder(staticClass()); }

namespace {

namespace fs = std::filesystem;

struct Settings {
  // Unset, not empty, means no override, which lets directory() fall through to the environment
  // variable and then SDL.
  std::optional<std::string> directory;
  std::function<void(const std::string&)> beforeRename;
  std::map<std::string, core::Ref<SharedObject>> cache;  // by file path
};

// Built on the first call, so it is ready even when another static initializer opens a store.
Settings& settings() {
  static Settings s;
  return s;
}

// The characters a store name may not hold.
bool refusedName(const std::string& name) {
  if (name.empty()) return true;
  return name.find_first_of(" ~%&\\;:\"',<>?#") != std::string::npos;
}

// Every byte outside A-Z a-z 0-9 . _ - becomes %XX, so no name can form a path.
std::string percentEncode(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // The unsigned type keeps bytes above 0x7F positive, so the shift below yields a table index
  // from 0 to 15.
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
        c == '-') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      // The high four bits pick the first digit and the low four the second: '/' is 0x2F, so "a/b"
      // becomes "a%2Fb".
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  return out;
}

// A sub-directory name: encoded like a store name, and never "." or "..".
std::string directorySegment(const std::string& localPath) {
  std::string out = percentEncode(localPath);
  // percentEncode leaves dots alone, so these two would still mean the current and parent
  // directory. A literal "%2E" encodes to "%252E" and cannot collide with them.
  if (out == ".") return "%2E";
  if (out == "..") return "%2E%2E";
  return out;
}

std::string errnoText(int err) { return std::strerror(err); }

[[noreturn]] void storeError(const std::string& name, const std::string& reason) {
  throw sys::PlatformError(sys::PlatformError::Kind::Store, "Cannot write store \"" + name + "\": " + reason);
}

// Writes all bytes to a new file and forces them to the disk. Returns "" or the
// reason of the failure.
std::string writeDurably(const std::string& path, const std::string& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return "cannot create " + path + ": " + errnoText(errno);
  size_t done = 0;
  while (done < bytes.size()) {
    // write may take fewer bytes than asked, so the loop advances by the count it returns and
    // retries a call that a signal interrupted.
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved first because close can overwrite errno.
      int err = errno;
      ::close(fd);
      return "cannot write " + path + ": " + errnoText(err);
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) {
    int err = errno;
    ::close(fd);
    return "cannot flush " + path + ": " + errnoText(err);
  }
  if (::close(fd) != 0) return "cannot close " + path + ": " + errnoText(errno);
  return "";
}

// Makes the rename itself durable.
void syncDirectory(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A directory that cannot be opened is skipped silently, since the rename has already succeeded
  // by then.
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

SharedObject::SharedObject(std::string name, std::string path) : name_(std::move(name)), path_(std::move(path)) {}

core::Ref<SharedObject> SharedObject::getLocal(const std::string& name, const std::string& localPath, bool) {
  if (refusedName(name))
    throw sys::PlatformError(sys::PlatformError::Kind::Generic, 2134, "Error #2134: Cannot create SharedObject.");
  std::string dir = directory();
  if (!localPath.empty()) dir = (fs::path(dir) / directorySegment(localPath)).string();
  std::string path = (fs::path(dir) / (percentEncode(name) + ".json")).string();

  auto& cache = settings().cache;
  // The key is the full path, so the same name under another localPath, or after setDirectory, is
  // a different store.
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  auto so = core::make<SharedObject>(name, path);
  so->load();
  cache.emplace(path, so);
  return so;
}

void SharedObject::load() {
  std::error_code ec;
  if (!fs::exists(path_, ec)) return;
  std::ifstream in(path_, std::ios::binary);
  std::stringstream text;
  if (in) text << in.rdbuf();
  std::optional<Value> decoded;
  if (in && !in.bad()) decoded = StoreFormat::decode(text.str());
  // Only a map is accepted at the top, because flush and clear call data_.asMap(), which throws
  // for other kinds. An empty file does not decode either and is flagged as corrupt.
  if (decoded && decoded->isMap()) {
    data_ = std::move(*decoded);
    return;
  }
  corruptOnDisk_ = true;
  platform::log(LogWarning, "store \"" + name_ + "\": " + path_ + " cannot be read; starting empty");
}

void SharedObject::keepCorruptFileAside() {
  if (!corruptOnDisk_) return;
  std::error_code ec;
  std::string aside = path_ + ".corrupt";
  // Takes the first free name: ".corrupt", then ".corrupt2", ".corrupt3". The symlink test catches
  // dangling links, which exists reports as absent and rename would replace.
  for (int n = 2; fs::exists(aside, ec) || fs::is_symlink(aside, ec); ++n) aside = path_ + ".corrupt" + std::to_string(n);
  if (::rename(path_.c_str(), aside.c_str()) != 0 && errno != ENOENT)
    storeError(name_, "cannot keep the unreadable " + path_ + " aside: " + errnoText(errno));
  platform::log(LogWarning, "store \"" + name_ + "\": unreadable file kept as " + aside);
  corruptOnDisk_ = false;
}

SharedObject::FlushStatus SharedObject::flush(int) {
  if (data_.asMap().empty()) return Flushed;
  // Encoding comes before any disk work, so a tree nested too deeply throws with the files
  // untouched.
  std::string bytes = StoreFormat::encode(data_);

  std::string dir = fs::path(path_).parent_path().string();
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) storeError(name_, "cannot create the directory " + dir + ": " + ec.message());
  keepCorruptFileAside();

  std::string tmp = path_ + ".tmp";
  std::string failure = writeDurably(tmp, bytes);
  if (!failure.empty()) {
    if (!fs::is_directory(tmp, ec)) ::unlink(tmp.c_str());
    storeError(name_, failure);
  }
  // When the hook throws, the temporary file stays behind and path_ keeps its old content; the
  // next flush truncates the leftover and reuses it.
  if (settings().beforeRename) settings().beforeRename(tmp);
  if (::rename(tmp.c_str(), path_.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    storeError(name_, "cannot replace " + path_ + ": " + errnoText(err));
  }
  syncDirectory(dir);
  return Flushed;
}

void SharedObject::clear() {
  data_.asMap().clear();
  keepCorruptFileAside();
  // ENOENT counts as success: the store may never have been saved, or its corrupt file was just
  // moved aside.
  if (::unlink(path_.c_str()) != 0 && errno != ENOENT)
    storeError(name_, "cannot delete " + path_ + ": " + errnoText(errno));
}

// Encodes the whole tree on each call, so the cost grows with the data.
size_t SharedObject::size() const { return StoreFormat::encode(data_).size(); }

// Stores already opened keep the path they were built with; only later getLocal calls see the
// change.
void SharedObject::setDirectory(const std::string& path) {
  if (path.empty()) settings().directory.reset();
  else settings().directory = path;
}

std::string SharedObject::directory() {
  const Settings& s = settings();
  if (s.directory) return *s.directory;
  if (const char* env = std::getenv("PLATFORM_STORE_DIR"); env && *env) return env;
  // The application's company and file names name the directory.
  std::string company, file;
  if (const app::Application* app = app::Application::current()) {
    company = app->meta().company;
    file = app->meta().file;
  }
  if (file.empty()) file = "dusk-and-dunes";
  if (char* pref = SDL_GetPrefPath(company.c_str(), file.c_str())) {
    std::string dir = pref;
    SDL_free(pref);
    return dir;
  }
  // No home directory to be found: the working directory still works.
  platform::log(LogWarning, std::string("store: no preference path (") + SDL_GetError() + "); using ./store");
  return "store";
}

// Stores still referenced elsewhere live on, and a later getLocal builds a separate object over
// the same file.
void SharedObject::clearCache() { settings().cache.clear(); }

void SharedObject::setBeforeRenameHook(std::function<void(const std::string&)> hook) {
  settings().beforeRename = std::move(hook);
}

}  // namespace platform::store
