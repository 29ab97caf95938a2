/*
 * Shows messages and a frame rate on screen. The static calls of ScreenDebug write colour and
 * duration to state shared by the run and append to the current overlay, whose OnFrame ages the
 * whole batch while Display turns it into labels. FPS sums a rate for each frame and writes the
 * mean to the text component on its own object once per interval.
 */
#include "framework/behaviours/debug_overlays.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/screen.h"
#include "framework/app/framework_runtime.h"
#include "framework/behaviours/dev_draw.h"

namespace {

// Kept in the framework's state and not in the overlay, so a call made while there is no overlay
// still changes them.
struct ScreenDebugSettings {
  eng::Color debugColor = eng::Color::kWhite;
  float ClearTime = 3;
  eng::Color lineColor = eng::Color::kRed;
};

}  // namespace

void ScreenDebug::Describe(eng::TypeBuilder<ScreenDebug>& b) { b.Field("AutoDestroy", &ScreenDebug::AutoDestroy); }

eng::Color& ScreenDebug::debugColor() { return FrameworkState<ScreenDebugSettings>().debugColor; }
float& ScreenDebug::ClearTime() { return FrameworkState<ScreenDebugSettings>().ClearTime; }
eng::Color& ScreenDebug::lineColor() { return FrameworkState<ScreenDebugSettings>().lineColor; }

void ScreenDebug::Add(std::string_view message, eng::Color color, float duration) {
  debugColor() = color;
  ClearTime() = duration;
  // With no overlay the message is not queued, but the callers still write it to the engine log.
  if (ScreenDebug* overlay = Instance()) overlay->messages.emplace_back(message);
}

void ScreenDebug::Log(std::string_view message, float duration) {
  Add(message, eng::Color::kWhite, duration);
  eng::LogInfo(message);
}

void ScreenDebug::LogWarning(std::string_view message, float duration) {
  Add(message, eng::Color::kYellow, duration);
  eng::LogWarning(message);
}

void ScreenDebug::LogError(std::string_view message, float duration) {
  Add(message, eng::Color::kRed, duration);
  eng::LogError(message);
}

void ScreenDebug::DrawLine(eng::Vec3 end, eng::Vec3 start, eng::Color color, float duration) {
  lineColor() = color;
  ClearTime() = duration;
  if (ScreenDebug* overlay = Instance()) overlay->lineMessages.push_back(Line{start, end});
  // DebugDraw takes the start first, whereas this method takes the end first, so the order of the
  // two points changes here. The call is made with or without an overlay.
  DebugDraw::Of(FrameworkRuntime()).DrawLine(start, end, color, duration);
}

void ScreenDebug::DrawLine(eng::Vec3 end, eng::Vec3 start, float duration) {
  DrawLine(end, start, eng::Color::kRed, duration);
}

void ScreenDebug::Display() {
  eng::Runtime& rt = GetRuntime();
  const eng::Screen& screen = rt.Service<eng::Screen>();
  const float width = static_cast<float>(screen.Width());
  const float height = static_cast<float>(screen.Height());
  for (std::size_t i = 0; i < messages.size(); ++i) {
    // On a screen 600 pixels high, the first three messages sit at y 550, 520 and 490.
    const float y = height - 50.0f - 30.0f * static_cast<float>(i);
    ImmediateGui::Of(rt).DrawLabel(eng::Rect(0, y, width, height), messages[i], "button", 20, debugColor());
  }
}

void ScreenDebug::OnFrame() {
  // New messages do not restart the clock: the lines of one period go together.
  if (elapsedTime < ClearTime()) {
    // Time is added after the comparison, so the clear comes one frame after the total reaches the
    // limit: with 3 seconds and frames of 0.5, six frames add up and the seventh clears.
    elapsedTime += GetRuntime().GetClock().DeltaTime();
    return;
  }
  messages.clear();
  lineMessages.clear();
  elapsedTime = 0;
  // This also happens when no message arrived during the period.
  if (AutoDestroy) GetRuntime().Destroy(&GetObject());
}

void FPS::Describe(eng::TypeBuilder<FPS>& b) { b.Field("updateInterval", &FPS::updateInterval); }

void FPS::OnStart() {
  if (!GetObject().GetComponent<GuiText>()) {
    eng::LogInfo("FPS: the frame counter needs a GuiText component on its object");
    SetEnabled(false);
    return;
  }
  timeleft = updateInterval;
  // Reached only when the label exists, so an object without one is not marked persistent.
  GetRuntime().MarkPersistent(&GetObject());
}

void FPS::OnFrame() {
  // Real frame time: at time scale 0 the game delta is 0 and the rate reads 0, not 0 / 0.
  const eng::Clock& clock = GetRuntime().GetClock();
  const float frame_time = clock.UnscaledDeltaTime();
  if (frame_time <= 0) return;
  timeleft -= frame_time;
  // At time scale 1, frames of 0.02 and 0.01 seconds add 50 and 100, and the label reads 75.00: a
  // mean of rates, not frames divided by elapsed time.
  accum += clock.TimeScale() / frame_time;
  ++frames;
  if (timeleft > 0) return;
  if (GuiText* label = GetObject().GetComponent<GuiText>()) {
    std::string text(32, '\0');
    const int n = std::snprintf(text.data(), text.size(), "FPS - %.2f",
                                static_cast<double>(accum / static_cast<float>(frames)));
    // snprintf returns the length it needed, or a negative value on failure, so the result is
    // clamped to 0 to 31 before the unused tail is cut off.
    text.resize(static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(text.size()) - 1)));
    label->text = std::move(text);
  }
  accum = 0;
  frames = 0;
  timeleft = updateInterval;
}
