#include "toolkit/toolkit_types.h"

#include "toolkit/paint/vn_drawingboard.h"
#include "toolkit/paint/zd_canvas.h"
#include "toolkit/quad_renderer.h"
#include "toolkit/snapshot.h"
#include "toolkit/spring_skeleton.h"
#include "toolkit/vn_snapshot.h"
#include "toolkit/yx_screen_fade.h"

void RegisterToolkitTypes(eng::TypeRegistry& registry) {
  registry.Add<VENKO::SpringSkeleton>();
  registry.Add<VENKO::ChangeSpring>();
  registry.Add<QuadRenderer>();
  registry.Add<YxScreenFade>();
  registry.Add<VnSnapshot>();
  registry.Add<Snapshot>();
  registry.Add<ZdCanvas>();
  registry.Add<VnDrawingboard>();
}
