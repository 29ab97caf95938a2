#pragma once
// DressUpPage: what the makeovers that dress a role from a catalogue tray share (the face
// make-up, the dress-up and the prince's dress-up), over the role's type: the shared
// TrayMakeover, the role component added to the scene's model, the tray's tap, drag-out,
// worn-key and tab handlers, the idle timer, the tray's slide-in with the role stepping aside,
// and the tap that puts an item on or takes it off under the choice lock.

#include <functional>
#include <string>

#include "catalogue/scroll_item_template.h"
#include "characters/animation/random_idle_controller.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/tween/tween_manager.h"
#include "framework/storage/game_progress_data.h"
#include "framework/utils/common.h"
#include "framework/utils/yx_utils.h"
#include "scenes/makeover/makeover_scenes.h"
#include "scenes/makeover/tray_makeover.h"
#include "widgets/trays/scroll_container.h"
#include "widgets/trays/scroll_item.h"

template <PageNumber kPage, class RoleT>
class DressUpPage : public MakeoverPage<kPage> {
 public:
  // Where the role stands once the tray is in (local x), and how it gets there.
  static constexpr float kRoleX = -0.3f;
  static constexpr float kRoleStepTime = 0.5f;
  static constexpr float kRoleStepDelay = 0.4f;

  RoleT* Role() const { return mRole.Get(); }
  TrayMakeover* Makeover() const { return mMakeover.Get(); }

  // The key of what the role wears in a tab.
  std::string QueryScrollItemKeyByType(const std::string& category) const {
    return GameProgressData::Instance().QueryDress(RoleT::kDefaultRoleKey, category);
  }
  void OnChangeToCanDressup() {
    if (mMakeover) mMakeover->OnChangeToCanDressup();
  }

  virtual void OnSelectedItem(ScrollItem* item) = 0;
  virtual void OnDragOutItem(ScrollItem* item) = 0;
  virtual void OnTypeChange(const std::string& category) = 0;

 protected:
  // The shared helper on the scene's object, bound to this scene.
  TrayMakeover* TakeMakeover(const char* sceneName) {
    TrayMakeover* makeover = this->GetObject().template GetOrAddComponent<TrayMakeover>();
    makeover->Bind(this, sceneName);
    mMakeover = eng::Ref<TrayMakeover>(makeover);
    return makeover;
  }

  // The role component added to the model; none without a model.
  RoleT* AddRole(eng::Object* model) {
    if (model) mRole = eng::Ref<RoleT>(model->template AddComponent<RoleT>());
    return mRole.Get();
  }

  // The catalogue tray below "UI Root", its taps, drag-outs, worn keys and tab changes bound to
  // this scene.
  ScrollContainer* BindTray(const char* trayName) {
    ScrollContainer* tray = mMakeover ? mMakeover->TakeTray(trayName) : nullptr;
    if (!tray) return nullptr;
    m_scrollContainer = eng::Ref<ScrollContainer>(tray);
    eng::Ref<DressUpPage> self(this);
    tray->OnItemClick.Add([self](ScrollItem* i) { if (self) self->OnSelectedItem(i); });
    tray->OnItemDragOut.Add([self](ScrollItem* i) { if (self) self->OnDragOutItem(i); });
    tray->OnQueryItem.Add([self](const std::string& t) { return self ? self->QueryScrollItemKeyByType(t) : std::string(); });
    tray->OnTypeChange.Add([self](const std::string& t) { if (self) self->OnTypeChange(t); });
    return tray;
  }

  // The idle timer of the scene object, started; `onTrigger`, when given, runs each time it runs out.
  void StartIdle(std::function<void()> onTrigger) {
    randomIdleController = eng::Ref<RandomIdleController>(this->GetObject().template GetComponent<RandomIdleController>());
    RandomIdleController* idle = randomIdleController.Get();
    if (!idle) {
      if (mMakeover) mMakeover->Missing("idle timer on the scene object");
      return;
    }
    if (onTrigger) idle->OnTrigger.Add(std::move(onTrigger));
    idle->setIsEnable(true);
  }
  void SetIdle(bool on) {
    if (RandomIdleController* idle = randomIdleController.Get()) idle->setIsEnable(on);
  }

  // The tray slides in; once there, its first tab is chosen (OnTypeChange), `arrived` runs and
  // the hint finger starts. Meanwhile the role steps aside.
  void SlideTrayInStepAside(std::function<void()> arrived = {}) {
    if (!mMakeover) return;
    eng::Ref<DressUpPage> self(this);
    mMakeover->SlideIn([self, arrived = std::move(arrived)] {
      ScrollContainer* tray = self ? self->m_scrollContainer.Get() : nullptr;
      if (!tray) return;
      tray->MoveComplete();
      self->OnTypeChange(tray->CurItemType());
      if (arrived) arrived();
      self->mMakeover->EnableFinger(true);
    });
    if (RoleT* role = mRole.Get())
      eng::TweenManager::Of(this->GetRuntime())
          .MoveAxis(&role->GetObject(), eng::TweenAxis::X, kRoleX, kRoleStepTime)
          .SetEase(eng::Ease::OutSine)
          .SetDelay(kRoleStepDelay);
  }

  // A tap under the choice lock: a Normal or New item maybe plays the scene's voice (one time in
  // five, not over the entry voice) and is put on (PutOn); a Selected one is taken off (a paint
  // brush stays). Either refreshes the tray's states; then the lock holds for `lock` seconds.
  void ChooseItem(ScrollItem* item, const char* enterVoice, const char* voice, float lock) {
    if (!mMakeover || !mMakeover->CanChoose() || !item) return;
    const ScrollItemTemplate* record = item->Template;
    if (record && mRole) {
      switch (item->CurState()) {
        case ScrollItem::State::Normal:
        case ScrollItem::State::New:
          if (YxUtils::RandomInt(5) == 0 && !Common::IsPlaySoundEffect(enterVoice)) Common::PlaySoundEffect(voice);
          if (m_scrollContainer) m_scrollContainer->RefreshCurScrollList();
          PutOn(*record);
          break;
        case ScrollItem::State::Selected:
          if (m_scrollContainer) m_scrollContainer->RefreshCurScrollList();
          if (!record->IsPaintbrush) mRole->TakeoffDress(record->Type);
          break;
        default:
          break;
      }
    }
    mMakeover->TryLock(lock);
  }
  // What a tap on a new or unworn item does to the role (ChooseItem).
  virtual void PutOn(const ScrollItemTemplate&) {}

  eng::Ref<TrayMakeover> mMakeover;
  eng::Ref<ScrollContainer> m_scrollContainer;
  eng::Ref<RoleT> mRole;
  eng::Ref<RandomIdleController> randomIdleController;
};
