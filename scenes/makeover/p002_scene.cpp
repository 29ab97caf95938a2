/*
 * Runs the dress-up visit on top of the shared page: a tapped piece goes through ChooseItem, is
 * worn in PutOn and is answered by a reaction clip. Reactions and random idle clips both end in
 * GoBackNormalIdle through one completion handler, whose id is kept in mGoBackId. Changing the
 * category moves the camera and turns the princess back.
 */
#include "scenes/makeover/p002_scene.h"

#include <array>

#include "catalogue/scroll_item_template.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "framework/utils/common.h"
#include "framework/utils/yx_utils.h"
#include "widgets/trays/scroll_item.h"

namespace {
constexpr std::array<const char*, 6> kIdleAnimations = {"aniQueer", "aniHope",   "aniYield",
                                                         "aniWow",   "aniAkimbo", "aniThinking"};
}  // namespace

void P002Scene::Describe(eng::TypeBuilder<P002Scene>& b) {
  b.Method("OnChangeToCanDressup", &P002Scene::OnChangeToCanDressup);
}

// Categories that are not named here, such as a dress, get the normal view, so a new category
// needs no entry unless it wants a closer one.
TrayMakeover::CameraMark P002Scene::CameraFor(const std::string& category) {
  if (category == "Crown" || category == "Earring" || category == "Necklace") return TrayMakeover::CameraMark::Up;
  if (category == "Shoes") return TrayMakeover::CameraMark::Down;
  return TrayMakeover::CameraMark::Normal;
}

void P002Scene::SuperAwake() {
  MakeoverPage::SuperAwake();
  Initialize();
}

void P002Scene::Initialize() {
  TrayMakeover* makeover = TakeMakeover(kSceneName);
  eng::Object* princess = GetRuntime().Find("princess");
  if (!princess) makeover->Missing("\"princess\"");
  // Without a princess the tray, background and camera still work; AddRole then gives no role and
  // the animation and shadow are skipped.
  if (P002Role* role = AddRole(princess)) {
    if (AnimatorEntity* entity = role->OldAnimatorEntity()) entity->PlayAnimation(kIdle, kBlend, 1, 1.0f, true);
    role->ShowShadow();
  }
  BindTray(kTrayName);
  makeover->BindBackground();
  makeover->TakeCameraMarks();
  eng::Ref<P002Scene> self(this);
  StartIdle([self] { if (self) self->RandomAnimation(); });
}

void P002Scene::OnLoaded() {
  MakeoverPage::OnLoaded();
  eng::Ref<P002Scene> self(this);
  SlideTrayInStepAside([self] { if (self) self->mCanClickCamera = true; });
}

void P002Scene::OnSelectedItem(ScrollItem* item) { ChooseItem(item, kEnterVoice, kVoice, kChoiceLock); }

// mRole and mMakeover are used without a test, so both must be alive when this is called.
void P002Scene::PutOn(const ScrollItemTemplate& record) {
  mRole->PutonDress(record.Type, record.key, true);
  AnimatorEntity* entity = mRole->OldAnimatorEntity();
  // The clip name comes from the type, "aniCrown" for a crown. The return to idle is booked only
  // if the clip really started.
  if (entity && entity->PlayAnimation("ani" + record.Type, kBlend, 1, 1.0f, false)) SubscribeGoBack();
  // The timer rests during the reaction; GoBackNormalIdle switches it on again.
  SetIdle(false);
  mMakeover->CountItem(record.key);
}

void P002Scene::OnDragOutItem(ScrollItem* item) {
  OnSelectedItem(item);
  if (item && item->Template && item->Template->IsPaintbrush) Common::PlaySoundEffect(kDragSound);
}

void P002Scene::OnTypeChange(const std::string& category) {
  if (!mMakeover) return;
  mMakeover->RestartFinger();
  if (P002Role* role = mRole.Get()) role->ResetLookAt();
  mMakeover->MoveCamera(CameraFor(category));
}

void P002Scene::SubscribeGoBack() {
  AnimatorEntity* entity = mRole ? mRole->OldAnimatorEntity() : nullptr;
  if (!entity) return;
  // The former handler is removed first, so quick choices in a row leave one return to idle, not
  // several.
  entity->OnAnimationCompleted.Remove(mGoBackId);
  eng::Ref<P002Scene> self(this);
  mGoBackId = entity->OnAnimationCompleted.Add([self] { if (self) self->GoBackNormalIdle(); });
}

void P002Scene::RandomAnimation() {
  AnimatorEntity* entity = mRole ? mRole->OldAnimatorEntity() : nullptr;
  // A reaction in progress is left alone: random clips start only from the idle clip on layer 0.
  if (!entity || !entity->IsPlaying(kIdle, 0)) return;
  entity->PlayAnimation(kIdleAnimations[YxUtils::RandomInt(static_cast<int>(kIdleAnimations.size()))], kBlend, 1,
                        1.0f, true);
  SubscribeGoBack();
}

void P002Scene::GoBackNormalIdle() {
  AnimatorEntity* entity = mRole ? mRole->OldAnimatorEntity() : nullptr;
  if (!entity) return;
  // Removed before idle is played, or the end of the idle clip would call this method again.
  entity->OnAnimationCompleted.Remove(mGoBackId);
  mGoBackId = 0;
  entity->PlayAnimation(kIdle, kBlend, 1, 1.0f, true);
  SetIdle(true);
}
