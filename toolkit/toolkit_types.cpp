/*
 * Adds the toolkit's component types to the type registry that the caller passes in. It is one
 * flat list of Add calls, each naming a concrete class, which is why the headers of all these
 * components are included here. A new component of the toolkit needs its header above and its own
 * line in the list.
 */
#include "toolkit/toolkit_types.h"

#include "toolkit/cutting/vn_cutting_tool.h"
#include "toolkit/effects/vn_fluid_wave.h"
#include "toolkit/decorations/scene_decorations.h"
#include "toolkit/decorations/vn_sprite_sheet.h"
#include "toolkit/decorations/water.h"
#include "toolkit/effects/shader_effect.h"
#include "toolkit/effects/vn_scratch.h"
#include "toolkit/fireworks/firework.h"
#include "toolkit/fireworks/flash.h"
#include "toolkit/fireworks/light_flash.h"
#include "toolkit/ik/ik_anim.h"
#include "toolkit/ik/ik_look_at.h"
#include "toolkit/ik/rotation_limit_angle.h"
#include "toolkit/ik/rotation_limit_hinge.h"
#include "toolkit/ik/rotation_limit_polygonal.h"
#include "toolkit/ik/rotation_limit_spline.h"
#include "toolkit/image_effects/mirror.h"
#include "toolkit/image_effects/rapid_blur_effect.h"
#include "toolkit/image_effects/screen_overlay.h"
#include "toolkit/jelly/vn_jelly_object.h"
#include "toolkit/paint/vn_drawingboard.h"
#include "toolkit/paint/zd_canvas.h"
#include "toolkit/particles/auto_destruct_particle_system.h"
#include "toolkit/particles/parabola_move.h"
#include "toolkit/particles/particle_control.h"
#include "toolkit/particles/particle_control_fade.h"
#include "toolkit/quad_renderer.h"
#include "toolkit/snapshot.h"
#include "toolkit/spring_skeleton.h"
#include "toolkit/touch/vn_camera_move_zoom.h"
#include "toolkit/touch/vn_drag_rigid_body.h"
#include "toolkit/touch/yx_move_zoom_screen.h"
#include "toolkit/vn_snapshot.h"
#include "toolkit/yx_screen_fade.h"

// Keeps no state of its own, so what is registered depends only on the registry given.
void RegisterToolkitTypes(eng::TypeRegistry& registry) {
  registry.Add<VENKO::SpringSkeleton>();
  // Describe names only destDynamic for this type; its skeleton list is left out and is rebuilt by
  // Apply at run time.
  registry.Add<VENKO::ChangeSpring>();
  registry.Add<QuadRenderer>();
  registry.Add<YxScreenFade>();
  registry.Add<VnSnapshot>();
  // Describe gives OnSnapshotButtonClick by name, and the popup's template binds its buttons to
  // it, so renaming the method there breaks the buttons.
  registry.Add<Snapshot>();
  registry.Add<ZdCanvas>();
  registry.Add<VnDrawingboard>();
  registry.Add<VnCuttingTool>();
  registry.Add<VnJellyObject>();
  registry.Add<Mirror>();
  registry.Add<RapidBlurEffect>();
  registry.Add<ScreenOverlay>();
  registry.Add<VnIK::RotationLimitAngle>();
  registry.Add<VnIK::RotationLimitHinge>();
  registry.Add<VnIK::RotationLimitSpline>();
  registry.Add<VnIK::RotationLimitPolygonal>();
  // No header above carries this name; the class comes in with one of the others, so an include
  // that seems unused may still be needed.
  registry.Add<VnIK::IKCCD>();
  registry.Add<VnIK::IKAnim>();
  registry.Add<VnIK::IKLookAt>();
  registry.Add<VnDragRigidBody>();
  registry.Add<DelayEnable>();
  // Describe lists Pause and SavePosition among the methods but not Play, so a resume cannot be
  // bound through that list.
  registry.Add<VnCameraMoveZoom>();
  registry.Add<YxMoveZoomScreen>();
  registry.Add<VnScratch>();
  registry.Add<VnFluidWave>();
  registry.Add<ShaderEffect>();
  registry.Add<Firework>();
  registry.Add<Flash>();
  registry.Add<LightFlash>();
  registry.Add<VENKO::Water>();
  // This type and the next two likewise come from headers named after something else.
  registry.Add<CloudMove>();
  registry.Add<BillBoard>();
  registry.Add<RenderQueueAdjust>();
  registry.Add<VnSpriteSheet>();
  registry.Add<ParticleControlFade>();
  registry.Add<AutoDestructParticleSystem>();
  registry.Add<ParabolaMove>();
  registry.Add<ParticleControl>();
}
