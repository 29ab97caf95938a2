#include "engine/ui/ui_anchor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_system.h"

#include <glm/gtc/matrix_access.hpp>

namespace eng {

void UiAnchor::Describe(TypeBuilder<UiAnchor>& b) {
  b.Field("side", &UiAnchor::side)
      .Field("pixelOffset", &UiAnchor::pixel_offset)
      .Field("relativeOffset", &UiAnchor::relative_offset)
      .Field("runOnlyOnce", &UiAnchor::run_only_once)
      .Field("uiCamera", &UiAnchor::ui_camera);
}

bool UiAnchor::Apply() {
  AnchorPass pass(GetRuntime());
  return pass.Place(*this);
}

void UiAnchor::LayoutStep(AnchorPass& pass) {
  // applied_ is set only by a successful placement, so a run-once anchor that found no camera
  // tries again in the next pass.
  if (run_only_once && applied_) return;
  pass.Place(*this);
}

AnchorPass::Carried::Carried() = default;

AnchorPass::AnchorPass(Runtime& rt, Carried* carried)
    : carried_(carried ? *carried : own_.emplace()), carries_(carried != nullptr), pass_(++carried_.passes) {
  UiCamera::List(rt, carried_.cameras);
}

AnchorPass::~AnchorPass() {
  // Only the cameras and parents of this pass stay: one that went takes its entry with it.
  if (maps_used_ != carried_.maps.size())
    std::erase_if(carried_.maps, [this](const KeptMap& k) { return k.pass != pass_; });
  // A pass that placed nothing leaves the last entries be: they are never read again, and they
  // stay as many as the parents of the last pass that placed.
  if (worked_out_) std::erase_if(carried_.parents, [this](const auto& e) { return e.second.pass != pass_; });
}

inline Camera* AnchorPass::CameraFor(const UiAnchor& anchor) {
  // Most anchors are given no camera: a handle to none needs no look in the store.
  if (!anchor.ui_camera.IsNull())
    if (Camera* c = anchor.ui_camera.Get()) return c;
  const unsigned layer = static_cast<unsigned>(anchor.GetObject().Layer());
  if (layers_looked_up_ & (1u << layer)) return layer_cameras_[layer];
  return FindLayerCamera(layer);
}

Camera* AnchorPass::FindLayerCamera(unsigned layer) {
  Camera* found = nullptr;
  for (const UiCamera::Listed& l : carried_.cameras)
    if (l.ui->event_type == UiEventType::UI && ((static_cast<unsigned>(l.camera->culling_mask) >> layer) & 1u)) {
      found = l.camera;
      break;
    }
  layers_looked_up_ |= 1u << layer;
  layer_cameras_[layer] = found;
  return found;
}

const AnchorPass::CameraMap& AnchorPass::FindMap(Camera* cam) {
  last_camera_ = cam;
  for (KeptMap& k : carried_.maps)
    if (k.camera == cam) {
      if (k.pass != pass_) {
        k.pass = pass_;
        ++maps_used_;
        // The same serial, the same camera: serials are never reused, whatever took the address.
        const std::uint64_t pose = cam->PoseSerial();
        if (k.map.serial != pose) k.map = MakeMap(*cam, pose);
      }
      return *(last_map_ = &k.map);
    }
  ++maps_used_;
  return *(last_map_ = &carried_.maps.emplace_back(KeptMap{cam, pass_, MakeMap(*cam, cam->PoseSerial())}).map);
}

AnchorPass::CameraMap AnchorPass::MakeMap(Camera& cam, std::uint64_t serial) {
  CameraMap m;
  m.serial = serial;
  m.screen_min = Vec2(cam.ViewportToScreenPoint(Vec3(0.0f)));
  m.screen_size = Vec2(cam.ViewportToScreenPoint(Vec3(1.0f, 1.0f, 0.0f))) - m.screen_min;
  const Mat4 p = cam.ProjectionMatrix();
  m.affine = p[0][3] == 0.0f && p[1][3] == 0.0f && p[2][3] == 0.0f && p[3][3] == 1.0f;
  if (m.affine) {
    // Measured across the whole view, so rounding spreads thin.
    const Vec2 size = glm::max(m.screen_size, Vec2(1.0f));
    const float span = std::max(1.0f, std::abs(cam.far_clip - cam.near_clip));
    const ScreenToWorldMap to_world(cam);
    const Vec3 corner = to_world(Vec3(m.screen_min, 0.0f));
    m.per_x = (to_world(Vec3(m.screen_min + Vec2(size.x, 0.0f), 0.0f)) - corner) / size.x;
    m.per_y = (to_world(Vec3(m.screen_min + Vec2(0.0f, size.y), 0.0f)) - corner) / size.y;
    m.per_depth = (to_world(Vec3(m.screen_min, span)) - corner) / span;
    m.origin = corner - m.per_x * m.screen_min.x - m.per_y * m.screen_min.y;
    m.depth_row = glm::row(cam.WorldToCameraMatrix(), 2);
  }
  return m;
}

namespace {
// Bit for bit: only the same bits are sure to lead to the same result (-0 equals +0 but
// need not round the same way further on).
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

const AnchorPass::StampedMatrices& AnchorPass::WorkOutMatrices(Object* parent) {
  if (parent != last_parent_) {
    last_parent_ = parent;
    last_matrices_ = &carried_.parents.try_emplace(parent).first->second;
  }
  StampedMatrices& kept = *last_matrices_;
  if (kept.pass != pass_) {
    const Transform& t = parent->GetTransform();
    kept.matrices = {t.LocalToWorldMatrix(), t.WorldToLocalMatrix()};
    kept.pass = pass_;
    worked_out_ = true;
  }
  return kept;
}

void AnchorPass::Moved(Object* object) {
  // Matrices of the moved object and of anything below it no longer hold. Only parents are
  // asked for, so a moved leaf (the usual anchored widget) makes none stale: the look at every
  // kept parent is left to the objects that have children.
  if (object->ChildCount() == 0) return;
  // The stamp is tested first because a parent from an earlier pass may be gone and must not be
  // dereferenced.
  for (auto& [parent, kept] : carried_.parents)
    if (kept.pass == pass_ && parent->IsChildOf(object)) kept.pass = 0;
}

[[gnu::always_inline]] inline bool AnchorPass::Settled(const UiAnchor& anchor, std::uint64_t map) {
  const Placement& last = anchor.placed_;
  if (last.map != map || last.side != anchor.side || !SameBits(last.pixel_offset, anchor.pixel_offset) ||
      !SameBits(last.relative_offset, anchor.relative_offset))
    return false;
  const Object* o = &anchor.GetObject();
  for (const std::uint64_t stamp : last.stamps) {
    if (!o || o->GetTransform().ChangeStamp() != stamp) return false;
    o = o->Parent();
  }
  return !o;
}

void AnchorPass::Remember(UiAnchor& anchor, std::uint64_t map) {
  Placement& p = anchor.placed_;
  p.map = map;
  p.side = anchor.side;
  p.pixel_offset = anchor.pixel_offset;
  p.relative_offset = anchor.relative_offset;
  p.stamps.clear();
  for (const Object* o = &anchor.GetObject(); o; o = o->Parent()) p.stamps.push_back(o->GetTransform().ChangeStamp());
}

bool AnchorPass::Place(UiAnchor& anchor) {
  Camera* cam = CameraFor(anchor);
  if (!cam) return false;
  const CameraMap& m = MapOf(cam);
  const bool remember = carries_ && m.affine;
  if (remember && Settled(anchor, m.serial)) {
    anchor.applied_ = true;
    return true;
  }
  return PlaceWith(anchor, *cam, m, remember);
}

// Apart from Place, which settled anchors leave at once.
[[gnu::noinline]] bool AnchorPass::PlaceWith(UiAnchor& anchor, Camera& cam, const CameraMap& m, bool remember) {
  Object& o = anchor.GetObject();
  Transform& t = o.GetTransform();
  Object* parent = o.Parent();
  const ParentMatrices* pm = parent ? &MatricesOf(parent).matrices : nullptr;
  const Vec3 from = t.LocalPosition();
  const Vec3 world = pm ? Vec3(pm->to_world * Vec4(from, 1.0f)) : from;
  const Vec2 fraction = AnchorSideFraction(anchor.side) + anchor.relative_offset;
  Vec3 target;
  if (m.affine) {
    const Vec2 screen = m.screen_min + fraction * m.screen_size + anchor.pixel_offset;
    const float depth = glm::dot(m.depth_row, Vec4(world, 1.0f));
    target = m.origin + m.per_x * screen.x + m.per_y * screen.y + m.per_depth * depth;
  } else {
    Vec3 screen = cam.ViewportToScreenPoint(Vec3(fraction, 0.0f));
    float depth = cam.WorldToScreenPoint(world).z;
    target = cam.ScreenToWorldPoint(Vec3(Vec2(screen) + anchor.pixel_offset, depth));
  }
  const Vec3 local = pm ? Vec3(pm->to_local * Vec4(target, 1.0f)) : target;
  t.SetLocalPosition(local);
  anchor.applied_ = true;
  // Only a placement that came out where it started is sure to come out the same way again:
  // one that moved the object starts from elsewhere next time.
  if (remember && SameBits(from, local))
    Remember(anchor, m.serial);
  else
    anchor.placed_.map = 0;
  Moved(&o);
  return true;
}

void UiAnchor::OnEnable() {
  // Cleared so that a run-once anchor is placed afresh after each enable.
  applied_ = false;
  UiRegister(this);
  Apply();
}

void UiAnchor::OnDisable() { UiUnregister(this); }

}  // namespace eng
