/*
 * Loads libcurl at run time and fills a table of its functions by symbol name. The first get()
 * runs load(), which opens the library and resolves the entries, noting a problem in an error
 * string instead of throwing. That outcome is kept for the process, so later calls return the same
 * table or throw the same error without a new attempt.
 */
#include "platform/net/CurlLibrary.h"

#include <dlfcn.h>

#include <string>

#include "core/ThrownString.h"
#include "platform/sys/Log.h"

namespace platform::net {

namespace {

// The library's ABI name, the one a link against it would record.
constexpr const char* kSoname = "libcurl.so.4";

struct Loaded {
  CurlLibrary table{};
  std::string error;  // empty when the table is complete
};

template <typename F>
bool resolve(void* lib, const char* name, F& slot, std::string& error) {
  slot = reinterpret_cast<F>(dlsym(lib, name));
  // Keeps the first missing name; later failures leave the message alone.
  if (!slot && error.empty()) error = std::string(kSoname) + " has no " + name;
  return slot != nullptr;
}

Loaded load() {
  Loaded l;
  // RTLD_NOW brings unresolved references to light here, not at some later call; RTLD_LOCAL keeps
  // libcurl's symbols from serving libraries loaded afterwards.
  void* lib = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    const char* why = dlerror();
    l.error = std::string("cannot load ") + kSoname + (why ? std::string(": ") + why : std::string());
  } else {
    CurlLibrary& t = l.table;
    std::string& e = l.error;
    resolve(lib, "curl_global_init", t.globalInit, e);
    resolve(lib, "curl_multi_init", t.multiInit, e);
    resolve(lib, "curl_multi_add_handle", t.multiAddHandle, e);
    resolve(lib, "curl_multi_remove_handle", t.multiRemoveHandle, e);
    resolve(lib, "curl_multi_perform", t.multiPerform, e);
    resolve(lib, "curl_multi_info_read", t.multiInfoRead, e);
    resolve(lib, "curl_multi_cleanup", t.multiCleanup, e);
    resolve(lib, "curl_easy_init", t.easyInit, e);
    resolve(lib, "curl_easy_setopt", t.easySetopt, e);
    resolve(lib, "curl_easy_getinfo", t.easyGetinfo, e);
    resolve(lib, "curl_easy_cleanup", t.easyCleanup, e);
    resolve(lib, "curl_easy_strerror", t.easyStrerror, e);
    resolve(lib, "curl_slist_append", t.slistAppend, e);
    resolve(lib, "curl_slist_free_all", t.slistFreeAll, e);
    resolve(lib, "curl_url", t.url, e);
    resolve(lib, "curl_url_set", t.urlSet, e);
    resolve(lib, "curl_url_get", t.urlGet, e);
    resolve(lib, "curl_url_cleanup", t.urlCleanup, e);
    resolve(lib, "curl_free", t.free, e);
  }
  if (!l.error.empty()) platform::log(LogError, "web: " + l.error);
  return l;
}

}  // namespace

const CurlLibrary& CurlLibrary::get() {
  // Never destroyed: the web client's own static may still free transfers
  // while the process exits.
  static const Loaded& loaded = *new Loaded(load());
  // Thrown here and not inside load(): an exception during the static's initialisation would leave
  // it unset, and each later call would load and log again.
  if (!loaded.error.empty()) throw core::ThrownString("web: " + loaded.error);
  return loaded.table;
}

}  // namespace platform::net
