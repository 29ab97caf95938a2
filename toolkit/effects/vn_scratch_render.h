#pragma once
// VnScratchRender: one ribbon of the scratch trails. It keeps the last 12 points of a path in
// screen fractions (0..1) and draws them as a coloured ribbon of triangles in screen space,
// widening towards the head and ending in a pointed tip; every die-out interval it loses
// its oldest point.

#include <array>
#include <limits>
#include <vector>

#include "engine/core/ref.h"
#include "engine/fx/particle_emitter.h"
#include "engine/math/color.h"
#include "engine/math/types.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"

namespace eng {
class Runtime;
}

class VnScratchRender {
 public:
  static constexpr int MaxIndex = 12;
  static constexpr int kNoTag = std::numeric_limits<int>::min();
  static constexpr int kMaxVertexes = MaxIndex * 12;

  bool IsUsed = false;
  int Tag = kNoTag;  // the owning touch
  eng::Ref<eng::ParticleEmitter> Effect;

  // Appends a point; with 12 held the oldest goes first.
  void AddNewPoint(eng::Vec2 point);
  // The ribbon becomes 12 evenly spaced points from start to end.
  void AddScratch(eng::Vec2 start, eng::Vec2 end);
  void Clear();
  bool CanRender() const { return mLastIndex > 2; }
  // With more than 2 points, builds and draws the ribbon into the active target; then ages it
  // by the frame time.
  void Render(eng::Runtime& rt);
  // Builds the ribbon's vertices without drawing; the count (12n - 24, 0 below 3 points).
  int BuildVertexes();
  void SetProperties(eng::Material* material, float width, float forwardLength, eng::Color bottomColor,
                     eng::Color topColor, eng::Color midColor, float zvalue, float dieoutTime, float minWith);
  // Free for a new finger: fewer than 3 points, not marked used and owned by no finger.
  bool IsFree() const { return mLastIndex < 3 && !IsUsed && Tag == kNoTag; }

  int PointCount() const { return mLastIndex; }
  const std::vector<eng::Vec2>& Paths() const { return mPaths; }
  const eng::ImmediateVertex& Vertex(int i) const { return mVertexes[static_cast<std::size_t>(i)]; }

 private:
  eng::Vec2 EdgePoint(int i, float w) const;
  void Age(float dt);

  float mScratchWith = 1;
  eng::Color mTopColor{1, 1, 1, 1};
  eng::Color mMidColor{1, 0, 0, 1};
  eng::Color mBottomColor{1, 1, 1, 1};
  float mForwardLength = 10;
  int mLastIndex = 0;
  std::array<eng::ImmediateVertex, kMaxVertexes> mVertexes{};
  eng::Ref<eng::Material> mMaterial;
  float mZValue = 0;
  float mMinWith = 0.001f;
  float mDieoutTime = 0;
  float mDieoutTimeRec = 0;
  std::vector<eng::Vec2> mPaths;
};
