#pragma once
// Debug overlays a scene may carry: ScreenDebug, the scene's on-screen message overlay fed by
// static calls (each message also goes to the engine log), which empties itself every
// ClearTime seconds and then, by default, removes itself; and FPS, a frame counter shown in
// the object's legacy on-screen text.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/types.h"
#include "framework/app/singleton.h"

class ScreenDebug : public PrefabSingleton<ScreenDebug> {
  ENG_COMPONENT(ScreenDebug, PrefabSingleton<ScreenDebug>)
 public:
  struct Line {
    eng::Vec3 start;
    eng::Vec3 end;
  };

  static void Describe(eng::TypeBuilder<ScreenDebug>& b);

  // Destroy the overlay's object when it clears.
  bool AutoDestroy = true;

  // A message line in white, yellow or red, also written to the engine log at info, warning
  // or error. The call's colour and duration become those of every line.
  static void Log(std::string_view message, float duration = 3);
  static void LogWarning(std::string_view message, float duration = 3);
  static void LogError(std::string_view message, float duration = 3);
  // Records the line and shows it with the debug line drawing (red without a colour).
  static void DrawLine(eng::Vec3 end, eng::Vec3 start, eng::Color color, float duration = 3);
  static void DrawLine(eng::Vec3 end, eng::Vec3 start, float duration = 3);

  // Draws the message lines with the immediate-mode GUI, the first 50 pixels above the
  // bottom edge and each further one 30 pixels higher.
  void Display();

  // The shared settings of the current run: colour of all lines, seconds between clears,
  // colour of the last line drawn.
  static eng::Color& debugColor();
  static float& ClearTime();
  static eng::Color& lineColor();

  const std::vector<std::string>& Messages() const { return messages; }
  const std::vector<Line>& LineMessages() const { return lineMessages; }

 protected:
  void OnFrame() override;

 private:
  static void Add(std::string_view message, eng::Color color, float duration);

  float elapsedTime = 0;
  std::vector<std::string> messages;
  std::vector<Line> lineMessages;
};

class FPS : public eng::Component {
  ENG_COMPONENT(FPS, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<FPS>& b);

  float updateInterval = 0.5f;

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  float accum = 0;
  int frames = 0;
  float timeleft = 0;
};
