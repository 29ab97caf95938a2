#include "engine/platform/curl_library.h"

#include <dlfcn.h>

namespace eng {
namespace {

template <typename F>
bool Resolve(void* library, const char* name, F& into, std::string& error) {
  into = reinterpret_cast<F>(dlsym(library, name));
  if (!into) error = std::string("libcurl has no ") + name;
  return into != nullptr;
}

bool ResolveAll(void* lib, CurlApi& api, std::string& error) {
#define ENG_CURL(member) Resolve(lib, "curl_" #member, api.member, error)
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
  // A function-local static is made once, even by racing threads, as curl_global_init needs;
  // the library is never closed, since handles may outlive any one owner.
  static const bool loaded = [] {
    void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      const char* why = dlerror();
      load_error = std::string("cannot load libcurl (") + (why ? why : "unknown reason") + ")";
      return false;
    }
    if (!ResolveAll(lib, api, load_error)) return false;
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
