/*
 * Drives HttpClient over a fake transport, with no network and no real waiting. A test registers
 * replies by method and address, sends requests, and pumps the client; each pump moves the fake
 * and, through its pump count, the clock that timeouts are measured on. Results are read from the
 * request object, while the fake's records show what did or did not reach the transport. Some
 * refusals end a request inside Send, before any pump, which is why several tests check it
 * straight after sending.
 */
#include "engine/platform/http_client.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/http_fake_transport.h"
#include "engine/testing/log_capture.h"

namespace eng {
namespace {

// Every pump of the fake is a quarter second on the client's clock, so timeouts and blocking
// limits are counted in pumps (and a quarter sums exactly in binary).
constexpr double kSecondsPerPump = 0.25;

// The client owns the fake, and the fixture keeps a plain pointer to it for setting replies and
// reading records.
class HttpClientTest : public ::testing::Test {
 protected:
  HttpClientTest() {
    auto transport = std::make_unique<FakeHttpTransport>();
    // Taken before the move, since `transport` is empty afterwards. The clock reads the same fake,
    // so time stands still between pumps.
    fake_ = transport.get();
    client_ = std::make_unique<HttpClient>(std::move(transport), [this] { return fake_->PumpCount() * kSecondsPerPump; });
  }

  void Pumps(int n) {
    for (int i = 0; i < n; ++i) client_->Pump();
  }

  // Valid only while `client_` lives: resetting the client destroys the transport too.
  FakeHttpTransport* fake_;
  std::unique_ptr<HttpClient> client_;
};

// A reply with a delay of 2 arrives in the third pump, and each pump adds an equal share of
// progress: 1/3, 2/3, 1.
TEST_F(HttpClientTest, GetFinishesAfterItsDelayWithRisingProgressAndTheReply) {
  fake_->SetReply(HttpMethod::Get, "http://host/info",
                  {.status = 200, .headers = {{"Content-Type", "text/plain"}, {"X-Count", "3"}}, .body = "hello",
                   .delay_pumps = 2});
  auto request = HttpRequest::Get("http://host/info");
  request->SetHeader("Accept", "text/plain");
  ASSERT_TRUE(client_->Send(request));
  EXPECT_FALSE(request->IsDone());
  EXPECT_EQ(request->Result(), HttpResult::InProgress);

  std::vector<float> progress;
  for (int i = 0; i < 3; ++i) {
    client_->Pump();
    progress.push_back(request->Progress());
    EXPECT_EQ(request->IsDone(), i == 2) << "pump " << i + 1;
  }
  EXPECT_FLOAT_EQ(progress[0], 1.0f / 3);
  EXPECT_FLOAT_EQ(progress[1], 2.0f / 3);
  EXPECT_FLOAT_EQ(progress[2], 1.0f);

  EXPECT_EQ(request->Result(), HttpResult::Success);
  EXPECT_EQ(request->Status(), 200);
  EXPECT_EQ(request->Error(), "");
  EXPECT_EQ(request->ReplyBytes(), "hello");
  // Reply headers are found whatever their case. A missing one gives a null pointer, so this check
  // must stop the test before the next line dereferences it.
  ASSERT_NE(request->ReplyHeader("content-type"), nullptr);
  EXPECT_EQ(*request->ReplyHeader("content-type"), "text/plain");
  EXPECT_EQ(request->ReplyHeader("X-Missing"), nullptr);
  EXPECT_EQ(client_->RunningCount(), 0u);

  ASSERT_EQ(fake_->Records().size(), 1u);
  const FakeHttpRecord& sent = fake_->Records()[0];
  EXPECT_EQ(sent.method, HttpMethod::Get);
  EXPECT_EQ(sent.url, "http://host/info");
  EXPECT_EQ(sent.headers, (HttpHeaders{{"Accept", "text/plain"}}));
  EXPECT_EQ(sent.redirect_limit, kDefaultHttpRedirectLimit);
}

TEST_F(HttpClientTest, PostSendsItsBodyHeadersAndRedirectLimit) {
  fake_->SetReply(HttpMethod::Post, "https://host/api", {.status = 201, .body = "{\"act\":1}"});
  auto request = HttpRequest::Post("https://host/api", "{\"appId\":\"x\"}");
  request->SetHeader("Content-Type", "text/plain");
  request->SetHeader("sign", "abc");
  request->SetHeader("content-type", "application/json;charset=utf-8");  // replaces, keeps its place
  request->SetRedirectLimit(1);
  request->SetTimeout(5);
  client_->Send(request);
  Pumps(1);

  EXPECT_EQ(request->Result(), HttpResult::Success);
  EXPECT_EQ(request->Status(), 201);
  EXPECT_EQ(request->ReplyBytes(), "{\"act\":1}");
  ASSERT_EQ(fake_->Records().size(), 1u);
  const FakeHttpRecord& sent = fake_->Records()[0];
  EXPECT_EQ(sent.method, HttpMethod::Post);
  EXPECT_EQ(sent.body, "{\"appId\":\"x\"}");
  // Two headers, not three: the later "content-type" matched the first without regard to case and
  // changed its value, but the first spelling was kept.
  EXPECT_EQ(sent.headers, (HttpHeaders{{"Content-Type", "application/json;charset=utf-8"}, {"sign", "abc"}}));
  EXPECT_EQ(sent.redirect_limit, 1);
}

// The line between success and failure lies between 399 and 400. A status of 400 or more is an
// HttpError with its status and body kept; a transfer that failed gives NetworkError, status 0 and
// the transport's own message.
TEST_F(HttpClientTest, OutcomesAreClassifiedByTransportErrorAndStatus) {
  struct Case {
    const char* url;
    FakeHttpReply reply;
    HttpResult result;
    long status;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"http://h/ok", {.status = 204}, HttpResult::Success, 204, ""},
      {"http://h/399", {.status = 399}, HttpResult::Success, 399, ""},
      {"http://h/400", {.status = 400, .body = "bad"}, HttpResult::HttpError, 400, "HTTP error 400"},
      {"http://h/500", {.status = 500, .body = "oops"}, HttpResult::HttpError, 500, "HTTP error 500"},
      {"http://h/down", {.delay_pumps = 1, .network_error = "Couldn't connect to server"}, HttpResult::NetworkError, 0,
       "Couldn't connect to server"},
  };
  for (const Case& c : cases) fake_->SetReply(HttpMethod::Get, c.url, c.reply);
  std::vector<std::shared_ptr<HttpRequest>> requests;
  for (const Case& c : cases) {
    requests.push_back(HttpRequest::Get(c.url));
    client_->Send(requests.back());
  }
  // No reply is registered for this address, and the fake answers with a network error that names
  // it, so a mistyped address shows up in a test instead of hanging.
  auto unknown = HttpRequest::Get("http://h/unknown");
  client_->Send(unknown);
  // Two pumps, because the "down" case has a delay of 1 and ends in the second.
  Pumps(2);

  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].url);
    EXPECT_TRUE(requests[i]->IsDone());
    EXPECT_EQ(requests[i]->Result(), cases[i].result);
    EXPECT_EQ(requests[i]->Status(), cases[i].status);
    EXPECT_EQ(requests[i]->Error(), cases[i].error);
    EXPECT_EQ(requests[i]->ReplyBytes(), cases[i].reply.body);  // kept on HTTP errors too
    // Progress reaches 1 on failures too, so it says that a request ended, not that it succeeded.
    EXPECT_EQ(requests[i]->Progress(), 1.0f);
  }
  EXPECT_EQ(unknown->Result(), HttpResult::NetworkError);
  EXPECT_EQ(unknown->Error(), "no fake reply for GET http://h/unknown");
}

// A request times out when more than its limit has passed, not when it is reached: with 1 s, the
// fourth pump (1.0 s) leaves it running and the fifth (1.25 s) ends it.
TEST_F(HttpClientTest, TimeoutCountsFromSendAndEndsTheTransfer) {
  fake_->SetReply(HttpMethod::Get, "http://h/never", {.delay_pumps = FakeHttpReply::kNever});
  // A delay of 4 lands in the fifth pump, the same one in which the limit is passed.
  fake_->SetReply(HttpMethod::Get, "http://h/just-in-time", {.body = "late", .delay_pumps = 4});
  auto never = HttpRequest::Get("http://h/never");
  never->SetTimeout(1.0);
  auto in_time = HttpRequest::Get("http://h/just-in-time");
  in_time->SetTimeout(1.0);
  auto unlimited = HttpRequest::Get("http://h/never");
  client_->Send(never);
  client_->Send(in_time);
  client_->Send(unlimited);
  never->SetTimeout(100);  // too late: the request went out with 1 s

  Pumps(4);  // exactly 1 s: not more than the timeout yet
  EXPECT_FALSE(never->IsDone());
  Pumps(1);  // 1.25 s
  EXPECT_EQ(never->Result(), HttpResult::NetworkError);
  EXPECT_EQ(never->Error(), "timed out after 1 s");
  EXPECT_EQ(never->Status(), 0);
  // A reply that lands in the pump where the time runs out still counts.
  EXPECT_EQ(in_time->Result(), HttpResult::Success);
  EXPECT_EQ(in_time->ReplyBytes(), "late");

  // 400 pumps are 100 s on the client's clock.
  Pumps(400);  // timeout 0 means none
  EXPECT_FALSE(unlimited->IsDone());
  EXPECT_EQ(fake_->ActiveCount(), 1u);  // the timed-out transfer was dropped, not left running
}

// With no network, a web request ends inside Send, without a pump, while a file read goes on as
// usual. The scheme is written in capitals to show that its case doesn't matter.
TEST_F(HttpClientTest, UnreachableNetworkFailsWebRequestsAtOnceButNotFileReads) {
  fake_->SetReply(HttpMethod::Get, "file:///assets/a.txt", {.body = "local"});
  std::vector<std::string> finished;
  client_->SetFinishedListener([&](const HttpRequest& r) { finished.push_back(r.Url()); });
  client_->SetReachability(NetworkReachability::None);
  EXPECT_EQ(client_->Reachability(), NetworkReachability::None);

  auto web = HttpRequest::Post("HTTPS://host/api", "{}");
  auto file = HttpRequest::Get("file:///assets/a.txt");
  file->AllowLocalFiles();
  client_->Send(web);
  client_->Send(file);
  EXPECT_TRUE(web->IsDone());
  EXPECT_EQ(web->Result(), HttpResult::NetworkError);
  EXPECT_EQ(web->Error(), "network not reachable");
  EXPECT_FALSE(file->IsDone());
  Pumps(1);
  EXPECT_EQ(file->ReplyBytes(), "local");
  ASSERT_EQ(fake_->Records().size(), 1u);  // the web request never reached the transport
  // The listener also hears of a request that failed inside Send, and so before the file read that
  // was sent after it.
  EXPECT_EQ(finished, (std::vector<std::string>{"HTTPS://host/api", "file:///assets/a.txt"}));
}

// Local files need AllowLocalFiles on the request itself; allowing one doesn't open them to
// others.
TEST_F(HttpClientTest, OnlyHttpAndHttpsAreFetchedUnlessTheRequestAllowsLocalFiles) {
  // The fake could answer this address, so the refusals below are the client's own and not a
  // missing reply.
  fake_->SetReply(HttpMethod::Get, "file:///data/prefs.db", {.body = "secret"});
  fake_->SetReply(HttpMethod::Get, "http://host/a", {.body = "web"});
  // "httpx" catches a check that compares only the first letters, and "/data/prefs.db" one that
  // lets an address without a scheme through.
  for (const char* address : {"file:///data/prefs.db", "FILE:///data/prefs.db", "ftp://host/a", "gopher://host/",
                              "/data/prefs.db", "httpx://host/a", ""}) {
    auto request = HttpRequest::Get(address);
    client_->Send(request);
    EXPECT_EQ(request->Result(), HttpResult::NetworkError) << address;
    EXPECT_EQ(request->Error(), std::string("refused the address '") + address + "': only http and https are fetched");
  }
  EXPECT_TRUE(fake_->Records().empty());
  auto web = HttpRequest::Get("http://host/a");
  auto allowed = HttpRequest::Get("file:///data/prefs.db");
  allowed->AllowLocalFiles();
  client_->Send(web);
  client_->Send(allowed);
  Pumps(1);
  EXPECT_EQ(web->ReplyBytes(), "web");
  EXPECT_EQ(allowed->ReplyBytes(), "secret");
}

// A line break in a value would start a new header line on the wire, and a colon, a space or an
// empty name would spoil the name. The request is refused as a whole, not sent without the header.
TEST_F(HttpClientTest, UnsafeHeadersAreRefusedBeforeAnythingIsSent) {
  const std::vector<HttpHeader> unsafe = {
      {"sign", "abc\r\nX-Forged: 1"}, {"sign", "abc\n"}, {"X-A:B", "1"}, {"X A", "1"}, {"", "1"},
  };
  for (const HttpHeader& header : unsafe) {
    SCOPED_TRACE("'" + header.name + "'");
    auto request = HttpRequest::Get("http://h/x");
    request->SetHeader(header.name, header.value);
    // Send returns true although the request has already failed: the client took it and gave it a
    // result. False is for a request that was sent before.
    EXPECT_TRUE(client_->Send(request));
    EXPECT_EQ(request->Result(), HttpResult::NetworkError);
    EXPECT_EQ(request->Error(), "refused unsafe header '" + header.name + "'");
  }
  EXPECT_TRUE(fake_->Records().empty());
}

// "a" ends in the first pump and its listener sends "next" while the client is still pumping, so
// the client must cope with its set of requests growing at that point. "b", sent earlier with a
// delay of 1, ends in the second pump, before "next".
TEST_F(HttpClientTest, ListenerHearsEveryEndInOrderAndMaySendFromInside) {
  fake_->SetReply(HttpMethod::Get, "http://h/a", {.status = 200});
  fake_->SetReply(HttpMethod::Post, "http://h/b", {.status = 404, .delay_pumps = 1});
  fake_->SetReply(HttpMethod::Get, "http://h/next", {.status = 200});
  std::vector<std::string> trace;
  // Declared outside the listener so that the request can still be inspected after the pumps.
  std::shared_ptr<HttpRequest> follow_up;
  client_->SetFinishedListener([&](const HttpRequest& r) {
    trace.push_back(std::string(HttpMethodName(r.Method())) + " " + r.Url() + " " + std::to_string(r.Status()));
    if (r.Url() == "http://h/a") {
      follow_up = HttpRequest::Get("http://h/next");
      client_->Send(follow_up);
    }
  });
  client_->Send(HttpRequest::Get("http://h/a"));  // nobody else keeps it: the client does
  client_->Send(HttpRequest::Post("http://h/b", ""));
  Pumps(3);
  EXPECT_EQ(trace, (std::vector<std::string>{"GET http://h/a 200", "POST http://h/b 404", "GET http://h/next 200"}));
  ASSERT_NE(follow_up, nullptr);
  EXPECT_TRUE(follow_up->Succeeded());
}

// Cancelling tells the listener; destroying the client doesn't, though it still ends the request
// so that nobody waits on it forever.
TEST_F(HttpClientTest, CancelAndDestroyEndRunningRequestsAsNetworkErrors) {
  fake_->SetReply(HttpMethod::Get, "http://h/slow", {.delay_pumps = FakeHttpReply::kNever});
  int told = 0;
  client_->SetFinishedListener([&](const HttpRequest&) { ++told; });
  auto cancelled = HttpRequest::Get("http://h/slow");
  auto orphan = HttpRequest::Get("http://h/slow");
  client_->Send(cancelled);
  client_->Send(orphan);
  client_->Cancel(cancelled);
  EXPECT_EQ(cancelled->Result(), HttpResult::NetworkError);
  EXPECT_EQ(cancelled->Error(), "cancelled");
  EXPECT_EQ(fake_->ActiveCount(), 1u);
  EXPECT_EQ(told, 1);

  // This destroys the fake as well, so `fake_` must not be used from here on.
  client_.reset();
  EXPECT_TRUE(orphan->IsDone());
  EXPECT_EQ(orphan->Result(), HttpResult::NetworkError);
  EXPECT_EQ(orphan->Error(), "cancelled: the HTTP client was destroyed");
  // Still 1: no call comes during destruction, when what a listener refers to may already be gone.
  EXPECT_EQ(told, 1);
}

// A second Send is refused both while the request runs and after it has ended, and the transport
// sees it once. Trying again takes a new request.
TEST_F(HttpClientTest, ARequestIsSentOnlyOnce) {
  testing::LogCapture log;
  fake_->SetReply(HttpMethod::Get, "http://h/a", {});
  auto request = HttpRequest::Get("http://h/a");
  EXPECT_TRUE(client_->Send(request));
  EXPECT_FALSE(client_->Send(request));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "HTTP request to 'http://h/a' was sent twice"));
  Pumps(1);
  EXPECT_FALSE(client_->Send(request));
  EXPECT_EQ(fake_->Records().size(), 1u);
}

// SendBlocking pumps the client itself, so its limit runs on the same clock. A limit of 0 means
// none, and then the request's own timeout has to end the wait.
TEST_F(HttpClientTest, BlockingFormPumpsUntilDoneOrItsLimit) {
  fake_->SetReply(HttpMethod::Post, "http://h/sync", {.body = "ok", .delay_pumps = 3});
  fake_->SetReply(HttpMethod::Get, "http://h/never", {.delay_pumps = FakeHttpReply::kNever});

  auto sync = HttpRequest::Post("http://h/sync", "data");
  EXPECT_EQ(client_->SendBlocking(sync, 10), HttpResult::Success);
  EXPECT_EQ(sync->ReplyBytes(), "ok");
  // A delay of 3 takes four pumps, which leaves the clock at 1 s for the next request.
  EXPECT_EQ(fake_->PumpCount(), 4);

  auto limited = HttpRequest::Get("http://h/never");
  EXPECT_EQ(client_->SendBlocking(limited, 1.0), HttpResult::NetworkError);
  EXPECT_EQ(limited->Error(), "no reply within the blocking limit of 1 s");
  EXPECT_EQ(fake_->PumpCount(), 4 + 5);  // more than 1 s: five quarter-second pumps

  auto own_timeout = HttpRequest::Get("http://h/never");
  // With no blocking limit this ends after three pumps, when 0.75 s is more than 0.5 s.
  own_timeout->SetTimeout(0.5);
  EXPECT_EQ(client_->SendBlocking(own_timeout, 0), HttpResult::NetworkError);
  EXPECT_EQ(own_timeout->Error(), "timed out after 0.5 s");
  EXPECT_EQ(client_->RunningCount(), 0u);
  EXPECT_EQ(fake_->ActiveCount(), 0u);

  client_->SetReachability(NetworkReachability::None);
  auto offline = HttpRequest::Get("http://h/never");
  // Returns at once because the request has ended inside Send. With neither a limit nor a timeout,
  // pumping for this address would go on without end.
  EXPECT_EQ(client_->SendBlocking(offline, 0), HttpResult::NetworkError);
  EXPECT_EQ(offline->Error(), "network not reachable");
}

}  // namespace
}  // namespace eng
