#include "app/game_host.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/game_setup.h"
#include "app/register_types.h"
#include "app/time_zone.h"
#include "engine/audio/audio_system.h"
#include "engine/core/random.h"
#include "engine/math/float_text.h"
#include "engine/platform/files.h"
#include "engine/platform/http_client.h"
#include "engine/platform/background_writes.h"
#include "engine/platform/preferences.h"
#include "engine/render/screen.h"
#include "engine/res/basic_assets.h"
#include "engine/res/resources.h"
#include "engine/scene/scenes.h"
#include "engine/wiring/engine_modules.h"
#include "framework/data/fixed_resources.h"
#include "framework/storage/game_progress_data.h"
#include "services/promote/promote_hosts.h"
#include "services/widget_ads_layout.h"

namespace tiara {
namespace {

// Keeps the secure source's stream apart from the seeded generator's, which starts from the same seed.
constexpr std::uint64_t kSecureStream = 0x9e3779b97f4a7c15ULL;

nlohmann::json PrefValueJson(const eng::PrefValue& v) {
  return std::visit([](const auto& x) { return nlohmann::json(x); }, v);
}

}  // namespace

std::optional<std::pair<int, int>> ParseScreenSize(std::string_view text) {
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const auto side = [](std::string_view word) -> std::optional<int> {
    int value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || ec != std::errc() || end != word.data() + word.size() || value < 1 || value > kMaxScreenSide)
      return std::nullopt;
    return value;
  };
  const auto width = side(text.substr(0, x)), height = side(text.substr(x + 1));
  if (!width || !height) return std::nullopt;
  return std::pair(*width, *height);
}

GameHost::GameHost(HostOptions options, Trace& trace) : options_(std::move(options)), trace_(trace) {}

GameHost::~GameHost() {
  if (runtime_) Quit();
}

std::string GameHost::FirstScene() const {
  // The app's own settings name its first scene; else the first of the build list.
  auto& resources = eng::Resources::Of(*runtime_);
  if (resources.Exists(fixed_resources::kAppSettings, "settings"))
    if (auto* app = resources.Load<eng::SettingsAsset>(fixed_resources::kAppSettings)) {
      std::string first = app->GetText("firstScene");
      if (!first.empty()) return first;
    }
  auto list = eng::Scenes::Of(*runtime_).BuildList();
  return list.empty() ? std::string() : list.front();
}

void GameHost::Record(const std::string& kind, nlohmann::json fields) {
  std::uint64_t frame = runtime_ ? runtime_->GetClock().FrameCount() : 0;
  float t = runtime_ ? runtime_->GetClock().Time() : 0.0f;
  trace_.Add(frame, t, kind, std::move(fields));
}

void GameHost::InstallServices() {
  eng::Runtime& rt = *runtime_;
  rt.GetRandom().Seed(options_.seed);
  // The secure source is the operating system's on a phone; here the seed sets it too, so a run
  // (its random flights and choices, and so its pictures) repeats exactly.
  rt.GetSecureRandom().SetSource([draws = eng::Random(options_.seed ^ kSecureStream)]() mutable {
    return draws.NextU32();
  });
  rt.Service<eng::Screen>().SetSize(options_.screen_width, options_.screen_height);
  rt.Service<eng::BackgroundWrites>().SetLockstep(options_.lockstep_writes);
  eng::Folders folders;
  folders.data = options_.data_dir;
  folders.temporary = options_.data_dir / ".cache";
  folders.packaged_assets = options_.content_dir / "StreamingAssets";
  const eng::WriteSync sync = options_.disposable_data ? eng::WriteSync::Deferred : eng::WriteSync::Durable;
  rt.GetServices().Install(std::make_unique<eng::Preferences>(options_.data_dir, sync));
  rt.GetServices().Install(std::make_unique<eng::Files>(folders)).SetDefaultSync(sync);
  auto native = std::make_unique<ScenarioNativeLayer>(folders, native_overrides_);
  native_ = native.get();
  rt.GetServices().Install<eng::NativeLayer>(std::move(native));
  RegisterAllTypes(rt.Types());
  eng::Resources::Of(rt).SetRoot(options_.content_dir);
  eng::ConnectEngineModules(rt);
  InstallGame(rt);
  InstallWidgetAdsLayout(rt);
  if (!options_.promote_host.empty()) rt.Service<MoreGame::PromoteHosts>().SetAll(options_.promote_host);
  eng::Scenes::Of(rt);
}

void GameHost::WireLog() {
  // Before any service exists: what the services say while they are made reaches the trace.
  runtime_->GetLog().AddSink([this](const eng::LogRecord& r) {
    // Field by field: a braced list would build and drop a two-element array for each field,
    // on every line some tools log on each move of a drag.
    nlohmann::json fields = nlohmann::json::object();
    fields.emplace("level", eng::LogLevelName(r.level));
    fields.emplace("text", r.text);
    Record("log", std::move(fields));
  });
}

void GameHost::RepairAndReport() {
  // A store moved aside or run without saving changes what the player keeps: say so even
  // when the timeline is quiet.
  std::vector<std::string> repairs = runtime_->GetServices().Find<eng::Preferences>()->OpenNotices();
  for (const auto& path : runtime_->GetServices().Find<eng::Files>()->RemoveLeftoverTemporaries()) {
    repairs.push_back("Removed " + path.string() + ", the temporary file of a write that a kill interrupted");
    eng::LogWarning(repairs.back());
  }
  for (const std::string& repair : repairs) std::fprintf(stderr, "tiara: %s\n", repair.c_str());
}

void GameHost::WireTrace() {
  eng::Runtime& rt = *runtime_;
  eng::Scenes::Of(rt).AddListener([this](const eng::SceneEvent& e) {
    Record("scene", {{"name", e.name}, {"event", eng::SceneEventName(e.kind)}});
  });
  native_->SetListener([this](const eng::NativeTraffic& t) {
    nlohmann::json f = {{"dir", t.dir == eng::NativeDirection::Out ? "out" : "in"}, {"method", t.method}};
    if (t.dir == eng::NativeDirection::Out) {
      f["class"] = t.class_name;
      f["code"] = t.code;
      f["param"] = t.param;
      if (t.query) f["answer"] = t.answer ? nlohmann::json(*t.answer) : nlohmann::json(nullptr);
    } else {
      f["param"] = t.param;
    }
    Record("native", std::move(f));
  });
  eng::AudioSystem::Of(rt).Recorder().SetObserver([this](const eng::SoundRecord& s) {
    if (s.event != eng::SoundEvent::Play && s.event != eng::SoundEvent::PlayOneShot) return;
    nlohmann::json f = {{"id", s.id}, {"loop", s.loop}};
    if (!s.key.empty()) f["key"] = s.key;
    if (!s.clip.empty()) f["clip"] = s.clip;
    Record("sound", std::move(f));
  });
  rt.GetServices().Find<eng::Preferences>()->SetWriteHook([this](const eng::PrefWrite& w) {
    Record("pref", {{"key", std::string(w.key)},
                    {"value", w.value ? PrefValueJson(*w.value) : nlohmann::json(nullptr)},
                    {"saved", w.saved}});
  });
  rt.Service<eng::HttpClient>().SetFinishedListener([this](const eng::HttpRequest& r) {
    Record("http", {{"method", std::string(eng::HttpMethodName(r.Method()))}, {"url", r.Url()}, {"status", r.Status()}});
  });
  rt.GetServices().Find<eng::Files>()->SetChangeHook([this](const eng::FileChange& c) {
    Record("file", {{"path", c.relative.empty() ? c.path.string() : c.relative},
                    {"event", std::string(eng::FileEventName(c.event))}});
  });
}

void GameHost::Launch() {
  if (runtime_) Kill();
  // A launch is a new process: the game's in-memory counters start again.
  GameProgressData::ResetProcessState();
  runtime_ = std::make_unique<eng::Runtime>();
  runtime_->GetLog().SetEcho(false);
  SimulateWallClock();
  WireLog();
  InstallServices();
  RepairAndReport();
  WireTrace();
  if (options_.setup) options_.setup(*runtime_);
  std::string first = FirstScene();
  if (first.empty())
    runtime_->GetLog().Write(eng::LogLevel::Error, "the content has no scene to start with");
  else
    eng::Scenes::Of(*runtime_).LoadScene(first);
}

void GameHost::SimulateWallClock() {
  // The phone's clock moves with the simulated time, in whole milliseconds as a clock reads,
  // so "90 seconds later" in a script is 90 seconds for the game too.
  eng::Clock& clock = runtime_->GetClock();
  const auto start = std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
  clock.SetWallClock([start, &clock] {
    return start + std::chrono::milliseconds(std::llround(clock.RealTimeExact() * 1000.0));
  });
  // Local times (the promotion's launch and report times, the zone text) are the phone's.
  clock.SetUtcOffsetMinutes(options_.utc_offset_minutes.value_or(MachineUtcOffsetMinutes(start)));
}

void GameHost::Kill() {
  if (!runtime_) return;
  runtime_->Kill();  // no hook runs; pending preferences go with the store
  native_ = nullptr;
  runtime_.reset();
}

void GameHost::Quit() {
  if (!runtime_) return;
  // Objects go first, with their hooks (which may still write preferences); then the writes
  // still under way end (what follows them may write preferences too), and what is pending is
  // saved, before the shutdown takes the store away with the other services.
  runtime_->DestroyAllObjects();
  if (auto* writes = runtime_->GetServices().Find<eng::BackgroundWrites>()) writes->Flush();
  if (auto* prefs = runtime_->GetServices().Find<eng::Preferences>()) prefs->Save();
  runtime_->Shutdown();
  native_ = nullptr;
  runtime_.reset();
}

bool GameHost::QuitRequested() const { return native_ && native_->QuitRequested(); }

void GameHost::Step(float seconds) {
  if (!runtime_) return;
  runtime_->Step(seconds);
  if (after_step_) after_step_();
}

}  // namespace tiara
