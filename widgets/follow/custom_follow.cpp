/*
 * Moves its object towards a converted target point once per frame. OnFrame adds the offset to the
 * target's world position, lets ModeSwitch pick the conversion, blends from the current position
 * and finally restores the locked axes. No follow state is kept between frames, so a position set
 * by other code simply becomes the start of the next step.
 */
#include "widgets/follow/custom_follow.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_camera.h"

void CustomFollow::Describe(eng::TypeBuilder<CustomFollow>& b) {
  b.Field("mode", &CustomFollow::mode)
      .Field("player", &CustomFollow::player)
      .Field("followX", &CustomFollow::followX)
      .Field("followY", &CustomFollow::followY)
      .Field("followZ", &CustomFollow::followZ)
      .Field("speed", &CustomFollow::speed)
      .Field("scroll", &CustomFollow::scroll)
      .Field("offset", &CustomFollow::offset);
}

eng::Vec3 CustomFollow::GuiMode(eng::Vec3 targetCamPos) const {
  eng::Runtime& rt = GetRuntime();
  eng::UiCamera* ui = eng::UiCamera::Main(rt);
  eng::Camera* gui = ui ? ui->GetCamera() : nullptr;
  eng::Camera* main = eng::Camera::Main(rt);
  if (!gui || !main) return targetCamPos;
  eng::Vec3 screen = main->WorldToScreenPoint(targetCamPos);
  // Drops the depth measured from the main camera, so that only the screen position carries over
  // to the interface camera.
  screen.z = 0;
  return gui->ScreenToWorldPoint(screen);
}

eng::Vec3 CustomFollow::CanvasMode(eng::Vec3 targetCamPos) const {
  eng::Camera* main = eng::Camera::Main(GetRuntime());
  return main ? main->WorldToScreenPoint(targetCamPos) : targetCamPos;
}

eng::Vec3 CustomFollow::ModeSwitch(eng::Vec3 targetCamPos) const {
  switch (mode) {
    case FollowMode::Gui: return GuiMode(targetCamPos);
    case FollowMode::Canvas: return CanvasMode(targetCamPos);
    case FollowMode::World: break;
  }
  return targetCamPos;
}

// Works back from this object's own position, not from player, so it matches the target only in
// World mode once the follow has caught up on every axis.
eng::Vec3 CustomFollow::GetPlayerPosition() const { return GetObject().GetTransform().Position() - offset; }

void CustomFollow::OnFrame() {
  if (!scroll || !player) return;
  const eng::Vec3 v = ModeSwitch(player->GetTransform().Position() + offset);
  eng::Transform& t = GetObject().GetTransform();
  const eng::Vec3 current = t.Position();
  eng::Vec3 p = v;
  if (speed > 0) {
    // The share of the remaining distance covered this frame: speed 2 at 0.02 s gives 0.04. The
    // cap prevents overshoot on long frames: speed 10 at 0.25 s would give 2.5, but 1 lands
    // exactly on the target.
    const float k = std::min(1.0f, speed * GetRuntime().GetClock().DeltaTime());
    p = current + (v - current) * k;
  }
  if (!followX) p.x = current.x;
  if (!followY) p.y = current.y;
  if (!followZ) p.z = current.z;
  t.SetPosition(p);
}
