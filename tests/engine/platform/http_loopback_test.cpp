// The curl transport against a real server on 127.0.0.1. These tests wait on real time,
// each well under a second.

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/http_client.h"
#include "engine/testing/loopback_http_server.h"

namespace eng {
namespace {

using testing::LoopbackHttpServer;

// Gives "-" for a header that did not arrive, so in Echo's reply an absent header can be told from
// one that arrived empty.
std::string HeaderOr(const httplib::Request& request, const char* name) {
  return request.has_header(name) ? request.get_header_value(name) : "-";
}

// Answers with what it received: method|body|X-Token|Content-Type.
void Echo(const httplib::Request& request, httplib::Response& response) {
  // The body field is the one that may be empty: a GET with X-Token abc and Content-Type
  // text/plain comes back as "GET||abc|text/plain". Tests compare this whole string, so a change
  // of order or separator here breaks their expected texts.
  response.set_content(request.method + "|" + request.body + "|" + HeaderOr(request, "X-Token") + "|" +
                           HeaderOr(request, "Content-Type"),
                       "text/plain");
}

// Googletest builds a new fixture for each test, so each one has its own server, port, request
// count and curl client. The client runs on the test's thread and moves only while it is pumped or
// blocking, while the server answers beside it.
class HttpLoopbackTest : public ::testing::Test {
 protected:
  // The limits keep a hung test from leaving a server behind, yet must exceed what the hungriest
  // test uses. The redirect limit test alone makes 2 + 2 + 1 + 33 + 33 = 71 requests, since each
  // hop is a request of its own.
  HttpLoopbackTest() : server_(LoopbackHttpServer::Limits{.max_requests = 200, .max_life_seconds = 20}) {
    server_.Get("/hello", [](const httplib::Request&, httplib::Response& response) {
      // Sent in mixed case and looked up as "x-reply" by the test, which shows that reply headers
      // are found whatever their case.
      response.set_header("X-Reply", "yes");
      response.set_content("hello there", "text/plain");
    });
    server_.Get("/echo", Echo);
    server_.Post("/echo", Echo);
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
      response.status = 404;
      response.set_content("nope", "text/plain");
    });
    // The handlers run long after this loop has ended, so each captures its code by value. The
    // target /echo is registered for both GET and POST because the client may arrive there with
    // either method, depending on the code.
    for (int code : {301, 302, 303, 307, 308}) {
      auto redirect = [code](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("/echo", code);
      };
      server_.Get("/r" + std::to_string(code), redirect);
      server_.Post("/r" + std::to_string(code), redirect);
    }
    // The number is how many redirects remain: /hop/2 sends the client to /hop/1, that one to
    // /hop/0, and /hop/0 answers "end". So /hop/N needs exactly N redirects, which lets a test sit
    // right at a limit or one past it.
    server_.Get(R"(/hop/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
      int left = std::stoi(request.matches[1]);
      if (left > 0)
        response.set_redirect("/hop/" + std::to_string(left - 1), 302);
      else
        response.set_content("end", "text/plain");
    });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
      // Hold waits on the server rather than sleeping, so it returns early once the server is told
      // to stop and an abandoned request does not keep the handler for the full 3 s.
      server_.Hold(3);
      response.set_content("late", "text/plain");
    });
    server_.Get("/to-file", [](const httplib::Request&, httplib::Response& response) {
      response.set_redirect("file:///etc/hostname", 302);
    });
    // 200 bytes every 0.1 s for 1.5 s: slow, but never stalled.
    server_.Get("/trickle", [this](const httplib::Request&, httplib::Response& response) {
      // The provider is called again and again with the number of bytes sent so far, until it
      // reports done. Chunked sending announces no total length, so the client cannot know how
      // much is still to come.
      response.set_chunked_content_provider("application/octet-stream", [this](size_t sent, httplib::DataSink& sink) {
        // At 200 bytes a call the size check ends the reply after 15 writes, 15 * 200 = 3000
        // bytes. A false from Hold means the server is stopping, and the reply is then ended
        // early.
        if (sent >= 3000 || !server_.Hold(0.1)) {
          sink.done();
          return true;
        }
        // A failed write returns false, which makes the server library drop the reply when the
        // client has gone away.
        return sink.write(std::string(200, 't').data(), 200);
      });
    });
    // Ten bytes, then nothing.
    server_.Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
      response.set_chunked_content_provider("application/octet-stream", [this](size_t sent, httplib::DataSink& sink) {
        // The first call sends ten bytes and the next comes with sent at 10, so it goes on to the
        // wait. The 7 s lie above the 5.5 s the stall test allows, so an end brought by the server
        // would fail that test.
        if (sent == 0) return sink.write("0123456789", 10);
        server_.Hold(7);
        sink.done();
        return true;
      });
    });
    server_.Get("/big", [](const httplib::Request&, httplib::Response& response) {
      // The size is matched to the reply limit cases, which use 299999 and 300000 to stand on both
      // sides of it.
      response.set_content(std::string(300000, 'b'), "application/octet-stream");
    });
    // Comes after the last route, so the table of handlers is complete before requests are served,
    // and before the tests ask for addresses, which contain the port.
    server_.Start();
  }

  // Drives a request through Send and Pump, as a frame loop would, for at most 3 s. A failed
  // ASSERT leaves only this helper and not the test that called it, so the checks after a call
  // still run.
  void Finish(const std::shared_ptr<HttpRequest>& request) {
    client_.Send(request);
    const double give_up = HttpClient::SteadySeconds() + 3;
    while (!request->IsDone() && HttpClient::SteadySeconds() < give_up) client_.Pump();
    ASSERT_TRUE(request->IsDone());
  }

  LoopbackHttpServer server_;
  HttpClient client_;  // declared last: it closes its connections before the server stops
};

// Uses the non-blocking form: Send hands the request over and the repeated Pump calls carry it to
// its end. The deadline turns a transfer that never finishes into a failure instead of a hang.
TEST_F(HttpLoopbackTest, GetThroughTheFramePump) {
  auto request = HttpRequest::Get(server_.Url("/hello"));
  client_.Send(request);
  const double give_up = HttpClient::SteadySeconds() + 2;
  while (!request->IsDone() && HttpClient::SteadySeconds() < give_up) client_.Pump();

  ASSERT_TRUE(request->IsDone());
  EXPECT_EQ(request->Result(), HttpResult::Success) << request->Error();
  EXPECT_EQ(request->Status(), 200);
  EXPECT_EQ(request->ReplyBytes(), "hello there");
  // Must be an ASSERT, because the next line dereferences the pointer.
  ASSERT_NE(request->ReplyHeader("x-reply"), nullptr);
  EXPECT_EQ(*request->ReplyHeader("x-reply"), "yes");
  EXPECT_EQ(request->Progress(), 1.0f);
}

// The second request sets no headers. Curl by itself adds a form Content-Type to a POST, so the
// "-" in the last field shows that the client keeps that default from going out.
TEST_F(HttpLoopbackTest, PostCarriesItsBodyAndOnlyTheCallersHeaders) {
  auto request = HttpRequest::Post(server_.Url("/echo"), "{\"a\":1}");
  request->SetHeader("Content-Type", "application/json;charset=utf-8");
  request->SetHeader("X-Token", "abc");
  EXPECT_EQ(client_.SendBlocking(request, 2), HttpResult::Success) << request->Error();
  EXPECT_EQ(request->ReplyBytes(), "POST|{\"a\":1}|abc|application/json;charset=utf-8");

  auto bare = HttpRequest::Post(server_.Url("/echo"), "raw");
  EXPECT_EQ(client_.SendBlocking(bare, 2), HttpResult::Success) << bare->Error();
  EXPECT_EQ(bare->ReplyBytes(), "POST|raw|-|-");
}

// A 404 is a finished exchange and so an HttpError, apart from the NetworkError used when no
// usable reply came. The error page stays readable, since callers may need what the server said.
TEST_F(HttpLoopbackTest, HttpErrorKeepsStatusAndBody) {
  auto request = HttpRequest::Get(server_.Url("/missing"));
  EXPECT_EQ(client_.SendBlocking(request, 2), HttpResult::HttpError);
  EXPECT_EQ(request->Status(), 404);
  EXPECT_EQ(request->Error(), "HTTP error 404");
  EXPECT_EQ(request->ReplyBytes(), "nope");
}

// The POST goes to the redirecting route and the reply comes from Echo, which reports what arrived
// after the hop. For 302 that is "GET||abc|text/plain", with the body dropped; for 307 it is
// "POST|data|abc|text/plain".
TEST_F(HttpLoopbackTest, RedirectsKeepThePostOnlyAcross307And308) {
  struct Case {
    int code;
    std::string arrives_as;
  };
  // The caller's headers go along either way; only the method and the body change.
  const std::vector<Case> cases = {
      {301, "GET||abc|text/plain"}, {302, "GET||abc|text/plain"}, {303, "GET||abc|text/plain"},
      {307, "POST|data|abc|text/plain"}, {308, "POST|data|abc|text/plain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    auto request = HttpRequest::Post(server_.Url("/r" + std::to_string(c.code)), "data");
    request->SetHeader("Content-Type", "text/plain");
    request->SetHeader("X-Token", "abc");
    EXPECT_EQ(client_.SendBlocking(request, 2), HttpResult::Success) << request->Error();
    EXPECT_EQ(request->ReplyBytes(), c.arrives_as);
  }
}

// The limit counts redirects followed, not requests made: with a limit of 1, /hop/1 makes two
// requests and succeeds, while /hop/2 fails when the second reply redirects again.
TEST_F(HttpLoopbackTest, RedirectLimitIsTheCallersElseThirtyTwo) {
  auto within = HttpRequest::Get(server_.Url("/hop/1"));
  within->SetRedirectLimit(1);
  EXPECT_EQ(client_.SendBlocking(within, 2), HttpResult::Success) << within->Error();
  EXPECT_EQ(within->ReplyBytes(), "end");
  EXPECT_EQ(within->ReplyHeader("Location"), nullptr);  // the headers are the last reply's

  auto beyond = HttpRequest::Get(server_.Url("/hop/2"));
  beyond->SetRedirectLimit(1);
  EXPECT_EQ(client_.SendBlocking(beyond, 2), HttpResult::NetworkError);
  EXPECT_NE(beyond->Error().find("redirect"), std::string::npos) << beyond->Error();

  auto none_allowed = HttpRequest::Get(server_.Url("/hop/1"));
  // Zero is a limit like the others and does not fall back to the default: the first redirect
  // already ends the request.
  none_allowed->SetRedirectLimit(0);
  EXPECT_EQ(client_.SendBlocking(none_allowed, 2), HttpResult::NetworkError);

  // With no limit set, 32 redirects still succeed and 33 fail, so the default is pinned from both
  // sides.
  auto default_most = HttpRequest::Get(server_.Url("/hop/32"));
  EXPECT_EQ(client_.SendBlocking(default_most, 2), HttpResult::Success) << default_most->Error();
  auto default_beyond = HttpRequest::Get(server_.Url("/hop/33"));
  EXPECT_EQ(client_.SendBlocking(default_beyond, 2), HttpResult::NetworkError);
}

// Two limits can end a request: its own timeout and the limit given to SendBlocking. Each is run
// out alone against /slow, and the error texts tell which of them struck.
TEST_F(HttpLoopbackTest, TimeoutAndBlockingLimitEndASlowRequestEarly) {
  const auto started = std::chrono::steady_clock::now();
  auto timed = HttpRequest::Get(server_.Url("/slow"));
  timed->SetTimeout(0.2);
  // A blocking limit of 0 does not end the call at once; the request is left to its own 0.2 s
  // timeout, as the error shows.
  EXPECT_EQ(client_.SendBlocking(timed, 0), HttpResult::NetworkError);
  EXPECT_EQ(timed->Error(), "timed out after 0.2 s");

  auto limited = HttpRequest::Get(server_.Url("/slow"));
  EXPECT_EQ(client_.SendBlocking(limited, 0.2), HttpResult::NetworkError);
  EXPECT_EQ(limited->Error(), "no reply within the blocking limit of 0.2 s");
  // Well before the server's 3 s answer to either, with room for a loaded machine.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2500));
}

// The inner block destroys the client while /slow is still holding its answer. The request is
// shared, so it outlives the client and must end with a result; otherwise a caller polling it
// would wait forever.
TEST_F(HttpLoopbackTest, AClientDestroyedMidTransferCancelsCleanly) {
  auto request = HttpRequest::Get(server_.Url("/slow"));
  {
    HttpClient client;
    client.Send(request);
    // One pump gets the transfer going, so the destructor meets a request in progress and not
    // merely a queued one.
    client.Pump();
  }
  EXPECT_EQ(request->Result(), HttpResult::NetworkError);
  EXPECT_EQ(request->Error(), "cancelled: the HTTP client was destroyed");
}

// The first server is stopped by its request count and the second by its age. Hold returning false
// is how a handler, or this test, learns that the server is stopping.
TEST(LoopbackHttpServer, StopsByItselfAfterItsRequestsOrItsLife) {
  LoopbackHttpServer counted(LoopbackHttpServer::Limits{.max_requests = 1, .max_life_seconds = 5});
  counted.Get("/a", [](const httplib::Request&, httplib::Response& response) { response.set_content("a", "text/plain"); });
  counted.Start();
  // rfind with position 0 can match only at the start, so this is a prefix test that leaves the
  // port open.
  EXPECT_EQ(counted.Url("/a").rfind("http://127.0.0.1:", 0), 0u);
  EXPECT_GT(counted.Port(), 0);
  HttpClient client;
  auto first = HttpRequest::Get(counted.Url("/a"));
  EXPECT_EQ(client.SendBlocking(first, 2), HttpResult::Success) << first->Error();
  EXPECT_FALSE(counted.Hold(5));  // its last request has already asked it to stop
  auto second = HttpRequest::Get(counted.Url("/a"));
  // Asks only that it does not succeed, since the way a stopped server turns a connection away is
  // not part of what is tested.
  EXPECT_NE(client.SendBlocking(second, 2), HttpResult::Success);

  LoopbackHttpServer short_lived(LoopbackHttpServer::Limits{.max_requests = 10, .max_life_seconds = 0.05});
  short_lived.Start();
  EXPECT_FALSE(short_lived.Hold(5));  // woken when its life ends, long before 5 s
}

// The limit is inclusive: 300000 bytes pass a limit of 300000 and fail at 299999. A limit of 0
// means none, as the third case keeps all 300000 bytes. The process id in the folder name keeps
// test runs side by side from sharing files.
TEST_F(HttpLoopbackTest, ReplyByteLimitAndReplyFile) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("tiara-http-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  struct Case {
    std::size_t limit;
    bool to_file;
    HttpResult result;
    std::size_t kept;  // bytes in memory or in the file
  };
  for (const Case& c : {Case{299999, false, HttpResult::NetworkError, 0}, Case{300000, false, HttpResult::Success, 300000},
                        Case{0, true, HttpResult::Success, 300000}, Case{1000, true, HttpResult::NetworkError, 0}}) {
    auto request = HttpRequest::Get(server_.Url("/big"));
    request->SetMaxReplyBytes(c.limit);
    // With a reply file set the bytes go to disk and ReplyBytes stays empty, which the success
    // branch below checks together with the file's size.
    if (c.to_file) request->SetReplyFile(folder / "reply.part");
    Finish(request);
    SCOPED_TRACE(std::to_string(c.limit) + (c.to_file ? " file" : " memory"));
    EXPECT_EQ(request->Result(), c.result) << request->Error();
    if (c.result == HttpResult::NetworkError) {
      EXPECT_EQ(request->Error(), ReplyTooLargeError(c.limit));
    }
    if (c.to_file && c.result == HttpResult::Success) {
      EXPECT_TRUE(request->ReplyBytes().empty());
      EXPECT_EQ(std::filesystem::file_size(folder / "reply.part"), c.kept);
    } else if (!c.to_file) {
      EXPECT_EQ(request->ReplyBytes().size(), c.kept);
    }
  }
  auto unwritable = HttpRequest::Get(server_.Url("/hello"));
  // The parent folder is never created, so the file cannot be opened. The server's reply itself is
  // fine, which leaves the file as the one cause of the error.
  unwritable->SetReplyFile(folder / "no-such-folder" / "reply.part");
  Finish(unwritable);
  EXPECT_EQ(unwritable->Result(), HttpResult::NetworkError);
  EXPECT_NE(unwritable->Error().find("cannot write the reply file"), std::string::npos);
  std::filesystem::remove_all(folder);
}

// A server that keeps a connection open after its first answer and hangs up, unanswered, on a
// request that comes on that connection again: a kept-alive connection closing just as the
// next request arrives. It counts every request it reads. Serves one connection at a time.
class HangUpOnReuseServer {
 public:
  // The port stays 0 from the zeroed address, so the system picks a free one and getsockname reads
  // it back. Listening starts before the thread does, so a client that connects at once waits in
  // the queue instead of being refused.
  HangUpOnReuseServer() {
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listen_fd_, 8) != 0 ||
        ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      throw std::runtime_error("HangUpOnReuseServer: cannot listen on 127.0.0.1");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~HangUpOnReuseServer() {
    // The order matters: the thread polls listen_fd_, so it has to be joined before the descriptor
    // is closed. An idle Serve notices the flag within 20 ms; one that is waiting on a connection
    // first finishes that wait.
    stop_ = true;
    thread_.join();
    ::close(listen_fd_);
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int Requests() const { return requests_; }

 private:
  // Waits up to a second for bytes; false on a close, an error or the wait running out.
  bool ReadSome(int fd, std::string& into) {
    // The wait is bounded so that a client which keeps its connection open and silent cannot hold
    // the thread, and with it the destructor, forever.
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 1000) <= 0) return false;
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    into.append(buffer, static_cast<std::size_t>(n));
    return true;
  }
  // One whole request (head and Content-Length body); false when the connection ends first.
  bool ReadRequest(int fd) {
    std::string bytes;
    // Holds the position of the blank line that ends the head. Bytes are gathered until it
    // appears, since one read may bring part of a head or the head and body together.
    std::size_t head_end;
    while ((head_end = bytes.find("\r\n\r\n")) == std::string::npos)
      if (!ReadSome(fd, bytes)) return false;
    std::size_t body = 0;
    // Looks only within the head, so the same words in a body do not count. The name, colon and
    // blank are 16 characters, and stoul stops at the line's end: "Content-Length: 7" gives 7.
    // Without the header the body counts as empty.
    if (const std::size_t at = bytes.find("Content-Length: "); at != std::string::npos && at < head_end)
      body = std::stoul(bytes.substr(at + 16));
    // The 4 is the length of the blank line's "\r\n\r\n". For a body of {"n":1} the request is
    // whole at head_end + 4 + 7 bytes.
    while (bytes.size() < head_end + 4 + body)
      if (!ReadSome(fd, bytes)) return false;
    // Counted only when the whole request is in, so a connection closed early or left idle adds
    // nothing.
    ++requests_;
    return true;
  }
  void Serve() {
    while (!stop_) {
      pollfd p{listen_fd_, POLLIN, 0};
      // The short wait lets the loop look at stop_ about every 20 ms even when nobody connects.
      if (::poll(&p, 1, 20) <= 0) continue;
      const int fd = ::accept(listen_fd_, nullptr, nullptr);
      if (fd < 0) continue;
      // The first request gets an answer. The second call reads whatever comes next on the same
      // connection, counts it if it is whole, and the close below then leaves it unanswered.
      if (ReadRequest(fd)) {
        // Content-Length tells the client where the reply ends without a close, so the connection
        // can be kept and offered for reuse.
        const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: keep-alive\r\n\r\nok";
        if (::write(fd, reply.data(), reply.size()) == static_cast<ssize_t>(reply.size())) ReadRequest(fd);
      }
      ::close(fd);
    }
  }

  int listen_fd_ = -1;
  int port_ = 0;
  // Written by the test's thread and read by Serve; requests_ goes the other way. Both are atomic
  // because the threads share them without a lock.
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::thread thread_;
};

// Curl sends a request again by itself when a reused connection dies before a reply. Against this
// server that would count a report twice, so the transport must not put a report on the old
// connection: after report n the count has to be exactly n.
TEST(HttpCurlTransport, ARequestIsSentOnceEvenWhenAKeptAliveConnectionIsClosedUnderIt) {
  HangUpOnReuseServer server;
  HttpClient client;
  for (int n = 1; n <= 3; ++n) {
    auto report = HttpRequest::Post(server.Url("/report"), "{\"n\":" + std::to_string(n) + "}");
    // The server handles one connection at a time and may wait a second on the previous one before
    // it takes a new one. The 3 s leave room for that.
    report->SetTimeout(3);
    client.SendBlocking(report, 4);
    EXPECT_EQ(report->Result(), HttpResult::Success) << n << ": " << report->Error();
    EXPECT_EQ(server.Requests(), n) << "the server read the report " << n << " more than once";
  }
}

// Three ways to a file address: asked for directly without permission, reached through a server's
// redirect, and asked for directly with permission. Only the last may return the file's bytes.
TEST_F(HttpLoopbackTest, OnlyHttpAndHttpsAreFetchedRedirectsIncluded) {
  const std::filesystem::path secret = std::filesystem::temp_directory_path() / ("tiara-secret-" + std::to_string(getpid()));
  { std::ofstream(secret) << "secret"; }
  auto direct = HttpRequest::Get("file://" + secret.string());
  Finish(direct);
  EXPECT_EQ(direct->Result(), HttpResult::NetworkError);
  EXPECT_TRUE(direct->ReplyBytes().empty());

  // AllowLocalFiles covers the address the caller gave, not where a reply points, so the redirect
  // has to fail with it on as well as off.
  for (bool allow : {false, true}) {
    auto redirected = HttpRequest::Get(server_.Url("/to-file"));
    redirected->AllowLocalFiles(allow);  // the game's own reads still never follow a server there
    Finish(redirected);
    EXPECT_EQ(redirected->Result(), HttpResult::NetworkError) << allow;
    EXPECT_EQ(redirected->ReplyBytes().find("secret"), std::string::npos);
  }

  auto own = HttpRequest::Get("file://" + secret.string());
  own->AllowLocalFiles();
  Finish(own);
  EXPECT_EQ(own->ReplyBytes(), "secret");
  std::filesystem::remove(secret);
}

TEST_F(HttpLoopbackTest, TheLowSpeedLimitCutsAStallButNotASlowMovingDownload) {
  // The limit's window (2 s) is ten times the trickle's longest pause, so a busy machine that
  // holds the server back for a moment does not cut the moving download.
  auto moving = HttpRequest::Get(server_.Url("/trickle"));
  // Cuts a transfer that stays below 100 bytes a second for 2 s. The trickle moves at about 200 /
  // 0.1 = 2000 bytes a second and stays far above that.
  moving->SetLowSpeedLimit(100, 2);
  EXPECT_EQ(client_.SendBlocking(moving, 8), HttpResult::Success) << moving->Error();
  EXPECT_EQ(moving->ReplyBytes().size(), 3000u);

  const auto started = std::chrono::steady_clock::now();
  auto stalled = HttpRequest::Get(server_.Url("/stall"));
  stalled->SetLowSpeedLimit(100, 2);
  EXPECT_EQ(client_.SendBlocking(stalled, 8), HttpResult::NetworkError);
  // The limit should strike about 2 s after the ten bytes. The bound of 5.5 s lies below both the
  // server's 7 s hold and the blocking limit of 8 s, so neither of them can pass for it.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(5500))
      << "cut by the limit, not by the blocking form's or the server's end";
}

}  // namespace
}  // namespace eng
