// Parsing and dispatching incoming native callback texts: 10,000 per iteration, a mix of
// interstitial, sound, share, ad-click, offerwall and unhandled answers plus broadcasts.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/core/runtime.h"
#include "engine/platform/preferences.h"
#include "engine/platform/scripted_native_layer.h"
#include "engine/testing/temp_folder.h"
#include "framework/native/native_callback.h"
#include "framework/native/yx_native_delegate.h"
#include "framework/utils/yx_utils.h"

namespace {

// Measures the callback path at three depths: parsing alone, parsing with dispatch through
// YxUtils::Native_Callback, and delivery of posted texts by a runtime step. All three take the
// same 10,000 texts from Messages(), built before the timed loop. The two dispatching benchmarks
// first fill a runtime with preferences, a scripted native layer, the game and some objects. This
// component registers OnNote by name, which gives the broadcast text in the mix a receiver.
class BenchListener : public eng::Component {
  ENG_COMPONENT(BenchListener, eng::Component)
 public:
  int heard = 0;
  static void Describe(eng::TypeBuilder<BenchListener>& b) { b.Method("OnNote", &BenchListener::OnNote); }
  void OnNote(std::string text) { heard += static_cast<int>(text.size()); }
};

std::vector<std::string> Messages() {
  const char* mix[] = {
      "0#$#crosspromote#$#119", "0#$#crosspromote#$#120", "1#$#shared#$#999",  "5#$#Y#$#3",
      "0#$#7|banner#$#122",     "0#$##$#94",              "0#$##$#95",         "40#$##$#91",
      "0#$##$#141",             "0#$#OnNote,a,b#$#56",
  };
  std::vector<std::string> texts;
  // Cycles through the ten texts, so each occurs 1,000 times, evenly interleaved: i = 9, 19, 29
  // and so on pick the OnNote broadcast.
  for (int i = 0; i < 10000; ++i) texts.emplace_back(mix[i % std::size(mix)]);
  return texts;
}

// The game's host always installs a preferences store (the sound player's mute flag lives
// there, and the pause answers read it).
void InstallPreferences(eng::Runtime& rt, const eng::testing::TempFolder& data) {
  rt.GetServices().Install(std::make_unique<eng::Preferences>(data.Path()));
}

void BM_ParseAndDispatch10000Callbacks(benchmark::State& state) {
  // Declared before the runtime so that it is destroyed after it: the preferences store inside the
  // runtime works in this folder.
  eng::testing::TempFolder data;
  eng::Runtime rt;
  rt.GetLog().SetEcho(false);
  InstallPreferences(rt, data);
  rt.GetServices().Install<eng::NativeLayer>(std::make_unique<eng::ScriptedNativeLayer>());
  tiara::InstallGame(rt);
  // A small scene for the broadcasts, and subscribers on the events.
  for (int i = 0; i < 20; ++i) rt.CreateObject("Object " + std::to_string(i));
  for (int i = 0; i < 3; ++i) rt.CreateObject("Listener")->AddComponent<BenchListener>();
  int events = 0;
  YxUtils::OnInterstitialStart().Add([&] { ++events; });
  YxUtils::OnInterstitialStop().Add([&] { ++events; });
  // A bool adds 1 for a successful share and 0 for a failed one.
  YxUtils::OnShareResultCallback().Add([&](bool ok, const std::string&) { events += ok; });
  YxUtils::OnAdsClick().Add([&](int id) { events += id; });
  YxUtils::OnOfferwallCallback().Add([&](int credits) { events += credits; });
  YxUtils::CallAction_Void_Callback(3, 5, "T|Q", [&](int tag, const std::string&) { events += tag; });

  const std::vector<std::string> texts = Messages();
  for (auto _ : state) {
    for (const std::string& text : texts) YxUtils::Native_Callback(text);
  }
  // The handlers add to this counter by reference; using it here keeps their work observable.
  benchmark::DoNotOptimize(events);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(BM_ParseAndDispatch10000Callbacks)->Unit(benchmark::kMillisecond);

// The same texts posted by the native layer and delivered to the library object by one frame.
void BM_DeliverAndDispatch10000CallbacksInOneFrame(benchmark::State& state) {
  eng::testing::TempFolder data;
  eng::Runtime rt;
  rt.GetLog().SetEcho(false);
  InstallPreferences(rt, data);
  auto* layer = &rt.GetServices().Install<eng::NativeLayer>(std::make_unique<eng::ScriptedNativeLayer>());
  tiara::InstallGame(rt);
  eng::Object* library = rt.CreateObject("_VnLibraryCore_");
  library->AddComponent<YxNativeDelegate>();
  // Plain objects only: unlike the benchmark above, this one adds no BenchListener and no event
  // handlers, so the difference between the two times is not the cost of delivery alone.
  for (int i = 0; i < 20; ++i) rt.CreateObject("Object " + std::to_string(i));
  const std::vector<std::string> texts = Messages();
  for (auto _ : state) {
    // Queueing the texts is left out of the timing; what is measured is the single step that
    // delivers and dispatches them.
    state.PauseTiming();
    for (const std::string& text : texts) layer->Post("Native_Callback", text);
    state.ResumeTiming();
    rt.Step();
  }
}
BENCHMARK(BM_DeliverAndDispatch10000CallbacksInOneFrame)->Unit(benchmark::kMillisecond);

// Needs no runtime, since parsing works on the text alone. A text that yields no message is
// skipped, and summing the actions gives each parse result a use.
void BM_ParseOnly10000Callbacks(benchmark::State& state) {
  const std::vector<std::string> texts = Messages();
  for (auto _ : state) {
    int sum = 0;
    for (const std::string& text : texts)
      if (const auto message = ParseNativeCallback(text)) sum += message->action;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ParseOnly10000Callbacks)->Unit(benchmark::kMillisecond);

}  // namespace
