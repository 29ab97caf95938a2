#pragma once
// Flash: animates a hint object. `Flash` blinks a toolkit sprite after each wait, `Visible`
// shows a skeleton animation for showTime after each wait, `Infinite` pulses a sprite for
// ever. It registers "Reset" + the target's name (restart the wait) and "Stop" + the
// target's name (stop for good and fade the target out) on the scene's event table.

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class SkeletonAnimation;
class UiSprite;
}  // namespace eng

class Flash : public eng::Component {
  ENG_COMPONENT(Flash, eng::Component)
 public:
  enum class FlashMode { Flash = 0, Visible = 1, Infinite = 2 };
  static void Describe(eng::TypeBuilder<Flash>& b);

  FlashMode mode = FlashMode::Visible;
  float showTime = 2;
  float flashTime = 6;
  eng::Ref<eng::Object> target;
  std::string playName = "animation";
  float fadeTime = 1;
  float fadeDelay = 0.5f;
  float currentTime = 0;
  float subTime = 0;  // not used
  bool tipRun = true;
  bool keepRun = true;

  // One fade of the sprite's alpha to 1 (show) or 0, a pause of `delay`; after a show it
  // fades out again, after a hide with `repeat` it starts over; `call` after each fade.
  void Light(bool show, float time = 0.5f, float delay = 0, bool repeat = false, std::function<void()> call = {});
  void VisibleCase();
  void LightCase();

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  eng::Ref<eng::SkeletonAnimation> entity;
  eng::Ref<eng::UiSprite> spr;
};
