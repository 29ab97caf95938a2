#pragma once
// YxGuiFollow3D: keeps a toolkit widget over a 3D object every frame: over the top centre of
// its collider's bounds when one is given, else at its position; Padding3D is added in the
// world before projecting, PaddingScreenDp (density-independent units) on screen after.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"

namespace eng {
class Camera;
class Collider;
}  // namespace eng

class YxGuiFollow3D : public eng::Component {
  ENG_COMPONENT(YxGuiFollow3D, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<YxGuiFollow3D>& b);

  eng::Ref<eng::Object> Follow3DTransform;
  eng::Ref<eng::Collider> Follow3DCollider;
  eng::Vec3 Padding3D{0.0f};
  eng::Vec3 PaddingScreenDp{0.0f};
  eng::Ref<eng::Camera> m_mainCamera;
  eng::Ref<eng::Camera> m_guiCamera;
  eng::Vec3 m_posScreen{0.0f};
  eng::Vec3 m_posGui{0.0f};
  eng::Ref<eng::Object> m_guiTransform;

  void Follow3D();
  // Takes the cameras and own transform that are missing, then places the widget.
  void Refresh();

 protected:
  void OnStart() override;
  void OnFrame() override;
};
