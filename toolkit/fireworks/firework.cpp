/*
 * Launches pooled rockets from two triggers: the repeating timer through Step and a tap through
 * OnTouchAreaEnd. Both get a prepared rocket from CreateParaMove and then call Shoot on it with
 * the target point, so a rocket is set up before it flies. mRockets remembers what was spawned,
 * and Collect uses it to hand finished rockets back before the next launch is counted. OnStart
 * does the wiring: touch handler, timer, tip object and the pool's rocket template.
 */
#include "toolkit/fireworks/firework.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/fx/object_pool.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/res/instantiate.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_touch_dispatch.h"
#include "framework/behaviours/active_object.h"
#include "framework/timers/schedule.h"
#include "framework/utils/game_utils.h"
#include "framework/utils/game_utils_checks.h"
#include "framework/utils/scene_object_utils.h"
#include "toolkit/particles/parabola_move.h"
#include "widgets/drag_object.h"

using eng::Vec3;

namespace {
constexpr const char* kShootKey = "shoot";
}  // namespace

void Firework::Describe(eng::TypeBuilder<Firework>& b) {
  b.Field("shootPosition", &Firework::shootPosition)
      .Field("randomPosition", &Firework::randomPosition)
      .Field("boomParticle", &Firework::boomParticle)
      .Field("refParticle", &Firework::refParticle)
      .Field("clickParticle", &Firework::clickParticle)
      .Field("manualShootTime", &Firework::manualShootTime)
      .Field("autoShootTime", &Firework::autoShootTime);
}

void Firework::OnStart() {
  GameUtilsChecks::ASSERT(shootPosition.Get() != nullptr, "shootPosition null");
  GameUtilsChecks::ASSERT(refParticle.Get() != nullptr, "refParticle null");
  GameUtilsChecks::ASSERT(!randomPosition.empty(), "randomPosition null");
  GameUtilsChecks::ASSERT(!boomParticle.empty(), "boomParticle null");
  GameUtilsChecks::ASSERT(static_cast<bool>(clickParticle), "clickParticle null");
  // The handlers hold a Ref and test it on each call, because the touch area and the timer can
  // outlive this component.
  eng::Ref<Firework> self(this);
  if (auto* area = GetObject().GetComponent<DragObject>()) {
    area->OnTouchEnd.Add([self](DragObject* sender) { return self ? self->OnTouchAreaEnd(sender) : false; });
    area->CanDragMove = false;
    area->NoTouchEffect = true;
  } else {
    GameUtilsChecks::ASSERT(false, "Firework needs a DragObject for its touch area");
  }
  Schedule::schedule(&GetObject(), [self](float elapsed) {
    if (self) self->Step(elapsed);
  });
  if (ActiveObject* registry = ActiveObject::Instance()) registry->ActiveGameObject(kTipName);
  // Content carries the rocket as the pool's inactive child; the pool learns it here.
  if (eng::ObjectPool* pool = eng::ObjectPool::Find(GetRuntime(), kPoolName)) {
    if (!pool->HasTemplate(kRocketName))
      if (eng::Object* original = pool->GetObject().FindChild(kRocketName)) pool->AddTemplate(original);
  }
}

// Fires once for each interval that has passed in the total elapsed time. With autoShootTime = 10
// and no shots yet, a call with elapsed = 25 fires for 10 and 20 and leaves mShots at 2. A shot
// counts even if no rocket could be had, so it is not made up later. The early return for an
// interval of 0 also matters to the loop, which would otherwise never end.
void Firework::Step(float elapsed) {
  if (autoShootTime <= 0.0f) return;
  // The next whole multiple of the interval; float sums may land a hair below it.
  while (elapsed + 1e-4f >= autoShootTime * static_cast<float>(mShots + 1)) {
    ++mShots;
    if (ParabolaMove* rocket = CreateParaMove(true)) rocket->Shoot(GetRandomPosition());
  }
}

// Drops references to rockets that are gone, keeps active ones, and despawns and drops the
// inactive ones. The IsSpawned test keeps a rocket that is already back in the pool from being
// despawned again.
void Firework::Collect() {
  eng::ObjectPool* pool = eng::ObjectPool::Find(GetRuntime(), kPoolName);
  std::erase_if(mRockets, [pool](const eng::Ref<eng::Object>& r) {
    eng::Object* o = r.Get();
    if (o == nullptr) return true;
    if (o->ActiveSelf()) return false;
    if (pool != nullptr && pool->IsSpawned(o)) pool->Despawn(o);
    return true;
  });
}

// Counts what the pool has handed out, so a finished rocket is included until the next
// CreateParaMove collects it.
int Firework::RocketsInFlight() const {
  eng::ObjectPool* pool = eng::ObjectPool::Find(GetRuntime(), kPoolName);
  return pool ? pool->SpawnedCount() : 0;
}

ParabolaMove* Firework::CreateParaMove(bool playSound) {
  Collect();
  eng::ObjectPool* pool = eng::ObjectPool::Find(GetRuntime(), kPoolName);
  if (!GameUtilsChecks::ASSERT(pool != nullptr, "Firework: no object pool \"FireworkPool\"")) return nullptr;
  // The test runs before the spawn: with 10 out an eleventh still starts, with 11 the launch is
  // refused. Collect must come first, or finished rockets would use up the cap.
  if (pool->SpawnedCount() > kMostRockets) return nullptr;
  eng::AssetRef<eng::TemplateAsset> boom;
  if (!boomParticle.empty()) boom = GameUtilsChecks::RandomListNotRepeat(boomParticle, randomHashSet);
  eng::Object* rocket = pool->Spawn(kRocketName);
  if (rocket == nullptr) return nullptr;
  // Recorded before the component check, so that Collect can also return a rocket that turns out
  // to have no ParabolaMove.
  mRockets.emplace_back(rocket);
  if (eng::Object* at = shootPosition.Get())
    rocket->GetTransform().SetPositionAndRotation(at->GetTransform().Position(), at->GetTransform().Rotation());
  auto* move = rocket->GetComponent<ParabolaMove>();
  if (move == nullptr) {
    GameUtilsChecks::ASSERT(false, "Losing Parabola", true);
    return nullptr;
  }
  move->particleBoom = boom;
  move->playSound = playSound;
  return move;
}

// Markers 0 and 1 bound x, 2 and 0 bound y, 2 and 3 bound z, in either order. Coordinates are cut
// to whole numbers first, so x markers at -3.7 and 5.2 give the range -3 to 5. The markers' local
// positions are read as local to this object, and the drawn point is then taken to world space. A
// missing marker counts as the local origin.
Vec3 Firework::GetRandomPosition() {
  if (randomPosition.size() < 4) {
    GameUtilsChecks::ASSERT(false, "Firework: randomPosition needs four markers");
    return GetTransform().Position();
  }
  Vec3 m[4];
  for (int i = 0; i < 4; ++i) {
    const eng::Object* o = randomPosition[static_cast<std::size_t>(i)].Get();
    const Vec3 p = o ? o->GetTransform().LocalPosition() : Vec3(0.0f);
    m[i] = Vec3(std::trunc(p.x), std::trunc(p.y), std::trunc(p.z));
  }
  const auto draw = [](float a, float b) {
    const int lo = static_cast<int>(std::min(a, b));
    const int hi = static_cast<int>(std::max(a, b));
    return static_cast<float>(GameUtilsChecks::RandomInt(lo, hi));
  };
  const Vec3 local(draw(m[0].x, m[1].x), draw(m[2].y, m[0].y), draw(m[2].z, m[3].z));
  return GetTransform().TransformPoint(local);
}

bool Firework::OnTouchAreaEnd(DragObject*) {
  if (!YxUtilsSceneObjects::CanClick(kShootKey, manualShootTime)) return false;
  eng::Runtime& rt = GetRuntime();
  const eng::TouchRecord* rec = eng::UiSystem::Of(rt).Touches().CurrentTouch();
  eng::Camera* camera = eng::Camera::Main(rt);
  if (rec == nullptr || camera == nullptr) return false;
  auto hit = eng::PhysicsWorld::Of(rt).Raycast(camera->ScreenPointToRay(rec->pos));
  // The hit is matched by name, not by identity, so the collider's object must carry the same name
  // as this one.
  if (!hit || !hit->object || hit->object->GetName() != GetName()) return false;
  if (ParabolaMove* rocket = CreateParaMove(false)) rocket->Shoot(hit->point);
  if (clickParticle) {
    if (eng::Object* click = eng::Instantiate(rt, *clickParticle.Get(), &GetObject()))
      click->GetTransform().SetPosition(hit->point);
  }
  // Sent even when no rocket was available. The name is "Stop" plus kTipName, the form under which
  // a Flash registers its stop event for a target called "FireTip".
  if (GameUtils* utils = GameUtils::Instance()) utils->invokEvent("StopFireTip");
  return false;
}
