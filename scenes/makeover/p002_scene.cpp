#include "scenes/makeover/p002_scene.h"

#include <array>

#include "catalogue/scroll_item_template.h"
#include "characters/animation/random_idle_controller.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/tween/tween_manager.h"
#include "framework/storage/game_progress_data.h"
#include "framework/utils/common.h"
#include "framework/utils/yx_utils.h"
#include "widgets/trays/scroll_container.h"
#include "widgets/trays/scroll_item.h"

namespace {
constexpr std::array<const char*, 6> kIdleAnimations = {"aniQueer", "aniHope",   "aniYield",
                                                         "aniWow",   "aniAkimbo", "aniThinking"};
}  // namespace

void P002Scene::Describe(eng::TypeBuilder<P002Scene>& b) {
  b.Method("OnChangeToCanDressup", &P002Scene::OnChangeToCanDressup);
}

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
  TrayMakeover* makeover = GetObject().GetOrAddComponent<TrayMakeover>();
  makeover->Bind(this, kSceneName);
  mMakeover = eng::Ref<TrayMakeover>(makeover);

  if (eng::Object* princess = GetRuntime().Find("princess")) {
    mRole = eng::Ref<P002Role>(princess->AddComponent<P002Role>());
    if (AnimatorEntity* entity = mRole->OldAnimatorEntity()) entity->PlayAnimation(kIdle, kBlend, 1, 1.0f, true);
    mRole->ShowShadow();
  } else {
    makeover->Missing("\"princess\"");
  }

  eng::Ref<P002Scene> self(this);
  if (ScrollContainer* tray = makeover->TakeTray(kTrayName)) {
    m_scrollContainer = eng::Ref<ScrollContainer>(tray);
    tray->OnItemClick.Add([self](ScrollItem* i) { if (self) self->OnSelectedItem(i); });
    tray->OnItemDragOut.Add([self](ScrollItem* i) { if (self) self->OnDragOutItem(i); });
    tray->OnQueryItem.Add([self](const std::string& t) { return self ? self->QueryScrollItemKeyByType(t) : std::string(); });
    tray->OnTypeChange.Add([self](const std::string& t) { if (self) self->OnTypeChange(t); });
  }
  makeover->BindBackground();
  makeover->TakeCameraMarks();

  randomIdleController = eng::Ref<RandomIdleController>(GetObject().GetComponent<RandomIdleController>());
  if (RandomIdleController* idle = randomIdleController.Get()) {
    idle->OnTrigger.Add([self] { if (self) self->RandomAnimation(); });
    idle->setIsEnable(true);
  } else {
    makeover->Missing("idle timer on the scene object");
  }
}

void P002Scene::OnLoaded() {
  MakeoverPage::OnLoaded();
  ScrollContainerMoveIn();
}

void P002Scene::ScrollContainerMoveIn() {
  if (!mMakeover) return;
  eng::Ref<P002Scene> self(this);
  mMakeover->SlideIn([self] {
    ScrollContainer* tray = self ? self->m_scrollContainer.Get() : nullptr;
    if (!tray) return;
    tray->MoveComplete();
    self->OnTypeChange(tray->CurItemType());
    self->mCanClickCamera = true;
    self->mMakeover->EnableFinger(true);
  });
  if (P002Role* role = mRole.Get())
    eng::TweenManager::Of(GetRuntime())
        .MoveAxis(&role->GetObject(), eng::TweenAxis::X, kRoleX, 0.5f)
        .SetEase(eng::Ease::OutSine)
        .SetDelay(0.4f);
}

std::string P002Scene::QueryScrollItemKeyByType(const std::string& category) const {
  return GameProgressData::Instance().QueryDress(PrincessRole::kDefaultRoleKey, category);
}

void P002Scene::OnChangeToCanDressup() {
  if (mMakeover) mMakeover->OnChangeToCanDressup();
}

void P002Scene::OnSelectedItem(ScrollItem* item) {
  if (!mMakeover || !mMakeover->CanChoose() || !item) return;
  const ScrollItemTemplate* record = item->Template;
  if (record && mRole) {
    const std::string& type = record->Type;
    switch (item->CurState()) {
      case ScrollItem::State::Normal:
      case ScrollItem::State::New: {
        if (YxUtils::RandomInt(5) == 0 && !Common::IsPlaySoundEffect(kEnterVoice)) Common::PlaySoundEffect(kVoice);
        if (m_scrollContainer) m_scrollContainer->RefreshCurScrollList();
        mRole->PutonDress(type, record->key, true);
        AnimatorEntity* entity = mRole->OldAnimatorEntity();
        if (entity && entity->PlayAnimation("ani" + type, kBlend, 1, 1.0f, false)) SubscribeGoBack();
        SetIdle(false);
        mMakeover->CountItem(record->key);
        break;
      }
      case ScrollItem::State::Selected:
        if (m_scrollContainer) m_scrollContainer->RefreshCurScrollList();
        if (!record->IsPaintbrush) mRole->TakeoffDress(type);
        break;
      default:
        break;
    }
  }
  mMakeover->TryLock(kChoiceLock);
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
  entity->OnAnimationCompleted.Remove(mGoBackId);
  eng::Ref<P002Scene> self(this);
  mGoBackId = entity->OnAnimationCompleted.Add([self] { if (self) self->GoBackNormalIdle(); });
}

void P002Scene::RandomAnimation() {
  AnimatorEntity* entity = mRole ? mRole->OldAnimatorEntity() : nullptr;
  if (!entity || !entity->IsPlaying(kIdle, 0)) return;
  entity->PlayAnimation(kIdleAnimations[YxUtils::RandomInt(static_cast<int>(kIdleAnimations.size()))], kBlend, 1,
                        1.0f, true);
  SubscribeGoBack();
}

void P002Scene::GoBackNormalIdle() {
  AnimatorEntity* entity = mRole ? mRole->OldAnimatorEntity() : nullptr;
  if (!entity) return;
  entity->OnAnimationCompleted.Remove(mGoBackId);
  mGoBackId = 0;
  entity->PlayAnimation(kIdle, kBlend, 1, 1.0f, true);
  SetIdle(true);
}

void P002Scene::SetIdle(bool on) {
  if (RandomIdleController* idle = randomIdleController.Get()) idle->setIsEnable(on);
}
