#pragma once
// The host of a tiara run: it builds a runtime the way the phone would start the app (data
// folder, preferences, files, the native layer, the screen, the game's types, the first
// scene), steps it, and ends it by quitting or by a kill. Running again on the same data
// folder is a relaunch.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/scenario_native_layer.h"
#include "app/trace.h"
#include "engine/core/runtime.h"

namespace tiara {

struct HostOptions {
  std::filesystem::path content_dir;
  std::filesystem::path data_dir;
  std::uint64_t seed = 1;
  // The data folder is deleted when the run ends: nothing written there waits for the disk.
  bool disposable_data = false;
  int screen_width = 1024;
  int screen_height = 768;
  // The host of the three cross-promotion services ("http://127.0.0.1:8080"); empty: the data
  // folder's promote_hosts.json, or promotion off.
  std::string promote_host;
  // The phone's offset from UTC in minutes (east positive); none: this machine's zone.
  std::optional<int> utc_offset_minutes;
  // The game's background writes complete at the next frame, waited for if need be, so a run
  // repeats frame for frame whatever the disk's speed; the window keeps them off its frames.
  bool lockstep_writes = true;
  // Runs on each new runtime before its first scene loads (tests register their types).
  std::function<void(eng::Runtime&)> setup;
};

// A screen size written "WxH" in pixels ("1024x768"), each side from 1 to kMaxScreenSide;
// none for anything else.
inline constexpr int kMaxScreenSide = 8192;
std::optional<std::pair<int, int>> ParseScreenSize(std::string_view text);

class GameHost {
 public:
  GameHost(HostOptions options, Trace& trace);
  ~GameHost();

  // Starts the app on the data folder: a fresh runtime, the first scene.
  void Launch();
  // Ends the app as a kill would: nothing not yet saved is saved.
  void Kill();
  // Ends the app in order: objects go with their hooks, pending preferences are saved.
  void Quit();
  bool Running() const { return runtime_ != nullptr; }
  // The game asked to quit (the native layer's quit); the run is over.
  bool QuitRequested() const;

  void Step(float seconds = 1.0f / 60.0f);
  // Runs after every step (a window shows the frame and keeps real time); none by default.
  void SetAfterStep(std::function<void()> hook) { after_step_ = std::move(hook); }
  eng::Runtime& rt() { return *runtime_; }
  ScenarioNativeLayer::Overrides& NativeOverrides() { return native_overrides_; }
  ScenarioNativeLayer& Native() { return *native_; }
  const HostOptions& Options() const { return options_; }
  // The first scene of the build list (what the app opens with).
  std::string FirstScene() const;

 private:
  void InstallServices();
  void SimulateWallClock();
  void WireLog();
  void WireTrace();
  void RepairAndReport();
  void Record(const std::string& kind, nlohmann::json fields);

  HostOptions options_;
  Trace& trace_;
  ScenarioNativeLayer::Overrides native_overrides_;
  std::unique_ptr<eng::Runtime> runtime_;
  ScenarioNativeLayer* native_ = nullptr;
  std::function<void()> after_step_;
};

}  // namespace tiara
