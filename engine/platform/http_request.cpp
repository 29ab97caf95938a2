/*
 * Gives HTTP methods and results their text, builds requests and looks up headers. Get and Post
 * hand out shared requests that are still unsent. FindHttpHeader and SetHeader use the same
 * caseless name comparison, so a header is found however its name was capitalised.
 */
#include "engine/platform/http_request.h"

#include "engine/platform/http_transport.h"

#include <algorithm>
#include <cctype>

namespace eng {

std::string_view HttpMethodName(HttpMethod method) {
  switch (method) {
    case HttpMethod::Get: return "GET";
    case HttpMethod::Post: return "POST";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "?";
}

std::string_view HttpResultName(HttpResult result) {
  switch (result) {
    case HttpResult::InProgress: return "in progress";
    case HttpResult::Success: return "success";
    case HttpResult::NetworkError: return "network error";
    case HttpResult::HttpError: return "HTTP error";
  }
  return "?";
}

std::string ReplyTooLargeError(std::size_t max_reply_bytes) {
  return "reply larger than " + std::to_string(max_reply_bytes) + " bytes";
}

namespace {
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  // Names of different length are unequal. The unsigned char parameters matter: std::tolower is
  // undefined for the negative values a plain char can hold.
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}
}  // namespace

const std::string* FindHttpHeader(const HttpHeaders& headers, std::string_view name) {
  // The pointer returned leads into `headers`, so it is good only until that list changes.
  for (const HttpHeader& header : headers)
    if (SameNameIgnoringCase(header.name, name)) return &header.value;
  return nullptr;
}

HttpRequest::HttpRequest(HttpMethod method, std::string url) : method_(method), url_(std::move(url)) {}

std::shared_ptr<HttpRequest> HttpRequest::Get(std::string url) {
  return std::make_shared<HttpRequest>(HttpMethod::Get, std::move(url));
}

std::shared_ptr<HttpRequest> HttpRequest::Post(std::string url, std::string body) {
  auto request = std::make_shared<HttpRequest>(HttpMethod::Post, std::move(url));
  request->SetBody(std::move(body));
  return request;
}

void HttpRequest::SetHeader(std::string name, std::string value) {
  for (HttpHeader& header : headers_) {
    if (SameNameIgnoringCase(header.name, name)) {
      // Only the value changes: setting "Accept" and then "ACCEPT" leaves one entry, still spelled
      // "Accept".
      header.value = std::move(value);
      return;
    }
  }
  headers_.push_back({std::move(name), std::move(value)});
}

}  // namespace eng
