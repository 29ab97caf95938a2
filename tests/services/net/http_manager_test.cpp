// The queued HTTP sessions over a scripted transport: strictly one after another, kills,
// the watcher, a missing converter, the timeout and the reply cap.
#include "services/net/http_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/platform/http_client.h"
#include "engine/platform/http_fake_transport.h"
#include "engine/testing/engine_test.h"
#include "services/net/common_requests.h"

namespace {

using namespace VENKO;

// Drives the queued HTTP sessions over a scripted transport, so order and timing depend on stepped
// frames and not on a network. POST queues an Ask, Convertor turns it into the request body and
// later puts the reply into an Ask::Answer, and Watcher can stop a session before it is queued or
// hold back its reply. The callbacks write one line per outcome into calls, and the tests compare
// those lines with the requests the transport recorded. The host, headers and converter sit on the
// shared HttpManager instance, so they are set before anything is posted.
class Ask : public HttpSendPackage {
 public:
  Ask(std::string api, std::string text) : api_(std::move(api)), text(std::move(text)) {}
  std::string MessageAPI() const override { return api_; }
  // A new object for each call, so two sessions do not write into the same answer.
  std::shared_ptr<HttpRevPackage> RelevantRevPackage() const override { return std::make_shared<Answer>(); }
  class Answer : public HttpRevPackage {
   public:
    std::string body;
  };
  std::string api_;
  std::string text;
};

class Convertor : public IHttpDataConvertor {
 public:
  std::string ConvertSendNetDataToBytes(const HttpSendPackage& p, const HttpHeaderMap& header) override {
    // The cast relies on every package here being an Ask. Adding the header's value to the body
    // shows that the manager's headers reached the converter, as in "body /a|tiara"; at() throws
    // if the header is missing.
    return static_cast<const Ask&>(p).text + "|" + header.at("X-App");
  }
  std::shared_ptr<HttpRevPackage> FillRevNetData(std::shared_ptr<HttpRevPackage> rev, const std::string& json,
                                                 const HttpHeaderMap&) override {
    static_cast<Ask::Answer&>(*rev).body = json;
    return rev;
  }
};

class Watcher : public IHttpResponser {
 public:
  // BREAK at this point keeps the session out of the queue, while BREAK on success only suppresses
  // the callback.
  HttpResponseResult OnNotifyBeforePost(const HttpSendPackage& p) override {
    return p.MessageAPI() == "/blocked" ? HttpResponseResult::BREAK : HttpResponseResult::CONTINUE;
  }
  HttpResponseResult OnNotifyResponseSucceed(const HttpSession& s) override {
    return s.SendPackage->MessageAPI() == "/quiet" ? HttpResponseResult::BREAK : HttpResponseResult::CONTINUE;
  }
  HttpResponseResult OnNotifyResponseFailed(const std::string&, const HttpSendPackage&) override {
    return HttpResponseResult::CONTINUE;
  }
};

class HttpManagerTest : public eng::testing::EngineTest {
 protected:
  HttpManagerTest() {
    auto transport = std::make_unique<eng::FakeHttpTransport>();
    // Taken before the transport is moved into the client, which owns it from then on. The pointer
    // is good for as long as that client stays installed.
    fake = transport.get();
    rt().GetServices().Install(
        std::make_unique<eng::HttpClient>(std::move(transport), [this] { return fake->PumpCount() * 0.25; }));
    HttpManager::S().HTTP_HOST_IP = "http://svc";
    HttpManager::S().HTTPHeader = {{"X-App", "tiara"}};
    HttpManager::S().DataConvertor = std::make_shared<Convertor>();
    for (const char* api : {"/a", "/b", "/quiet"})
      fake->SetReply(eng::HttpMethod::Post, std::string("http://svc") + api,
                     {.body = std::string("reply of ") + api, .delay_pumps = 3});
    fake->SetReply(eng::HttpMethod::Post, "http://svc/dead", {.delay_pumps = eng::FakeHttpReply::kNever});
  }
  void Post(const std::string& api) {
    // The path is captured by value because the callbacks run long after Post has returned.
    HttpManager::POST(
        std::make_shared<Ask>(api, "body " + api),
        [this, api](std::shared_ptr<HttpRevPackage> rev) { calls.Add("ok " + api + ": " + static_cast<Ask::Answer&>(*rev).body); },
        [this, api](const std::string& error) { calls.Add("failed " + api + ": " + error); });
  }
  std::vector<std::string> Sent() const {
    std::vector<std::string> urls;
    for (const auto& r : fake->Records()) urls.push_back(r.url + " " + r.body);
    return urls;
  }
  eng::FakeHttpTransport* fake;
};

TEST_F(HttpManagerTest, SessionsGoOutStrictlyOneAfterAnother) {
  Post("/a");
  Post("/b");
  Frames(3);
  // /a is still waiting for its delayed reply, and until that is in, /b must not go out.
  EXPECT_EQ(Sent(), std::vector<std::string>{"http://svc/a body /a|tiara"});
  ASSERT_TRUE(RunUntil([&] { return calls.Entries().size() == 2; }, 60));
  EXPECT_EQ(calls.Joined(), "ok /a: reply of /a ok /b: reply of /b");
  EXPECT_EQ(Sent().size(), 2u);
  EXPECT_EQ(fake->Records()[0].headers, (eng::HttpHeaders{{"X-App", "tiara"}}));
  Frames(1);  // a completed session leaves the queue at the next frame
  EXPECT_EQ(HttpManager::S().HttpSessions.size(), 0u);
  eng::Object* object = rt().Find(HttpManager::kObjectName);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetComponent<HttpManager>(), HttpManager::S().HttpManagerInstance.Get());
}

TEST_F(HttpManagerTest, KilledAndBlockedSessionsAreNeverSent) {
  HttpManager::S().HttpResponser = std::make_shared<Watcher>();
  Post("/a");
  Post("/b");
  Post("/blocked");
  EXPECT_EQ(HttpManager::S().HttpSessions.size(), 2u);  // the watcher stopped the third
  // /b is still waiting behind /a, so it leaves the queue without having been sent.
  HttpManager::KillSession("/b");
  Frames(1);
  EXPECT_EQ(HttpManager::S().HttpSessions.size(), 1u);
  // A running session that is killed completes without callbacks.
  Frames(2);
  HttpManager::KillAllSession();
  Frames(10);
  EXPECT_EQ(calls.Joined(), "");
  // /a had gone out before the kill, so it is recorded here although none of its callbacks ran.
  EXPECT_EQ(Sent(), std::vector<std::string>{"http://svc/a body /a|tiara"});
  // The watcher may keep a reply from its callback.
  Post("/quiet");
  Post("/a");
  ASSERT_TRUE(RunUntil([&] { return calls.Entries().size() == 1; }, 60));
  // /quiet was posted first and left no line, yet /a behind it finished: a reply held back by the
  // watcher does not stall the queue.
  EXPECT_EQ(calls.Joined(), "ok /a: reply of /a");
}

TEST_F(HttpManagerTest, WithoutAConverterSessionsFailAndTheQueueGoesOn) {
  HttpManager::S().DataConvertor = nullptr;
  Post("/a");
  Post("/b");
  ASSERT_TRUE(RunUntil([&] { return calls.Entries().size() == 2; }, 20));
  EXPECT_EQ(calls.Joined(), std::string("failed /a: ") + HttpManager::kNoConverter + " failed /b: " +
                                HttpManager::kNoConverter);
  EXPECT_EQ(log().Count(eng::LogLevel::Error), 2u);
  // The sessions fail before anything reaches the transport, each with its own callback and its
  // own error line.
  EXPECT_TRUE(Sent().empty());
}

TEST_F(HttpManagerTest, APostThatGetsNoAnswerFailsAfterFiveSeconds) {
  Post("/dead");
  Post("/a");
  // Every frame is one pump, a quarter second on the client's clock: 20 pumps make 5 s.
  Frames(20);
  // At exactly 20 × 0.25 = 5 s no failure has been reported yet, so the request is not given up
  // early.
  EXPECT_EQ(calls.Joined(), "");
  ASSERT_TRUE(RunUntil([&] { return calls.Entries().size() == 2; }, 30));
  // rfind with position 0 tests for a prefix, which leaves the wording of the timeout open.
  EXPECT_EQ(calls.Entries()[0].rfind("failed /dead: ", 0), 0u) << calls.Entries()[0];
  EXPECT_EQ(calls.Entries()[1], "ok /a: reply of /a");
}

TEST_F(HttpManagerTest, AReplyPastTheCapFailsItsSessionAndTheQueueGoesOn) {
  const std::size_t cap = CommonRequests::kMaxReplyBytes;
  // One byte above the cap fails and exactly the cap passes, so the two replies pin the limit from
  // both sides.
  fake->SetReply(eng::HttpMethod::Post, "http://svc/big", {.body = std::string(cap + 1, 'x')});
  fake->SetReply(eng::HttpMethod::Post, "http://svc/full", {.body = std::string(cap, 'y')});
  Post("/big");
  Post("/full");
  ASSERT_TRUE(RunUntil([&] { return calls.Entries().size() == 2; }, 30));
  // Compared whole but shown in part: a wrong answer holds megabytes.
  const std::string& big = calls.Entries()[0];
  EXPECT_TRUE(big == "failed /big: reply larger than " + std::to_string(cap) + " bytes") << big.substr(0, 80);
  EXPECT_EQ(calls.Entries()[1].size(), std::string("ok /full: ").size() + cap) << "a reply at the cap is whole";
}

TEST(StringConvertPackege, ParsesOrThrows) {
  // Blanks around the number are accepted, unlike the trailing letters further down.
  EXPECT_EQ(StringConvertPackege::To_int(" 42 "), 42);
  // This is 2 to the power of 33, which does not fit in 32 bits.
  EXPECT_EQ(StringConvertPackege::To_long("8589934592"), 8589934592LL);
  EXPECT_TRUE(StringConvertPackege::To_bool("True"));
  EXPECT_EQ(StringConvertPackege::To_byte("255"), 255);
  EXPECT_DOUBLE_EQ(StringConvertPackege::To_double("1.25"), 1.25);
  // 255 is the largest value a byte holds, so 256 must throw and not wrap round to 0.
  EXPECT_THROW(StringConvertPackege::To_byte("256"), std::invalid_argument);
  // The whole text has to be a number; the leading 12 is not taken on its own.
  EXPECT_THROW(StringConvertPackege::To_int("12abc"), std::invalid_argument);
  EXPECT_THROW(StringConvertPackege::To_float("x"), std::invalid_argument);
}

}  // namespace
