#include "engine/ui/ui_anchor.h"

#include <algorithm>
#include <atomic>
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
  if (run_only_once && applied_) return;
  pass.Place(*this);
}

namespace {
// Serials of parents' matrices, one count for the whole process: an anchor never mistakes one
// pass's serial for another's, whichever layout it last met. (Camera maps take their camera's
// pose serial, which is unique in the same way.)
std::uint64_t NextSerial() {
  static std::atomic<std::uint64_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed) + 1;
}
}  // namespace

AnchorPass::AnchorPass(Runtime& rt, Carried* carried)
    : carried_(carried ? *carried : own_), carries_(carried != nullptr), pass_(++carried_.passes) {
  carried_.used.clear();
  UiCamera::List(rt, carried_.cameras);
}

AnchorPass::~AnchorPass() {
  // Only the cameras and parents of this pass stay: one that went takes its entry with it.
  std::swap(carried_.kept, carried_.used);
  std::erase_if(carried_.parents, [this](const auto& e) { return e.second.pass != pass_; });
}

inline Camera* AnchorPass::CameraFor(const UiAnchor& anchor) {
  if (Camera* c = anchor.ui_camera.Get()) return c;
  const unsigned layer = static_cast<unsigned>(anchor.GetObject().Layer());
  if (layers_looked_up_ & (1u << layer)) return layer_cameras_[layer];
  return FindLayerCamera(layer);
}

Camera* AnchorPass::FindLayerCamera(unsigned layer) {
  Camera* found = nullptr;
  for (UiCamera* ui : carried_.cameras)
    if (ui->event_type == UiEventType::UI && ((static_cast<unsigned>(ui->GetCamera()->culling_mask) >> layer) & 1u)) {
      found = ui->GetCamera();
      break;
    }
  layers_looked_up_ |= 1u << layer;
  layer_cameras_[layer] = found;
  return found;
}

const AnchorPass::CameraMap& AnchorPass::MapOf(Camera* cam) {
  for (const KeptMap& k : carried_.used)
    if (k.camera == cam) return k.map;
  const std::uint64_t pose = cam->PoseSerial();
  for (const KeptMap& k : carried_.kept)
    if (k.camera == cam && k.map.serial == pose) return carried_.used.emplace_back(k).map;

  CameraMap m;
  m.serial = pose;
  m.screen_min = Vec2(cam->ViewportToScreenPoint(Vec3(0.0f)));
  m.screen_size = Vec2(cam->ViewportToScreenPoint(Vec3(1.0f, 1.0f, 0.0f))) - m.screen_min;
  const Mat4 p = cam->ProjectionMatrix();
  m.affine = p[0][3] == 0.0f && p[1][3] == 0.0f && p[2][3] == 0.0f && p[3][3] == 1.0f;
  if (m.affine) {
    // Measured across the whole view, so rounding spreads thin.
    const Vec2 size = glm::max(m.screen_size, Vec2(1.0f));
    const float span = std::max(1.0f, std::abs(cam->far_clip - cam->near_clip));
    const ScreenToWorldMap to_world(*cam);
    const Vec3 corner = to_world(Vec3(m.screen_min, 0.0f));
    m.per_x = (to_world(Vec3(m.screen_min + Vec2(size.x, 0.0f), 0.0f)) - corner) / size.x;
    m.per_y = (to_world(Vec3(m.screen_min + Vec2(0.0f, size.y), 0.0f)) - corner) / size.y;
    m.per_depth = (to_world(Vec3(m.screen_min, span)) - corner) / span;
    m.origin = corner - m.per_x * m.screen_min.x - m.per_y * m.screen_min.y;
    m.depth_row = glm::row(cam->WorldToCameraMatrix(), 2);
  }
  return carried_.used.emplace_back(KeptMap{cam, m}).map;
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
    const ParentMatrices now{t.LocalToWorldMatrix(), t.WorldToLocalMatrix()};
    const bool same = kept.serial != 0 && SameBits(now.to_world, kept.matrices.to_world) &&
                      SameBits(now.to_local, kept.matrices.to_local);
    if (!same) kept.serial = NextSerial();
    kept.pass = pass_;
    kept.matrices = now;
  }
  return kept;
}

void AnchorPass::Moved(Object* object) {
  // Matrices of the moved object and of anything below it no longer hold. Only parents are
  // asked for, so a moved leaf (the usual anchored widget) makes none stale: the look at every
  // kept parent is left to the objects that have children.
  if (object->ChildCount() == 0) return;
  for (auto& [parent, kept] : carried_.parents)
    if (kept.pass == pass_ && parent->IsChildOf(object)) kept.pass = 0;
}

namespace {
// Whether placing the anchor again would leave it where it is: its last placement came out
// where it started and nothing it was made from has changed since.
bool Settled(const AnchorPass::Placement& last, std::uint64_t map, std::uint64_t parent, const UiAnchor& anchor,
             Vec3 from) {
  return last.map == map && last.parent == parent && last.side == anchor.side && SameBits(last.from, last.to) &&
         SameBits(from, last.to) && SameBits(last.pixel_offset, anchor.pixel_offset) &&
         SameBits(last.relative_offset, anchor.relative_offset);
}
}  // namespace

bool AnchorPass::Place(UiAnchor& anchor) {
  Camera* cam = CameraFor(anchor);
  if (!cam) return false;
  const CameraMap& m = MapOf(cam);
  Object& o = anchor.GetObject();
  Transform& t = o.GetTransform();
  Object* parent = o.Parent();
  const StampedMatrices* stamped = parent ? &MatricesOf(parent) : nullptr;
  const ParentMatrices* pm = stamped ? &stamped->matrices : nullptr;
  const std::uint64_t parent_serial = stamped ? stamped->serial : 0;
  const bool remember = carries_ && m.affine;
  const Vec3 from = t.LocalPosition();
  if (remember && Settled(anchor.placed_, m.serial, parent_serial, anchor, from)) {
    anchor.applied_ = true;
    return true;
  }
  const Vec3 world = pm ? Vec3(pm->to_world * Vec4(from, 1.0f)) : from;
  const Vec2 fraction = AnchorSideFraction(anchor.side) + anchor.relative_offset;
  Vec3 target;
  if (m.affine) {
    const Vec2 screen = m.screen_min + fraction * m.screen_size + anchor.pixel_offset;
    const float depth = glm::dot(m.depth_row, Vec4(world, 1.0f));
    target = m.origin + m.per_x * screen.x + m.per_y * screen.y + m.per_depth * depth;
  } else {
    Vec3 screen = cam->ViewportToScreenPoint(Vec3(fraction, 0.0f));
    float depth = cam->WorldToScreenPoint(world).z;
    target = cam->ScreenToWorldPoint(Vec3(Vec2(screen) + anchor.pixel_offset, depth));
  }
  const Vec3 local = pm ? Vec3(pm->to_local * Vec4(target, 1.0f)) : target;
  t.SetLocalPosition(local);
  anchor.applied_ = true;
  if (remember)
    anchor.placed_ = {m.serial, parent_serial, anchor.side, anchor.pixel_offset, anchor.relative_offset, from, local};
  else
    anchor.placed_.map = 0;
  Moved(&o);
  return true;
}

void UiAnchor::OnEnable() {
  applied_ = false;
  UiRegister(this);
  Apply();
}

void UiAnchor::OnDisable() { UiUnregister(this); }

}  // namespace eng
