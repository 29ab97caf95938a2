// The request layer against a loopback server: headers, the sign, the timeout, redirects,
// HTTP errors, picture widths and the network switch.
#include "services/net/common_requests.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/platform/http_client.h"
#include "engine/render/image_codec.h"
#include "engine/testing/loopback_http_server.h"
#include "services/json/json_array.h"
#include "tests/services/net/net_test_util.h"

namespace {

using VENKO::CommonRequests;

// Runs the request routines against a loopback HTTP server while the engine's frames are stepped,
// and checks the callbacks and the log. Each route set up in the fixture's constructor gives one
// kind of answer. A test hands a routine to Run, which steps frames until it has ended, so
// whatever the callbacks collected can be checked straight afterwards. Replies are read into
// Record through from_json, and the POST route /echo packs the request it received into such a
// record, so a single reply shows which headers and body went out.
struct Record {
  std::string name;
  int count = 0;
};
// Only read: the library's two-way macro would leave an unused writer here.
void from_json(const nlohmann::json& j, Record& r) {
  // at() throws when the key is missing, so a reply without either field fails to read instead of
  // leaving a default in the record.
  j.at("name").get_to(r.name);
  j.at("count").get_to(r.count);
}

// The height stays at 2, so the width is the one thing that varies between the pictures.
std::string Png(int width) {
  const auto bytes = eng::EncodePng(eng::Image(width, 2));
  return std::string(bytes->begin(), bytes->end());
}

// The dash tells a header that was not sent from one sent with an empty value, which would give an
// empty string.
std::string HeaderOr(const httplib::Request& r, const char* name) {
  return r.has_header(name) ? r.get_header_value(name) : "-";
}

class CommonRequestsTest : public eng::testing::EngineTest {
 protected:
  CommonRequestsTest() : server(eng::testing::LoopbackHttpServer::Limits{.max_requests = 100, .max_life_seconds = 20}) {
    // Answers with what arrived, as a record: name = Content-Type|sign|X-Other, count = body size.
    server.Post("/echo", [](const httplib::Request& r, httplib::Response& response) {
      nlohmann::json reply = {{"name", HeaderOr(r, "Content-Type") + "|" + HeaderOr(r, "sign") + "|" + r.body},
                              {"count", r.body.size()}};
      response.set_content(reply.dump(), "application/json");
    });
    server.Get("/echo", [](const httplib::Request& r, httplib::Response& response) {
      response.set_content(R"({"name": ")" + r.method + R"(", "count": 1})", "application/json");
    });
    // Strict JSON would refuse this text: the keys are bare, the quotes single, a semicolon stands
    // for a comma, and commas trail. It reads only with a lenient parser.
    server.Post("/lenient", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("{code: 0, 'msg': ok; data: {list: [1,2,],},}", "text/plain");
    });
    server.Post("/empty", [](const httplib::Request&, httplib::Response& response) { response.set_content("", "text/plain"); });
    server.Get("/empty", [](const httplib::Request&, httplib::Response& response) { response.set_content("", "text/plain"); });
    server.Post("/broken", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("{code: ", "text/plain");
    });
    server.Post("/denied", [](const httplib::Request&, httplib::Response& response) {
      response.status = 403;
      response.set_content("no entry", "text/plain");
    });
    for (const char* method : {"GET", "POST"}) {
      auto hop = [](const httplib::Request& r, httplib::Response& response) {
        // The number in the path is the count of redirects still to come: /hop/2 leads to /hop/1,
        // then to /hop/0, which answers. Status 307 makes the client repeat the same method and
        // body, so a POST stays a POST and the handler has to be registered for both methods.
        const int left = std::stoi(r.matches[1]);
        if (left > 0)
          response.set_redirect("/hop/" + std::to_string(left - 1), 307);
        else
          response.set_content(R"({"name": "arrived", "count": 0})", "application/json");
      };
      if (std::string(method) == "GET")
        server.Get(R"(/hop/(\d+))", hop);
      else
        server.Post(R"(/hop/(\d+))", hop);
    }
    server.Get(R"(/img/(\d+))", [](const httplib::Request& r, httplib::Response& response) {
      response.set_content(Png(std::stoi(r.matches[1])), "image/png");
    });
    // The digits-only pattern above does not match this path, so the redirect chain cannot be
    // mistaken for a picture width.
    server.Get("/img/hop", [](const httplib::Request&, httplib::Response& response) {
      response.set_redirect("/img/hop2", 302);
    });
    // The chain ends at a picture 80 pixels wide, which is wide enough to be accepted. If no
    // picture arrives, the redirects are the reason and not its size.
    server.Get("/img/hop2", [](const httplib::Request&, httplib::Response& response) {
      response.set_redirect("/img/80", 302);
    });
    server.Post("/slow", [this](const httplib::Request&, httplib::Response& response) {
      server.Hold(4);
      response.set_content(R"({"name": "late", "count": 0})", "application/json");
    });
    // Starting comes last, so the routes are complete before the first request can be answered.
    server.Start();
    host = rt().CreateObject("host")->AddComponent<net_test::RoutineHost>();
  }
  // This body runs before the members are destroyed, so the client that talked to the server is
  // replaced while the server still exists. It also discards the fast clock or the network state
  // that a test gave its client.
  ~CommonRequestsTest() override { rt().GetServices().Install(std::make_unique<eng::HttpClient>()); }

  // Runs the routine to its end.
  void Run(eng::Routine routine, double seconds = 3) {
    const eng::RoutineId id = host->StartRoutine(std::move(routine));
    // A routine still running after that much real time is a non-fatal failure: the test goes on
    // and checks what was collected so far.
    EXPECT_TRUE(net_test::FramesUntil(*this, [&] { return !rt().Routines().IsRunning(id); }, seconds));
  }

  eng::testing::LoopbackHttpServer server;
  // Not owned here: the component belongs to the object named "host".
  net_test::RoutineHost* host = nullptr;
};

TEST_F(CommonRequestsTest, PostSendsJsonWithTheSignOnlyWhenItHasAValue) {
  std::vector<Record> replies;
  std::string address;
  auto keep = [&](const eng::HttpRequest& request, const Record& r) {
    address = request.Url();
    replies.push_back(r);
  };
  Run(CommonRequests::RequestInfo<Record>(server.Url("/echo"), "{\"a\":\"\xE8\x88\x9E\"}", "sign", "abc123", keep));
  Run(CommonRequests::RequestInfo<Record>(server.Url("/echo"), "{}", "sign", "", keep));
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies[0].name, "application/json;charset=utf-8|abc123|{\"a\":\"\xE8\x88\x9E\"}");
  // The count is in bytes, not characters: {"a":""} takes 8 bytes and the one character inside the
  // quotes takes 3 in UTF-8, which makes 11.
  EXPECT_EQ(replies[0].count, 11);
  // With an empty value the sign header is left out altogether, hence the dash.
  EXPECT_EQ(replies[1].name, "application/json;charset=utf-8|-|{}");
  EXPECT_EQ(address, server.Url("/echo"));
}

TEST_F(CommonRequestsTest, PostRepliesAsTheObjectModelAndFailuresAreLogged) {
  std::optional<JSONObject> object;
  Run(CommonRequests::RequestInfo<JSONObject>(server.Url("/lenient"), "{}", "sign", "",
                                              [&](const eng::HttpRequest&, const JSONObject& o) { object = o; }));
  ASSERT_TRUE(object);
  EXPECT_EQ(object->GetInt("code"), 0);
  // The list was written as [1,2,], and the trailing comma must not add a third element.
  EXPECT_EQ(object->GetJSONObject("data")->GetJSONArray("list")->Length(), 2);

  // One flag serves the three posts below, so the check at the end covers the empty, the broken
  // and the denied reply together.
  bool called = false;
  auto never = [&](const eng::HttpRequest&, const JSONObject&) { called = true; };
  // An empty reply: nothing called, nothing logged.
  log().Clear();
  Run(CommonRequests::RequestInfo<JSONObject>(server.Url("/empty"), "{}", "sign", "", never));
  EXPECT_TRUE(log().Records().empty());
  // A reply that does not read: the reader's detail, then the address, message and reply.
  Run(CommonRequests::RequestInfo<JSONObject>(server.Url("/broken"), "{}", "sign", "", never));
  // Counted from zero, character 6 of the reply is the blank after the colon, where the value
  // should begin.
  EXPECT_TRUE(log().Contains(eng::LogLevel::Warning, "JSONException=Missing value at character 6"));
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, server.Url("/broken") +
                                                       "\n-> An application exception has occurred.\n{code: "));
  // An HTTP error status, with the reply.
  Run(CommonRequests::RequestInfo<JSONObject>(server.Url("/denied"), "{}", "sign", "", never));
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error,
                             server.Url("/denied") + "  \n< 403  <- MOREGAME: HTTP error 403 no entry"));
  EXPECT_FALSE(called);
}

TEST_F(CommonRequestsTest, PostAndPicturesFollowOneRedirectAndRefuseASecond) {
  std::vector<std::string> arrived;
  auto keep = [&](const eng::HttpRequest&, const Record& r) { arrived.push_back(r.name); };
  // /hop/1 needs one redirect and arrives; /hop/2 needs two and is refused. The callback therefore
  // runs once for the two calls.
  Run(CommonRequests::RequestInfo<Record>(server.Url("/hop/1"), "{}", "sign", "", keep));
  Run(CommonRequests::RequestInfo<Record>(server.Url("/hop/2"), "{}", "sign", "", keep));
  EXPECT_EQ(arrived, std::vector<std::string>{"arrived"});
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, server.Url("/hop/2") + "  \n< "));

  // The GET routine keeps the client's limit.
  std::vector<std::string> got;
  // Three redirects are more than the POST routine accepts, yet this one arrives.
  Run(CommonRequests::RequestInfo<Record>(server.Url("/hop/3"), [&](const Record& r) { got.push_back(r.name); }));
  EXPECT_EQ(got, std::vector<std::string>{"arrived"});

  int pictures = 0;
  Run(CommonRequests::RequestImage(server.Url("/img/hop"), [&](eng::Texture2D*, const std::string&) { ++pictures; }));
  EXPECT_EQ(pictures, 0);
  // A picture that fails is logged as a warning, while the refused POST above is logged as an
  // error.
  EXPECT_TRUE(log().Contains(eng::LogLevel::Warning, server.Url("/img/hop") + "  \n< "));
}

TEST_F(CommonRequestsTest, OnlyPicturesWiderThan64PixelsArrive) {
  std::vector<std::string> arrived;
  // 64 is the widest picture still dropped and 65 the narrowest that arrives, so the pair pins the
  // limit from both sides.
  for (int width : {64, 65, 1}) {
    Run(CommonRequests::RequestImage(server.Url("/img/" + std::to_string(width)),
                                     [&](eng::Texture2D* texture, const std::string& url) {
                                       arrived.push_back(url + " " + std::to_string(texture->Width()));
                                     }));
  }
  EXPECT_EQ(arrived, std::vector<std::string>{server.Url("/img/65") + " 65"});

  log().Clear();
  Run(CommonRequests::RequestImage("", {}));
  EXPECT_TRUE(log().Contains(eng::LogLevel::Warning, "You are request a null/empty url of image!"));
}

TEST_F(CommonRequestsTest, GetAndBlockingPostLogEmptyReplies) {
  // A GET treats an empty reply as an error, whereas the POST routine passes over one from the
  // same path in silence.
  Run(CommonRequests::RequestInfo<Record>(server.Url("/empty"), [](const Record&) { ADD_FAILURE(); }));
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, server.Url("/empty") + "  <- MOREGAME: response->"));

  std::vector<Record> got;
  // This call blocks until the reply has been handled, so it needs no Run and the result can be
  // checked on the next line.
  CommonRequests::SyncRequestInfo<Record>(server.Url("/echo"), "{\"k\":1}", [&](const Record& r) { got.push_back(r); });
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].name, "application/json;charset=utf-8|-|{\"k\":1}");
  EXPECT_TRUE(log().Contains(eng::LogLevel::Info, server.Url("/echo") + "  \n{\"k\":1}\n->\n{"));
}

TEST_F(CommonRequestsTest, RequestsGiveUpAfterFiveSeconds) {
  // The client's clock runs four times as fast: the five seconds pass in 1.25 s of real time,
  // well before the server's four-second answer (a loaded machine may be late by a second).
  rt().GetServices().Install(
      std::make_unique<eng::HttpClient>(eng::MakeCurlHttpTransport(), [] { return eng::HttpClient::SteadySeconds() * 4; }));
  bool called = false;
  const auto start = std::chrono::steady_clock::now();
  Run(CommonRequests::RequestInfo<Record>(server.Url("/slow"), "{}", "sign", "",
                                          [&](const eng::HttpRequest&, const Record&) { called = true; }));
  const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_FALSE(called);
  // The expected wait is 5 / 4 = 1.25 s, and the lower bound leaves a little slack for timing. The
  // upper bound stays below the server's four seconds, so passing it would mean the answer was
  // waited for.
  EXPECT_GT(waited, 1.2);
  EXPECT_LT(waited, 3.5);
  // The status is 0 because no response had arrived when the request was given up.
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, server.Url("/slow") + "  \n< 0  <- MOREGAME: "));
}

TEST_F(CommonRequestsTest, WithoutNetworkEveryCallEndsAtOnceWithOneError) {
  rt().Service<eng::HttpClient>().SetReachability(eng::NetworkReachability::None);
  // Comparing the server's count before and after shows that no request left at all, not merely
  // that no callback ran.
  const int before = server.RequestCount();
  int called = 0;
  Run(CommonRequests::RequestImage(server.Url("/img/65"), [&](eng::Texture2D*, const std::string&) { ++called; }));
  Run(CommonRequests::RequestInfo<Record>(server.Url("/echo"), [&](const Record&) { ++called; }));
  Run(CommonRequests::RequestInfo<Record>(server.Url("/echo"), "{}", "sign", "x",
                                          [&](const eng::HttpRequest&, const Record&) { ++called; }));
  CommonRequests::SyncRequestInfo<Record>(server.Url("/echo"), "{}", [&](const Record&) { ++called; });
  EXPECT_EQ(called, 0);
  EXPECT_EQ(server.RequestCount(), before);
  EXPECT_EQ(log().Count(eng::LogLevel::Error), 4u);
  // This walks the records of every level, so any additional line, even a warning, fails the test.
  for (const auto& record : log().Records()) EXPECT_EQ(record.text, "Internet not reachable!");
}

}  // namespace
