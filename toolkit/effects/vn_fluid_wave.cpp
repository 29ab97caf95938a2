#include "toolkit/effects/vn_fluid_wave.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/math/vector.h"
#include "engine/physics/physics_world.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_touch_dispatch.h"

using eng::Vec2;
using eng::Vec3;

namespace {
constexpr float kTurn = 6.28f;  // the outline's full turn, as the content was tuned with

// The wave's formula in two steps, inlined for the surface's loop, which takes them for every
// wave at every vertex. The time since the front passed a point at distance d (negative
// while it has not arrived); a wave that does not travel stays at its source.
inline float SinceFront(const VnWaveInfo& w, float d) {
  return w.MoveSpeed > 0.0f ? w.Time - d / w.MoveSpeed : (d == 0.0f ? w.Time : 0.0f);
}

// `fade` is the distance times the wave's damping.
inline float DepthAfter(const VnWaveInfo& w, float fade, float since) {
  const float t = std::max(since, 0.0f);
  float a = w.MaxRange;
  if (w.Duration >= 0.0f && w.Duration < t) a -= (t - w.Duration) * w.DestoryDamping;
  a = std::max(0.0f, a - fade);
  return a * std::sin(t * w.Frequency);
}

// Before its front a wave's depth is a * sin(+-0 * Frequency): a zero of one sign or the
// other, which changes a sum at most in the sign of a zero result, and the surface's clamp
// at 0 makes both zeros +0. So such points can be passed over, unless the zero could be a
// NaN instead: an infinite or NaN frequency, or an amplitude that could be infinite (the
// range less distance x damping, at least 0 and finite for a finite range and a finite
// damping of at least 0, whatever the distance).
inline bool ZeroBeforeFront(const VnWaveInfo& w) {
  return std::isfinite(w.Frequency) && std::isfinite(w.MaxRange) && std::isfinite(w.Damping) && w.Damping >= 0.0f;
}

// Adds the wave's depth to the heights of the n vertices from `top`, for a wave that does
// not travel (rare: its terms are not kept).
void AddStillWaveDepths(const VnWaveInfo& w, Vec3* top, std::size_t n) {
  const bool skip_before_front = ZeroBeforeFront(w);
  for (std::size_t v = 0; v < n; ++v) {
    Vec3& p = top[v];
    const float d = eng::Distance(Vec2(p.x, p.z), w.Position);
    const float since = SinceFront(w, d);
    if (skip_before_front && since <= 0.0f) continue;
    p.y += DepthAfter(w, d * w.Damping, since);
  }
}
}  // namespace

float VnWaveInfo::DepthAt(Vec2 p) const {
  const float d = eng::Distance(p, Position);
  return DepthAfter(*this, d * Damping, SinceFront(*this, d));
}

// For a travelling wave, SinceFront and DepthAfter with the vertex's terms kept in `terms`.
void VnFluidWave::AddWaveDepths(const VnWaveInfo& w, WaveTerms& terms, Vec3* top, std::size_t n) {
  if (!(w.MoveSpeed > 0.0f)) {
    AddStillWaveDepths(w, top, n);
    return;
  }
  if (terms.arrival.empty()) {
    terms.arrival.resize(n);
    terms.fade.resize(n);
    for (std::size_t v = 0; v < n; ++v) {
      const float d = eng::Distance(Vec2(top[v].x, top[v].z), w.Position);
      terms.arrival[v] = d / w.MoveSpeed;
      terms.fade[v] = d * w.Damping;
    }
  }
  const bool skip_before_front = ZeroBeforeFront(w);
  const float* arrival = terms.arrival.data();
  const float* fade = terms.fade.data();
  for (std::size_t v = 0; v < n; ++v) {
    const float since = w.Time - arrival[v];
    if (skip_before_front && since <= 0.0f) continue;
    top[v].y += DepthAfter(w, fade[v], since);
  }
}

void VnFluidWave::Describe(eng::TypeBuilder<VnFluidWave>& b) {
  b.Field("MoveSpeed", &VnFluidWave::MoveSpeed)
      .Field("MaxRange", &VnFluidWave::MaxRange)
      .Field("Frequency", &VnFluidWave::Frequency)
      .Field("Duration", &VnFluidWave::Duration)
      .Field("Damping", &VnFluidWave::Damping)
      .Field("DestoryDamping", &VnFluidWave::DestoryDamping)
      .Field("DestoryDelay", &VnFluidWave::DestoryDelay)
      .Field("MaxRadius", &VnFluidWave::MaxRadius)
      .Field("Precision", &VnFluidWave::Precision)
      .Field("PrecisionCircle", &VnFluidWave::PrecisionCircle)
      .Field("IsDebug", &VnFluidWave::IsDebug)
      .Field("MaxWaveCount", &VnFluidWave::MaxWaveCount)
      .Field("EdgeLayerMask", &VnFluidWave::EdgeLayerMask)
      .Field("mBaseHeight", &VnFluidWave::mBaseHeight)
      .Field("mColor", &VnFluidWave::mColor)
      .Field("mSmoothValue", &VnFluidWave::mSmoothValue)
      .Method("OnPress", &VnFluidWave::OnPress)
      .Method("OnDragStart", &VnFluidWave::OnDragStart)
      .Method("OnDrag", &VnFluidWave::OnDrag)
      .Method("OnDragEnd", &VnFluidWave::OnDragEnd)
      .Method("SetBaseHeight", &VnFluidWave::SetBaseHeight);
}

// Only the flag is set here; Rebuild does the casting later, so several changes within one frame
// cost one rebuild. A non-finite level is refused because it would spread to the rings and the
// collider.
void VnFluidWave::SetBaseHeight(float h) {
  if (!std::isfinite(h)) {
    eng::Log::Current().Write(eng::LogLevel::Error, "VnFluidWave: the level must be a finite number", GetName());
    return;
  }
  mBaseHeight = h;
  mBaseHeightDirty = true;
}

// Before OnStart there is no renderer to update, so the colour is just stored and OnStart gives it
// to the new material.
void VnFluidWave::SetColor(eng::Color c) {
  mColor = c;
  if (eng::MeshRenderer* r = mMeshRender.Get())
    if (eng::Material* m = r->SharedMaterial()) m->SetColor("_Color", c);
}

void VnFluidWave::SetSmoothValue(float v) {
  mSmoothValue = v;
  if (eng::MeshRenderer* r = mMeshRender.Get())
    if (eng::Material* m = r->SharedMaterial()) m->SetFloat("_Smooth", v);
}

void VnFluidWave::OnStart() {
  const int p = Precision;
  const int c = PrecisionCircle;
  // Fewer than three outline points enclose no area, and Rebuild divides by the ring count. After
  // this return built_ stays false, which keeps OnFrame and UpdateSurface away from the empty
  // arrays.
  if (p < 3 || c < 1) {
    eng::Log::Current().Write(eng::LogLevel::Error,
                              "VnFluidWave: Precision must be at least 3 and PrecisionCircle at least 1 (got " +
                                  std::to_string(p) + " and " + std::to_string(c) + "); no surface is built",
                              GetName());
    return;
  }
  eng::Runtime& rt = GetRuntime();
  eng::Mesh* mesh = eng::Mesh::Create(rt, GetName() + " fluid");
  mesh->MarkDynamic();
  mMesh = mesh;
  GetObject().GetOrAddComponent<eng::MeshFilter>()->SetSharedMesh(mesh);
  auto* renderer = GetObject().GetOrAddComponent<eng::MeshRenderer>();
  eng::Material* material = eng::Material::Create(rt, eng::kFluidWaveShader, "Fluid Wave");
  material->SetColor("_Color", mColor);
  material->SetFloat("_Smooth", mSmoothValue);
  renderer->SetMaterial(material);
  mMeshRender = renderer;

  mBuiltPrecision = p;
  mBuiltCircle = c;
  mWaveVerticeEndIndex = p * c;
  const std::size_t n = static_cast<std::size_t>(mWaveVerticeEndIndex + p + 2);
  mVertices.assign(n, Vec3(0.0f));
  mColors.assign(n, eng::Color(1, 1, 1, 1));
  mNormals.assign(n, Vec3(0, 1, 0));
  mRayTests.assign(static_cast<std::size_t>(p), Vec3(0.0f));

  // Rebuild returns at once unless the flag is set, so it is raised here to force the first fit.
  mBaseHeightDirty = true;
  Rebuild();
  // This overwrites mRayTests with the outline at the floor. It can do so because Rebuild has
  // already copied the outline at the level into the rings.
  CastOutline(Vec3(0.0f));
  for (int i = 0; i < p; ++i) {
    Vec3 bottom = mRayTests[static_cast<std::size_t>(i)];
    bottom.y = 0;
    mVertices[static_cast<std::size_t>(mWaveVerticeEndIndex + 1 + i)] = bottom;
  }
  mVertices.back() = Vec3(0.0f);
  BuildTriangles();
  mesh->SetVertices(mVertices);
  mesh->SetColors(mColors);
  mesh->SetNormals(mNormals);
  mesh->SetTriangles(mIndices);
  built_ = true;
  mSettled = false;
}

void VnFluidWave::OnDestroy() {
  if (eng::Mesh* m = mMesh.Get()) GetRuntime().DestroyImmediate(m);
}

// Fills mRayTests with local points on the container's wall, one per direction, at the height of
// source. The rays are cast in world space and the results converted back. The aim points circle
// the local y axis, so source must have x and z of 0. With 12 points, i = 3 gives an angle of
// 1.57, close to local +z.
void VnFluidWave::CastOutline(Vec3 source) {
  const eng::Transform& t = GetTransform();
  const Vec3 s = t.TransformPoint(source);
  eng::PhysicsWorld& world = eng::PhysicsWorld::Of(GetRuntime());
  const int p = static_cast<int>(mRayTests.size());
  for (int i = 0; i < p; ++i) {
    const float angle = static_cast<float>(i) * (kTurn / static_cast<float>(p));
    const Vec3 towards = t.TransformPoint(Vec3(std::cos(angle), source.y, std::sin(angle)));
    const eng::Ray ray(s, towards - s);
    // This point stays when nothing is hit, so an open side still gets an outline.
    Vec3 point = s + ray.direction * MaxRadius;
    // The liquid's own touch area is not part of the container.
    for (const eng::RaycastHit& hit : world.RaycastAll(ray, MaxRadius, static_cast<unsigned>(EdgeLayerMask))) {
      if (hit.object.Get() == &GetObject()) continue;
      // The first foreign hit is taken, so the result is the nearest wall only if the hits arrive
      // nearest first.
      point = hit.point;
      break;
    }
    mRayTests[static_cast<std::size_t>(i)] = t.InverseTransformPoint(point);
  }
}

void VnFluidWave::Rebuild() {
  if (!mBaseHeightDirty) return;
  const Vec3 centre(0, mBaseHeight, 0);
  CastOutline(centre);
  mVertices[0] = centre;
  const int p = mBuiltPrecision;
  const int c = mBuiltCircle;
  for (int r = 1; r <= c; ++r)
    for (int i = 0; i < p; ++i)
      mVertices[static_cast<std::size_t>((r - 1) * p + i + 1)] =
          eng::LerpUnclamped(centre, mRayTests[static_cast<std::size_t>(i)], static_cast<float>(r) / static_cast<float>(c));
  // The mesh gets these vertices once, with their heights, from whoever rebuilt.
  mBaseHeightDirty = false;
  // The top vertices moved: every wave's terms are made again, when next needed.
  for (WaveTerms& terms : mWaveTerms) {
    terms.arrival.clear();
    terms.fade.clear();
  }

  Vec3 lo = mRayTests[0], hi = mRayTests[0];
  for (const Vec3& v : mRayTests) {
    lo = eng::Min(lo, v);
    hi = eng::Max(hi, v);
  }
  eng::BoxCollider* box = mCollider.Get();
  if (box == nullptr) {
    box = GetObject().AddComponent<eng::BoxCollider>();
    mCollider = box;
  }
  box->SetSize(Vec3(hi.x - lo.x, 0, hi.z - lo.z));
  box->SetCenter(Vec3((hi.x + lo.x) * 0.5f, mBaseHeight, (hi.z + lo.z) * 0.5f));
}

void VnFluidWave::BuildTriangles() {
  const int p = mBuiltPrecision;
  const int c = mBuiltCircle;
  const int e = mWaveVerticeEndIndex;
  const int last = e + p + 1;
  const auto ring = [p](int r, int i) { return (r - 1) * p + i + 1; };
  const auto next = [p](int i) { return (i + 1) % p; };
  const auto bottom = [e](int i) { return e + 1 + i; };
  mIndices.clear();
  mIndices.reserve(static_cast<std::size_t>(3 * (2 * p * c + 2 * p)));
  const auto tri = [this](int a, int b, int d) { mIndices.insert(mIndices.end(), {a, b, d}); };
  for (int i = 0; i < p; ++i) tri(0, ring(1, next(i)), ring(1, i));
  for (int r = 1; r < c; ++r)
    for (int i = 0; i < p; ++i) {
      tri(ring(r, i), ring(r + 1, next(i)), ring(r + 1, i));
      tri(ring(r, i), ring(r, next(i)), ring(r + 1, next(i)));
    }
  mTopIndexEnd = mIndices.size();
  for (int i = 0; i < p; ++i) tri(last, bottom(i), bottom(next(i)));
  for (int i = 0; i < p; ++i) {
    tri(bottom(i), ring(c, i), bottom(next(i)));
    tri(ring(c, i), ring(c, next(i)), bottom(next(i)));
  }
}

void VnFluidWave::OnFrame() {
  if (!built_) return;
  UpdateSurface(GetRuntime().GetClock().DeltaTime());
  if (IsDebug) eng::Log::Current().Write(eng::LogLevel::Info, "Wave Count: " + std::to_string(mWaves.size()), GetName());
}

void VnFluidWave::UpdateSurface(float dt) {
  if (!built_) return;
  // With no wave and the level unchanged, the surface stands as the last calm update left it.
  const bool calm = mWaves.empty();
  if (calm && mSettled && !mBaseHeightDirty) return;
  Rebuild();
  mShownLevel = mBaseHeight;
  mShownTimes.resize(mWaves.size());
  for (std::size_t i = 0; i < mWaves.size(); ++i) mShownTimes[i] = mWaves[i].Time;
  mShowPending = true;
  AgeWaves(dt);
  mSettled = calm;
  // No hook of a disabled component runs: its mesh is written at once.
  if (!IsActiveAndEnabled()) ShowSurface();
}

void VnFluidWave::ShowSurface() {
  if (!mShowPending) return;
  mShowPending = false;
  UpdateHeights(mShownLevel, mShownTimes);
  UpdateNormals();
}

eng::Mesh* VnFluidWave::GetMesh() {
  ShowSurface();
  return mMesh.Get();
}

void VnFluidWave::OnDisable() { ShowSurface(); }

void VnFluidWave::UpdateHeights(float level, const std::vector<float>& times) {
  const std::size_t top = static_cast<std::size_t>(mWaveVerticeEndIndex) + 1;
  // Wave by wave over the vertices, each height summing the level and then the waves in
  // their order, as one vertex at a time would.
  for (std::size_t v = 0; v < top; ++v) mVertices[v].y = level;
  for (std::size_t i = 0; i < mWaves.size(); ++i) {
    VnWaveInfo seen = mWaves[i];
    seen.Time = times[i];
    AddWaveDepths(seen, mWaveTerms[i], mVertices.data(), top);
  }
  for (std::size_t v = 0; v < top; ++v) mVertices[v].y = std::max(0.0f, mVertices[v].y);
  if (eng::Mesh* m = mMesh.Get()) m->SetVertices(mVertices);
}

void VnFluidWave::AgeWaves(float dt) {
  for (VnWaveInfo& w : mWaves) w.Time += dt;
  for (std::size_t i = mWaves.size(); i-- > 0;) {
    const VnWaveInfo& w = mWaves[i];
    if (w.Duration >= 0.0f && w.Duration < w.Time && w.Time - w.Duration >= w.DestoryDelay) {
      ShowSurface();  // which the wave is part of
      mWaves.erase(mWaves.begin() + static_cast<std::ptrdiff_t>(i));
      mWaveTerms.erase(mWaveTerms.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

void VnFluidWave::UpdateNormals() {
  const std::size_t top = static_cast<std::size_t>(mWaveVerticeEndIndex) + 1;
  const Vec3* vertices = mVertices.data();
  Vec3* normals = mNormals.data();
  const int* corners = mIndices.data();
  std::fill(normals, normals + top, Vec3(0.0f));
  // Every top-surface triangle adds its (area-weighted) face normal to its corners.
  for (std::size_t k = 0; k < mTopIndexEnd; k += 3) {
    const int a = corners[k], b = corners[k + 1], c = corners[k + 2];
    const Vec3 pa = vertices[a];
    const Vec3 n = eng::Cross(vertices[b] - pa, vertices[c] - pa);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (std::size_t v = 0; v < top; ++v) normals[v] = eng::Normalize(normals[v]);
  if (eng::Mesh* m = mMesh.Get()) m->SetNormals(mNormals);
}

void VnFluidWave::AddWaveInLocalPosition(Vec2 pos) {
  AddWaveInLocalPosition(pos, MoveSpeed, MaxRange, Frequency, Damping, Duration, DestoryDamping, DestoryDelay);
}

void VnFluidWave::AddWaveInLocalPosition(Vec2 pos, float moveSpeed, float maxRange, float frequency, float damping,
                                         float duration, float destoryDamping, float destoryDelay) {
  ShowSurface();  // of the waves as they were
  if (static_cast<int>(mWaves.size()) >= MaxWaveCount) {
    auto endless = std::find_if(mWaves.begin(), mWaves.end(), [](const VnWaveInfo& w) { return w.Duration < 0.0f; });
    if (endless == mWaves.end()) return;
    mWaveTerms.erase(mWaveTerms.begin() + (endless - mWaves.begin()));
    mWaves.erase(endless);
  }
  VnWaveInfo w;
  w.MoveSpeed = moveSpeed;
  w.MaxRange = maxRange;
  w.Frequency = frequency;
  w.Damping = damping;
  w.Duration = duration;
  w.DestoryDamping = destoryDamping;
  w.DestoryDelay = destoryDelay;
  w.Position = pos;
  mWaves.push_back(w);
  mWaveTerms.emplace_back();
}

void VnFluidWave::AddWaveInWorldPosition(Vec3 pos) {
  AddWaveInWorldPosition(pos, MoveSpeed, MaxRange, Frequency, Damping, Duration, DestoryDamping, DestoryDelay);
}

void VnFluidWave::AddWaveInWorldPosition(Vec3 pos, float moveSpeed, float maxRange, float frequency, float damping,
                                         float duration, float destoryDamping, float destoryDelay) {
  // Waves live in the object's own plane, so local y is dropped and distances and speeds are in
  // local units.
  const Vec3 local = GetTransform().InverseTransformPoint(pos);
  AddWaveInLocalPosition(Vec2(local.x, local.z), moveSpeed, maxRange, frequency, damping, duration, destoryDamping,
                         destoryDelay);
}

void VnFluidWave::OnPress(bool isPressed) {
  if (!isPressed) return;
  const eng::TouchRecord* rec = eng::UiSystem::Of(GetRuntime()).Touches().CurrentTouch();
  eng::Camera* camera = eng::Camera::Main(GetRuntime());
  eng::BoxCollider* box = mCollider.Get();
  if (rec == nullptr || camera == nullptr || box == nullptr) return;
  auto hit = eng::PhysicsWorld::Of(GetRuntime()).Raycast(camera->ScreenPointToRay(rec->pos));
  // The ray must hit this object's own box; if it reports another collider instead, the press is
  // ignored.
  if (!hit || hit->collider.Get() != box) return;
  // The wave is added before listeners run, so they can already see it in Waves() if a slot was
  // available.
  AddWaveInWorldPosition(hit->point);
  OnTouch.Invoke(this);
}
