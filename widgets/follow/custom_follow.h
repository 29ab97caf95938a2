#pragma once
// CustomFollow: makes its object follow a target every frame while `scroll` is on, smoothly
// (speed per second) or at once (speed 0 or less), on the chosen axes; the target's point
// plus offset is taken as it is (World), laid over it on the interface layer (Gui), or
// projected to screen pixels (Canvas).

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"

class CustomFollow : public eng::Component {
  ENG_COMPONENT(CustomFollow, eng::Component)
 public:
  enum class FollowMode { World = 0, Canvas = 1, Gui = 2 };

  static void Describe(eng::TypeBuilder<CustomFollow>& b);

  FollowMode mode = FollowMode::Gui;
  eng::Ref<eng::Object> player;
  bool followX = true;
  bool followY = true;
  bool followZ = true;
  float speed = 1;
  bool scroll = false;
  eng::Vec3 offset{0.0f};

  eng::Vec3 ModeSwitch(eng::Vec3 targetCamPos) const;
  eng::Vec3 GuiMode(eng::Vec3 targetCamPos) const;
  eng::Vec3 CanvasMode(eng::Vec3 targetCamPos) const;
  eng::Vec3 GetPlayerPosition() const;

 protected:
  void OnFrame() override;
};
