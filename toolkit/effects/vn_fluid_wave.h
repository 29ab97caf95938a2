#pragma once
// VnFluidWave: turns an object inside a container into a liquid. A closed mesh fills the
// container's inner outline (found by rays from the centre against its colliders): a top
// surface of rings at the level that ripples with circular damped sine waves, a bottom at
// local y 0 and sides between. Waves start where the surface is touched or where code asks.
//
// Mesh layout with P outline points and C rings (E = P x C): vertex 0 the top centre, 1..E
// the rings (ring C is the outline), E + 1..E + P the bottom outline, the last the bottom
// centre; 194 vertices and 384 triangles with the defaults.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/multicast.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/types.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/mesh.h"
#include "engine/render/render_hooks.h"
#include "engine/render/renderer.h"

struct VnWaveInfo {
  float Time = 0;  // seconds since it started
  float MoveSpeed = 5;
  float MaxRange = 1;
  float Frequency = 3;
  float Duration = 1;  // negative: never fades
  float Damping = 0.1f;
  float DestoryDamping = 0.5f;
  float DestoryDelay = 6;
  eng::Vec2 Position{0.0f};  // local (x, z) of the source

  // The surface's height change at local (x, z) = p.
  float DepthAt(eng::Vec2 p) const;
};

// The heights and normals of an update are written to the mesh when it is next looked at:
// drawn by a camera, asked for through GetMesh, or left as the component is disabled. Until
// then the update keeps what they depend on (the level and the waves' times as it saw them),
// so the mesh then holds exactly what it would have held right after that update. Code that
// reads the mesh another way (through its filter) asks GetMesh first.
class VnFluidWave : public eng::Component, public eng::WillRenderObjectHook {
  ENG_COMPONENT(VnFluidWave, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<VnFluidWave>& b);
  using EventNotify = eng::Multicast<VnFluidWave*>;

  EventNotify OnTouch;
  float MoveSpeed = 5;
  float MaxRange = 1;
  float Frequency = 3;
  float Duration = 1;
  float Damping = 0.1f;
  float DestoryDamping = 0.5f;
  float DestoryDelay = 6;
  float MaxRadius = 10;
  int Precision = 12;
  int PrecisionCircle = 15;
  bool IsDebug = false;
  int MaxWaveCount = 10;
  int EdgeLayerMask = -1;

  float BaseHeight() const { return mBaseHeight; }
  // Marks the outline for rebuilding on the next frame.
  void SetBaseHeight(float h);
  eng::Color Color() const { return mColor; }
  void SetColor(eng::Color c);
  float SmoothValue() const { return mSmoothValue; }
  void SetSmoothValue(float v);

  void AddWaveInLocalPosition(eng::Vec2 pos);
  // Nothing happens while MaxWaveCount waves are active, except that a wave that never fades
  // gives its slot up (the oldest such) so that touches still ripple.
  void AddWaveInLocalPosition(eng::Vec2 pos, float moveSpeed, float maxRange, float frequency, float damping = 0.1f,
                              float duration = -1, float destoryDamping = 0.1f, float destoryDelay = 5);
  void AddWaveInWorldPosition(eng::Vec3 pos);
  void AddWaveInWorldPosition(eng::Vec3 pos, float moveSpeed, float maxRange, float frequency, float damping = 0.1f,
                              float duration = -1, float destoryDamping = 0.1f, float destoryDelay = 5);

  // Toolkit messages.
  void OnPress(bool isPressed);
  void OnDragStart() {}
  void OnDrag(eng::Vec2) {}
  void OnDragEnd() {}

  const std::vector<VnWaveInfo>& Waves() const { return mWaves; }
  // The surface's mesh, with the last update's heights and normals.
  eng::Mesh* GetMesh();
  int WaveVerticeEndIndex() const { return mWaveVerticeEndIndex; }
  // The per-frame work (rebuild when dirty, ageing; heights and normals when next looked at),
  // also for benchmarks.
  void UpdateSurface(float dt);

  void OnWillRenderObject() override { ShowSurface(); }

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void CastOutline(eng::Vec3 source);
  void Rebuild();
  void BuildTriangles();
  // Writes the heights and normals of the last update to the mesh, if not yet done.
  void ShowSurface();
  void UpdateHeights(float level, const std::vector<float>& times);
  void AgeWaves(float dt);
  void UpdateNormals();
  // Per wave and top vertex, the parts of the wave's formula that depend only on the wave and
  // on where the vertex lies: its distance over the wave's speed and times its damping.
  struct WaveTerms {
    std::vector<float> arrival;
    std::vector<float> fade;  // both empty until made
  };
  void AddWaveDepths(const VnWaveInfo& w, WaveTerms& terms, eng::Vec3* top, std::size_t n);

  float mBaseHeight = 1;
  eng::Color mColor{0.1f, 0.8f, 1, 0.9f};
  float mSmoothValue = 5;
  eng::Ref<eng::Mesh> mMesh;
  eng::Ref<eng::MeshRenderer> mMeshRender;
  std::vector<eng::Vec3> mVertices;
  std::vector<eng::Color> mColors;
  std::vector<eng::Vec3> mNormals;
  std::vector<int> mIndices;
  int mWaveVerticeEndIndex = 0;
  std::vector<eng::Vec3> mRayTests;
  std::vector<VnWaveInfo> mWaves;
  // One per wave, in the same order; made again after the outline moves. At most the waves'
  // count x the top vertices x 2 floats (the waves are capped by MaxWaveCount).
  std::vector<WaveTerms> mWaveTerms;
  std::size_t mTopIndexEnd = 0;  // the top surface's triangles come first in mIndices
  bool mBaseHeightDirty = false;
  bool mSettled = false;  // the last update had no wave: until one comes or the level moves, none is needed
  // The last update, while its heights and normals are not yet in the mesh: the level and the
  // waves' times it saw, one per wave of mWaves (which loses or gains none until they are).
  bool mShowPending = false;
  float mShownLevel = 0;
  std::vector<float> mShownTimes;
  eng::Ref<eng::BoxCollider> mCollider;
  bool built_ = false;
  // The grid the arrays were made with: Precision and PrecisionCircle may change later, but
  // the mesh keeps its first shape.
  int mBuiltPrecision = 0;
  int mBuiltCircle = 0;
};
