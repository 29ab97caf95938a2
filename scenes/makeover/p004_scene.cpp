#include "scenes/makeover/p004_scene.h"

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

void P004Scene::Describe(eng::TypeBuilder<P004Scene>& b) {
  b.Method("OnChangeToCanDressup", &P004Scene::OnChangeToCanDressup);
}

const char* P004Scene::NextSceneFor(int rewardHearts) { return rewardHearts < kHeartsForHome ? "P001" : "Main"; }

void P004Scene::OnClickNextBtn() {
  GotoScene(NextSceneFor(GameProgressData::Instance().GetRewardHeart()), kLoadingSceneName);
  OnExit();
}

void P004Scene::SuperAwake() {
  MakeoverPage::SuperAwake();
  Initialize();
}

void P004Scene::Initialize() {
  TrayMakeover* makeover = GetObject().GetOrAddComponent<TrayMakeover>();
  makeover->Bind(this, kSceneName);
  mMakeover = eng::Ref<TrayMakeover>(makeover);

  if (eng::Object* prince = makeover->FindInArt("prince")) mRole = eng::Ref<P004Role>(prince->AddComponent<P004Role>());

  eng::Ref<P004Scene> self(this);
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
  if (RandomIdleController* idle = randomIdleController.Get())
    idle->setIsEnable(true);
  else
    makeover->Missing("idle timer on the scene object");
}

void P004Scene::OnLoaded() {
  MakeoverPage::OnLoaded();
  ScrollContainerMoveIn();
}

void P004Scene::ScrollContainerMoveIn() {
  if (!mMakeover) return;
  eng::Ref<P004Scene> self(this);
  mMakeover->SlideIn([self] {
    ScrollContainer* tray = self ? self->m_scrollContainer.Get() : nullptr;
    if (!tray) return;
    tray->MoveComplete();
    self->OnTypeChange(tray->CurItemType());
    self->mMakeover->EnableFinger(true);
  });
  if (P004Role* role = mRole.Get())
    eng::TweenManager::Of(GetRuntime())
        .MoveAxis(&role->GetObject(), eng::TweenAxis::X, kRoleX, 0.5f)
        .SetEase(eng::Ease::OutSine)
        .SetDelay(0.4f);
}

std::string P004Scene::QueryScrollItemKeyByType(const std::string& category) const {
  return GameProgressData::Instance().QueryDress(PrinceRole::kDefaultRoleKey, category);
}

void P004Scene::OnChangeToCanDressup() {
  if (mMakeover) mMakeover->OnChangeToCanDressup();
}

void P004Scene::OnSelectedItem(ScrollItem* item) {
  if (!mMakeover || !mMakeover->CanChoose() || !item) return;
  const ScrollItemTemplate* record = item->Template;
  if (record && mRole) {
    const std::string& type = record->Type;
    switch (item->CurState()) {
      case ScrollItem::State::Normal:
      case ScrollItem::State::New: {
        if (YxUtils::RandomInt(5) == 0 && !Common::IsPlaySoundEffect(kEnterVoice)) Common::PlaySoundEffect(kVoice);
        if (m_scrollContainer) m_scrollContainer->RefreshCurScrollList();
        const auto slot = PrinceRole::ConversionDressUpToEnum(type);
        if (slot) {
          mRole->PutonDress(*slot, record->key, true);
          mRole->SetAnimatorByParam(P004Role::kDressTypeParam, static_cast<int>(*slot), false);
        }
        mMakeover->CountItem(record->key);
        if (RandomIdleController* idle = randomIdleController.Get()) {
          idle->setIsEnable(false);
          idle->setIsEnable(true);
        }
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

// The prince's categories are framed from the camera's own place.
void P004Scene::OnTypeChange(const std::string&) {
  if (!mMakeover) return;
  mMakeover->RestartFinger();
  if (P004Role* role = mRole.Get()) role->ResetLookAt();
  mMakeover->MoveCamera(TrayMakeover::CameraMark::Normal);
}
