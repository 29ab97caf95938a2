/*
 * Turns a short path of points into a coloured triangle ribbon and draws it. Points come in
 * through AddNewPoint or AddScratch; Render has BuildVertexes fill mVertexes from mPaths, draws
 * the filled part once per material pass and then lets Age drop an old point. mLastIndex mirrors
 * mPaths.size(), and the drawing checks read it instead of the vector, so code that changes mPaths
 * must update it too.
 */
#include "toolkit/effects/vn_scratch_render.h"

#include <algorithm>
#include <span>

#include "engine/core/runtime.h"
#include "engine/math/vector.h"

using eng::Vec2;

void VnScratchRender::AddNewPoint(Vec2 point) {
  if (static_cast<int>(mPaths.size()) >= MaxIndex) mPaths.erase(mPaths.begin());
  mPaths.push_back(point);
  mLastIndex = static_cast<int>(mPaths.size());
}

void VnScratchRender::AddScratch(Vec2 start, Vec2 end) {
  Clear();
  // Dividing by MaxIndex - 1 makes the last step land on end: i = 11 gives 11/11 = 1.
  for (int i = 0; i < MaxIndex; ++i)
    AddNewPoint(start + (end - start) * (static_cast<float>(i) / static_cast<float>(MaxIndex - 1)));
}

void VnScratchRender::Clear() {
  mPaths.clear();
  mLastIndex = 0;
  if (eng::ParticleEmitter* e = Effect.Get()) e->SetEmit(false);
}

void VnScratchRender::SetProperties(eng::Material* material, float width, float forwardLength,
                                    eng::Color bottomColor, eng::Color topColor, eng::Color midColor, float zvalue,
                                    float dieoutTime, float minWith) {
  mMaterial = material;
  mScratchWith = width;
  mForwardLength = forwardLength;
  mBottomColor = bottomColor;
  mTopColor = topColor;
  mMidColor = midColor;
  mZValue = zvalue;
  mDieoutTime = dieoutTime;
  mMinWith = minWith;
}

// Shifts point i sideways by i/12 of w, but by at least mMinWith; the sign of w picks the side.
// With w = 0.24, point 6 moves by 0.12. It reads point i + 1, so i must stay below the last index.
Vec2 VnScratchRender::EdgePoint(int i, float w) const {
  const Vec2 dir = eng::Normalize(mPaths[static_cast<std::size_t>(i + 1)] - mPaths[static_cast<std::size_t>(i)]);
  const Vec2 left(-dir.y, dir.x);  // the direction turned 90 degrees about z
  const float share = static_cast<float>(i) / static_cast<float>(MaxIndex) * w;
  const float s = w >= 0.0f ? std::max(share, mMinWith) : std::min(share, -mMinWith);
  return mPaths[static_cast<std::size_t>(i)] + left * s;
}

// Each side has two end triangles and two per inner segment, 4n - 8 in all: 12 points make 40
// triangles or 120 vertices, which fit the 144 of mVertexes.
int VnScratchRender::BuildVertexes() {
  const int n = mLastIndex;
  if (n < 3) return 0;
  const auto p = [this](int i) { return mPaths[static_cast<std::size_t>(i)]; };
  const eng::Color blend = eng::Lerp(mTopColor, mBottomColor, 0.5f);
  const Vec2 f = eng::Normalize(p(n - 1) - p(n - 2)) * mForwardLength;
  std::array<Vec2, MaxIndex> left{};
  for (int k = 1; k <= n - 2; ++k) left[static_cast<std::size_t>(k)] = EdgePoint(k, mScratchWith);
  const auto L = [&left](int k) { return left[static_cast<std::size_t>(k)]; };
  // The right edge mirrors the left one through the path point: p.y = 0.5 and L.y = 0.6 give R.y =
  // 0.4.
  const auto R = [&](int k) { return p(k) * 2.0f - L(k); };
  int count = 0;
  const auto put = [&](Vec2 a, eng::Color ca, Vec2 b, eng::Color cb, Vec2 c, eng::Color cc) {
    for (auto [pt, col] : {std::pair{a, ca}, std::pair{b, cb}, std::pair{c, cc}}) {
      eng::ImmediateVertex& v = mVertexes[static_cast<std::size_t>(count++)];
      v.position = eng::Vec3(pt.x, pt.y, mZValue);
      v.uv = pt;
      v.color = col;
    }
  };
  put(p(0), blend, p(1), mMidColor, L(1), mTopColor);
  for (int k = 1; k <= n - 3; ++k) {
    put(p(k), mMidColor, p(k + 1), mMidColor, L(k), mTopColor);
    put(L(k), mTopColor, L(k + 1), mTopColor, p(k + 1), mMidColor);
  }
  put(p(n - 2), mMidColor, p(n - 1) + f, blend, EdgePoint(n - 2, mScratchWith), mTopColor);
  put(p(n - 2), mMidColor, p(n - 1) + f, blend, EdgePoint(n - 2, -mScratchWith), mBottomColor);
  for (int k = 1; k <= n - 3; ++k) {
    put(p(k), mMidColor, p(k + 1), mMidColor, R(k), mBottomColor);
    put(R(k), mBottomColor, R(k + 1), mBottomColor, p(k + 1), mMidColor);
  }
  put(p(0), blend, p(1), mMidColor, EdgePoint(1, -mScratchWith), mBottomColor);
  return count;
}

void VnScratchRender::Render(eng::Runtime& rt) {
  if (!CanRender()) return;
  const int count = BuildVertexes();
  if (eng::Material* m = mMaterial.Get()) {
    const std::span<const eng::ImmediateVertex> vertices(mVertexes.data(), static_cast<std::size_t>(count));
    for (int pass = 0; pass < m->PassCount(); ++pass) eng::DrawImmediateTriangles(rt, *m, pass, vertices);
  }
  // Reached only with 3 or more points, so ageing halts at 2, and those stay until Clear or new
  // points. A missing material skips the drawing but not the ageing.
  Age(rt.GetClock().DeltaTime());
}

void VnScratchRender::Age(float dt) {
  mDieoutTimeRec += dt;
  // With mDieoutTime at 0 every call drops a point; otherwise one call drops at most one, however
  // long the frame was.
  if (mDieoutTimeRec < mDieoutTime) return;
  mDieoutTimeRec = 0;
  if (!mPaths.empty()) {
    mPaths.erase(mPaths.begin());
    mLastIndex = static_cast<int>(mPaths.size());
  }
}
