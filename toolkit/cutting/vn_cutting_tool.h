#pragma once
// VnCuttingTool: on a cuttable physics object (mesh filter, mesh collider, usually a rigid
// body). Cut(plane) replaces the object by two copies carrying the two halves of its mesh,
// shares its mass out between them by the volume of their bounds and pushes them apart.
// Pieces that come out too light are thrown away: pushed, made triggers, destroyed after a
// delay. A piece cannot be cut until it has started and been pushed.

#include "engine/core/component.h"
#include "engine/math/plane.h"
#include "engine/math/types.h"
#include "toolkit/cutting/vn_mesh_cutter.h"

namespace eng {
class MeshFilter;
}  // namespace eng

class VnCuttingTool : public eng::Component {
  ENG_COMPONENT(VnCuttingTool, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<VnCuttingTool>& b);

  struct Pieces {
    VnCuttingTool* piece0 = nullptr;  // behind the plane (or on it)
    VnCuttingTool* piece1 = nullptr;  // in front of it
  };

  float CutForce = 100;
  bool IsAutoDiscard = true;
  float DiscardMinMass = 0.1f;
  eng::Vec3 DiscardForceDir{1.0f, 1.0f, 1.0f};
  float DiscardForceScale = 1;
  float DiscardDelay = 2;
  bool IsCollision = false;
  eng::Vec2 SectionUvOffset{0.0f, 0.0f};
  eng::Vec2 SectionUvSize{1.0f, 1.0f};
  bool IsQuad = true;
  bool IsCenter = true;
  bool IsDebug = false;  // editor drawing only

  // Cuts by a world-space plane and destroys this object at once; nothing (both none) while
  // the piece cannot be cut yet, or without a mesh to cut.
  Pieces Cut(const eng::Plane& worldPlane);
  // The volume of the mesh's bounds when the piece started (1 until then).
  float QueryVolume() const { return mVolume; }
  // Destroys the object; called by name after DiscardDelay on a thrown-away piece.
  void DoDestroy();

  bool CanCut() const { return !mCutLocked; }
  bool IsPiece() const { return mIsPiece; }
  eng::Vec3 CutForceDir() const { return mCutForceDir; }

 protected:
  void OnStart() override;

 private:
  VnCuttingTool* MakePiece(eng::Mesh* mesh, eng::Vec3 forceDir, float mass, bool hasBody);
  // The push at start; a light piece made by a cut is thrown away.
  void InitForce();

  eng::Vec3 mCutForceDir{0.0f};  // local to the object
  bool mCutLocked = true;
  // Made by a cut: only such pieces are ever thrown away, never the object placed in the scene.
  bool mIsPiece = false;
  eng::MeshFilter* mMeshFilter = nullptr;  // valid within one call only
  VnMeshCutter mMeshCutter;
  float mVolume = 1;
};
