#pragma once
// The fixture of the cross-promotion tests: a runtime as the game has it (preferences, files,
// the desktop native layer's device values, an application object to carry the manager) and a
// loopback server playing the three services. The server records every request; the tests
// step the engine's clock and give the loopback transfers real time between frames.

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/object.h"
#include "engine/platform/desktop_native_layer.h"
#include "engine/platform/files.h"
#include "engine/platform/http_client.h"
#include "engine/testing/loopback_http_server.h"
#include "framework/app/yx_application.h"
#include "services/promote/promote_hosts.h"
#include "services/promote/promote_manager.h"
#include "tests/framework/framework_test_util.h"
#include "tests/services/net/net_test_util.h"

namespace promote_test {

struct Seen {
  std::string path;
  std::string body;
  std::string sign;  // "-" when absent
  std::string contentType;
};

class PromoteTest : public framework_test::FrameworkTest {
 protected:
  PromoteTest() {
    eng::Folders folders{data.Path(), temp.Path()};
    files = &rt().GetServices().Install(std::make_unique<eng::Files>(folders));
    rt().GetServices().Install<eng::NativeLayer>(std::make_unique<eng::DesktopNativeLayer>(folders));
    eng::Object* app = rt().CreateObject("app");
    rt().MarkPersistent(app);
    app->AddComponent<YxApplication>();
    server.Post(".*", [this](const httplib::Request& r, httplib::Response& response) {
      Record(r);
      Answer(r, response);
    });
    server.Get(".*", [this](const httplib::Request& r, httplib::Response& response) {
      Record(r);
      Answer(r, response);
    });
  }
  ~PromoteTest() override {
    // The manager and its requests go before the server stops.
    rt().GetServices().Install(std::make_unique<eng::HttpClient>());
    server.Stop();
  }

  // Points the three services at the loopback server and starts it.
  void Serve() {
    server.Start();
    MoreGame::PromoteHosts::Of(rt()).SetAll(server.Url(""));
  }

  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
  // What the server answers from now on.
  void SetReply(Handler handler) {
    std::lock_guard lock(mutex);
    reply = std::move(handler);
  }

  std::vector<Seen> Requests() {
    std::lock_guard lock(mutex);
    return seen;
  }
  std::vector<Seen> RequestsTo(const std::string& path) {
    std::vector<Seen> out;
    for (const Seen& s : Requests())
      if (s.path == path) out.push_back(s);
    return out;
  }

  // Frames (of 1/60 s) until the predicate holds or `seconds` of real time pass.
  bool FramesUntil(const std::function<bool()>& done, double seconds = 3) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < give_up) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
  }
  // Game time passes in frames, with real time for the transfers under way.
  void Wait(float seconds) {
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  }
  // Frames until no transfer has run for half a second of game time (a routine that waited
  // on one may start the next a frame later).
  void Settle(double seconds = 3) {
    int quiet = 0;
    FramesUntil(
        [&] {
          quiet = rt().Service<eng::HttpClient>().RunningCount() == 0 ? quiet + 1 : 0;
          return quiet >= 30;
        },
        seconds);
  }

  // Runs the routine on a host of its own to its end.
  void Run(eng::Routine routine, double seconds = 3) {
    if (!host) host = rt().CreateObject("routines")->AddComponent<net_test::RoutineHost>();
    const eng::RoutineId id = host->StartRoutine(std::move(routine));
    FramesUntil([&] { return !rt().Routines().IsRunning(id); }, seconds);
  }

  eng::Preferences& prefs() { return *rt().GetServices().Find<eng::Preferences>(); }

  MoreGame::PromoteManager* Manager() { return MoreGame::PromoteManager::Instance(); }

  eng::testing::TempFolder temp;
  eng::Files* files = nullptr;
  net_test::RoutineHost* host = nullptr;
  eng::testing::LoopbackHttpServer server{eng::testing::LoopbackHttpServer::Limits{.max_requests = 400,
                                                                                   .max_life_seconds = 30}};

 private:
  void Record(const httplib::Request& r) {
    std::lock_guard lock(mutex);
    seen.push_back({r.path, r.body, r.has_header("sign") ? r.get_header_value("sign") : "-",
                    r.has_header("Content-Type") ? r.get_header_value("Content-Type") : "-"});
  }
  void Answer(const httplib::Request& r, httplib::Response& response) {
    std::function<void(const httplib::Request&, httplib::Response&)> answer;
    {
      std::lock_guard lock(mutex);
      answer = reply;
    }
    answer(r, response);
  }

  std::mutex mutex;
  std::vector<Seen> seen;
  Handler reply = [](const httplib::Request&, httplib::Response& response) { response.set_content("", "text/plain"); };
};

}  // namespace promote_test
