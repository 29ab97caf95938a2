/*
 * Drives the spa makeover as a row of ten steps, each with its own tray of tools. Initialize looks
 * up the scene objects and wires each tray's touch events to that step's handlers; OnLoaded
 * refreshes the prince's colliders and enters the first step. From then on a tray slides in, the
 * player works, FinishStep marks the tray done, and the tool's return schedules ChangeNextState,
 * which sends a heart and swaps trays. mCurState selects the current tray, so the shared helpers
 * act on whichever step is active. Missing objects are logged and worked around instead of
 * stopping the scene.
 */
#include "scenes/makeover/spa/p005_scene.h"

#include <algorithm>

#include "characters/animation/random_idle_controller.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/skeleton_animation.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_collider.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/tween/tween_manager.h"
#include "framework/storage/game_progress_data.h"
#include "framework/utils/common.h"
#include "framework/utils/scene_object_utils.h"
#include "framework/utils/yx_utils.h"
#include "scenes/makeover/spa/p005_perfume.h"
#include "scenes/makeover/spa/p005_role.h"
#include "toolkit/paint/zd_canvas.h"
#include "widgets/heart_tip_dialog.h"
#include "widgets/hearts/fly_heart.h"
#include "widgets/trays/tray_container.h"

namespace {
constexpr eng::Vec3 kNextParticlesAt{0.0f, 0.0f, 60.0f};
constexpr const char* kNextParticles = "Particles/home/fangshe";
}  // namespace

void P005Scene::Describe(eng::TypeBuilder<P005Scene>& b) {
  // Invoke and CancelInvoke find ChangeNextState by this string, so the names must stay equal.
  b.Method("ChangeNextState", &P005Scene::ChangeNextState).Method("OnShampoo", &P005Scene::OnShampoo);
}

// Maps the offset between a tool and its target to a tilt, with the offset clamped to its range
// first. With xPos (-100, 100) and yRot (-45, 45), a target 50 to the right gives tX = (50 + 100)
// / 200 = 0.75 and a y angle of -45 + 90 * 0.75 = 22.5. The formula needs ranges symmetric about
// zero with a non-zero lower bound, since it divides by twice that bound.
eng::Vec3 P005Scene::FaceToPoint(eng::Vec3 r, eng::Vec3 o, eng::Vec2 xPos, eng::Vec2 yPos, eng::Vec2 xRot,
                                 eng::Vec2 yRot) {
  const float tX = (std::clamp(r.x - o.x, xPos.x, xPos.y) + std::abs(xPos.x)) / (2.0f * std::abs(xPos.x));
  const float tY = (std::clamp(o.y - r.y, yPos.x, yPos.y) + std::abs(yPos.x)) / (2.0f * std::abs(yPos.x));
  return {xRot.x + (xRot.y - xRot.x) * tY, yRot.x + (yRot.y - yRot.x) * tX, 0.0f};
}

float P005Scene::NextStepDelay(E_P005State step) {
  switch (step) {
    case E_P005State::BeardClean: return 0.9f;
    case E_P005State::FacialmaskPaint: return 3.2f;
    default: return 0.5f;
  }
}

float P005Scene::PaintGoal(E_P005State step) {
  switch (step) {
    case E_P005State::BeardBubbles: return 0.6f;
    case E_P005State::BeardClean: return 0.59f;
    case E_P005State::CleanserPaint: return 0.68f;
    case E_P005State::CleanserClean: return 0.5f;
    case E_P005State::FacialmaskPaint: return 0.4f;
    default: return 1.0f;
  }
}

void P005Scene::Missing(const std::string& what) {
  // Some callers run on every drag move, so each distinct text is logged once per scene.
  if (std::find(mReported.begin(), mReported.end(), what) != mReported.end()) return;
  mReported.push_back(what);
  eng::LogError(std::string(kSceneName) + ": no " + what);
}

// A null parent counts as not found, so the result of one lookup can be passed straight into the
// next without a check.
eng::Object* P005Scene::Find(eng::Object* parent, const std::string& name, bool direct) {
  eng::Object* found = nullptr;
  if (parent)
    found = direct ? YxUtilsSceneObjects::FindGameObjectByName(parent, name)
                   : YxUtilsSceneObjects::FindGameObjectByNameInAllChildren(parent, name);
  if (!found) Missing("\"" + (parent ? parent->GetName() + "/" : std::string()) + name + "\"");
  return found;
}

void P005Scene::SuperAwake() {
  MakeoverPage::SuperAwake();
  Initialize();
}

void P005Scene::SuperStart() {
  MakeoverPage::SuperStart();
  if (YxUtils::IsAdsVisible()) YxUtils::HideAds();
}

// Gives null both for an index outside the list and for a step whose tray was not found, so
// callers need one test.
TrayContainer* P005Scene::Tray(int step) const {
  return step >= 0 && step < static_cast<int>(mTrayContainer.size()) ? mTrayContainer[static_cast<std::size_t>(step)].Get()
                                                                      : nullptr;
}

TrayContainer* P005Scene::Current() const { return Tray(static_cast<int>(mCurState)); }

bool P005Scene::CurFinished() const {
  TrayContainer* t = Current();
  return t && t->mIsFinish;
}

int P005Scene::BubblesLeft() const { return mBubbleRoot ? mBubbleRoot->ChildCount() : 0; }

bool P005Scene::NextShown() const { return nextButton && nextButton->ActiveSelf(); }

// Prepares a part for painting and creates a texture of the same size to save it in. The default
// material must be set before its "_MainTex" is read for the size. Without that texture the size
// falls back to 256 x 256, and a zero side is raised to 1.
void P005Scene::SetupCanvas(eng::Object* target, eng::Ref<ZdCanvas>& canvas, eng::Ref<eng::Texture2D>& save) {
  if (!target) return;
  target->SetActive(true);
  ZdCanvas* c = target->GetOrAddComponent<ZdCanvas>();
  c->SetDefaultCanvasMaterial();
  canvas = eng::Ref<ZdCanvas>(c);
  eng::Material* m = c->CanvasMaterial();
  eng::Texture* main = m ? m->GetTexture("_MainTex") : nullptr;
  const int w = main ? main->Width() : 256;
  const int h = main ? main->Height() : 256;
  save = eng::Ref<eng::Texture2D>(eng::Texture2D::Create(GetRuntime(), std::max(w, 1), std::max(h, 1)));
}

using Handler = bool (P005Scene::*)(DragObject*);
using MoveHandler = bool (P005Scene::*)(DragObject*, eng::Vec2);
// One step's four tray callbacks, kept as member pointers so that a single loop can wire all the
// trays.
struct StepHandlers {
  Handler begin;
  MoveHandler move;
  Handler end;
  Handler back;
};
// Builds the handler names from the tool's name: P005_STEP(Razor) yields OnRazorTouchBegin,
// OnRazorMoving, OnRazorTouchEnd and OnRazorGoback.
#define P005_STEP(Tool) {&P005Scene::On##Tool##TouchBegin, &P005Scene::On##Tool##Moving, \
                         &P005Scene::On##Tool##TouchEnd, &P005Scene::On##Tool##Goback}
// The row number is the step number and the number in "TrayContainer_N", so rows must stay in step
// order. A row left out at the end would hold null member pointers, which must not be called.
static const StepHandlers kHandlers[P005Scene::kStepCount] = {
    P005_STEP(HairBubble), P005_STEP(HairWater), P005_STEP(HairDry), P005_STEP(BubbleBrush), P005_STEP(Razor),
    P005_STEP(Cleanser), P005_STEP(CleanserClean), P005_STEP(Mask), P005_STEP(Perfume), P005_STEP(Skin)};
#undef P005_STEP

// Order matters here: the trays are collected before their events are wired and before the bottles
// are looked up in tray 8, and the role exists before its parts are searched.
void P005Scene::Initialize() {
  eng::Runtime& rt = GetRuntime();
  mUiRoot = eng::Ref<eng::Object>(rt.Find("UI Root"));
  mArt = eng::Ref<eng::Object>(rt.Find("Art"));
  if (!mUiRoot) Missing("\"UI Root\"");
  if (!mArt) Missing("\"Art\"");
  eng::Object* art = mArt.Get();
  eng::Object* particles = Find(art, "ParticleContainer", true);
  if (eng::Object* prince = Find(art, "prince", true)) {
    mRole = eng::Ref<P005Role>(prince->AddComponent<P005Role>());
    if (eng::Object* p = Find(prince, "pajamas")) p->SetActive(true);
    if (eng::Object* c = Find(prince, "coat_01")) c->SetActive(false);
  }
  mEventContainer = eng::Ref<eng::Object>(Find(art, "EventTriggerContainer"));
  for (int i = 0; i < kStepCount; ++i) {
    const std::string name = "TrayContainer_" + std::to_string(i);
    eng::Object* o = Find(mUiRoot.Get(), name);
    TrayContainer* tray = o ? o->GetComponent<TrayContainer>() : nullptr;
    if (o && !tray) Missing("tray component on \"" + name + "\"");
    // An empty entry is added for a missing tray as well; skipping it would shift every later step
    // onto the wrong tray.
    mTrayContainer.emplace_back(tray);
  }
  mBubbleRoot = eng::Ref<eng::Object>(Find(art, "BubbleRoot"));

  eng::Ref<P005Scene> self(this);
  for (int i = 0; i < kStepCount; ++i) {
    TrayContainer* tray = Tray(i);
    if (!tray) continue;
    // Copied into each lambda, so the callbacks do not depend on the loop variable. They return
    // false once the scene is gone.
    const StepHandlers h = kHandlers[i];
    tray->OnTouchBegin.Add([self, h](DragObject* s) { return self && (self.Get()->*h.begin)(s); });
    tray->OnMoving.Add([self, h](DragObject* s, eng::Vec2 d) { return self && (self.Get()->*h.move)(s, d); });
    tray->OnTouchEnd.Add([self, h](DragObject* s) { return self && (self.Get()->*h.end)(s); });
    tray->OnGoBack.Add([self, h](DragObject* s) { return self && (self.Get()->*h.back)(s); });
  }
  mHairWaterCollider = eng::Ref<eng::Object>(Find(mEventContainer.Get(), "HairWaterCollider", true));

  eng::Object* prince = mRole ? &mRole->GetObject() : nullptr;
  if (eng::Object* hair = Find(prince, "hair_01")) {
    eng::Renderer* r = hair->GetComponent<eng::Renderer>();
    mHairMaterial = eng::Ref<eng::Material>(r ? r->GetMaterial() : nullptr);
  }
  if (!mHairMaterial) Missing("hair material on \"hair_01\"");
  // Creates the hair's collider object now, because UpdatePartColliderMesh in OnLoaded only
  // refills an existing one.
  if (mRole) mRole->EnablePartCollider("hair");

  // The reference points are turned into screen positions once, here; they do not follow later
  // movement of the camera or the objects.
  mReferHairWater = ReferPoint("ReferHairWater");
  mReferHairDry = ReferPoint("ReferHairDry");
  mReferMustache = ReferPoint("ReferMustache");
  mReferFace = ReferPoint("ReferFace");

  SetupCanvas(Find(prince, "mustache", true), mBeardCanvas, mBeardSaveTexture);
  SetupCanvas(Find(prince, "mask", true), mFacialmaskCanvas, mFacialmaskSaveTexture);

  mPerfumeCollider = eng::Ref<eng::Object>(Find(mEventContainer.Get(), "PerfumeCollider", true));
  for (int i = 0; i < 3; ++i) {
    // Bottles are named from 1 but stored from 0: "Perfume_1" goes into mPerfume[0].
    const std::string name = "Perfume_" + std::to_string(i + 1);
    eng::Object* bottle = Tray(8) ? Find(&Tray(8)->GetObject(), name) : nullptr;
    P005Perfume* perfume = bottle ? bottle->GetComponent<P005Perfume>() : nullptr;
    if (bottle && !perfume) Missing("perfume component on \"" + name + "\"");
    mPerfume[static_cast<std::size_t>(i)] = eng::Ref<P005Perfume>(perfume);
    if (perfume) perfume->OnPerfumeFinish.Add([self](P005Perfume* p) { if (self) self->OnPerfumeFinish(p); });
  }
  auto particle = [&](const char* name) {
    eng::Object* o = Find(particles, name, true);
    return eng::Ref<eng::ParticleSystem>(o ? o->GetComponent<eng::ParticleSystem>() : nullptr);
  };
  mColorParticle = particle("color");
  mFinishParticle = particle("finish");

  randomIdleController = eng::Ref<RandomIdleController>(GetObject().GetComponent<RandomIdleController>());
  if (RandomIdleController* idle = randomIdleController.Get())
    idle->setIsEnable(true);
  else
    Missing("idle timer on the scene object");
}

// A missing object or main camera gives the zero vector, which callers cannot tell from a real
// point at the screen's origin.
eng::Vec3 P005Scene::ReferPoint(const std::string& name) {
  eng::Object* o = Find(mArt.Get(), name);
  eng::Camera* main = eng::Camera::Main(GetRuntime());
  return o && main ? main->WorldToScreenPoint(o->GetTransform().Position()) : eng::Vec3(0.0f);
}

// Bakes the colliders again before the first step opens. The hair refills the holder made in
// Initialize, while the mask and mustache carry colliders of their own.
void P005Scene::OnLoaded() {
  MakeoverPage::OnLoaded();
  if (P005Role* role = mRole.Get()) {
    role->UpdatePartColliderMesh("hair");
    role->RefreshMeshCollider("mask");
    role->RefreshMeshCollider("mustache");
  }
  ChangeState(E_P005State::HairBubbles, 0.0f);
}

// --- the step machine ---

bool P005Scene::HasTool(int step) const {
  const TrayContainer* tray = Tray(step);
  if (!tray) return false;
  const auto& tools = tray->ControlItems();
  // The list may hold empty references, so a tray counts as having tools only if at least one
  // still points to an object.
  return std::any_of(tools.begin(), tools.end(), [](const eng::Ref<eng::Object>& t) { return bool(t); });
}

void P005Scene::EnterTray(int step, float delay) {
  eng::Ref<P005Scene> self(this);
  if (HasTool(step)) {
    // OnStateEnter waits for the slide to end, so the fingertip hint does not appear on a tray
    // still moving in.
    Tray(step)->MoveIn([self] { if (self) self->OnStateEnter(); }, delay);
    return;
  }
  // A step without its tray or tools cannot be played: it is passed over (the last one sends
  // the tenth heart), so the scene never stops there.
  Missing("tool in \"TrayContainer_" + std::to_string(step) + "/ControlRoot\"");
  // Waits as long as the slide would have taken, so a run of skipped steps still advances one at a
  // time.
  Invoke("ChangeNextState", TrayContainer::kSlideTime + delay);
}

// The very first entry only plays sounds and opens the tray. Each later change also sends a heart,
// so going from step 0 to step 9 sends nine, and the tenth comes from SendTenthHeart.
void P005Scene::ChangeState(E_P005State state, float delay) {
  if (mCurState == E_P005State::None) {
    Common::PlaySoundEffect("Common:001");
    Common::PlaySoundEffect("P005:006");
    mCurState = state;
    EnterTray(static_cast<int>(state), delay);
    return;
  }
  FlyHeart::CreateHeart(kHeartValue, {});
  mChanging = true;
  eng::Ref<P005Scene> self(this);
  // mCurState moves on only here, once the old tray is out. Until then Current() and the helpers
  // built on it still mean the old step, and mChanging marks the gap.
  auto arrived = [self, state] {
    if (!self) return;
    Common::PlaySoundEffect("P005:006");
    self->mCurState = state;
    self->mChanging = false;
    self->EnterTray(static_cast<int>(state), 0.0f);
  };
  // Until the old tray is out the old step stands, its tools already untouchable.
  if (TrayContainer* cur = Current())
    cur->MoveOut(arrived, delay);
  else
    arrived();
}

void P005Scene::ChangeNextState() {
  // Worked out before ChangeState, which may change mCurState at once when there is no current
  // tray to slide out.
  const int next = static_cast<int>(mCurState) + 1;
  if (next > 9) {
    // From step 9, next is 10 and no further tray exists, so the last one slides out with no
    // follow-up.
    if (HasTool(static_cast<int>(mCurState))) Current()->MoveOut({}, 0.0f);
    else SendTenthHeart();  // no swatch to release: the last heart still comes
    return;
  }
  ChangeState(static_cast<E_P005State>(next), 0.0f);
  // The mask's collider is baked again for the pose he has at this moment, ready for the cleanser
  // to be painted on.
  if (next == static_cast<int>(E_P005State::CleanserPaint) && mRole) mRole->RefreshMeshCollider("mask");
}

// Runs only after a tray with tools has slid in; a step that is passed over makes none of these
// changes.
void P005Scene::OnStateEnter() {
  if (mCurState == E_P005State::CleanserPaint && mRole) {
    mRole->SetAnimatorByParam("Show", false);
    mRole->SetAnimatorByParam("CloseEyes", true);
  }
  // Records the count at the start of the rinse, so that progress can be measured against it.
  if (mCurState == E_P005State::HairWater) mRinseStartBubbles = BubblesLeft();
  if (TrayContainer* t = Current()) t->SetFingerTipEnable(true);
}

// --- the protocol every step shares ---

void P005Scene::BeginStandard() {
  // The hint and the idle timer go off while a tool is in use; EndStandard turns only the timer
  // back on, as the hint depends on whether the step is finished.
  if (TrayContainer* t = Current()) t->SetFingerTipEnable(false);
  if (RandomIdleController* idle = randomIdleController.Get()) idle->setIsEnable(false);
}

void P005Scene::EndStandard() {
  if (RandomIdleController* idle = randomIdleController.Get()) idle->setIsEnable(true);
}

void P005Scene::EndPaintRelease() {
  TrayContainer* t = Current();
  if (!t) return;
  // A finished step blocks further grabs, and an open one shows the hint again.
  if (t->mIsFinish) t->SetColliderEnable(false);
  else t->SetFingerTipEnable(true);
}

void P005Scene::FinishStep() {
  TrayContainer* t = Current();
  // Painting can reach its goal on many moves in a row; the flag keeps the particles and sound to
  // one burst per tray.
  if (!t || t->mIsFinish) return;
  t->mIsFinish = true;
  if (eng::ParticleSystem* p = mFinishParticle.Get()) p->Play();
  Common::PlaySoundEffect("Particles:finish");
}

void P005Scene::GobackNext(DragObject* sender, float delay) {
  if (sender) {
    sender->RemoveEventFocus();
    if (auto* box = sender->GetObject().GetComponent<eng::UiCollider>()) box->SetEnabled(false);
  }
  // Replaces a pending call instead of adding one, since two would skip a step. Returns at 0 s and
  // 0.3 s with a 0.5 s delay give one change, at 0.8 s.
  CancelInvoke("ChangeNextState");
  Invoke("ChangeNextState", delay);
}

// Returns true when the step is finished and the change has been scheduled, after 0.9 s for
// BeardClean for instance. Otherwise the step stays open and the hint comes back only if asked
// for.
bool P005Scene::GobackStandard(DragObject* sender, bool fingerWhenOpen) {
  if (CurFinished()) {
    GobackNext(sender, NextStepDelay(mCurState));
    return true;
  }
  if (fingerWhenOpen)
    if (TrayContainer* t = Current()) t->SetFingerTipEnable(true);
  return false;
}

// --- tool helpers ---

bool P005Scene::WorkingRay(DragObject* sender, eng::Ray& ray) {
  if (!sender) return false;
  eng::Object* point = sender->GetObject().FindChild("ColliderPos");
  if (!point) {
    Missing("\"" + sender->GetObject().GetName() + "/ColliderPos\"");
    point = &sender->GetObject();  // the tool's own centre still works the step
  }
  eng::UiCamera* ui = eng::UiCamera::Main(GetRuntime());
  eng::Camera* main = eng::Camera::Main(GetRuntime());
  if (!ui || !ui->GetCamera() || !main) return false;
  // The tool lives in the UI camera's space and the prince in the main camera's. The screen
  // position is the common ground: the UI camera projects the tool's point, and the main camera
  // casts a ray through that pixel.
  const eng::Vec3 screen = ui->GetCamera()->WorldToScreenPoint(point->GetTransform().Position());
  ray = main->ScreenPointToRay(eng::Vec2(screen.x, screen.y));
  return true;
}

void P005Scene::Tilt(DragObject* sender, eng::Vec3 refer) {
  eng::UiCamera* ui = eng::UiCamera::Main(GetRuntime());
  if (!sender || !ui || !ui->GetCamera()) return;
  eng::Transform& t = sender->GetObject().GetTransform();
  const eng::Vec3 o = ui->GetCamera()->WorldToScreenPoint(t.Position());
  // Turns up to 45 degrees sideways within 100 screen units and pitches 0 to 15 degrees within 30.
  // A tool exactly on the target gets the midpoints, a pitch of 7.5 and no sideways turn.
  t.SetEulerAngles(FaceToPoint(refer, o, {-100, 100}, {-30, 30}, {0, 15}, {-45, 45}));
}

void P005Scene::PlayChild(DragObject* sender, const char* child, bool play) {
  eng::Object* o = sender ? sender->GetObject().FindChild(child) : nullptr;
  if (!o) {
    if (sender) Missing("\"" + sender->GetObject().GetName() + "/" + child + "\"");
    return;
  }
  // A child without a particle system is passed over silently; only a missing child is reported.
  if (auto* p = o->GetComponent<eng::ParticleSystem>()) play ? p->Play() : p->Stop();
}

// Readies the canvas for a new tool. A saved state is put back as the base texture first, and the
// paint texture is then chosen by the tool object's name, so renaming a tool changes which texture
// is loaded.
void P005Scene::PreparePaint(DragObject* sender, ZdCanvas* canvas, bool isSaved, eng::Texture2D* save) {
  if (!canvas || !sender) return;
  if (isSaved)
    if (eng::Material* m = canvas->CanvasMaterial()) m->SetTexture("_MainTex", save);
  canvas->SetTargetTexture(kTexturePath + sender->GetObject().GetName());
  canvas->ClearDrawRender();
}

// Paints one point under the tool and returns whether it landed. Reaching the goal finishes the
// step but does not stop the painting, so the player can carry on until release. A null sound
// paints silently.
bool P005Scene::Paint(DragObject* sender, ZdCanvas* canvas, eng::Vec2 scale, const char* sound, float goal) {
  if (!canvas) {
    // Nothing to paint on: the step is passed as done rather than left unfinishable.
    Missing(std::string("paint canvas for step ") + std::to_string(static_cast<int>(mCurState)));
    FinishStep();
    return false;
  }
  eng::Ray ray;
  if (!WorkingRay(sender, ray)) return false;
  const bool painted = canvas->DrawPoint(ray, eng::Color(1, 0, 0, 1), scale);
  if (painted && sound) Common::PlaySoundEffect(sound);
  if (!CurFinished() && canvas->IsFinishDraw(goal)) FinishStep();
  return painted;
}

// Counterpart of PreparePaint for a returning tool: it restores the saved base when there is one,
// switches to the "clean" texture and clears the canvas.
void P005Scene::GobackPaint(ZdCanvas* canvas, bool isSaved, eng::Texture2D* save) {
  if (!canvas) return;
  if (isSaved)
    if (eng::Material* m = canvas->CanvasMaterial()) m->SetTexture("_MainTex", save);
  canvas->SetTargetTexture(std::string(kTexturePath) + "clean");
  canvas->Clear();
}

// --- hearts and the next button ---

void P005Scene::SendTenthHeart() {
  eng::Ref<P005Scene> self(this);
  // Only this heart carries a callback; those sent by ChangeState pass none, so they never reach
  // OnBarChanged.
  FlyHeart::CreateHeart(kHeartValue, [self](float value) { if (self) self->OnBarChanged(value); });
}

void P005Scene::OnBarChanged(float value) {
  // A value of 0.9 does nothing, while 1.0 opens the next button. The flag is set before the
  // reward, so further reports of a full bar cannot add a second reward heart or dialog.
  if (value < 1.0f || mIsOkBtnShowd || NextShown()) return;
  mIsOkBtnShowd = true;
  if (eng::Object* next = nextButton.Get()) {
    next->SetActive(true);
    if (eng::ParticleSystem* burst = Common::ShowParticles(kNextParticles, next, 0.0f, false))
      burst->GetObject().GetTransform().SetLocalPosition(kNextParticlesAt);
  }
  GameProgressData::Instance().ChangeRewardHeart(1);
  HeartTipDialog::ShowDialog(this);
}

// Any one of the three bottles completes the step; a later one changes nothing, as FinishStep
// ignores a tray already done.
void P005Scene::OnPerfumeFinish(P005Perfume*) { FinishStep(); }

// Registered by name in Describe. If the tray, the "shampoo" object or its animation is absent, it
// ends without a log.
void P005Scene::OnShampoo() {
  eng::Object* tray = Tray(0) ? &Tray(0)->GetObject() : nullptr;
  eng::Object* shampoo = tray ? tray->FindDescendant("shampoo") : nullptr;
  if (auto* anim = shampoo ? shampoo->GetComponent<eng::SkeletonAnimation>() : nullptr) anim->SetAnimationName("");
}
