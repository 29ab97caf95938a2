#pragma once
// FingernailManager: the nail-art hand. Every finger "P003_Hand/A_<i>" of the hand carries five
// nail meshes "shape_01" .. "shape_05" (each with a skinned renderer whose material 0 is the
// sticker and material 1 the paint canvas, and a mesh collider); "finger_<i>" (particle anchor)
// and "Dummy00<i+1>" (ring place) lie anywhere under the hand (a nail drawn by a mesh filter
// instead of a skinned renderer is taken as it is). Init puts a paint canvas on every
// nail mesh, ShowFinger shows one shape of a finger and hands out its record, and
// RefreshMeshCollider gives every nail collider the hand's current pose.
//
// The state is the hand of the current visit, set by Init. A missing part of the hand is logged
// once by its path; the other fingers go on working.

#include <optional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "scenes/makeover/fingernail_element.h"

class FingernailManager {
 public:
  using E_FingernailType = ::E_FingernailType;
  using E_FingernailShape = ::E_FingernailShape;
  static constexpr int kFingers = static_cast<int>(E_FingernailType::Count);
  static constexpr int kShapes = static_cast<int>(E_FingernailShape::Count);
  static constexpr const char* kHandModel = "P003_Hand";

  // The hand of this visit; `owner` heads every missing-part line.
  static void Init(eng::Object* root, const std::string& owner = "P003");
  // Shows the mesh of `shape` on finger `type` and hides the other four; none (all five hidden)
  // for a shape outside 0 to 4, a finger outside 0 to 4 or a missing mesh.
  static std::optional<FingernailElement> ShowFinger(int type, int shape);
  static void RefreshMeshCollider();

  // "shape_0" + (shape + 1); "A_" + finger.
  static std::string ShapeName(int shape);
  static std::string FingerName(int finger);
  // The nail mesh, or none (logged).
  static eng::Object* ShapeMesh(int finger, int shape);

  static eng::Ref<eng::Object> mFingerRoot;

 private:
  static eng::Object* FingerGroup(int finger);
  static eng::Object* Below(const std::string& name);
  static void Missing(const std::string& what);
};
