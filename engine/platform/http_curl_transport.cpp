// The libcurl transport: one easy handle per transfer on one multi handle, driven from the
// main thread by Pump. No threads of ours; curl resolves names on its own threaded resolver.

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "engine/platform/curl_library.h"
#include "engine/platform/http_transport.h"

namespace eng {
namespace {

struct Transfer {
  explicit Transfer(const CurlApi* api) : curl(api) {}
  const CurlApi* curl;  // none when libcurl could not be loaded
  HttpTransferId id = 0;
  HttpTransferSpec spec;
  CURL* easy = nullptr;
  CURLU* url = nullptr;
  curl_slist* headers = nullptr;
  char error_buffer[CURL_ERROR_SIZE] = {};
  std::string body;
  std::FILE* file = nullptr;  // the reply file, when the request names one
  std::size_t received = 0;
  bool too_large = false;
  bool file_failed = false;
  double progress = 0;
  double reported_progress = 0;
  std::string start_error;  // set when the transfer could not even begin

  ~Transfer() {
    if (file) std::fclose(file);
    if (easy) curl->easy_cleanup(easy);
    if (url) curl->url_cleanup(url);
    if (headers) curl->slist_free_all(headers);
  }
};

// Returning less than was given makes curl end the transfer with a write error.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  const size_t limit = t->spec.max_reply_bytes;
  if (limit > 0 && (t->received > limit || bytes > limit - t->received)) {
    t->too_large = true;
    return 0;
  }
  t->received += bytes;
  if (!t->file) {
    t->body.append(data, bytes);
    return bytes;
  }
  if (std::fwrite(data, 1, bytes, t->file) != bytes) {
    t->file_failed = true;
    return 0;
  }
  return bytes;
}

int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<Transfer*>(user);
  if (total > 0) transfer->progress = std::clamp(static_cast<double>(now) / static_cast<double>(total), 0.0, 1.0);
  return 0;
}

class CurlHttpTransport final : public HttpTransport {
 public:
  CurlHttpTransport() = default;

  ~CurlHttpTransport() override {
    for (auto& [id, transfer] : transfers_)
      if (transfer->easy && transfer->start_error.empty()) curl_->multi_remove_handle(multi_, transfer->easy);
    transfers_.clear();
    if (multi_) curl_->multi_cleanup(multi_);
  }

  HttpTransferId Start(HttpTransferSpec spec) override {
    std::string load_error;
    if (!curl_) curl_ = LoadCurl(load_error);
    if (curl_ && !multi_) multi_ = curl_->multi_init();
    auto transfer = std::make_unique<Transfer>(curl_);
    transfer->id = next_id_++;
    transfer->spec = std::move(spec);
    transfer->start_error = curl_ ? Configure(*transfer) : load_error;
    if (transfer->start_error.empty() && curl_->multi_add_handle(multi_, transfer->easy) != CURLM_OK)
      transfer->start_error = "could not start the transfer";
    HttpTransferId id = transfer->id;
    transfers_.emplace(id, std::move(transfer));
    return id;
  }

  void Cancel(HttpTransferId id) override {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    if (it->second->start_error.empty()) curl_->multi_remove_handle(multi_, it->second->easy);
    transfers_.erase(it);
  }

  std::vector<HttpTransferEvent> Pump(double max_wait_seconds) override {
    std::vector<HttpTransferEvent> events;
    FinishUnstarted(events);
    if (!multi_) return events;  // nothing was ever started
    int running = 0;
    curl_->multi_perform(multi_, &running);
    CollectFinished(events);
    if (events.empty() && max_wait_seconds > 0 && !transfers_.empty()) {
      int wait_ms = std::max(1, static_cast<int>(max_wait_seconds * 1000));
      curl_->multi_poll(multi_, nullptr, 0, wait_ms, nullptr);
      curl_->multi_perform(multi_, &running);
      CollectFinished(events);
    }
    for (auto& [id, transfer] : transfers_) {
      if (transfer->progress > transfer->reported_progress) {
        transfer->reported_progress = transfer->progress;
        events.push_back({id, transfer->progress, false, {}});
      }
    }
    return events;
  }

 private:
  // Returns an error text when the transfer cannot be set up.
  static std::string Configure(Transfer& t) {
    t.easy = t.curl->easy_init();
    t.url = t.curl->url();
    if (!t.easy || !t.url) return "out of memory";
    // Spaces are encoded rather than refused, so "file://" + a plain path works as it reads.
    CURLUcode url_rc = t.curl->url_set(t.url, CURLUPART_URL, t.spec.url.c_str(), CURLU_ALLOW_SPACE | CURLU_URLENCODE);
    if (url_rc != CURLUE_OK) return "bad address '" + t.spec.url + "': " + t.curl->url_strerror(url_rc);

    if (!t.spec.reply_file.empty()) {
      t.file = std::fopen(t.spec.reply_file.c_str(), "wb");
      if (!t.file) return "cannot write the reply file '" + t.spec.reply_file.string() + "'";
    }

    CURL* e = t.easy;
    t.curl->easy_setopt(e, CURLOPT_CURLU, t.url);
    t.curl->easy_setopt(e, CURLOPT_PRIVATE, &t);
    t.curl->easy_setopt(e, CURLOPT_ERRORBUFFER, t.error_buffer);
    t.curl->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    t.curl->easy_setopt(e, CURLOPT_PROTOCOLS_STR, t.spec.local_files ? "http,https,file" : "http,https");
    // A proxy from the environment must never see traffic meant for this machine.
    t.curl->easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    // A web server must never be able to send us to a local file.
    t.curl->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    t.curl->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    // A request goes out once. On a kept-alive connection that the server has closed, curl
    // sends the request again on a new one by itself (a report would arrive twice); a fresh
    // connection per transfer, closed after it, leaves it nothing to retry.
    t.curl->easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
    t.curl->easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
    if (t.spec.low_speed_bytes > 0 && t.spec.low_speed_seconds > 0) {
      t.curl->easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, t.spec.low_speed_bytes);
      t.curl->easy_setopt(e, CURLOPT_LOW_SPEED_TIME, t.spec.low_speed_seconds);
    }
    t.curl->easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, t.spec.redirect_limit)));
    // 0 is curl's own rule and exactly ours: 301, 302 and 303 turn a POST into a body-less GET,
    // 307 and 308 keep the POST and its body. (This holds because the method is set with
    // CURLOPT_POST, never CURLOPT_CUSTOMREQUEST, which curl would keep across every redirect.)
    t.curl->easy_setopt(e, CURLOPT_POSTREDIR, 0L);
    t.curl->easy_setopt(e, CURLOPT_WRITEFUNCTION, WriteBody);
    t.curl->easy_setopt(e, CURLOPT_WRITEDATA, &t);
    t.curl->easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    t.curl->easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress);
    t.curl->easy_setopt(e, CURLOPT_XFERINFODATA, &t);
    if (t.spec.method == HttpMethod::Post) {
      t.curl->easy_setopt(e, CURLOPT_POST, 1L);
      t.curl->easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.spec.body.size()));
      t.curl->easy_setopt(e, CURLOPT_POSTFIELDS, t.spec.body.data());
    }

    // Only the caller's headers go out: curl's form-encoding Content-Type and its
    // "Expect: 100-continue" for large bodies are switched off unless the caller sets them.
    bool has_content_type = FindHttpHeader(t.spec.headers, "Content-Type") != nullptr;
    bool has_expect = FindHttpHeader(t.spec.headers, "Expect") != nullptr;
    for (const HttpHeader& header : t.spec.headers) {
      // "Name;" is curl's way of sending a header with an empty value.
      std::string line = header.value.empty() ? header.name + ";" : header.name + ": " + header.value;
      t.headers = t.curl->slist_append(t.headers, line.c_str());
    }
    if (!has_content_type && t.spec.method == HttpMethod::Post) t.headers = t.curl->slist_append(t.headers, "Content-Type:");
    if (!has_expect) t.headers = t.curl->slist_append(t.headers, "Expect:");
    t.curl->easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    return {};
  }

  void FinishUnstarted(std::vector<HttpTransferEvent>& events) {
    for (auto it = transfers_.begin(); it != transfers_.end();) {
      if (it->second->start_error.empty()) {
        ++it;
        continue;
      }
      HttpTransferEvent event{it->first, 0, true, {}};
      event.reply.network_error = it->second->start_error;
      events.push_back(std::move(event));
      it = transfers_.erase(it);
    }
  }

  void CollectFinished(std::vector<HttpTransferEvent>& events) {
    int left = 0;
    while (CURLMsg* message = curl_->multi_info_read(multi_, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_->easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &t);
      if (!t) continue;
      HttpTransferEvent event{t->id, 1, true, {}};
      HttpTransferReply& reply = event.reply;
      CURLcode code = message->data.result;
      if (t->file && std::fclose(std::exchange(t->file, nullptr)) != 0) t->file_failed = true;
      if (t->too_large) {
        reply.network_error = ReplyTooLargeError(t->spec.max_reply_bytes);
        t->body.clear();
      } else if (t->file_failed) {
        reply.network_error = "cannot write the reply file '" + t->spec.reply_file.string() + "'";
      } else if (code != CURLE_OK) {
        reply.network_error = t->error_buffer[0] ? t->error_buffer : curl_->easy_strerror(code);
      }
      curl_->easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &reply.status);
      // -1: the headers of the last reply in a redirect chain.
      for (curl_header* h = nullptr; (h = curl_->easy_nextheader(t->easy, CURLH_HEADER, -1, h));)
        reply.headers.push_back({h->name, h->value});
      reply.body = std::move(t->body);
      HttpTransferId id = t->id;
      curl_->multi_remove_handle(multi_, t->easy);
      transfers_.erase(id);
      events.push_back(std::move(event));
    }
  }

  const CurlApi* curl_ = nullptr;  // loaded at the first transfer
  CURLM* multi_ = nullptr;
  std::map<HttpTransferId, std::unique_ptr<Transfer>> transfers_;
  HttpTransferId next_id_ = 1;
};

}  // namespace

std::unique_ptr<HttpTransport> MakeCurlHttpTransport() { return std::make_unique<CurlHttpTransport>(); }

}  // namespace eng
