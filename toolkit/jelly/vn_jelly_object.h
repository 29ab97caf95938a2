#pragma once
// VnJellyObject: makes a rigid mesh wobble like jelly. A rig of physics bodies (a main point
// and rim points tied to it by springs, eight on an ellipse by default) is simulated by the
// physics engine; every frame each vertex, and each follower child, moves by a weighted sum of
// how far every rim point has strayed from its rest place. The weights are fixed at set-up by
// inverse-distance weighting; each row sums to 1.
//
// The rig is a plain hierarchy beside the jelly object (same parent): a root named after it
// plus "_ReferencePoints" with one "MainPoint" and any number of "Point" children. It is made
// at start when none is set, and goes with the jelly object.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh.h"


class VnJellyObject : public eng::Component {
  ENG_COMPONENT(VnJellyObject, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<VnJellyObject>& b);

  static constexpr const char* s_main_point_name = "MainPoint";
  static constexpr const char* s_point_name = "Point";

  struct ReferencePoint {
    eng::Ref<eng::Rigidbody> Target;
    eng::Vec3 InitialPos{0.0f};      // local position in the rig when the rig was read
    eng::Vec3 OffsetPerFrame{0.0f};  // displacement from InitialPos, recomputed each frame
  };

  std::string SubGameObjectName = "SubGameObject";
  float ViscosityFactor = 1;  // exponent of the distance in the weights
  float ReferencePointRadius = 0.1f;
  bool IsInterconnect = false;
  eng::Ref<eng::Object> ReferencePointRoot;
  bool IsKinematic = false;
  float Mass = 1;
  float Drag = 0.1f;
  float JDamper = 0;
  float JSpring = 10;

  // Adds `force` straight up to the main body and every rim body; nothing before play.
  void Jump(float force);
  // Applies the current body and spring settings to the rig.
  void RefreshPhysicsParam();
  // Makes the default rig when there is none, places the root on the jelly object and reads
  // the rim points from it (no bodies are bound). After set-up the bound rim points stay.
  void RefreshReferencePoints();
  eng::Vec3 O2W(eng::Vec3 point) const;
  eng::Vec3 W2O(eng::Vec3 point) const;

  const std::vector<ReferencePoint>& ReferencePoints() const { return mReferencePoints; }
  // The weights of vertex `vertex` over the rim points (empty before set-up).
  std::vector<float> VertexWeights(int vertex) const;
  std::vector<float> SubGameObjectWeights(int follower) const;
  eng::Rigidbody* MainRigidbody() const { return mMainRigidbody.Get(); }

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  void CreateDefaultReferencePoints();
  void BuildPhysics();
  void Equip(eng::Object& point) const;
  // One row per target over the rim points, each row summing to 1.
  std::vector<float> Weights(const std::vector<eng::Vec3>& targets) const;

  eng::Ref<eng::Mesh> mMesh;
  std::vector<eng::Vec3> mVertices;
  std::vector<eng::Vec3> mInitialVertices;
  eng::Ref<eng::Rigidbody> mMainRigidbody;
  std::vector<ReferencePoint> mReferencePoints;
  std::vector<float> mVertexViscosityMap;  // row-major: vertex x rim point
  std::vector<float> mSubGameObjectViscosityMap;
  std::vector<eng::Vec3> mInitialSubGameObjectPos;
  std::vector<eng::Ref<eng::Object>> mSubGameObjects;
  bool mSetUp = false;  // the rig is bound and the weights made
};
