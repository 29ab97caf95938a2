// The tool handlers of the spa's ten steps (the step machine is in p005_scene.cpp).
#include <algorithm>
#include <charconv>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/fx/particle_system.h"
#include "engine/input/input.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/fx/skeleton_animation.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_camera.h"
#include "framework/utils/common.h"
#include "framework/utils/scene_object_utils.h"
#include "scenes/makeover/spa/p005_bubble.h"
#include "scenes/makeover/spa/p005_perfume.h"
#include "scenes/makeover/spa/p005_role.h"
#include "scenes/makeover/spa/p005_scene.h"
#include "toolkit/paint/zd_canvas.h"
#include "widgets/drag_object.h"
#include "widgets/trays/tray_container.h"

namespace {
// Seconds a bubble takes to swell from nothing to full size.
constexpr float kBubbleGrow = 0.2f;

// Gives the hits in whatever order the physics world returns them. The shower step sorts them
// because it needs the nearest bubble; the shampoo and perfume steps only look for a name and can
// use them as they come.
std::vector<eng::RaycastHit> HitsOf(eng::Runtime& rt, const eng::Ray& ray) {
  return eng::PhysicsWorld::Of(rt).RaycastAll(ray);
}

bool Named(const eng::RaycastHit& h, std::string_view name) { return h.object && h.object->GetName() == name; }

void SetSkeleton(DragObject* sender, const char* animation) {
  // A null sender, or a tool without a skeleton, is passed over quietly.
  if (auto* anim = sender ? sender->GetObject().GetComponent<eng::SkeletonAnimation>() : nullptr)
    anim->SetAnimationName(animation);
}
}  // namespace

// --- step 0: shampoo ---

void P005Scene::SpawnBubble(eng::Vec3 at, float r) {
  // Used by the shampoo stroke, with a random size from 0.6 to 1.0. The bubble is parented under
  // mBubbleRoot, placed in world space and then grown from scale zero.
  eng::Object* root = mBubbleRoot.Get();
  eng::Object* bubble = YxUtilsSceneObjects::InstantiatePrefab(kBubbleTemplate, root, true);
  if (!bubble) {
    // Without the prefab a bare object stands in. It needs the sphere collider, since the later
    // steps find bubbles by casting a ray at them.
    Missing("template \"" + std::string(kBubbleTemplate) + "\"");
    bubble = GetRuntime().CreateObject("bubble");
    if (root) bubble->SetParent(root, false);
    bubble->AddComponent<eng::SphereCollider>();
  }
  // The shampoo and shower handlers recognise a bubble by this exact name, so a change here must
  // be made in both.
  bubble->SetName("bubble");
  bubble->GetTransform().SetPosition(at);
  bubble->GetTransform().SetLocalScale(eng::Vec3(0.0f));
  eng::Ref<eng::Object> ref(bubble);
  // P005Bubble, which the shower step looks up to pop a bubble, is attached when the growth ends.
  // The Ref covers a bubble destroyed before that moment.
  eng::TweenManager::Of(GetRuntime()).Scale(bubble, r, kBubbleGrow).OnComplete([ref] {
    if (ref) ref->AddComponent<P005Bubble>();
  });
  // This adds up sizes and does not count bubbles, and it grows at once, before the tween has run.
  // With strokes adding 0.6 to 1.0 each, the goal of 45 takes roughly 45 bubbles at the largest
  // size and 75 at the smallest.
  mHairBubbleCount += r;
}

bool P005Scene::OnHairBubbleTouchBegin(DragObject*) {
  BeginStandard();
  return false;
}

bool P005Scene::OnHairBubbleMoving(DragObject* sender, eng::Vec2) {
  eng::Ray ray;
  if (WorkingRay(sender, ray)) {
    const auto hits = HitsOf(GetRuntime(), ray);
    // A bubble anywhere along the ray blocks a new one, whatever its depth, so holding the tool
    // still does not pile bubbles on one spot.
    const bool overBubble = std::any_of(hits.begin(), hits.end(), [](const auto& h) { return Named(h, "bubble"); });
    const auto hair = std::find_if(hits.begin(), hits.end(), [](const auto& h) { return Named(h, "hair_Collider"); });
    if (!overBubble && hair != hits.end()) {
      SetSkeleton(sender, "aniOpen01");
      // Each new bubble cancels the pending OnShampoo and sets it again, so it runs half a second
      // after the last bubble of a stroke and not once per bubble.
      CancelInvoke("OnShampoo");
      Invoke("OnShampoo", 0.5f);
      eng::LogInfo("HairBubbleCount = " + std::to_string(mHairBubbleCount));
      Common::PlaySoundEffect("P005:003");
      SpawnBubble(hair->point, GetRuntime().GetRandom().Range(0.6f, 1.0f));
    }
  }
  // Checked on every move, even one that placed no bubble. CurFinished keeps later moves from
  // finishing the step a second time.
  if (mHairBubbleCount >= static_cast<float>(mHairBubbleMaxNum) && !CurFinished()) FinishStep();
  return false;
}

bool P005Scene::OnHairBubbleTouchEnd(DragObject* sender) {
  EndStandard();
  SetSkeleton(sender, "aniOpen03");
  return false;
}

bool P005Scene::OnHairBubbleGoback(DragObject* sender) {
  // Only a finished step gives up the hair collider; a tool that flies home early leaves it there
  // for the next try.
  if (CurFinished() && mRole) mRole->RemovePartCollider("hair");
  GobackStandard(sender, true);
  return false;
}

// --- step 1: shower ---

bool P005Scene::OnHairWaterTouchBegin(DragObject* sender) {
  BeginStandard();
  // The starting number is taken on the first touch only, with -1 meaning not yet taken. Taking it
  // again on a later touch would make the rinsed share fall back to zero.
  if (mRinseStartBubbles < 0) mRinseStartBubbles = BubblesLeft();
  PlayChild(sender, "water", true);
  Common::PlaySoundEffect("Particles:water");
  return false;
}

bool P005Scene::OnHairWaterMoving(DragObject* sender, eng::Vec2) {
  Tilt(sender, mReferHairWater);
  eng::Ray ray;
  if (WorkingRay(sender, ray)) {
    auto hits = HitsOf(GetRuntime(), ray);
    // The ray can pass through several bubbles. Sorting by distance makes the search below pick
    // the one nearest the camera, so they pop from front to back.
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
    const auto bubble = std::find_if(hits.begin(), hits.end(), [](const auto& h) { return Named(h, "bubble"); });
    if (bubble != hits.end()) {
      if (eng::Object* water = mHairWaterCollider.Get()) water->GetTransform().SetPosition(bubble->point);
      // The water collider is put on the bubble to strike it; strike it here as well, so the
      // pop does not wait on a contact pair the physics step may report a step later.
      if (auto* b = bubble->object->GetComponent<P005Bubble>()) b->Pop();
    }
  }
  // Rinsed share of the bubbles there were when the step began, kept within 0..1.
  const int n = BubblesLeft();
  const float total = static_cast<float>(std::max(mRinseStartBubbles, 0));
  // With 60 bubbles at the start and 15 left, this is 1 - 15/60 = 0.75. A start of zero counts as
  // fully rinsed, which also avoids a division by zero.
  const float rinsed = total > 0.0f ? std::clamp(1.0f - static_cast<float>(n) / total, 0.0f, 1.0f) : 1.0f;
  if (eng::Material* m = mHairMaterial.Get()) m->SetFloat("_Lerp_01", rinsed);
  // This stands outside the ray test, so with no bubbles at all the first move of the shower
  // finishes the step, wherever it points.
  if (n == 0 && !CurFinished()) FinishStep();
  return false;
}

bool P005Scene::OnHairWaterTouchEnd(DragObject* sender) {
  EndStandard();
  PlayChild(sender, "water", false);
  Common::StopSoundEffect("Particles:water");
  return false;
}

bool P005Scene::OnHairWaterGoback(DragObject* sender) {
  GobackStandard(sender, true);
  return false;
}

// --- step 2: dryer ---

bool P005Scene::OnHairDryTouchBegin(DragObject* sender) {
  BeginStandard();
  eng::Material* m = mHairMaterial.Get();
  // Drying progress is kept in the material itself, from 0 to 1, and so carries over from one
  // touch to the next. A missing material reads as 1, which leads to the branch that finishes the
  // step at once.
  const float v = m ? m->GetFloat("_Lerp_02") : 1.0f;
  if (!CurFinished()) {
    if (1.0f - v > kDoneEpsilon) {
      if (mRole) mRole->SetAnimatorByParam("Drier", true);
      eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
      // The material serves as the tween's id, here and in OnHairDryTouchEnd. Killing by it first
      // means two tweens never drive the same value.
      tweens.Kill(m, eng::TweenMatch::Id);
      eng::Ref<eng::Material> mat(m);
      eng::Ref<P005Scene> self(this);
      // The time shrinks with the work left, so the hair dries at the same speed after a pause:
      // resuming at 0.4 leaves 0.6 * 5 = 3 seconds.
      tweens.Value<float>([mat](float x) { if (mat) mat->SetFloat("_Lerp_02", x); }, v, 1.0f, (1.0f - v) * kDryTime)
          .SetEase(eng::Ease::Linear)
          .SetId(m)
          .OnComplete([self] { if (self) self->FinishStep(); });
    } else {
      // Lifted in the tween's last moment: the hair is dry, so the touch finishes the step.
      if (m) m->SetFloat("_Lerp_02", 1.0f);
      FinishStep();
    }
  }
  PlayChild(sender, "blower", true);
  Common::PlaySoundEffect("Particles:blower");
  return false;
}

bool P005Scene::OnHairDryMoving(DragObject* sender, eng::Vec2) {
  // Moving only tilts the dryer. Progress comes from the tween started on touch, so holding the
  // tool still dries the hair just as well.
  Tilt(sender, mReferHairDry);
  return false;
}

bool P005Scene::OnHairDryTouchEnd(DragObject* sender) {
  EndStandard();
  if (mRole) mRole->SetAnimatorByParam("Drier", false);
  // Stops the drying where it stands; the next touch reads that value and goes on from it.
  if (eng::Material* m = mHairMaterial.Get()) eng::TweenManager::Of(GetRuntime()).Kill(m, eng::TweenMatch::Id);
  PlayChild(sender, "blower", false);
  Common::StopSoundEffect("Particles:blower");
  return false;
}

bool P005Scene::OnHairDryGoback(DragObject* sender) {
  GobackStandard(sender, true);
  return false;
}

// --- steps 3, 5 and 7: the paint releases bake the canvas, the base of the next touch ---

void P005Scene::ReleasePaint(ZdCanvas* canvas, eng::Texture2D* save, bool& isSaved) {
  EndStandard();
  // isSaved refers to the caller's own flag, so beard and face keep separate records. With no
  // canvas the flag stays as it was, and the next PreparePaint is not told of a saved texture that
  // was never written.
  if (canvas) {
    canvas->SaveResultToTexture(save);
    isSaved = true;
  }
  EndPaintRelease();
}

// --- step 3: beard foam ---

bool P005Scene::OnBubbleBrushTouchBegin(DragObject* sender) {
  BeginStandard();
  PreparePaint(sender, mBeardCanvas.Get(), mBeardIsSaved, mBeardSaveTexture.Get());
  return false;
}

bool P005Scene::OnBubbleBrushMoving(DragObject* sender, eng::Vec2) {
  Paint(sender, mBeardCanvas.Get(), {1.0f, 1.0f}, "P005:002", PaintGoal(E_P005State::BeardBubbles));
  return false;
}

bool P005Scene::OnBubbleBrushTouchEnd(DragObject*) {
  ReleasePaint(mBeardCanvas.Get(), mBeardSaveTexture.Get(), mBeardIsSaved);
  return false;
}

bool P005Scene::OnBubbleBrushGoback(DragObject* sender) {
  if (GobackStandard(sender, false)) GobackPaint(mBeardCanvas.Get(), mBeardIsSaved, mBeardSaveTexture.Get());
  return false;
}

// --- step 4: razor ---

bool P005Scene::OnRazorTouchBegin(DragObject*) {
  BeginStandard();
  return false;
}

bool P005Scene::OnRazorMoving(DragObject* sender, eng::Vec2) {
  // The razor strokes the same canvas as the foam brush, with a brush stretched to 1.2 by 2.0. Its
  // touch handlers call neither PreparePaint nor ReleasePaint.
  Tilt(sender, mReferMustache);
  Paint(sender, mBeardCanvas.Get(), {1.2f, 2.0f}, "P005:004", PaintGoal(E_P005State::BeardClean));
  return false;
}

bool P005Scene::OnRazorTouchEnd(DragObject*) {
  EndStandard();
  return false;
}

bool P005Scene::OnRazorGoback(DragObject* sender) {
  if (GobackStandard(sender, true)) {
    if (mRole) {
      mRole->SetAnimatorByParam("Show", true);
      if (eng::Object* beard = YxUtilsSceneObjects::FindGameObjectByName(&mRole->GetObject(), "mustache"))
        beard->SetActive(false);
    }
  }
  return false;
}

// --- step 5: face cleanser ---

bool P005Scene::OnCleanserTouchBegin(DragObject* sender) {
  if (mRole) mRole->RefreshMeshCollider("mask");
  BeginStandard();
  // The cleanser jumps under the finger.
  eng::UiCamera* ui = eng::UiCamera::Main(GetRuntime());
  eng::Object* parent = sender ? sender->GetObject().Parent() : nullptr;
  // A parent can only come from a valid sender, so the block uses the sender without another
  // check. If the UI camera or parent is missing, the tool stays where it is and painting is still
  // prepared.
  if (ui && ui->GetCamera() && parent) {
    const eng::Vec2 px = GetRuntime().Service<eng::Input>().PointerPosition();
    // Converts the pointer from pixels to world space through the UI camera, then into the
    // parent's local space. Zeroing z keeps the tool in the parent's plane, and SetRealPos
    // receives the same point, so the two positions agree.
    eng::Vec3 local = parent->GetTransform().InverseTransformPoint(ui->GetCamera()->ScreenToWorldPoint(eng::Vec3(px, 0.0f)));
    local.z = 0.0f;
    sender->GetObject().GetTransform().SetLocalPosition(local);
    sender->SetRealPos(local);
  }
  PreparePaint(sender, mFacialmaskCanvas.Get(), mFacialmaskIsSaved, mFacialmaskSaveTexture.Get());
  return false;
}

bool P005Scene::OnCleanserMoving(DragObject* sender, eng::Vec2) {
  Paint(sender, mFacialmaskCanvas.Get(), {1.0f, 1.0f}, "P005:005", PaintGoal(E_P005State::CleanserPaint));
  return false;
}

bool P005Scene::OnCleanserTouchEnd(DragObject*) {
  ReleasePaint(mFacialmaskCanvas.Get(), mFacialmaskSaveTexture.Get(), mFacialmaskIsSaved);
  return false;
}

bool P005Scene::OnCleanserGoback(DragObject* sender) {
  if (GobackStandard(sender, false))
    GobackPaint(mFacialmaskCanvas.Get(), mFacialmaskIsSaved, mFacialmaskSaveTexture.Get());
  return false;
}

// --- step 6: face rinse ---

bool P005Scene::OnCleanserCleanTouchBegin(DragObject* sender) {
  BeginStandard();
  PlayChild(sender, "water", true);
  Common::PlaySoundEffect("Particles:water");
  return false;
}

bool P005Scene::OnCleanserCleanMoving(DragObject* sender, eng::Vec2) {
  Tilt(sender, mReferFace);
  // No stroke sound is passed, because the water sound started on touch plays until the release.
  Paint(sender, mFacialmaskCanvas.Get(), {2.2f, 2.2f}, nullptr, PaintGoal(E_P005State::CleanserClean));
  return false;
}

bool P005Scene::OnCleanserCleanTouchEnd(DragObject* sender) {
  EndStandard();
  PlayChild(sender, "water", false);
  Common::StopSoundEffect("Particles:water");
  return false;
}

bool P005Scene::OnCleanserCleanGoback(DragObject* sender) {
  if (GobackStandard(sender, true)) {
    if (mRole) mRole->SetAnimatorByParam("CloseEyes", false);
    // The mask step paints on this same canvas. Setting both textures to the clean one, clearing
    // the canvas and dropping the saved flag keep the baked cleanser from becoming the base of the
    // mask.
    if (ZdCanvas* c = mFacialmaskCanvas.Get()) {
      const std::string clean = std::string(kTexturePath) + "clean";
      c->SetOriginTexture(clean);
      c->SetTargetTexture(clean);
      c->Clear();
    }
    mFacialmaskIsSaved = false;
  }
  return false;
}

// --- step 7: face mask ---

bool P005Scene::OnMaskTouchBegin(DragObject* sender) {
  BeginStandard();
  PreparePaint(sender, mFacialmaskCanvas.Get(), mFacialmaskIsSaved, mFacialmaskSaveTexture.Get());
  return false;
}

bool P005Scene::OnMaskMoving(DragObject* sender, eng::Vec2) {
  Paint(sender, mFacialmaskCanvas.Get(), {3.0f, 3.0f}, "P005:005", PaintGoal(E_P005State::FacialmaskPaint));
  return false;
}

bool P005Scene::OnMaskTouchEnd(DragObject*) {
  ReleasePaint(mFacialmaskCanvas.Get(), mFacialmaskSaveTexture.Get(), mFacialmaskIsSaved);
  return false;
}

bool P005Scene::OnMaskGoback(DragObject* sender) {
  if (!GobackStandard(sender, false)) return false;
  ZdCanvas* c = mFacialmaskCanvas.Get();
  eng::Ref<eng::Material> mat(c ? c->CanvasMaterial() : nullptr);
  // Fades the mask out from its present alpha over three seconds. InCubic starts slowly: halfway
  // through, only 0.5^3 = 0.125 of the change is done, so an alpha of 1 is still 0.875.
  if (mat)
    eng::TweenManager::Of(GetRuntime())
        .Alpha({mat.Get(), [mat] { return mat->GetColor("_Color"); },
                [mat](eng::Color col) { if (mat) mat->SetColor("_Color", col); }},
               0.0f, 3.0f)
        .SetEase(eng::Ease::InCubic);
  return false;
}

// --- step 8: perfume ---

bool P005Scene::OnPerfumeTouchBegin(DragObject*) {
  BeginStandard();
  return false;
}

bool P005Scene::OnPerfumeMoving(DragObject* sender, eng::Vec2) {
  P005Perfume* bottle = sender ? sender->GetObject().GetComponent<P005Perfume>() : nullptr;
  bool onTarget = false;
  eng::Ray ray;
  // Spray, sound and bottle all follow this one test, made anew on each move. Once the step is
  // finished the ray is not cast, so the next move turns all three off. FinishStep is not called
  // from here.
  if (!CurFinished() && WorkingRay(sender, ray)) {
    const auto hits = HitsOf(GetRuntime(), ray);
    onTarget = std::any_of(hits.begin(), hits.end(), [](const auto& h) { return Named(h, "PerfumeCollider"); });
  }
  PlayChild(sender, "perfume", onTarget);
  if (onTarget) {
    // Moves come in quick succession; asking first keeps the sound from starting over on each one.
    if (!Common::IsPlaySoundEffect("Particles:perfume")) Common::PlaySoundEffect("Particles:perfume");
  } else {
    Common::StopSoundEffect("Particles:perfume");
  }
  if (bottle) bottle->SetPerfumeEnable(onTarget);
  return false;
}

bool P005Scene::OnPerfumeTouchEnd(DragObject* sender) {
  EndStandard();
  // No further move will come to switch the spray off, so the release does it, even when the
  // bottle is still over the target.
  if (auto* bottle = sender ? sender->GetObject().GetComponent<P005Perfume>() : nullptr) bottle->SetPerfumeEnable(false);
  PlayChild(sender, "perfume", false);
  Common::StopSoundEffect("Particles:perfume");
  EndPaintRelease();
  return false;
}

bool P005Scene::OnPerfumeGoback(DragObject* sender) {
  GobackStandard(sender, false);
  return false;
}

// --- step 9: skin colour ---

bool P005Scene::OnSkinTouchBegin(DragObject*) {
  BeginStandard();
  // Touching a swatch is enough to mark the tray finished; there is no goal to reach as in the
  // other steps.
  if (TrayContainer* t = Current()) t->mIsFinish = true;
  return false;
}

bool P005Scene::OnSkinMoving(DragObject*, eng::Vec2) { return false; }

bool P005Scene::OnSkinTouchEnd(DragObject* sender) {
  EndStandard();
  const std::string name = sender ? sender->GetObject().GetName() : std::string();
  int n = 0;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
  // The whole name must be a number from 1 to 4. "3" passes, while "3a" stops short of the end,
  // "7" is out of range and an empty name fails to parse.
  if (ec == std::errc() && end == name.data() + name.size() && n >= 1 && n <= 4) {
    if (mRole) mRole->ChangeSkin(n);
  } else {
    Missing("skin number in the swatch name \"" + name + "\"");
  }
  if (eng::ParticleSystem* p = mColorParticle.Get()) p->Play();
  Common::PlaySoundEffect("Particles:color");
  // Reached for a badly named swatch too, so a naming mistake cannot hold back the last heart.
  if (CurFinished() && !NextShown()) SendTenthHeart();
  return false;
}

bool P005Scene::OnSkinGoback(DragObject*) {
  // This is the last step, so GobackStandard is not called; the hint finger simply comes back and
  // another swatch can be tried.
  if (TrayContainer* t = Current()) t->SetFingerTipEnable(true);
  return false;
}
