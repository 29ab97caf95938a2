/*
 * Keeps a row of slots into which move icons are placed, reordered and removed. A slot's node is
 * its icon and its type the move; the icons fill the row from index 0, and getOrder reads the
 * types off in that order. changeItemClick appends an icon, while a drag runs through
 * OnTouchBegin, OnMoving and OnTouchEnd. Slot contents and icon positions change separately:
 * changeMarkNode and rearrange shift the contents, runMove and the methods built on it move the
 * icons. During a drag isCollided therefore only shows a gap, and changeItem makes it real on the
 * drop.
 */
#include "scenes/date/dance/display_bar.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/res/instantiate.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_sprite.h"
#include "framework/timers/schedule.h"
#include "framework/timers/scheduler_action.h"
#include "framework/utils/common.h"
#include "framework/utils/game_utils.h"
#include "framework/utils/scene_object_utils.h"
#include "widgets/buttons/bar_item.h"
#include "widgets/drag_object.h"
#include "widgets/progress/radio_slider.h"
#include "widgets/progress/thumb_follow.h"

namespace {

// Tag of a dragged icon that still holds its slot. OnMoving replaces it with a move type once the
// icon has left, so a move type must not be 100.
constexpr int kInSlotTag = 100;

eng::UiCollider* BoxOf(eng::Object* o) { return o ? o->GetComponent<eng::UiCollider>() : nullptr; }

void SetBoxes(eng::Object* o, bool on) {
  if (!o) return;
  if (eng::UiCollider* box = BoxOf(o)) box->SetEnabled(on);
  for (eng::Object* child : o->Children()) SetBoxes(child, on);
}

}  // namespace

void DisplayBar::Describe(eng::TypeBuilder<DisplayBar>& b) {
  b.Field("currentItemNum", &DisplayBar::currentItemNum)
      .Field("defaultDepth", &DisplayBar::defaultDepth)
      .Field("itemScaleTo", &DisplayBar::itemScaleTo)
      .Field("itemRunTime", &DisplayBar::itemRunTime)
      .Field("itemScaleTime", &DisplayBar::itemScaleTime)
      .Field("runSliderEffect", &DisplayBar::runSliderEffect)
      .Field("close", &DisplayBar::close)
      .Field("INTERVAL", &DisplayBar::INTERVAL)
      .Field("ORIGIN", &DisplayBar::ORIGIN);
}

void DisplayBar::Raise(const char* event) {
  if (GameUtils* utils = GameUtils::Instance()) utils->invokEvent(event);
}

// The pressed picture has the same name with an "a" added: "m3" becomes "m3a", and a second call
// leaves it so. A name that already ends in "a" counts as pressed.
void DisplayBar::PressedForm(eng::Object* icon) {
  eng::UiSprite* sprite = icon ? icon->GetComponent<eng::UiSprite>() : nullptr;
  if (sprite && !sprite->SpriteName().ends_with("a")) sprite->SetSpriteName(sprite->SpriteName() + "a");
}

void DisplayBar::OnStart() { InitMark(); }

void DisplayBar::OnFrame() {
  if (currentItemNum != lastItemNum) InitMark();
}

// currentItemNum is the last index and not the count: with 5, the slots "Item1" to "Item6" are
// collected under the indices 0 to 5.
void DisplayBar::InitMark() {
  markList.clear();
  // Set before the search, so a slot that is not found is logged once for each change of the
  // number and not on every frame.
  lastItemNum = currentItemNum;
  const eng::Object* top = GetRuntime().Find("UI Root/Screen_Top");
  for (int i = 0; i <= currentItemNum; ++i) {
    const std::string name = "Item" + std::to_string(i + 1);
    // The bar's own slots first: the bar docks under "Screen_Top" only once its tray slides.
    BarItem* slot = YxUtilsSceneObjects::FindComponent<BarItem>(&GetObject(), name);
    if (!slot && top) slot = YxUtilsSceneObjects::FindComponent<BarItem>(top, name);
    if (!slot) {
      eng::LogError("DanceScene: no slot " + name + " below UI Root/Screen_Top");
      continue;
    }
    slot->index = i;
    slot->markName = name;
    // The slot's slider is looked up only while none is set, so one assigned beforehand is kept.
    if (!slot->userData) slot->userData = slot->GetObject().GetComponentInChildren<RadioSlider>(true);
    if (!slot->userData) eng::LogError(std::to_string(i) + "userdata null");
    markList.push_back(slot);
  }
}

void DisplayBar::SetEnabled(bool value) {
  enable = value;
  // Reaches only the icons in the slots at this moment; enable is remembered for isCollided.
  for (const eng::Ref<BarItem>& slot : markList)
    if (slot) SetBoxes(slot->node.Get(), value);
}

eng::Vec3 DisplayBar::getPosByIndex(int i) const {
  // With ORIGIN.x 10 and INTERVAL 80, index 2 lies at x = 10 + 2 * 80 = 170.
  return eng::Vec3(ORIGIN.x + static_cast<float>(i) * INTERVAL, ORIGIN.y, 0);
}

BarItem* DisplayBar::getMarkByIndex(int i) const {
  for (const eng::Ref<BarItem>& slot : markList)
    if (slot && slot->index == i) return slot.Get();
  return nullptr;
}

eng::Object* DisplayBar::getNodeByIndex(int i) const {
  BarItem* slot = getMarkByIndex(i);
  return slot ? slot->node.Get() : nullptr;
}

BarItem* DisplayBar::getMarkByNode(const eng::Object* icon) const {
  if (!icon) return nullptr;
  for (const eng::Ref<BarItem>& slot : markList)
    if (slot && slot->node.Get() == icon) return slot.Get();
  return nullptr;
}

// Finds where an icon aimed at slot i belongs. If slot i + 1 is filled, i is kept; otherwise the
// search goes left to the nearest filled slot and returns the one after it. With slots 0 to 2
// filled, 5 gives 3. Called with currentItemNum it gives the first free index, or currentItemNum +
// 1 for a full bar, an index that has no slot.
int DisplayBar::getNullIndex(int i) const {
  if (i <= 0) return 0;
  if (getNodeByIndex(i + 1)) return i;
  while (i != -1 && !getNodeByIndex(i)) --i;
  return i + 1;
}

void DisplayBar::changeMarkNode(int i) {
  currentMark = nullptr;
  if (i < 0) return;
  // Goes from the last filled slot down, so each slot is copied before it is overwritten. With 0
  // to 2 filled and i = 1, slot 2 goes to 3 and slot 1 to 2; slot 1 keeps its old icon until
  // runAdjust puts the new one in.
  for (int j = getNullIndex(currentItemNum) - 1; j >= i; --j) {
    BarItem* from = getMarkByIndex(j);
    BarItem* to = getMarkByIndex(j + 1);
    if (!from || !to) continue;
    to->node = from->node;
    to->type = from->type;
  }
}

// Empties slot i and closes the gap: with 0 to 3 filled and i = 1, slots 1 and 2 take over from 2
// and 3, and slot 3 ends up empty. Only the contents move; the icons follow with the next runBack.
void DisplayBar::rearrange(int i) {
  BarItem* slot = getMarkByIndex(i);
  if (!slot) return;
  slot->node = nullptr;
  while (BarItem* next = getMarkByIndex(i + 1)) {
    if (!next->node) break;
    slot->node = next->node;
    slot->type = next->type;
    slot = next;
    ++i;
  }
  slot->node = nullptr;
}

void DisplayBar::runMove(BarItem* slot, eng::Object* icon, int i, std::function<void()> callback) {
  // A given slot decides which icon moves, and the icon argument counts only without one. An empty
  // slot moves nothing.
  if (slot) icon = slot->node.Get();
  if (!icon) return;
  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  // The icon's running tweens are ended first, or two of them would pull it to different places.
  tweens.Kill(icon);
  eng::Tween& move = tweens.MoveLocal(icon, getPosByIndex(i), itemRunTime);
  if (callback) move.OnComplete(std::move(callback));
}

// Shows a gap at i by moving the icons from there on one place to the right. The slots keep their
// icons, so runBack can undo it.
void DisplayBar::runOvalCompareIndex(int i) {
  for (const eng::Ref<BarItem>& slot : markList)
    if (slot && slot->index >= i && slot->node) runMove(slot.Get(), nullptr, slot->index + 1, {});
}

// Sends the icons left of i back to their own places; -1 stands for the whole bar.
void DisplayBar::runBack(int i) {
  for (const eng::Ref<BarItem>& slot : markList)
    if (slot && slot->node && (i == -1 || slot->index < i)) runMove(slot.Get(), nullptr, slot->index, {});
}

void DisplayBar::changeItemClick(eng::Object* icon, int type) {
  if (!icon) return;
  GameUtils::AddChildToAnotherParent(icon, &GetObject(), true, defaultDepth);
  runAdjust(icon, getNullIndex(currentItemNum), false, type);
}

void DisplayBar::changeItem(eng::Object* icon, BarItem* slot, int type) {
  if (!icon || !slot) return;
  // Room has to be made first: the index computed below relies on slot i + 1 being filled when
  // there were icons from the target on. If the target lies past the last icon, nothing shifts and
  // getNullIndex pulls the new icon up to the first free slot.
  changeMarkNode(slot->index);
  GameUtils::AddChildToAnotherParent(icon, &GetObject(), true, defaultDepth);
  runAdjust(icon, getNullIndex(slot->index), true, type);
}

void DisplayBar::runAdjust(eng::Object* icon, int i, bool run, int type) {
  BarItem* slot = getMarkByIndex(i);
  // Reached when the bar is full, as the first free index then lies past the last slot.
  if (!slot) return;
  eng::Ref<DisplayBar> self(this);
  eng::Ref<BarItem> target(slot);
  eng::Ref<eng::Object> moved(icon);
  auto startSlider = [self, target] {
    if (self && target) self->playSliderAnimation(target.Get());
  };
  if (run) {
    runMove(nullptr, icon, i, [self, moved, startSlider] {
      if (!self || !moved) return;
      self->addEvent(moved.Get(), false);
      startSlider();
    });
  } else {
    icon->GetTransform().SetLocalPosition(getPosByIndex(i));
    addEvent(icon, true, startSlider);
  }
  slot->node = icon;
  slot->type = type;
  AddClose(icon);
  if (run) runBack(-1);
}

void DisplayBar::AddClose(eng::Object* icon) {
  eng::Object* model = close.Get();
  if (!model) {
    eng::LogError("DanceScene: the bar has no close template");
    return;
  }
  eng::Object* button = eng::CloneObject(*model, icon);
  button->SetName("Close");
  button->SetActive(true);
  const eng::UiSprite* sprite = icon->GetComponent<eng::UiSprite>();
  const int w = sprite ? sprite->Width() : 0;
  const int h = sprite ? sprite->Height() : 0;
  // Whole-number division: an icon of 90 by 80 gets the button at (22, 40).
  button->GetTransform().SetLocalPosition(eng::Vec3(static_cast<float>(w / 4), static_cast<float>(h / 2), 0));
  DragObject* drag = button->GetComponent<DragObject>();
  if (!drag) drag = button->AddComponent<DragObject>();
  // The drag component serves only for its click here; the button itself must not be moved.
  drag->CanDragMove = false;
  drag->NoTouchEffect = true;
  eng::Ref<DisplayBar> self(this);
  eng::Ref<eng::Object> owner(icon);
  drag->OnClick.Add([self, owner](DragObject*) {
    if (!self || !owner) return true;
    self->stopSliderAnimation();
    // The icon leaves its slot before runBack and Destroy, so the remaining icons close up and no
    // tween is started on the one about to go.
    if (BarItem* slot = self->getMarkByNode(owner.Get())) self->rearrange(slot->index);
    self->runBack(-1);
    self->GetRuntime().Destroy(owner.Get());
    Common::PlaySoundEffect("Common:close");
    Raise("showNextButton");
    return true;
  });
}

void DisplayBar::addEvent(eng::Object* icon, bool scale, std::function<void()> callback) {
  // The old component goes at once, together with its handlers, so that a touch is not handled
  // twice.
  if (DragObject* old = icon->GetComponent<DragObject>()) GetRuntime().DestroyImmediate(old);
  if (eng::UiCollider* box = BoxOf(icon); box && !box->Enabled()) box->SetEnabled(true);
  DragObject* drag = icon->AddComponent<DragObject>();
  drag->IsSmoothMove = true;
  drag->TouchIncreaseZorder = 100;
  drag->TouchEffectRotationBy = eng::Vec3(0);
  drag->TouchEffectPositionBy = eng::Vec3(0);
  eng::Ref<DisplayBar> self(this);
  drag->OnTouchBegin.Add([self](DragObject* d) { return self && self->OnTouchBegin(d); });
  drag->OnMoving.Add([self](DragObject* d, eng::Vec2 delta) { return self && self->OnMoving(d, delta); });
  drag->OnTouchEnd.Add([self](DragObject* d) { return !self || self->OnTouchEnd(d); });
  if (scale) {
    // An icon growing from nothing cannot be dragged until the scale tween below has ended and
    // sets CanDragMove again.
    drag->CanDragMove = false;
    icon->GetTransform().SetLocalScale(eng::Vec3(0));
  }
  eng::Ref<DragObject> held(drag);
  eng::TweenManager::Of(GetRuntime())
      .Scale(icon, itemScaleTo, itemScaleTime)
      .OnComplete([held, callback] {
        if (held) held->CanDragMove = true;
        if (callback) callback();
      });
}

int DisplayBar::getCurrentItemNum() const {
  int n = 0;
  for (const eng::Ref<BarItem>& slot : markList) n += slot && slot->node ? 1 : 0;
  return n;
}

bool DisplayBar::isFull() {
  if (getCurrentItemNum() != currentItemNum + 1) return false;
  Raise("ShowNullPop");
  return true;
}

std::vector<int> DisplayBar::getOrder() const {
  std::vector<int> order;
  for (const eng::Ref<BarItem>& slot : markList)
    if (slot && slot->node) order.push_back(slot->type);
  return order;
}

// Finds the slot under the touch and shows the gap for it. Entering a slot moves the icons from
// there on to the right; changing to another sets MARKNOTSAME, and the next call opens the gap
// there. With 0 to 3 filled, going from slot 1 to slot 2 sends the icon of slot 1 back and leaves
// those of 2 and 3 shifted. Leaving the slots sends them all back.
BarItem* DisplayBar::isCollided() {
  if (isFull()) return nullptr;
  BarItem* target = nullptr;
  for (const eng::Ref<BarItem>& slot : markList) {
    GameUtils::RaycastHit hit;
    if (!slot || !GameUtils::raycastHit(slot->markName, true, hit)) continue;
    stopSliderAnimation();
    // While the bar is disabled the slot touched does not matter: the icon goes to the first free
    // one, which exists because a full bar was ruled out above.
    if (!enable) return getMarkByIndex(getNullIndex(currentItemNum));
    target = slot.Get();
    break;
  }
  if (target) {
    if (state == CollitionState::NOMARK || state == CollitionState::MARKNOTSAME) {
      runOvalCompareIndex(target->index);
      state = CollitionState::WITHMARK;
    }
    if (currentMark && currentMark.Get() != target) {
      state = CollitionState::MARKNOTSAME;
      // Needed only when moving right. When moving left, the old slot lies within the stretch that
      // the next call shifts anyway.
      if (currentMark->index < target->index) runMove(currentMark.Get(), nullptr, currentMark->index, {});
    }
    currentMark = target;
    return target;
  }
  if (currentMark && state != CollitionState::NOMARK) {
    state = CollitionState::NOMARK;
    currentMark = nullptr;
    runBack(-1);
  }
  return nullptr;
}

bool DisplayBar::OnTouchBegin(DragObject* drag) {
  Raise("disableScroll");
  Common::PlaySoundEffect("Common:006");
  eng::Object* icon = &drag->GetObject();
  // The box stays off for the whole drag; the timer in OnTouchEnd turns it on again.
  if (eng::UiCollider* box = BoxOf(icon)) box->SetEnabled(false);
  if (BarItem* slot = getMarkByNode(icon)) {
    // Duration and type are taken now because rearrange overwrites the slot's type with that of
    // its neighbour once the icon leaves.
    currentSliderDuration = slot->value;
    tempType = slot->type;
  }
  drag->Tag = kInSlotTag;
  collidedMark = nullptr;
  state = CollitionState::NOMARK;
  stopSliderAnimation();
  return false;
}

bool DisplayBar::OnMoving(DragObject* drag, eng::Vec2) {
  drag->RunToTouchPos();
  eng::Object* icon = &drag->GetObject();
  if (BarItem* slot = getMarkByNode(icon)) {
    GameUtils::RaycastHit hit;
    // The slots are interface widgets: the interface layer, within the bar's reach.
    if (!GameUtils::raycastHit(slot->markName, true, hit, "UI", 100)) {
      // Happens once in a drag: after this no slot holds the icon, so getMarkByNode finds none on
      // the next move.
      rearrange(slot->index);
      const eng::Object* over = hit.object.Get();
      BarItem* other = nullptr;
      for (const eng::Ref<BarItem>& s : markList)
        if (s && over && over->GetName() == s->markName) other = s.Get();
      runBack(other ? other->index : -1);
      // Any value but kInSlotTag will do here, since the tag is only compared with it; the type
      // used on the drop is tempType.
      drag->Tag = slot->type;
    }
  }
  if (drag->Tag != kInSlotTag) collidedMark = isCollided();
  return false;
}

bool DisplayBar::OnTouchEnd(DragObject* drag) {
  eng::Ref<eng::Object> icon(&drag->GetObject());
  eng::Ref<DisplayBar> self(this);
  // Touch and scrolling come back only after itemRunTime, the time the icon takes to slide into
  // place. The timer holds the icon by Ref, as DeleteItem may have destroyed it by then.
  Schedule::scheduleOnce(
      &GetObject(),
      [icon](float) {
        if (icon)
          if (eng::UiCollider* box = BoxOf(icon.Get())) box->SetEnabled(true);
        Raise("enableScroll");
      },
      itemRunTime);
  GameUtils::IncreaseZOrder(icon.Get(), 100, false);
  currentMark = nullptr;
  if (drag->Tag == kInSlotTag) {
    // The icon never left its slot, so it slides back and the order stays as it was.
    if (BarItem* slot = getMarkByNode(icon.Get())) runMove(slot, nullptr, slot->index, {});
    complete(drag);
  } else if (BarItem* target = collidedMark.Get()) {
    changeItem(icon.Get(), target, tempType);
    complete(drag);
    changeCallBack.Invoke(tempType, true);
    Common::PlaySoundEffect("Common:012");
  } else {
    // Dropped away from the slots. OnMoving has already taken the icon out of its slot, so only
    // the object itself is left to remove.
    DeleteItem(icon.Get());
  }
  return true;
}

void DisplayBar::complete(DragObject* drag) {
  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  tweens.Scale(&drag->GetObject(), itemScaleTo, itemScaleTime);
  tweens.RotateLocal(&drag->GetObject(), eng::Vec3(0), itemScaleTime);
}

void DisplayBar::DeleteItem(eng::Object* icon) {
  // The tweens end before their target is destroyed.
  eng::TweenManager::Of(GetRuntime()).Kill(icon);
  GetRuntime().Destroy(icon);
  currentSliderDuration = 0;
  stopSliderAnimation();
  Common::PlaySoundEffect("Common:close");
  Raise("showNextButton");
}

void DisplayBar::playSliderAnimation(BarItem* slot) {
  eng::Ref<eng::Object> icon = slot->node;
  if (!runSliderEffect) {
    // Without the slider effect an action that does nothing serves as the timer that gives the
    // icon its pressed form after the same duration.
    SchedulerAction* action = SchedulerAction::runAction(&GetObject(), [](float) {}, currentSliderDuration);
    if (action) action->overCall.Add([icon] { PressedForm(icon.Get()); });
    return;
  }
  stopSliderAnimation();
  // Checked after the other sliders have been stopped, so a zero duration still leaves none
  // running, and slot->value keeps its old number.
  if (GameUtils::floatEquals(currentSliderDuration, 0)) {
    eng::LogWarning("time is zero");
    return;
  }
  RadioSlider* slider = slot->userData.Get();
  if (!slider) return;
  if (icon) slider->GetTransform().SetPosition(icon->GetTransform().Position());
  slider->duration = currentSliderDuration;
  // Kept in the slot so that OnTouchBegin can take the duration along when the icon is dragged
  // elsewhere.
  slot->value = currentSliderDuration;
  slider->doAnimation();
  eng::Ref<DisplayBar> self(this);
  slider->endCall.Add([self, icon] {
    if (self) self->currentSliderDuration = 0;
    PressedForm(icon.Get());
  });
}

void DisplayBar::stopSliderAnimation() {
  if (!runSliderEffect) return;
  for (const eng::Ref<BarItem>& slot : markList)
    if (slot && slot->userData) slot->userData->stopAnimation();
}
