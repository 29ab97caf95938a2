/*
 * Projects a 3D point through the main camera to the screen and back through the toolkit camera to
 * place a widget. OnStart fills the camera and transform references, and Follow3D then runs every
 * frame using only those. The last screen and interface points stay readable in m_posScreen and
 * m_posGui.
 */
#include "widgets/follow/yx_gui_follow3d.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_camera.h"
#include "framework/utils/screen_units.h"

namespace {

eng::Camera* GuiCamera(eng::Runtime& rt) {
  eng::UiCamera* ui = eng::UiCamera::Main(rt);
  return ui ? ui->GetCamera() : nullptr;
}

}  // namespace

void YxGuiFollow3D::Describe(eng::TypeBuilder<YxGuiFollow3D>& b) {
  b.Field("Follow3DTransform", &YxGuiFollow3D::Follow3DTransform)
      .Field("Follow3DCollider", &YxGuiFollow3D::Follow3DCollider)
      .Field("Padding3D", &YxGuiFollow3D::Padding3D)
      .Field("PaddingScreenDp", &YxGuiFollow3D::PaddingScreenDp);
  b.Method("Refresh", &YxGuiFollow3D::Refresh);
}

void YxGuiFollow3D::OnStart() {
  m_mainCamera = eng::Camera::Main(GetRuntime());
  m_guiCamera = GuiCamera(GetRuntime());
  m_guiTransform = &GetObject();
}

void YxGuiFollow3D::Refresh() {
  // Live references are kept and only empty ones looked up. OnFrame does no lookup, so after a
  // camera has been replaced Refresh must be called for the follow to resume.
  if (!m_mainCamera) m_mainCamera = eng::Camera::Main(GetRuntime());
  if (!m_guiCamera) m_guiCamera = GuiCamera(GetRuntime());
  if (!m_guiTransform) m_guiTransform = &GetObject();
  Follow3D();
}

void YxGuiFollow3D::OnFrame() { Follow3D(); }

void YxGuiFollow3D::Follow3D() {
  eng::Vec3 point;
  if (Follow3DCollider) {
    const eng::Bounds bounds = Follow3DCollider->GetBounds();
    // The extents are half sizes, so a centre at y 2 with extents.y 1 gives a top point at y 3.
    point = bounds.center + eng::Vec3(0, bounds.extents.y, 0);
  } else if (Follow3DTransform) {
    point = Follow3DTransform->GetTransform().Position();
  } else {
    // With neither target set, the widget and the stored points stay where they were.
    return;
  }
  if (!m_mainCamera || !m_guiCamera || !m_guiTransform) return;
  const eng::Vec3 screen = m_mainCamera->WorldToScreenPoint(point + Padding3D) + YxUtilsScreen::Dp2Pixel(PaddingScreenDp);
  // Depth is cleared after the padding is added, so the z of PaddingScreenDp has no effect.
  m_posScreen = eng::Vec3(screen.x, screen.y, 0.0f);
  m_posGui = m_guiCamera->ScreenToWorldPoint(m_posScreen);
  m_guiTransform->GetTransform().SetPosition(m_posGui);
}
