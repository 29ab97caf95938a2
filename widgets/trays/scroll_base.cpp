/*
 * Fills a tray with copies of one template and routes later lookups and switches to them.
 * GenerateItems reads the atlas, clones the template and calls InitEvent, which places each item
 * by its slot and passes it to GenerateItemEvent for its index and icon. itemList is the shared
 * result: GetItemByIndex, SetEnabled and ClearItems work on it, and an empty list is what allows a
 * new build. The drag test is separate and depends on dir and dragOffset alone.
 */
#include "widgets/trays/scroll_base.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/res/instantiate.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_tools.h"
#include "widgets/trays/scroll_item_base.h"

void ScrollBase::Describe(eng::TypeBuilder<ScrollBase>& b) {
  b.Field("itemPrefab", &ScrollBase::itemPrefab)
      .Field("atlas", &ScrollBase::atlas)
      .Field("scrollView", &ScrollBase::scrollView)
      .Field("dir", &ScrollBase::dir)
      .Field("prefix", &ScrollBase::prefix)
      .Field("offset", &ScrollBase::offset)
      .Field("dragOffset", &ScrollBase::dragOffset)
      .Field("canMove", &ScrollBase::canMove);
}

// Only reports what is not assigned. A tray without an atlas is merely logged as information,
// because GenerateItems then works with an empty sprite list and builds no items.
void ScrollBase::OnStart() {
  if (!itemPrefab) eng::LogError("No Item");
  if (!atlas) eng::LogInfo("No Atlas");
  if (!scrollView) eng::LogError("No ScrollView");
}

// Reads sprList, so GenerateItems refills that first. With the prefix "bed", the names "bed1" and
// "bed2" count, while "bed" and "bed1_a" do not.
std::vector<std::string> ScrollBase::CountedSprites() const {
  std::vector<std::string> names;
  for (const eng::AtlasSprite& s : sprList) {
    const std::string& n = s.name;
    // The bare prefix and the pressed forms are not items of their own.
    if (!n.starts_with(prefix) || n.size() == prefix.size() || n.ends_with("_a")) continue;
    names.push_back(n);
  }
  return names;
}

void ScrollBase::GenerateItems() {
  if (!itemPrefab) {
    eng::LogError("ScrollBase " + GetObject().GetName() + ": no item template to generate from");
    return;
  }
  sprList = atlas ? atlas->Sprites() : std::vector<eng::AtlasSprite>{};
  if (itemList.empty()) {
    itemPrefab->SetActive(true);
    const std::vector<std::string> counted = CountedSprites();
    // The first counted sprite sets the cell size for the whole tray. A counted name can only come
    // from the atlas, so atlas is not null inside this branch.
    if (!counted.empty())
      if (const eng::AtlasSprite* first = atlas->GetSprite(counted.front()))
        mCellSize = eng::Vec2(static_cast<float>(first->width), static_cast<float>(first->height));
    eng::Object* parent = itemPrefab->Parent();
    for (std::size_t i = 0; i < counted.size(); ++i) {
      eng::Object* copy = eng::CloneObject(*itemPrefab, parent);
      eng::AddChild(parent, copy);
      // The name comes from the running number, not from the sprite: the third counted sprite
      // gives prefix + "3" whatever it is called. GenerateItemEvent looks up the same name, so the
      // atlas has to number its sprites from 1 without gaps.
      copy->SetName(prefix + std::to_string(i + 1));
      itemList.emplace_back(copy);
    }
    InitEvent();
  }
  itemPrefab->SetActive(false);
}

// Positions start at the template's own place. With a cell height of 100 and an offset of 30, the
// item in slot 2 of a column sits 260 below the template. A destroyed item is skipped but keeps
// its slot, so the others do not move up.
void ScrollBase::InitEvent() {
  const eng::Vec3 p = itemPrefab ? itemPrefab->GetTransform().LocalPosition() : eng::Vec3(0.0f);
  for (std::size_t k = 0; k < itemList.size(); ++k) {
    eng::Object* item = itemList[k].Get();
    if (!item) continue;
    const float i = static_cast<float>(k);
    switch (dir) {
      case Direction::Left:
      case Direction::Right:
      case Direction::LeftRignt:
        item->GetTransform().SetLocalPosition(eng::Vec3(p.x, p.y - i * (mCellSize.y + offset), 0.0f));
        break;
      case Direction::Bottom:
        item->GetTransform().SetLocalPosition(eng::Vec3(p.x + i * (mCellSize.x + offset), p.y, 0.0f));
        break;
      case Direction::Top:
        break;
    }
    if (auto* base = item->GetComponent<ScrollItemBase>()) GenerateItemEvent(base, static_cast<int>(k));
  }
}

// The index is stored even for an item without an icon; only the sprite setup is skipped then.
void ScrollBase::GenerateItemEvent(ScrollItemBase* item, int index) {
  item->index = index;
  if (!item->icon) return;
  item->icon->SetAtlas(atlas.Get());
  const std::string name = prefix + std::to_string(index + 1);
  item->icon->SetSpriteName(name);
  if (atlas && !atlas->GetSprite(name))
    eng::LogError("ScrollBase " + GetObject().GetName() + ": the atlas \"" + atlas->GetName() + "\" has no sprite \"" +
                  name + "\"");
}

// Emptying the list also lets the next GenerateItems build the tray again.
void ScrollBase::ClearItems() {
  for (const eng::Ref<eng::Object>& item : itemList)
    if (item) GetRuntime().DestroyImmediate(item.Get());
  itemList.clear();
}

ScrollItemBase* ScrollBase::GetItemByIndex(int index) {
  if (index < 0 || index >= static_cast<int>(itemList.size())) return nullptr;
  eng::Object* item = itemList[static_cast<std::size_t>(index)].Get();
  if (!item) {
    eng::LogError("NO Item");
    return nullptr;
  }
  return item->GetComponent<ScrollItemBase>();
}

// Writes the signed value back to the field. Taking the absolute value first makes repeated calls
// agree: 5 on the right side becomes -5 and stays -5.
float ScrollBase::GetDragOffset() {
  dragOffset = std::abs(dragOffset);
  if (dir == Direction::Right || dir == Direction::Bottom) dragOffset = -dragOffset;
  return dragOffset;
}

// For the right side with a dragOffset of 5, a step of (-8, 3) pulls the item out, (-5, 0) does
// not because the threshold itself is excluded, and (-8, 12) is too steep.
bool ScrollBase::PullsOut(eng::Vec2 step) {
  const float t = GetDragOffset();
  switch (dir) {
    case Direction::Right:
      return step.x < t && std::abs(step.y) <= kPullCrossLimit;
    case Direction::Left:
    case Direction::LeftRignt:
      // Towards the screen, mirroring the right side.
      return step.x > t && std::abs(step.y) <= kPullCrossLimit;
    case Direction::Bottom:
      return step.y < t && std::abs(step.x) <= kPullCrossLimit;
    case Direction::Top:
      return false;
  }
  return false;
}

void ScrollBase::SetEnabled(bool value) {
  enable = value;
  if (scrollView) scrollView->SetEnabled(value);
  for (const eng::Ref<eng::Object>& item : itemList)
    if (item)
      if (auto* base = item->GetComponent<ScrollItemBase>()) base->SetEnabled(value);
}
