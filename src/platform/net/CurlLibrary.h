#pragma once
// libcurl's entry points, loaded with the library the first time a web
// address is parsed or a transfer starts instead of linked into the program:
// linked, libcurl and the thirty-odd libraries it needs (TLS, Kerberos, LDAP,
// compression) were mapped and relocated at every start of the program, most
// of which never makes a web request. Owns the process-wide table; the library
// stays loaded until the process ends.

#include <curl/curl.h>

namespace platform::net {

struct CurlLibrary {
  // The loaded library's table, loading it on the first call. Throws
  // core::ThrownString when libcurl cannot be loaded (logged once, with the
  // loader's reason).
  static const CurlLibrary& get();

  decltype(&::curl_global_init) globalInit;
  decltype(&::curl_multi_init) multiInit;
  decltype(&::curl_multi_add_handle) multiAddHandle;
  decltype(&::curl_multi_remove_handle) multiRemoveHandle;
  decltype(&::curl_multi_perform) multiPerform;
  decltype(&::curl_multi_info_read) multiInfoRead;
  decltype(&::curl_multi_cleanup) multiCleanup;
  decltype(&::curl_easy_init) easyInit;
  decltype(&::curl_easy_setopt) easySetopt;
  decltype(&::curl_easy_getinfo) easyGetinfo;
  decltype(&::curl_easy_cleanup) easyCleanup;
  decltype(&::curl_easy_strerror) easyStrerror;
  decltype(&::curl_slist_append) slistAppend;
  decltype(&::curl_slist_free_all) slistFreeAll;
  decltype(&::curl_url) url;
  decltype(&::curl_url_set) urlSet;
  decltype(&::curl_url_get) urlGet;
  decltype(&::curl_url_cleanup) urlCleanup;
  decltype(&::curl_free) free;
};

}  // namespace platform::net
