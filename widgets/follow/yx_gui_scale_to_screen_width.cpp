#include "widgets/follow/yx_gui_scale_to_screen_width.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/render/screen.h"

void YxGuiScaleToScreenWidth::OnStart() {
  const eng::Screen& screen = GetRuntime().Service<eng::Screen>();
  const float w = static_cast<float>(screen.Width());
  const float h = static_cast<float>(screen.Height());
  const float r = w < h ? 0.75f : 1.3333334f;
  const float a = h > 0 ? w / (h * r) : 1.0f;
  // A depth scale of 0 would flatten the widgets' colliders and children; keep it at 1.
  GetObject().GetTransform().SetLocalScale(eng::Vec3(a, a, 1.0f));
}
