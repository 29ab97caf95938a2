/*
 * Opens and closes the box with timers that take turns in s; Open and Close each stop the object's
 * schedules before starting their own, so the two sequences don't run side by side. While opening,
 * totalNum counts down and savedNum keeps the full count, and the difference between them gives
 * the place in itemList that a tick handles. Close puts totalNum back to savedNum, which the next
 * Open relies on. Closed items are hidden and stay in itemList, ready to pop out again.
 */
#include "scenes/home/damp_box.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/check.h"
#include "engine/core/object.h"
#include "engine/res/instantiate.h"
#include "framework/timers/schedule.h"
#include "scenes/home/box_item.h"

void DampBox::Describe(eng::TypeBuilder<DampBox>& b) {
  b.Field("boxItem", &DampBox::boxItem)
      .Field("config", &DampBox::config)
      .Field("interval", &DampBox::interval)
      .Field("totalNum", &DampBox::totalNum)
      .Field("generateRate", &DampBox::generateRate)
      .Field("autoSwitch", &DampBox::autoSwitch);
}

eng::Vec2 DampBox::GetEllipticPos(eng::Vec2 centre, eng::Vec2 cfg, float t) {
  // A full turn is t = 1, so t = 0 lies at the right and t = 0.25 at the top. With the default
  // step of 0.05, index 5 gets t = 0.25 and lands at (0, b).
  const float angle = 2.0f * std::numbers::pi_v<float> * t;
  return eng::Vec2(centre.x + cfg.x * std::cos(angle), centre.y + cfg.y * std::sin(angle));
}

// Taken at creation too, so a box opened by another component's start before its own keeps
// its count.
void DampBox::OnCreate() { savedNum = totalNum; }

void DampBox::OnStart() {
  // Once an opening has begun, totalNum is already counting down, so the count is taken again only
  // while the box is closed and has no items.
  if (!check && itemList.empty()) savedNum = totalNum;
  if (autoSwitch) Switch();
}

void DampBox::StopTimer() {
  Schedule::stopAllSchedule(&GetObject());
  s = nullptr;
}

void DampBox::Open() {
  ICheck::Open();
  // Turns the count into the highest index: 6 items give ticks for 5 down to 0, and one more tick
  // at -1 finishes the opening.
  --totalNum;
  StopTimer();
  const eng::Ref<DampBox> self(this);
  Schedule* timer = Schedule::schedule(&GetObject(), [self](float) {
    if (DampBox* box = self.Get()) box->EllipticGenerate();
  });
  if (timer) timer->interval = generateRate;
  s = timer;
}

void DampBox::EllipticGenerate() {
  if (totalNum < 0) {
    if (Schedule* timer = s.Get()) timer->SetRun(false);
    s = nullptr;
    for (const eng::Ref<BoxItem>& ref : itemList)
      if (BoxItem* item = ref.Get()) {
        // Close switched the colliders off, so they come back here, together with the tap, once
        // the whole row is out.
        item->SetColliderEnable(true);
        item->RegistEvent();
      }
    if (OpenFinishEvent) OpenFinishEvent();
    return;
  }
  // The list position this tick handles: an item made before pops again; a position not
  // reached before makes the next missing index (totalNum equals it there).
  const int position = savedNum - totalNum - 1;
  // With savedNum 6 the first tick has totalNum 5 and position 0. If a close came after two items
  // (indices 5 and 4), the next opening wobbles positions 0 and 1, then reaches position 2 with
  // totalNum 3 and makes index 3.
  if (position >= static_cast<int>(itemList.size())) {
    SpawnBoxItem(GetEllipticPos(eng::Vec2(0.0f), config, interval * static_cast<float>(totalNum)), totalNum);
  } else if (position >= 0) {
    if (BoxItem* item = itemList[static_cast<std::size_t>(position)].Get()) item->RunAni(1.0f, 0.0f, {});
  }
  --totalNum;
}

BoxItem* DampBox::SpawnBoxItem(eng::Vec2 position, int index) {
  eng::Runtime& rt = GetRuntime();
  const eng::TemplateAsset* tmpl = boxItem.Get();
  if (!eng::Check(tmpl != nullptr, "DampBox: " + GetObject().GetName() + " has no item template; no item " +
                                       std::to_string(index),
                  eng::LogLevel::Warning))
    return nullptr;
  // Made at the root first, so its own values read as world values: the item keeps the
  // template's local scale and world rotation under the box.
  eng::Object* go = eng::Instantiate(rt, *tmpl, nullptr);
  if (!go) return nullptr;
  const eng::Quat rotation = go->GetTransform().Rotation();
  const eng::Vec3 scale = go->GetTransform().LocalScale();
  go->SetParent(&GetObject(), false);
  go->SetLayer(GetObject().Layer());
  go->GetTransform().SetLocalPosition(eng::Vec3(position.x, position.y, 0.0f));
  go->GetTransform().SetLocalScale(scale);
  go->GetTransform().SetRotation(rotation);
  // Named after the template and the index ("BoxItem_0"), so each item can be found.
  std::string name = go->GetName();
  if (const std::string clone = "(Clone)"; name.ends_with(clone)) name.resize(name.size() - clone.size());
  go->SetName(name + "_" + std::to_string(index));
  auto* item = go->GetComponent<BoxItem>();
  if (!eng::Check(item != nullptr, "DampBox: the item template " + tmpl->Path() + " has no BoxItem",
                  eng::LogLevel::Warning))
    return nullptr;
  item->RunAni(1.0f, 0.0f, {});
  itemList.emplace_back(item);
  item->index = index;
  // The sprite's name is built from the index, so this has to follow the assignment above.
  item->ReloadSpr();
  return item;
}

void DampBox::Close() {
  ICheck::Close();
  // Taps are shut out before the first item shrinks, since the items disappear one tick at a time.
  for (const eng::Ref<BoxItem>& ref : itemList)
    if (BoxItem* item = ref.Get()) item->SetColliderEnable(false);
  StopTimer();
  mCloseIndex = 0;
  const eng::Ref<DampBox> self(this);
  Schedule* timer = Schedule::schedule(&GetObject(), [self](float) {
    if (DampBox* box = self.Get()) box->CloseTick();
  });
  if (timer) timer->interval = generateRate;
  s = timer;
  // A close in mid-opening leaves totalNum partly counted down; without this the next opening
  // would start from the wrong index.
  totalNum = savedNum;
}

void DampBox::CloseTick() {
  BoxItem* item = mCloseIndex < static_cast<int>(itemList.size())
                      ? itemList[static_cast<std::size_t>(mCloseIndex)].Get()
                      : nullptr;
  // Past the end of the list there is no item left, which ends the closing.
  if (!item) {
    if (Schedule* timer = s.Get()) timer->SetRun(false);
    s = nullptr;
    return;
  }
  item->Close(false, {}, 0.1f, 0.0f);
  // Cleared now and not at the end of the 0.1 s shrink, so that an opening which starts meanwhile
  // can wobble this item again.
  item->runEffect = false;
  ++mCloseIndex;
}
