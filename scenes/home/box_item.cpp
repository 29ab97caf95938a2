/*
 * Animates one item's scale and passes its taps on to the box. RunAni and Close each stop the
 * actions on the item's object before starting their own, so a wobble and a shrink don't fight
 * over the scale, and runEffect turns away a second wobble until the first has ended. RegistEvent
 * ties ClickItem to the touch adapter that OnStart finds; a tap then passes the throttle and
 * reaches the box's clickCall. The callbacks hold a Ref to the item and test it, because the item
 * can be gone by the time they run.
 */
#include "scenes/home/box_item.h"

#include <cmath>

#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/res/resources.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_sprite.h"
#include "framework/timers/scheduler_action.h"
#include "framework/utils/yx_utils.h"
#include "scenes/home/damp_box.h"
#include "scenes/home/jump_by.h"
#include "widgets/gui_event_delegate.h"

void BoxItem::Describe(eng::TypeBuilder<BoxItem>& b) {
  b.Field("testMode", &BoxItem::testMode)
      .Field("startAni", &BoxItem::startAni)
      .Field("clickEffect", &BoxItem::clickEffect)
      .Field("index", &BoxItem::index)
      .Field("path", &BoxItem::path)
      .Field("prefix", &BoxItem::prefix);
}

// Swings around 1 and settles there as x grows. With the wobble's values at t = 0, the x scale is
// 1 - exp(-1.545) * cos(6.18), about 0.79, and the y scale 1 - exp(-1.02) * cos(4.08), about 1.21:
// the item starts narrow and tall. At t = 1 both are within about 0.003 of 1.
float BoxItem::DampMotion(float x, float offset, float damping, float velocity) {
  return 1.0f - DampMotionInverse(x, offset, damping, velocity);
}

float BoxItem::DampMotionInverse(float x, float offset, float damping, float velocity) {
  const float u = x + offset;
  return std::exp(-u * damping) * std::cos(u * velocity);
}

SchedulerAction* BoxItem::JumpBy(eng::Object* target, eng::Vec2 delta, float height, int jumps, float duration,
                                 float delay, ED_Void callback) {
  // A null result means that no hop was started, and callback will not run in that case.
  if (!target) return nullptr;
  // The start is read here and not after the delay, so a move of the target during the delay is
  // overwritten by the first step.
  const eng::Vec3 p0 = target->GetTransform().LocalPosition();
  const eng::Ref<eng::Object> ref(target);
  SchedulerAction* action = SchedulerAction::runAction(
      target,
      [ref, p0, delta, height, jumps](float t) {
        if (eng::Object* o = ref.Get()) o->GetTransform().SetLocalPosition(JumpBy::At(p0, delta, height, jumps, t));
      },
      duration, delay);
  if (action)
    action->overCall.Add([ref, p0, delta, callback] {
      // The last step stops one increment short of the end: land exactly.
      if (eng::Object* o = ref.Get()) o->GetTransform().SetLocalPosition(p0 + eng::Vec3(delta.x, delta.y, 0.0f));
      if (callback) callback();
    });
  return action;
}

void BoxItem::OnStart() {
  // RegistEvent needs the adapter found here; a call made before this start finds d empty and
  // subscribes nothing.
  box = GetObject().GetComponentInParent<DampBox>();
  d = GetObject().GetComponent<GuiEventDelegate>();
  if (testMode) RegistEvent();
  if (startAni) RunAni(1.0f, 0.0f, {});
}

void BoxItem::RunAni(float duration, float delay, ED_Void callback) {
  // A refused wobble drops its callback too, so a caller must not wait for it while runEffect is
  // set.
  if (runEffect) return;
  runEffect = true;
  eng::Object& go = GetObject();
  // Close may have hidden the item and left its scale near zero, so both are put back before the
  // new action starts.
  go.SetActive(true);
  go.GetTransform().SetLocalScale(eng::Vec3(1.0f));
  SchedulerAction::stopAllAction(&go);
  const eng::Ref<BoxItem> self(this);
  SchedulerAction* action = SchedulerAction::runAction(
      &go,
      [self](float t) {
        if (BoxItem* item = self.Get())
          item->GetTransform().SetLocalScale(
              eng::Vec3(DampMotion(t, 0.309f, 5.0f, 20.0f), DampMotion(t, 0.204f, 5.0f, 20.0f), 1.0f));
      },
      duration, delay);
  if (!action) {
    // Without an action no end callback would clear the flag, and every later wobble would be
    // refused.
    runEffect = false;
    return;
  }
  action->overCall.Add([self, callback] {
    if (BoxItem* item = self.Get()) item->runEffect = false;
    if (callback) callback();
  });
}

void BoxItem::Close(bool destroy, ED_Void callback, float duration, float delay) {
  eng::Object& go = GetObject();
  // Unlike RunAni, closing doesn't ask for runEffect: it cuts a running wobble short.
  SchedulerAction::stopAllAction(&go);
  const eng::Ref<BoxItem> self(this);
  SchedulerAction* action = SchedulerAction::runAction(
      &go,
      [self](float t) {
        if (BoxItem* item = self.Get()) item->GetTransform().SetLocalScale(eng::Vec3(1.0f - t, 1.0f - t, 1.0f));
      },
      duration, delay);
  // The tap goes first, so callback already sees an item that can't be chosen. If no action could
  // be made, this runs at once, and the item still ends up hidden or destroyed.
  const auto finish = [self, destroy, callback] {
    BoxItem* item = self.Get();
    if (!item) return;
    item->UnregistEvent();
    item->runEffect = false;
    if (callback) callback();
    // callback may have destroyed the item, so the Ref is tested again before item is used.
    if (!self) return;
    if (destroy)
      item->GetRuntime().Destroy(&item->GetObject());
    else
      item->GetObject().SetActive(false);
  };
  if (action)
    action->overCall.Add(finish);
  else
    finish();
}

void BoxItem::ReloadSpr() {
  // Names count from 1 while indices count from 0: index 0 with the default prefix gives "dance1".
  const std::string name = prefix + std::to_string(index + 1);
  if (auto* renderer = GetObject().GetComponent<eng::SpriteRenderer>()) {
    const std::string resource = path + "/" + name;
    eng::LogInfo("BoxItem: sprite " + resource);
    auto* texture = eng::Resources::Of(GetRuntime()).Load<eng::Texture2D>(resource);
    if (!eng::Check(texture != nullptr, "BoxItem: no sprite \"" + resource + "\" for " + GetObject().GetName(),
                    eng::LogLevel::Warning))
      return;
    renderer->sprite = texture;
  } else if (auto* sprite = GetObject().GetComponent<eng::UiSprite>()) {
    sprite->SetSpriteName(name);
  }
}

void BoxItem::RegistEvent() {
  GuiEventDelegate* adapter = d.Get();
  // An mTapId of 0 stands for no subscription; this test keeps a reopened box from adding a second
  // handler.
  if (!adapter || mTapId != 0) return;
  const eng::Ref<BoxItem> self(this);
  mTapId = adapter->OnTouchEnd.Add([self](GuiEventDelegate* sender) {
    if (BoxItem* item = self.Get()) item->ClickItem(sender);
  });
}

void BoxItem::UnregistEvent() {
  if (GuiEventDelegate* adapter = d.Get(); adapter && mTapId != 0) adapter->OnTouchEnd.Remove(mTapId);
  mTapId = 0;
}

void BoxItem::ClickItem(GuiEventDelegate* /*sender*/) {
  // The key is the same for all items, so a tap on one item also holds back its neighbours for the
  // interval.
  if (!YxUtils::CanClick(kClickKey, kClickInterval)) return;
  if (DampBox* b = box.Get(); b && b->clickCall) {
    const eng::Ref<BoxItem> self(this);
    b->clickCall(index);
    // The box's handler may destroy this item, and clickEffect is a member, so the item is checked
    // before going on.
    if (!self) return;
  }
  if (clickEffect) RunAni(1.0f, 0.0f, {});
}

void BoxItem::SetColliderEnable(bool enable) {
  for (eng::Collider* c : GetObject().GetComponents<eng::Collider>()) c->SetEnabled(enable);
  for (eng::UiCollider* c : GetObject().GetComponents<eng::UiCollider>()) c->SetEnabled(enable);
}
