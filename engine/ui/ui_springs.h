#pragma once
// Springs of the toolkit. Each step brings the position towards its target so that the
// remaining distance shrinks as e^(-strength * t); once less than the snap distance
// remains (a toolkit setting, 0.001) it lands exactly on the target, switches itself off
// and runs its finish action. Begin replaces the target, the strength and the finish action
// of a spring already running.

#include <functional>

#include "engine/core/runtime.h"

namespace eng {

class SpringPosition : public Component {
  ENG_COMPONENT(SpringPosition, Component)
 public:
  static void Describe(TypeBuilder<SpringPosition>& b);

  Vec3 target{0.0f};
  float strength = 10.0f;
  bool world_space = false;
  bool ignore_time_scale = false;
  std::function<void()> on_finished;

  // Starts (or restarts) the spring on `object` towards `position` (local unless the
  // spring is in world space); the finish action is cleared for the caller to set.
  static SpringPosition* Begin(Object* object, Vec3 position, float strength);

 protected:
  void OnFrame() override;
};

// Moves a panel's content (the panel's object, with its clip offset shifted back so the
// clip region stays put) to a local position, on real time so it also runs while paused.
class SpringPanel : public Component {
  ENG_COMPONENT(SpringPanel, Component)
 public:
  static void Describe(TypeBuilder<SpringPanel>& b);

  Vec3 target{0.0f};
  float strength = 10.0f;
  std::function<void()> on_finished;

  static SpringPanel* Begin(Object* panel_object, Vec3 local_position, float strength);

 protected:
  void OnFrame() override;
};

// Moves a panel's object by `delta` and its clip offset the other way.
void MovePanelContent(Object& panel_object, Vec3 delta);

}  // namespace eng
