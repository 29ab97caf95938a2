/*
 * Slides the second-level tray sideways with a tween and remembers the chosen item of each
 * category. Show, Hide and Switch share one state that admits a new slide only from a resting
 * state. Clicks go through ClickScroll, which updates both the pressed icons and choseContent; the
 * remembered index is what lets a choice be marked again after the items are rebuilt.
 */
#include "widgets/trays/custom_sub_scroll.h"

#include "characters/animation/random_idle_controller.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/tween/tween_manager.h"
#include "framework/utils/common.h"
#include "framework/utils/scene_object_utils.h"
#include "widgets/yx_gui_tools.h"

namespace {

void RestartIdle(eng::Runtime& rt) {
  if (eng::Object* base = rt.Find("PBase"))
    if (auto* idle = base->GetComponent<RandomIdleController>()) idle->setIsEnable(true);
}

}  // namespace

void CustomSubScroll::OnCreate() {
  // The keys are those of GainChoseContentKey, and -1 means nothing chosen. Carpet and back begin
  // with item 0 selected.
  choseContent = {{1, -1}, {2, -1}, {3, -1}, {4, 0}, {5, 0}, {6, -1}};
  // Taken at creation, because OnStart moves the list to zero; both ends of the slide derive from
  // this position.
  originalPos = GetTransform().LocalPosition();
  targetPos = originalPos + eng::Vec3(-kSlideDistance, 0.0f, 0.0f);
}

void CustomSubScroll::OnStart() {
  CustomScroll::OnStart();
  scrollState = state;
  baseScroll = eng::Ref<ScrollBase>(GetObject().GetComponentInParent<ScrollBase>());
  if (!baseScroll) eng::LogError("No baseScroll");
  GetTransform().SetLocalPosition(eng::Vec3(0.0f));
  eng::Ref<CustomSubScroll> self(this);
  OnItemTouchEnd = [self](ScrollItemBase* item) {
    if (self) self->ClickScroll(item);
  };
}

void CustomSubScroll::SetStates(ScrollState s) {
  // The slide checks read state while the category list reads scrollState, so the two must change
  // together.
  state = s;
  scrollState = s;
}

void CustomSubScroll::SlideX(float x, float duration, ED_Void done) {
  eng::TweenManager::Of(GetRuntime())
      .MoveLocalAxis(&GetObject(), eng::TweenAxis::X, x, duration)
      .SetEase(eng::Ease::InOutCubic)
      .OnComplete(std::move(done));
}

bool CustomSubScroll::Show(float duration, bool /*animation*/, ED_Void call) {
  Common::PlaySoundEffect(kSlideSound);
  if (state != ScrollState::Default && state != ScrollState::Hided) return false;
  // The category list is locked during the slide in, and the completion unlocks it.
  if (baseScroll) baseScroll->SetEnabled(false);
  SetEnabled(false);
  GetObject().SetActive(true);
  SetStates(ScrollState::Showing);
  eng::Ref<CustomSubScroll> self(this);
  SlideX(targetPos.x, duration, [self, call] {
    if (!self) return;
    if (self->baseScroll) self->baseScroll->SetEnabled(true);
    self->SetEnabled(true);
    self->SetStates(ScrollState::Showed);
    if (self->scrollView) YxGuiTools::ScrollViewAutoScroll(self->scrollView.Get(), kHintStrength, 0.0f);
    if (call) call();
  });
  return true;
}

bool CustomSubScroll::Hide(float duration, bool autoDestroy, ED_Void call) {
  Common::PlaySoundEffect(kSlideSound);
  if (state != ScrollState::Showed) return false;
  SetStates(ScrollState::Hiding);
  if (baseScroll) baseScroll->SetEnabled(false);
  SetEnabled(false);
  eng::Ref<CustomSubScroll> self(this);
  SlideX(originalPos.x, duration, [self, call, autoDestroy] {
    if (!self) return;
    // Hided must be set before the callback runs, since Switch calls Show from there and Show
    // refuses a list that is still hiding.
    self->SetStates(ScrollState::Hided);
    if (autoDestroy)
      self->GetRuntime().Destroy(&self->GetObject());
    else
      self->GetObject().SetActive(false);
    // Runs after the deactivation; the other way round, a list reopened by Switch would be
    // switched off again.
    if (call) call();
  });
  return true;
}

bool CustomSubScroll::Switch(float duration, bool /*animation*/, ED_Void call) {
  Common::PlaySoundEffect(kSlideSound);
  // A hidden list has nothing to slide out, so the callback runs at once and the list then slides
  // in with its new content.
  if (state == ScrollState::Default || state == ScrollState::Hided) {
    if (call) call();
    return Show(duration);
  }
  eng::Ref<CustomSubScroll> self(this);
  // During a slide Hide refuses, so Switch returns false and the callback is dropped.
  return Hide(duration, false, [self, call, duration] {
    if (call) call();
    if (self) self->Show(duration);
  });
}

void CustomSubScroll::ChangeState(int num) {
  // Numbers outside 0 to 4 leave the state as it was.
  if (num >= 0 && num <= 4) SetStates(static_cast<ScrollState>(num));
}

int CustomSubScroll::GainChoseContentKey(std::string_view itemName) {
  // The name is cut at its first '0': "carpet03" gives "carpet" and key 4. A name without a '0' is
  // compared whole, so "carpet12" gives -1.
  const std::string_view content = itemName.substr(0, itemName.find('0'));
  if (content == "moveprince") return 1;
  if (content == "moveprincess") return 2;
  if (content == "together") return 3;
  if (content == "carpet") return 4;
  if (content == "back") return 5;
  if (content == "effect") return 6;
  return -1;
}

void CustomSubScroll::ClickScroll(ScrollItemBase* base) {
  auto* item = dynamic_cast<ScrollItemNormal*>(base);
  if (!item) return;
  Common::PlaySoundEffect(kClickSound);
  if (YxUtilsSceneObjects::CanClick(0.0f)) {
    const int k = GainChoseContentKey(item->GetObject().GetName());
    // Back and together take this branch on a repeated click too, so clicking them again never
    // clears them. Other items toggle: a second click on item 2 while pressedSub is set releases
    // it and stores -1, and a click after that, with pressedSub unset, stores 2 again.
    if (lastIndex != item->index || k == 5 || k == 3) {
      Load(prefix, false);
      item->Load(prefix, true);
      choseContent[k] = item->index;
      // The test for "moveprince" also matches "moveprincess", so a single pose of either kind
      // clears the couple pose, while the two single poses can stand together.
      if (prefix.starts_with("together")) {
        choseContent[1] = -1;  // a couple pose clears both single poses
        choseContent[2] = -1;
      } else if (prefix.starts_with("moveprince")) {
        choseContent[3] = -1;  // a single pose clears the couple pose
      }
    } else if (item->pressedSub) {
      item->Load(prefix, false);
      choseContent[k] = -1;
    } else {
      item->Load(prefix, true);
      choseContent[k] = item->index;
    }
  }
  // Updated after the comparison above, and also when CanClick refuses the click.
  lastIndex = item->index;
  RestartIdle(GetRuntime());
}
