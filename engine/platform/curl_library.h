#pragma once
// libcurl, opened at the first request rather than by the program's loader: a run that asks
// the network for nothing (most of them) does not map and bind libcurl and the two dozen
// libraries behind it (TLS, Kerberos, LDAP, SSH...) before its first frame.

#include <curl/curl.h>

#include <string>

namespace eng {

// The libcurl functions the HTTP transport uses.
struct CurlApi {
  decltype(&curl_global_init) global_init;
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_strerror) easy_strerror;
  decltype(&curl_easy_nextheader) easy_nextheader;
  decltype(&curl_url) url;
  decltype(&curl_url_cleanup) url_cleanup;
  decltype(&curl_url_set) url_set;
  decltype(&curl_url_strerror) url_strerror;
  decltype(&curl_slist_append) slist_append;
  decltype(&curl_slist_free_all) slist_free_all;
  decltype(&curl_multi_init) multi_init;
  decltype(&curl_multi_cleanup) multi_cleanup;
  decltype(&curl_multi_add_handle) multi_add_handle;
  decltype(&curl_multi_remove_handle) multi_remove_handle;
  decltype(&curl_multi_perform) multi_perform;
  decltype(&curl_multi_poll) multi_poll;
  decltype(&curl_multi_info_read) multi_info_read;
};

// The API, loaded and globally initialised once for the process; none with `error` set when
// the library or one of its functions is missing.
const CurlApi* LoadCurl(std::string& error);

}  // namespace eng
