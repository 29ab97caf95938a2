// A 1 MB service reply read by the lenient object model and, side by side, by nlohmann-json;
// the model must be at least as fast.

#include <random>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "services/json/json_object.h"

namespace {

// A reply shaped like the ad-management service's: a list of promoted games with texts,
// numbers, flags and nested records, about 1 MB of standard JSON.
const std::string& Reply() {
  static const std::string text = [] {
    std::mt19937 random(11);
    std::string out = R"({"code": 0, "msg": "ok", "data": {"list": [)";
    for (int i = 0; out.size() < (1u << 20) - 400; ++i) {
      if (i > 0) out += ",";
      out += R"({"app_id": ")" + std::to_string(100000 + i) + R"(", "name": "Princess Salon )" + std::to_string(i) +
             R"( \u821e", "icon": "https://cdn.example.com/icons/)" + std::to_string(random()) +
             R"(.png", "weight": )" + std::to_string(random() % 1000) + R"(, "ratio": 0.)" +
             std::to_string(random() % 10000) + R"(, "show": true, "tags": ["girls", "dress", "makeup"], )" +
             R"("video": {"url": "https://cdn.example.com/v/)" + std::to_string(i) +
             R"(.mp4", "seconds": 30, "muted": false}})";
    }
    out += "]}}";
    return out;
  }();
  return text;
}

void BM_ObjectModelParsesTheReply(benchmark::State& state) {
  const std::string& text = Reply();
  for (auto _ : state) {
    JSONObject object(text);
    benchmark::DoNotOptimize(object);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ObjectModelParsesTheReply)->Unit(benchmark::kMillisecond);

void BM_NlohmannParsesTheReply(benchmark::State& state) {
  const std::string& text = Reply();
  for (auto _ : state) {
    nlohmann::json value = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_NlohmannParsesTheReply)->Unit(benchmark::kMillisecond);

}  // namespace
