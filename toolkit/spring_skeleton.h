#pragma once
// Spring bones of hair and loose dress parts. After every frame (once animation has posed the
// skeleton) each bone's tip point is integrated one step (gravity with a slowly wandering
// random part, drag, a spring back to the rest direction), kept at its rest distance, pushed
// out of the sphere colliders, and the bone is turned towards it. Every quantity is per frame:
// no frame time enters the integration. Bones update in list order (a chain lists its root
// first). Transforms are named by their objects.

#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "framework/data/record_field.h"

namespace VENKO {

// A sphere that tips keep out of.
struct SpringCollider {
  float Radius = 0.5f;
  eng::Ref<eng::Object> transform;  // the sphere's centre

  // Editor-only drawing; nothing in the game.
  void DrawDebug() const {}

  static auto RecordMembers() {
    return std::make_tuple(RecordMember("Radius", &SpringCollider::Radius),
                           RecordMember("transform", &SpringCollider::transform));
  }
};

struct SpringBone {
  eng::Ref<eng::Object> FixTransform;  // the tip: a child at the bone's end
  eng::Ref<eng::Object> transform;     // the bone that is turned
  float Stiffness = 1;
  float Radius = 0.05f;
  float Drag = 1;
  float DynamicRatio = 1;
  // False: the bone stays at its rest local rotation while its tip is still simulated.
  bool IsEnable = true;

  eng::Quat mInitialLocalRotation{1, 0, 0, 0};
  eng::Vec3 mInitialLocalRecover{0.0f};  // the rest direction: the tip's local position, normalised
  eng::Vec3 mCurrReferencePos{0.0f};
  eng::Vec3 mPrevReferencePos{0.0f};
  float mInitialSpringLength = 0;

  // Takes the current pose as the rest pose.
  void ResetPosture();
  // One step of this bone; nothing happens while DynamicRatio x dynamicRatio is 0 or less.
  void UpdateSpring(float dynamicRatio, eng::Vec3 gravity, float dragScale, float StiffnessScale,
                    std::span<const SpringCollider> colliders);
  void DrawDebug() const {}

  static auto RecordMembers() {
    return std::make_tuple(RecordMember("FixTransform", &SpringBone::FixTransform),
                           RecordMember("transform", &SpringBone::transform),
                           RecordMember("Stiffness", &SpringBone::Stiffness), RecordMember("Radius", &SpringBone::Radius),
                           RecordMember("Drag", &SpringBone::Drag),
                           RecordMember("DynamicRatio", &SpringBone::DynamicRatio),
                           RecordMember("IsEnable", &SpringBone::IsEnable));
  }
};

class SpringSkeleton : public eng::Component {
  ENG_COMPONENT(SpringSkeleton, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<SpringSkeleton>& b);

  eng::Vec3 Gravity{0.0f, -0.0001f, 0.0f};
  eng::Vec3 RandomGravity{0.0f};
  float RandomGravitySpeed = 1;
  float StiffnessScale = 0.01f;
  float DynamicRatio = 1;
  float DragScale = 0.4f;
  std::vector<SpringCollider> mSpringColliders;
  std::vector<SpringBone> mSpringBones;

  // Sets IsEnable of every bone.
  void SetEnable(bool isEnable);
  // Multiplies the radius of every bone and collider (again at every call).
  void SetScale(float scale);
  // The two lists; their entries may be changed, not their lengths.
  std::span<SpringCollider> SpringColliders() { return mSpringColliders; }
  std::span<SpringBone> SpringBones() { return mSpringBones; }

 protected:
  // Takes every bone's rest pose.
  void OnCreate() override;
  void OnAfterFrame() override;
};

// Forces one dynamic ratio on every spring skeleton on its object and below.
class ChangeSpring : public eng::Component {
  ENG_COMPONENT(ChangeSpring, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<ChangeSpring>& b);

  float destDynamic = 0.3f;
  std::vector<eng::Ref<SpringSkeleton>> skeleton;  // refreshed every frame

 protected:
  void OnStart() override { Apply(); }
  void OnFrame() override { Apply(); }

 private:
  void Apply();
};

}  // namespace VENKO
