#pragma once
// VnScratch: on a camera, finger swipes leave short glowing ribbons (one per finger) drawn in
// screen space after the camera renders; code can draw strokes too, and ribbon 0 can follow
// a widget. A large invisible plane in front of the camera catches the toolkit's drags;
// a swipe that crosses HitTarget is reported.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/multicast.h"
#include "engine/core/ref.h"
#include "engine/fx/particle_emitter.h"
#include "engine/math/color.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/render_hooks.h"
#include "toolkit/effects/vn_scratch_render.h"

class VnScratch : public eng::Component, public eng::PostRenderHook {
  ENG_COMPONENT(VnScratch, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<VnScratch>& b);

  eng::Multicast<eng::Vec2, eng::Vec2, eng::Object*> OnTriggerHit;  // force, hit point (pixels), target
  eng::Multicast<VnScratch*, eng::Vec2> OnScratchDragMoving;
  eng::Multicast<VnScratch*> OnScratchDragBegin;
  eng::Multicast<VnScratch*> OnScratchDragEnd;
  float ScratchWith = 0.015f;
  eng::Color TopColor{1, 0.19f, 0, 0.78f};
  eng::Color BottomColor{1, 0.19f, 0, 0.78f};
  eng::Color MidColor{1, 1, 1, 1};
  float ZValue = 0;
  float ForwardLength = 0.02f;
  float DieoutTime = 0.02f;
  float MinWith = 0.001f;
  float HitPlaneDis = 100;
  eng::Ref<eng::Object> HitTarget;
  eng::Ref<eng::ParticleEmitter> Effect;

  bool IsEnable() const { return mIsEnable; }
  // Stores it, switches the touch plane and clears every ribbon.
  void SetIsEnable(bool enable);
  void Clear();
  // A yellow code stroke (half width 0.01, tip 0.01, die-out 0.03 s).
  void AddScratch(eng::Vec2 start, eng::Vec2 end);
  void AddScratch(eng::Vec2 start, eng::Vec2 end, float width, float forwardLength, eng::Color bottomColor,
                  eng::Color topColor, eng::Color midColor, float zvalue, float dieoutTime, float minWith);
  // Ribbon 0 follows the widget (none: the following stops).
  void Follow2DObject(eng::Object* follower, eng::Vec2 followOffsetInGL = eng::Vec2(0.0f));

  // Toolkit messages on the touch plane.
  void OnDragStart();
  void OnDrag(eng::Vec2 delta);
  void OnDragEnd();

  const std::vector<std::unique_ptr<VnScratchRender>>& Renders() const { return mRenders; }
  const std::vector<std::unique_ptr<VnScratchRender>>& HitScratchs() const { return mHitScratchs; }
  eng::Material* ScratchMaterial() const { return mMaterial.Get(); }

  void OnPostRender() override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  VnScratchRender& NewRender(std::vector<std::unique_ptr<VnScratchRender>>& list);
  VnScratchRender* RenderOf(int touch_id);
  void ApplyValues(VnScratchRender& r);
  eng::Vec2 ScreenSize() const;
  void MoveEffect(VnScratchRender& r, eng::Vec2 screen, bool emit);
  eng::Vec2 FollowPoint() const;

  eng::Ref<eng::Material> mMaterial;
  std::vector<std::unique_ptr<VnScratchRender>> mRenders;
  std::vector<std::unique_ptr<VnScratchRender>> mHitScratchs;
  eng::Ref<eng::Collider> mBoxCollider;
  bool mIsEnable = true;
  eng::Ref<eng::Object> mFollow2DObject;
  eng::Vec2 mFollowOffset{0.0f};
};
