#pragma once
// One web request: what to send, and (once an HttpClient has finished it) what came back.
// Requests are shared handles so that a routine can keep one and poll IsDone().

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class HttpMethod { Get, Post };
std::string_view HttpMethodName(HttpMethod method);  // "GET" or "POST"

enum class HttpResult {
  InProgress,    // not sent yet, or not finished
  Success,       // a reply arrived with a status below 400 (or a file:// read succeeded)
  NetworkError,  // no usable reply: unreachable, refused, timed out, too many redirects, cancelled
  HttpError,     // a reply arrived with status 400 or above; its body and headers are kept
};
std::string_view HttpResultName(HttpResult result);

struct HttpHeader {
  std::string name;
  std::string value;
  bool operator==(const HttpHeader&) const = default;
};
using HttpHeaders = std::vector<HttpHeader>;

// The value of the first header of that name (compared without letter case), or null.
const std::string* FindHttpHeader(const HttpHeaders& headers, std::string_view name);

// The redirect limit of a request that does not set one.
inline constexpr int kDefaultHttpRedirectLimit = 32;

class HttpRequest {
 public:
  HttpRequest(HttpMethod method, std::string url);
  static std::shared_ptr<HttpRequest> Get(std::string url);
  static std::shared_ptr<HttpRequest> Post(std::string url, std::string body);

  // The settings are read when the request is sent; changing them afterwards changes nothing.
  HttpMethod Method() const { return method_; }
  const std::string& Url() const { return url_; }

  // Replaces a header of the same name (without letter case); keeps the order of first setting.
  void SetHeader(std::string name, std::string value);
  const HttpHeaders& Headers() const { return headers_; }

  // The bytes a POST sends (held in a std::string; any byte is allowed).
  void SetBody(std::string bytes) { body_ = std::move(bytes); }
  const std::string& Body() const { return body_; }

  // Whole-request time limit in seconds, from sending to the last reply byte; 0 = none.
  void SetTimeout(double seconds) { timeout_seconds_ = seconds > 0 ? seconds : 0; }
  double Timeout() const { return timeout_seconds_; }

  // For long downloads in place of a whole-request limit: the transfer fails as a network error
  // once it has moved fewer than `bytes_per_second` on average over `seconds` (a stall), however
  // long it has run while it kept moving. 0 for either = none.
  void SetLowSpeedLimit(long bytes_per_second, long seconds) {
    low_speed_bytes_ = bytes_per_second > 0 ? bytes_per_second : 0;
    low_speed_seconds_ = seconds > 0 ? seconds : 0;
  }
  long LowSpeedBytes() const { return low_speed_bytes_; }
  long LowSpeedSeconds() const { return low_speed_seconds_; }

  // Addresses are http:// and https:// only, redirects included: anything else fails at once as
  // a network error. Reads of the game's own files (file://, packaged assets) opt in here; an
  // address that came from outside never should.
  void AllowLocalFiles(bool allow = true) { local_files_allowed_ = allow; }
  bool LocalFilesAllowed() const { return local_files_allowed_; }

  // Redirects followed before the request fails with a network error; negative = the default.
  // A POST stays a POST across 307 and 308 and becomes a body-less GET across 301, 302 and 303.
  void SetRedirectLimit(int limit) { redirect_limit_ = limit; }
  int RedirectLimit() const { return redirect_limit_ < 0 ? kDefaultHttpRedirectLimit : redirect_limit_; }

  // Most reply body bytes taken; a longer reply fails as a network error ("reply larger than
  // <n> bytes") and is not kept. 0 = no limit.
  void SetMaxReplyBytes(std::size_t bytes) { max_reply_bytes_ = bytes; }
  std::size_t MaxReplyBytes() const { return max_reply_bytes_; }

  // Streams the reply body into this file (created or emptied when the transfer starts)
  // instead of memory; ReplyBytes then reads empty. Whatever the outcome, the file is the
  // caller's to rename or remove.
  void SetReplyFile(std::filesystem::path file) { reply_file_ = std::move(file); }
  const std::filesystem::path& ReplyFile() const { return reply_file_; }

  bool IsSent() const { return sent_; }
  bool IsDone() const { return result_ != HttpResult::InProgress; }
  HttpResult Result() const { return result_; }
  bool Succeeded() const { return result_ == HttpResult::Success; }
  // The status of the last reply; 0 when there was none (file://, or no reply at all).
  long Status() const { return status_; }
  // Why the request failed: the transport's text for a network error, "HTTP error <status>"
  // for an HTTP error; empty on success.
  const std::string& Error() const { return error_; }
  const std::string& ReplyBytes() const { return reply_bytes_; }
  // Moves the reply bytes out; they read empty afterwards.
  std::string TakeReplyBytes() { return std::move(reply_bytes_); }
  // The headers of the last reply (after redirects), in the order they came.
  const HttpHeaders& ReplyHeaders() const { return reply_headers_; }
  const std::string* ReplyHeader(std::string_view name) const { return FindHttpHeader(reply_headers_, name); }
  // Download progress in [0, 1]: never falls, and reads 1 once done.
  float Progress() const { return progress_; }

 private:
  friend class HttpClient;

  HttpMethod method_;
  std::string url_;
  HttpHeaders headers_;
  std::string body_;
  double timeout_seconds_ = 0;
  long low_speed_bytes_ = 0;
  long low_speed_seconds_ = 0;
  bool local_files_allowed_ = false;
  int redirect_limit_ = -1;
  std::size_t max_reply_bytes_ = 0;
  std::filesystem::path reply_file_;

  bool sent_ = false;
  HttpResult result_ = HttpResult::InProgress;
  long status_ = 0;
  std::string error_;
  std::string reply_bytes_;
  HttpHeaders reply_headers_;
  float progress_ = 0;
};

}  // namespace eng
