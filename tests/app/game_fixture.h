#pragma once
// The game as `tiara play` runs it (real content, the host's services) for flow tests: a
// launch on a temporary data folder, frames of 1/60 s, and the trace of what went out.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "app/trace.h"
#include "engine/input/input.h"
#include "engine/scene/scenes.h"
#include "engine/testing/temp_folder.h"
#include "framework/scene_flow/loading_scene.h"
#include "framework/scene_flow/p_base.h"
#include "tests/source_tree.h"

namespace game_testing {

inline constexpr float kFrame = 1.0f / 60.0f;

class GameHarness {
 public:
  GameHarness() : GameHarness(tiara::source_tree::kContentDir) {}
  // The game on another content folder (a test's variant of the game's content).
  explicit GameHarness(const std::filesystem::path& content) : host_(Options(content, data_.Path()), trace_) {
    host_.Launch();
  }
  virtual ~GameHarness() = default;

  tiara::GameHost& host() { return host_; }
  eng::Runtime& rt() { return host_.rt(); }
  tiara::Trace& trace() { return trace_; }
  const std::filesystem::path& data() const { return data_.Path(); }

  void Frames(int n) {
    for (int i = 0; i < n && host_.Running(); ++i) host_.Step(kFrame);
  }
  void Wait(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }
  // Runs frames until the predicate holds (checked before each frame); false after `seconds`.
  bool RunUntil(const std::function<bool()>& done, float seconds = 10.0f) {
    for (int i = 0; i <= static_cast<int>(seconds / kFrame); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return false;
  }
  std::string ActiveScene() { return eng::Scenes::Of(rt()).ActiveSceneName(); }
  // Runs until the scene is active and no change is under way, then past its loading check.
  bool ReachScene(const std::string& scene, float seconds = 10.0f) {
    if (!RunUntil([&] { return ActiveScene() == scene && !LoadingScene::IsLoading(); }, seconds)) return false;
    Wait(0.2f);  // the loading check of the new scene base
    return true;
  }
  // The start-up, up to the home scene.
  void StartToMain() { ASSERT_TRUE(ReachScene("Main", 5.0f)); }
  // What the loaded scene base's button or key would do.
  void Goto(const std::string& scene) { PBase::Instance()->GotoScene(scene); }
  void TapKey(int code) { rt().Service<eng::Input>().TapKey(code); }

  // Outgoing native codes from the trace, from event index `from` (the harness's trace holds
  // every event).
  std::vector<int> NativeCodes(std::size_t from = 0) const {
    std::vector<int> codes;
    Each(from, [&](const nlohmann::json& e) {
      if (e["kind"] == "native" && e["dir"] == "out") codes.push_back(e["code"].get<int>());
    });
    return codes;
  }
  std::vector<std::string> NativeParams(int code) const {
    std::vector<std::string> params;
    Each(0, [&](const nlohmann::json& e) {
      if (e["kind"] == "native" && e["dir"] == "out" && e["code"] == code) params.push_back(e["param"]);
    });
    return params;
  }
  std::size_t Mark() const { return trace_.End(); }
  const tiara::Trace& Traced() const { return trace_; }
  bool Logged(const std::string& text) const {
    bool found = false;
    Each(0, [&](const nlohmann::json& e) {
      found = found || (e["kind"] == "log" && e["text"].get<std::string>().find(text) != std::string::npos);
    });
    return found;
  }
  std::vector<std::string> ScenesLoaded(std::size_t from = 0) const {
    std::vector<std::string> names;
    Each(from, [&](const nlohmann::json& e) {
      if (e["kind"] == "scene" && e["event"] == "loaded") names.push_back(e["name"]);
    });
    return names;
  }
  void Each(std::size_t from, const std::function<void(const nlohmann::json&)>& visit) const {
    trace_.Visit(from, [&](std::size_t, const nlohmann::json& e) {
      visit(e);
      return true;
    });
  }

 private:
  static tiara::HostOptions Options(const std::filesystem::path& content, const std::filesystem::path& data) {
    tiara::HostOptions options;
    options.content_dir = content;
    options.data_dir = data;
    return options;
  }
  eng::testing::TempFolder data_;
  tiara::Trace trace_;
  tiara::GameHost host_;
};

class GameTest : public ::testing::Test, public GameHarness {};

}  // namespace game_testing
