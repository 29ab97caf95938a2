#include "engine/platform/curl_library.h"

#include "engine/platform/dynamic_library.h"

namespace eng {
namespace {

// Every function the request layer calls, then the library's one-time set-up.
bool ResolveAll(DynamicLibrary& lib, CurlApi& api, std::string& why) {
#define ENG_CURL(member) lib.Resolve("curl_" #member, api.member)
  const bool resolved =
      ENG_CURL(global_init) && ENG_CURL(easy_init) && ENG_CURL(easy_cleanup) && ENG_CURL(easy_setopt) &&
      ENG_CURL(easy_getinfo) && ENG_CURL(easy_strerror) && ENG_CURL(easy_nextheader) && ENG_CURL(url) &&
      ENG_CURL(url_cleanup) && ENG_CURL(url_set) && ENG_CURL(url_strerror) && ENG_CURL(slist_append) &&
      ENG_CURL(slist_free_all) && ENG_CURL(multi_init) && ENG_CURL(multi_cleanup) &&
      ENG_CURL(multi_add_handle) && ENG_CURL(multi_remove_handle) && ENG_CURL(multi_perform) &&
      ENG_CURL(multi_poll) && ENG_CURL(multi_info_read);
#undef ENG_CURL
  if (!resolved) return false;
  // Made once, even by racing threads (LoadOnce), as curl_global_init needs.
  if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    why = "libcurl cannot be initialised";
    return false;
  }
  return true;
}

}  // namespace

const CurlApi* LoadCurl(std::string& error) { return LoadOnce<CurlApi, ResolveAll>("libcurl.so.4", error); }

}  // namespace eng
