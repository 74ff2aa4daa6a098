#pragma once
// A local named store: one data map that survives the run, kept in one JSON
// file per name in the user's data directory. Stores are cached per file for
// the rest of the run, so getLocal returns the same object for the same name.
// A store owns its data tree; the cache keeps every opened store alive.
//
//   auto so = store::SharedObject::getLocal("save1");
//   so->data().asMap().set("score", 120);
//   so->flush();   // atomic: "<file>.tmp", flushed to disk, renamed over the file

#include <functional>
#include <optional>
#include <string>

#include "core/Object.h"
#include "core/Ref.h"
#include "platform/store/Value.h"

namespace platform::store {

class SharedObject : public core::Object {
  DD_OBJECT(SharedObject)

 public:
  enum FlushStatus : int { Flushed = 0, Pending = 1 };

  // The store of that name (and sub-directory). Refuses an empty name and any
  // name holding one of  space ~ % & \ ; : " ' , < > ? #  with PlatformError 2134
  // "Error #2134: Cannot create SharedObject.". A missing, unreadable or
  // undecodable file gives an empty store (logged, never an error). `secure` is
  // accepted and has no meaning on the desktop.
  static core::Ref<SharedObject> getLocal(const std::string& name, const std::string& localPath = "",
                                          bool secure = false);

  // The saved fields: always a map.
  Value& data() { return data_; }
  const Value& data() const { return data_; }

  // Writes the whole data map and returns Flushed. With no fields it returns
  // Flushed without touching the disk. A write that fails raises PlatformError
  // of kind Store naming the store and the reason; data stays as it is and the
  // file on disk keeps its previous content. Pending is never returned.
  FlushStatus flush(int minDiskSpace = 0);
  // Empties data and deletes the file.
  void clear();
  // Size in bytes of the encoded file for the current data.
  size_t size() const;
  const std::string& name() const noexcept { return name_; }
  // The file this store reads and writes.
  const std::string& path() const noexcept { return path_; }

  // Where stores live. Precedence: setDirectory (empty clears it), then the
  // environment variable PLATFORM_STORE_DIR, then SDL's preference path for
  // the running application's company and file names.
  static void setDirectory(const std::string& path);
  static std::string directory();

  // Test hooks. clearCache forgets every opened store, as a new run would.
  // The write hook runs after the temporary file is complete and before it is
  // renamed over the store file; a hook that throws stands for the process
  // dying there.
  static void clearCache();
  static void setBeforeRenameHook(std::function<void(const std::string& tmpPath)> hook);

  SharedObject(std::string name, std::string path);

 private:
  void load();
  // Renames an undecodable file out of the way so the next write cannot lose it.
  void keepCorruptFileAside();

  std::string name_;
  std::string path_;
  Value data_ = Value::map();
  bool corruptOnDisk_ = false;
};

}  // namespace platform::store
