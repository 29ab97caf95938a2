/*
 * Builds a tray item from its template and turns the touches on its icon into item events.
 * OnCreate finds the child widgets and binds the icon's DragObject; OnStart then puts in the
 * record's picture, and state changes are drawn later by OnDoRefresh as fades. During a touch, the
 * begin handler stores the press point, the move handler measures from it and chooses between a
 * pull-click and a lift, and the end handler asks the owner whether a lifted icon stays.
 * CanDragMove on the DragObject carries the lifted state between these handlers, and OnIconGoback
 * restores the icon's tray look. Owner callbacks may destroy the item, so code that uses it after
 * them checks a Ref first.
 */
#include "widgets/trays/scroll_item.h"

#include <cmath>

#include "catalogue/scroll_item_template.h"
#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/res/resources.h"
#include "engine/res/template_asset.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_tools.h"
#include "engine/ui/ui_tweens.h"
#include "framework/app/framework_runtime.h"
#include "framework/text/text_utils.h"
#include "framework/utils/game_utils_geometry.h"
#include "framework/utils/game_utils_sprites.h"
#include "framework/utils/scene_object_utils.h"
#include "framework/utils/screen_units.h"
#include "widgets/drag_object.h"

using eng::Vec2;
using eng::Vec3;

namespace {

constexpr const char* kCollisionIconName = "collisionIcon";

template <class T>
eng::Ref<T> FindBelow(const eng::Object& root, std::string_view name) {
  return eng::Ref<T>(YxUtilsSceneObjects::FindComponent<T>(&root, name));
}

eng::TouchRecord* CurrentTouch(eng::Runtime& rt) { return eng::UiSystem::Of(rt).Touches().CurrentTouch(); }

}  // namespace

ScrollItem* ScrollItem::Generate(const std::string& prefabPath, const std::string& dressKey, eng::Object* parent,
                                 Vec3 localPos, Vec2 dragValue) {
  ScrollItem* item = Generate(prefabPath, ScrollItemTemplate::Tem(dressKey), parent, localPos, dragValue);
  // The asked key is stored even when the catalogue has no such record, so the item can still be
  // told apart with Template null.
  if (item) item->key = dressKey;
  return item;
}

const eng::TemplateAsset* ScrollItemPrefab::Get() {
  // The Ref turns null once the asset has gone, which leads to a new load. A failed load leaves it
  // null too, so the next call tries the path again.
  if (const eng::TemplateAsset* loaded = loaded_.Get()) return loaded;
  loaded_ = eng::Resources::Of(FrameworkRuntime()).Load<eng::TemplateAsset>(path_);
  return loaded_.Get();
}

ScrollItem* ScrollItem::Generate(const std::string& prefabPath, const ScrollItemTemplate* record, eng::Object* parent,
                                 Vec3 localPos, Vec2 dragValue) {
  // This holder lives for one call only; a caller that makes many items should pass its own
  // ScrollItemPrefab so that the loaded template is shared.
  ScrollItemPrefab prefab(prefabPath);
  return Generate(prefab, record, parent, localPos, dragValue);
}

ScrollItem* ScrollItem::Generate(ScrollItemPrefab& prefab, const ScrollItemTemplate* record, eng::Object* parent,
                                 Vec3 localPos, Vec2 dragValue) {
  const eng::TemplateAsset* tmpl = prefab.Get();
  eng::Object* go = tmpl ? YxUtilsSceneObjects::InstantiatePrefab(*tmpl, parent, true) : nullptr;
  if (!go) {
    eng::LogError("ScrollItem: no item template at \"" + prefab.Path() + "\"");
    return nullptr;
  }
  go->GetTransform().SetLocalPosition(localPos);
  if (record) go->SetName(record->key);  // scripts and tests find items by their key
  auto* item = go->AddComponent<ScrollItem>();
  // The record is tied on after AddComponent. OnCreate therefore reads nothing from Template, and
  // the work that needs it is in OnStart.
  item->Template = record;
  item->mDragValue = dragValue;
  if (record) item->key = record->key;
  return item;
}

void ScrollItem::OnCreate() {
  eng::Object& go = GetObject();
  // The grandparent becomes the home of a lifted icon, outside the item and its page. It is null
  // for an item without a parent or grandparent, and LiftOut then leaves the icon where it hangs.
  mBoxsRoot = eng::Ref<eng::Object>(go.Parent() ? go.Parent()->Parent() : nullptr);
  mNew = FindBelow<eng::UiSprite>(go, "New");
  mIcon = FindBelow<eng::UiSprite>(go, "Icon");
  mSelected = FindBelow<eng::UiSprite>(go, "Selected");
  mLevelBox = FindBelow<eng::UiSprite>(go, "Level");
  mLevelLab = FindBelow<eng::UiLabel>(go, "LevelLab");
  // A template that lacks a child is scene data at fault: say which, and keep the item usable.
  const char* missing[] = {!mNew ? "New" : nullptr, !mIcon ? "Icon" : nullptr, !mSelected ? "Selected" : nullptr,
                           !mLevelBox ? "Level" : nullptr, !mLevelLab ? "LevelLab" : nullptr};
  for (const char* name : missing)
    if (name) eng::LogError("ScrollItem " + key + ": the item template has no \"" + name + "\"");
  // Split becomes a sibling of the item, so later changes to the item's own transform no longer
  // carry it along.
  if (eng::Object* split = YxUtilsSceneObjects::FindGameObjectByName(&go, "Split"))
    split->SetParent(go.Parent(), true);
  // Without an icon there is nothing to touch: no gesture is bound and originDepth stays 0.
  if (!mIcon) return;
  DragObject* drag = mIcon->GetObject().GetComponent<DragObject>();
  if (!drag) drag = mIcon->GetObject().AddComponent<DragObject>();
  drag->IsSmoothMove = true;
  BindIcon(drag);
  originDepth = mIcon->Depth();
}

// Shared by OnCreate and CloneIcon, so a cloned icon reports to the same four handlers. Each call
// adds handlers, so it must run once per DragObject or the events would be handled twice.
void ScrollItem::BindIcon(DragObject* drag) {
  drag->OnTouchBegin.Add([this](DragObject* s) { return OnIconTouchBegin(s); });
  drag->OnMoving.Add([this](DragObject* s, Vec2 d) { return OnIconMoving(s, d); });
  drag->OnTouchEnd.Add([this](DragObject* s) { return OnIconTouchEnd(s); });
  drag->OnGoBack.Add([this](DragObject* s) { return OnIconGoback(s); });
  drag->TouchIncreaseZorder = 0;
}

void ScrollItem::OnStart() {
  if (mIcon) {
    if (Template) mIcon->SetSpriteName(Template->Icon);
    if (!mIcon->GetAtlasSprite())
      eng::LogError("ScrollItem " + key + ": the atlas has no sprite \"" + mIcon->SpriteName() + "\"");
    mIcon->MakePixelPerfect();
  }
  // The marks start invisible, and the Dirty below lets the first refresh fade in the one that
  // belongs to mCurState.
  for (eng::UiSprite* mark : {mNew.Get(), mSelected.Get(), mLevelBox.Get()})
    if (mark) mark->SetAlpha(0.0f);
  if (mLevelLab) mLevelLab->SetAlpha(0.0f);
  // A paintbrush item can still enter the Selected state, but its mark stays hidden because the
  // whole object is off, whatever alpha the fade gives it.
  if (Template && Template->IsPaintbrush && mSelected) mSelected->GetObject().SetActive(false);
  Dirty();
}

// OnDoRefresh reads mCurState when it runs, so of several changes before one refresh only the last
// is drawn: New and then Selected fades in the selected mark alone.
void ScrollItem::SetCurState(State state) {
  if (state == mCurState) return;
  mCurState = state;
  Dirty();
}

DragObject* ScrollItem::IconDrag() const { return mIcon ? mIcon->GetObject().GetComponent<DragObject>() : nullptr; }

void ScrollItem::OnDoRefresh() {
  DirtyObject::OnDoRefresh();
  // Each case sets all three marks, so the result does not depend on the state before it and a
  // repeated refresh does no harm.
  switch (mCurState) {
    case State::Normal:
      HideElement(mNew.Get());
      HideElement(mSelected.Get());
      HideElement(mLevelBox.Get());
      break;
    case State::Selected:
      HideElement(mLevelBox.Get());
      HideElement(mNew.Get());
      ShowElement(mSelected.Get());
      break;
    case State::New:
      HideElement(mSelected.Get());
      HideElement(mLevelBox.Get());
      ShowElement(mNew.Get());
      break;
    case State::LevelLimit:
      HideElement(mNew.Get());
      HideElement(mSelected.Get());
      ShowElement(mLevelBox.Get());
      // The condition is joined as text: "12" gives "Lv.12".
      if (mLevelLab && Template) mLevelLab->SetText("Lv." + Template->LevelCondition);
      break;
  }
}

void ScrollItem::ShowElement(eng::UiSprite* element) { FadeElement(element, 1.0f); }
void ScrollItem::HideElement(eng::UiSprite* element) { FadeElement(element, 0.0f); }

void ScrollItem::FadeElement(eng::UiSprite* element, float alpha) {
  if (!element) return;
  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  // The old fade must go before the alpha test. If a mark is hidden just after its fade-in began,
  // its alpha may still be 0: no new tween is needed, but the old one would go on to show it.
  tweens.Kill(element, eng::TweenMatch::IdOrTarget);
  if (element->Alpha() != alpha) eng::AlphaTo(tweens, element, alpha, kFadeTime).SetId(element);
}

// --- touches on the icon ---

bool ScrollItem::OnIconTouchBegin(DragObject* sender) {
  // Both flags cover one touch: mIsMoved separates a tap from a drag at release, and mIsClick
  // limits a pull to one OnClick.
  mIsMoved = false;
  mIsClick = false;
  // Despite its name this keeps the press point in pixels; moves do not update it, so each step
  // measures the whole way from the press.
  if (eng::TouchRecord* rec = CurrentTouch(GetRuntime())) mLastTouchPos = rec->pos;
  // The icon holds still until LiftOut allows it to follow the finger.
  sender->CanDragMove = false;
  eng::Ref<ScrollItem> self(this);
  OnTouchBegin.Invoke(this);
  return false;
}

bool ScrollItem::OnIconMoving(DragObject* sender, Vec2 /*delta*/) {
  // Any step counts as movement, so a release after a pull-click does not raise OnClick again as a
  // tap.
  mIsMoved = true;
  const eng::TouchRecord* rec = CurrentTouch(GetRuntime());
  const Vec2 total = YxUtilsScreen::Pixel2Gui(rec ? rec->pos - mLastTouchPos : Vec2(0.0f));
  // A nonzero x picks the x axis even when y is set too. With a drag value of (0, 80), main is the
  // vertical way and cross the horizontal one.
  const bool alongX = mDragValue.x != 0.0f;
  const float main = alongX ? total.x : total.y;
  const float cross = std::abs(alongX ? total.y : total.x);
  const bool opens = GameUtilsGeometry::CompareAbs(main, alongX ? mDragValue.x : mDragValue.y);
  const bool draggable = Template && Template->CanDrag;
  eng::Ref<ScrollItem> self(this);
  // Draggable items get 5 units more tolerance across the pull. With moveMinDistance at 25, a
  // cross of 27 still lifts a draggable icon but is too much for the pull-click below. CanDragMove
  // keeps a lifted icon from being lifted again.
  if (draggable && !sender->CanDragMove && cross < moveMinDistance + 5.0f && opens) {
    // A level-limited item cannot leave the tray; the pull counts as a click, so the owner can
    // react to it.
    if (mCurState == State::LevelLimit) {
      PullClick(sender, true);
      return true;
    }
    LiftOut(sender);
    OnDragOut.Invoke(this);
    return true;
  }
  if (!draggable && cross < moveMinDistance && opens) {
    PullClick(sender, !mIsClick);
    // OnClick may have destroyed the item, so mIsClick must not be written before this test.
    if (!self) return true;
    mIsClick = true;
  }
  // The lifting step has already returned, so the owner gets OnDragOut first and OnMoving from the
  // next step on. The count test saves placing the collision point when nobody listens.
  if (sender->CanDragMove && draggable && OnMoving.Count() > 0) OnMoving.Invoke(this, GetCollisionPos());
  return false;
}

void ScrollItem::PullClick(DragObject* sender, bool raise) {
  sender->RemoveEventFocus();
  // The press bounce may still be running: stop it, or it would end above the start scale.
  eng::TweenManager::Of(GetRuntime()).Kill(&sender->GetObject(), eng::TweenMatch::Id);
  sender->GetObject().GetTransform().SetLocalScale(sender->StartScale());
  // Raised last because a handler may destroy the item; nothing after it uses the item or the
  // sender.
  if (raise) OnClick.Invoke(this);
}

void ScrollItem::LiftOut(DragObject* sender) {
  // This is the world vector from the Offset child to the icon; added to the touch point it puts
  // that child under the finger. With the icon at (100, 0) and the child at (110, -20) it is (-10,
  // 20), so a finger at (300, 200) puts the icon at (290, 220).
  const Vec3 offset = GetOffsetPos();
  eng::Object& icon = sender->GetObject();
  if (mBoxsRoot) icon.SetParent(mBoxsRoot.Get(), true);
  sender->CanDragMove = true;
  if (eng::UiDragScrollView* link = IconScrollLink()) {
    // The same finger would otherwise go on scrolling the list while it carries the icon.
    // OnIconTouchEnd switches the link on again.
    link->SetEnabled(false);
    if (eng::UiScrollView* view = ScrollOf(link)) view->Press(false);
  }
  eng::UiCamera* ui = eng::UiCamera::Main(GetRuntime());
  const eng::TouchRecord* rec = CurrentTouch(GetRuntime());
  if (ui && ui->GetCamera() && rec) {
    Vec3 world = ui->GetCamera()->ScreenToWorldPoint(Vec3(rec->pos, 0.0f)) + offset;
    world.z = 0.0f;
    // The position is given in the space of the icon's new parent, so the reparenting above has to
    // come first.
    sender->SetRealPos(mBoxsRoot ? mBoxsRoot->GetTransform().InverseTransformPoint(world) : world);
  }
  if (Template && !Template->IconDrag.empty() && Template->IconDrag != mIcon->SpriteName())
    SetIconSprite(Template->IconDrag);
  if (Template && !Template->CollisionIcon.empty()) {
    // An earlier lift may have left this child behind, hidden by OnIconGoback; it is shown again
    // instead of adding a second one.
    if (eng::Object* shown = YxUtilsSceneObjects::FindGameObjectByName(&icon, kCollisionIconName)) {
      shown->SetActive(true);
    } else {
      const std::string& text = Template->CollisionIcon;
      // The text is a sprite name, optionally followed by a bar and a position. For "hat|" plus a
      // vector, bar is 3, the name is "hat" and the vector starts at index 4. Without a bar,
      // substr takes the whole text as the name.
      const std::size_t bar = text.find('|');
      eng::Object* holder = eng::AddChild(GetRuntime(), &icon, kCollisionIconName);
      auto* sprite = holder->AddComponent<eng::UiSprite>();
      sprite->SetDepth(2);
      sprite->SetAtlas(mIcon->GetAtlas());
      sprite->SetSpriteName(text.substr(0, bar));
      if (!sprite->GetAtlasSprite())
        eng::LogError("ScrollItem " + key + ": the atlas has no sprite \"" + sprite->SpriteName() + "\"");
      if (bar != std::string::npos)
        holder->GetTransform().SetLocalPosition(YxUtilsText::ParseVector3String(std::string_view(text).substr(bar + 1)));
      sprite->MakePixelPerfect();
    }
  }
  // The icon now hangs under mBoxsRoot and takes the panel found from there; OnIconGoback gives it
  // the page's panel again.
  if (mBoxsRoot) mIcon->SetPanel(eng::UiPanel::Above(mBoxsRoot.Get()));
}

Vec3 ScrollItem::GetOffsetPos() {
  if (!mIcon || !Template || Template->Offset.empty()) return Vec3(0.0f);
  eng::Object* child = YxUtilsSceneObjects::FindGameObjectByName(&mIcon->GetObject(), "Offset");
  if (!child) return Vec3(0.0f);
  // The child is placed from the record at each call, so the template's own position for it does
  // not count. Both positions are then read in world space, which takes in the icon's present
  // scale and rotation.
  child->GetTransform().SetLocalPosition(YxUtilsText::ParseVector3String(Template->Offset));
  return mIcon->GetTransform().Position() - child->GetTransform().Position();
}

Vec3 ScrollItem::GetCollisionPos() {
  if (!mIcon) return GetTransform().Position();
  eng::Object* child = YxUtilsSceneObjects::FindGameObjectByName(&mIcon->GetObject(), "Collision");
  // Without a Collision child or a record value the icon's own position serves as the collision
  // point.
  if (!child || !Template || Template->Collision.empty()) return mIcon->GetTransform().Position();
  child->GetTransform().SetLocalPosition(YxUtilsText::ParseVector3String(Template->Collision));
  return child->GetTransform().Position();
}

bool ScrollItem::OnIconTouchEnd(DragObject* sender) {
  eng::Ref<ScrollItem> self(this);
  OnTouchEnd.Invoke(this);
  // An OnTouchEnd handler may destroy the item; the members below are read only if it still
  // exists.
  if (!self) return false;
  if (!mIsMoved) {
    OnClick.Invoke(this);
    return false;
  }
  if (!sender->CanDragMove) return false;
  // Taken from the sender, not from mIcon: if the owner calls CloneIcon(true) in OnMoveEnd, mIcon
  // becomes the copy, while the steps below must still act on the dropped icon.
  eng::Object& icon = sender->GetObject();
  auto* box = icon.GetComponent<eng::UiCollider>();
  // The icon takes no new touch while the owner decides or while it flies back; OnIconGoback
  // switches the collider on again.
  if (box) box->SetEnabled(false);
  sender->CanDragMove = false;
  // This has to precede OnMoveEnd, since after a CloneIcon(true) there the lookup through mIcon
  // would find the copy's link.
  if (eng::UiDragScrollView* link = IconScrollLink()) link->SetEnabled(true);
  const bool kept = OnMoveEnd.Invoke(this, GetCollisionPos());
  if (!self) return kept;
  if (!kept) {
    // A refused icon goes back under the item before the false answer lets it fly home.
    icon.SetParent(&GetObject(), true);
    return false;
  }
  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  // Without smooth movement the running tweens jump to their end values first; with it they stop
  // where they are. The kill must come before the two new tweens, which have the same target and
  // would be removed with the old ones.
  if (!sender->IsSmoothMove) tweens.Complete(&icon, eng::TweenMatch::Target);
  tweens.Kill(&icon, eng::TweenMatch::Target);
  if (box) box->SetEnabled(false);
  tweens.Scale(&icon, Vec3(1.0f), kFadeTime);
  tweens.RotateLocal(&icon, eng::Quat(1.0f, 0.0f, 0.0f, 0.0f), kFadeTime);
  OnReturnBack.Invoke(this);
  return true;
}

// Undoes what LiftOut changed: collider, panel, drag picture and collision sprite. It works on the
// sender's object, so it holds for whichever icon came back.
bool ScrollItem::OnIconGoback(DragObject* sender) {
  eng::Object& icon = sender->GetObject();
  if (auto* box = icon.GetComponent<eng::UiCollider>()) box->SetEnabled(true);
  if (auto* sprite = icon.GetComponent<eng::UiSprite>()) {
    if (eng::Object* page = GetObject().Parent()) sprite->SetPanel(eng::UiPanel::Above(page));
    if (Template && Template->CanDrag && sprite->SpriteName() != Template->Icon) {
      sprite->SetSpriteName(Template->Icon);
      sprite->MakePixelPerfect();
    }
  }
  if (Template && !Template->CollisionIcon.empty())
    if (eng::Object* shown = YxUtilsSceneObjects::FindGameObjectByName(&icon, kCollisionIconName))
      shown->SetActive(false);
  return false;
}

void ScrollItem::SetIconSprite(const std::string& name) {
  mIcon->SetSpriteName(name);
  if (!mIcon->GetAtlasSprite()) eng::LogError("ScrollItem " + key + ": the atlas has no sprite \"" + name + "\"");
  mIcon->MakePixelPerfect();
}

eng::UiDragScrollView* ScrollItem::IconScrollLink() const {
  return mIcon ? mIcon->GetObject().GetComponent<eng::UiDragScrollView>() : nullptr;
}

eng::UiScrollView* ScrollItem::ScrollOf(eng::UiDragScrollView* link) {
  if (!link) return nullptr;
  if (link->scroll_view) return link->scroll_view.Get();
  // Without an explicit view the nearest ancestor that has one is taken; the search starts at the
  // parent, so a view on the link's own object is not considered.
  for (eng::Object* o = link->GetObject().Parent(); o; o = o->Parent())
    if (auto* view = o->GetComponent<eng::UiScrollView>()) return view;
  return nullptr;
}

// --- copies of the icon ---

eng::UiSprite* ScrollItem::CloneIcon(bool createEvent) {
  if (!eng::Check(mIcon.Alive(), "ScrollItem " + key + ": CloneIcon without an icon")) return nullptr;
  eng::UiSprite* copy = GameUtilsSprites::CloneSprite(mIcon.Get(), &GetObject(), true, true);
  // The depth noted in OnCreate is used, so a depth the owner gave the old icon since then does
  // not pass to the copy.
  copy->SetDepth(originDepth);
  if (!createEvent) return copy;
  eng::Object& go = copy->GetObject();
  if (eng::UiDragScrollView* old_link = IconScrollLink()) {
    // The scroll link moves to the copy with its view written in, and the old one is destroyed, so
    // an icon that stays in the scene no longer scrolls the tray.
    go.AddComponent<eng::UiDragScrollView>()->scroll_view = eng::Ref<eng::UiScrollView>(ScrollOf(old_link));
    GetRuntime().Destroy(old_link);
  }
  auto* drag = go.AddComponent<DragObject>();
  drag->IsSmoothMove = true;
  drag->TouchEffectRotationBy = Vec3(0.0f);
  drag->TouchEffectPositionBy = Vec3(0.0f);
  BindIcon(drag);
  drag->CanDragMove = false;
  if (eng::Object* page = GetObject().Parent()) copy->SetPanel(eng::UiPanel::Above(page));
  // Only x and y start at zero; the tween then grows the copy to full size in place.
  go.GetTransform().SetLocalScale(Vec3(0.0f, 0.0f, 1.0f));
  eng::TweenManager::Of(GetRuntime()).Scale(&go, Vec3(1.0f), kFadeTime);
  // The switch comes last because the clone source and IconScrollLink above still need the old
  // icon. From here on Icon and IconDrag answer with the copy.
  mIcon = eng::Ref<eng::UiSprite>(copy);
  return copy;
}
