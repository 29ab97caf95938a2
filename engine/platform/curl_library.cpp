#include "engine/platform/curl_library.h"

#include "engine/platform/dynamic_library.h"

namespace eng {
namespace {

bool ResolveAll(DynamicLibrary& lib, CurlApi& api) {
#define ENG_CURL(member) lib.Resolve("curl_" #member, api.member)
  return ENG_CURL(global_init) && ENG_CURL(easy_init) && ENG_CURL(easy_cleanup) && ENG_CURL(easy_setopt) &&
         ENG_CURL(easy_getinfo) && ENG_CURL(easy_strerror) && ENG_CURL(easy_nextheader) && ENG_CURL(url) &&
         ENG_CURL(url_cleanup) && ENG_CURL(url_set) && ENG_CURL(url_strerror) && ENG_CURL(slist_append) &&
         ENG_CURL(slist_free_all) && ENG_CURL(multi_init) && ENG_CURL(multi_cleanup) &&
         ENG_CURL(multi_add_handle) && ENG_CURL(multi_remove_handle) && ENG_CURL(multi_perform) &&
         ENG_CURL(multi_poll) && ENG_CURL(multi_info_read);
#undef ENG_CURL
}

}  // namespace

const CurlApi* LoadCurl(std::string& error) {
  static CurlApi api;
  static std::string load_error;
  // A function-local static is made once, even by racing threads, as curl_global_init needs.
  static const bool loaded = [] {
    DynamicLibrary lib("libcurl.so.4");
    if (!lib.Ok() || !ResolveAll(lib, api)) {
      load_error = lib.Error();
      return false;
    }
    if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      load_error = "libcurl cannot be initialised";
      return false;
    }
    return true;
  }();
  if (!loaded) {
    error = load_error;
    return nullptr;
  }
  return &api;
}

}  // namespace eng
