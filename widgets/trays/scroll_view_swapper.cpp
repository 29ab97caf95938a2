/*
 * Shows a long list through a small pool of item objects that are reused as cells scroll in and
 * out of view. Changes to the data or the cell sizes only raise IsDirty; the next frame lays out
 * all cells again and then binds item objects to the visible ones. A data record and its item
 * object point at each other, and both pointers must be set and cleared together. Removal suspends
 * the frame work and runs as a timed chain: shrink and glide, then OnMovingCompleted fills the
 * gaps, then OnRemovingCompleted resumes normal updates.
 */
#include "widgets/trays/scroll_view_swapper.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_tools.h"
#include "engine/ui/ui_tweens.h"
#include "engine/ui/ui_widget.h"

using eng::Vec2;
using eng::Vec3;

// The two methods are registered because the removal chain starts them by name through Invoke; a
// renamed method needs the same change here and in those calls.
void ScrollViewSwapper::Describe(eng::TypeBuilder<ScrollViewSwapper>& b) {
  b.Field("mMaxColumn", &ScrollViewSwapper::mMaxColumn)
      .Field("mCellWidth", &ScrollViewSwapper::mCellWidth)
      .Field("mCellHeight", &ScrollViewSwapper::mCellHeight)
      .Method("OnMovingCompleted", &ScrollViewSwapper::OnMovingCompleted)
      .Method("OnRemovingCompleted", &ScrollViewSwapper::OnRemovingCompleted);
}

void ScrollViewSwapper::SetMaxColumn(int v) {
  // At least one column, because CellOf divides by this value. The cell sizes are held at 1 or
  // more for the same reason: SwapperUpdate divides by them.
  mMaxColumn = std::max(v, 1);
  IsDirty = true;
}
void ScrollViewSwapper::SetCellWidth(float v) {
  mCellWidth = std::max(v, 1.0f);
  IsDirty = true;
}
void ScrollViewSwapper::SetCellHeight(float v) {
  mCellHeight = std::max(v, 1.0f);
  IsDirty = true;
}

void ScrollViewSwapper::OnCreate() {
  mScrollView = eng::Ref<eng::UiScrollView>(GetObject().GetComponentInParent<eng::UiScrollView>());
}

void ScrollViewSwapper::OnDestroy() {
  // The mask is created under "UI Root", not below this object, so it has to be destroyed
  // separately.
  if (mEventMask) GetRuntime().Destroy(&mEventMask->GetObject());
}

void ScrollViewSwapper::OnFrame() {
  // While a removal is animating, neither a new layout nor recycling may run, since both would
  // interfere with item objects that are still gliding.
  if (mIsRemoving) return;
  DirtyTest();
  SwapperUpdate();
}

Vec2 ScrollViewSwapper::CellOf(int k) const {
  // Gives the cell's centre, filling rows from left to right and downwards. With 3 columns and
  // 128x128 cells, k = 7 is column 1 of row 2, at (128, -256).
  return Vec2(mCellWidth * static_cast<float>(k % mMaxColumn), -mCellHeight * static_cast<float>(k / mMaxColumn));
}

void ScrollViewSwapper::Add(eng::Object* data) {
  auto info = std::make_unique<DataInfo>();
  info->ItemData = eng::Ref<eng::Object>(data);
  mDatas.push_back(std::move(info));
  IsDirty = true;
}

void ScrollViewSwapper::ClearData() {
  // The records are about to be freed, so the item objects must let go of them first. The objects
  // stay in the pool for the next data.
  for (auto& b : mItemBuffer) b->DataRef = nullptr;
  mDatas.clear();
  IsDirty = true;
}

void ScrollViewSwapper::ClearAll() {
  for (auto& b : mItemBuffer)
    if (b->Trans) GetRuntime().Destroy(b->Trans.Get());
  mItemBuffer.clear();
  mDatas.clear();
  IsDirty = true;
}

std::vector<eng::Object*> ScrollViewSwapper::Query(const std::function<bool(eng::Object*)>& predicate) const {
  std::vector<eng::Object*> out;
  for (const auto& d : mDatas)
    if (eng::Object* o = d->ItemData.Get(); o && predicate(o)) out.push_back(o);
  return out;
}

std::vector<eng::Object*> ScrollViewSwapper::GetDataList() const {
  return Query([](eng::Object*) { return true; });
}

void ScrollViewSwapper::DirtyTest() {
  if (!IsDirty) return;
  if (!OnCreateSubItem) {
    eng::Runtime* rt = &GetRuntime();
    OnCreateSubItem = [rt] {
      eng::LogWarning("需要在事件回调OnCreateSubItem中加入创建子项对象的实现!!!!");
      return rt->CreateObject("SubItem-Invalid");
    };
  }
  // Unbinds every item object, while the second argument below clears the records' side of the
  // link. SwapperUpdate then binds the visible cells afresh, so their items get both messages
  // again and ShowTimes rises.
  for (auto& b : mItemBuffer) b->DataRef = nullptr;
  ResetCellRegion(true, true);
  IsDirty = false;
}

// Assigns each record its cell and fits the background widget, which catches drags between items,
// to the whole grid. A dirty layout passes true for both flags; RemoveList passes false to keep
// the scroll position and the bindings, so that items can glide from their old places.
void ScrollViewSwapper::ResetCellRegion(bool resetScrollViewPosition, bool clearDataBuffer) {
  if (mDatas.empty()) {
    if (mBoundWidget) GetRuntime().Destroy(&mBoundWidget->GetObject());
    mBoundWidget = {};
    return;
  }
  const float w = mCellWidth, h = mCellHeight;
  float max_x = -w / 2, min_y = h / 2;
  for (std::size_t k = 0; k < mDatas.size(); ++k) {
    DataInfo& d = *mDatas[k];
    d.Position = CellOf(static_cast<int>(k));
    if (clearDataBuffer) d.Buffer = nullptr;
    max_x = std::max(max_x, d.Position.x);
    min_y = std::min(min_y, d.Position.y);
  }
  Vec2 tl(-w / 2, h / 2);
  // Positions are cell centres, hence the extra half cell on each side. Five items in 3 columns of
  // 128x128 give max_x 256 and min_y -128, so the area runs from (-64, 64) to (320, -192), which
  // is 384x256.
  Vec2 br(max_x + w / 2, min_y - h / 2);
  if (mScrollView)
    if (eng::UiPanel* panel = mScrollView->GetPanel()) {
      const Vec2 view = panel->ViewSize();
      // A list shorter than the view is stretched to the view's size with its top left corner
      // fixed, so the empty part can be dragged too.
      if (mScrollView->CanMoveVertically() && view.y > tl.y - br.y) br.y = tl.y - view.y;
      if (mScrollView->CanMoveHorizontally() && view.x > br.x - tl.x) br.x = tl.x + view.x;
    }
  if (!mBoundWidget) {
    eng::Object* o = eng::AddChild(GetRuntime(), &GetObject(), "_BoundWidget");
    auto* widget = o->AddComponent<eng::UiWidget>();
    widget->SetDepth(-1);
    o->AddComponent<eng::UiCollider>();
    o->AddComponent<eng::UiDragScrollView>();
    mBoundWidget = eng::Ref<eng::UiWidget>(widget);
  }
  const int width = static_cast<int>(br.x - tl.x), height = static_cast<int>(tl.y - br.y);
  mBoundWidget->SetDimensions(width, height);
  mBoundWidget->GetTransform().SetLocalPosition(Vec3((tl + br) * 0.5f, 0.0f));
  if (auto* box = mBoundWidget->GetObject().GetComponent<eng::UiCollider>())
    box->size = Vec3(static_cast<float>(width), static_cast<float>(height), 0.0f);
  if (resetScrollViewPosition && mScrollView) mScrollView->ResetPosition();
}

// Item objects out of view are released before cells are filled, so they can be reused in the same
// call. Those filled now are also added to newBuffer when one is given.
void ScrollViewSwapper::SwapperUpdate(std::vector<BufferInfo*>* newBuffer) {
  eng::UiPanel* panel = mScrollView ? mScrollView->GetPanel() : nullptr;
  if (!panel || mDatas.empty()) return;
  const auto corners = panel->WorldCorners();  // bottom left, top left, top right, bottom right
  const eng::Transform& t = GetTransform();
  const Vec3 tl = t.InverseTransformPoint(corners[1]);
  const Vec3 br = t.InverseTransformPoint(corners[3]);
  const float w = mCellWidth, h = mCellHeight;
  for (auto& b : mItemBuffer) {
    if (!b->DataRef || !b->Trans) continue;
    const Vec3 p = b->Trans->GetTransform().LocalPosition();
    if (p.x < tl.x - w / 2 || p.x > br.x + w / 2 || p.y < br.y - h / 2 || p.y > tl.y + h / 2) {
      b->DataRef->Buffer = nullptr;
      b->DataRef = nullptr;
    }
  }
  // Finds the column whose cell contains each edge. With w = 128, an edge at x = 200 gives
  // floor(1.5625 + 0.5) = 2, the cell from 192 to 320. Rows mirror this because y falls: y = -200
  // gives ceil(-0.5 + 1.5625) = 2.
  const int col0 = static_cast<int>(std::floor(tl.x / w + 0.5f)), col1 = static_cast<int>(std::floor(br.x / w + 0.5f));
  const int row0 = static_cast<int>(std::ceil(-0.5f - tl.y / h)), row1 = static_cast<int>(std::ceil(-0.5f - br.y / h));
  for (int row = std::max(row0, 0); row <= row1; ++row)
    for (int col = std::max(col0, 0); col <= col1 && col < mMaxColumn; ++col) {
      const long k = static_cast<long>(row) * mMaxColumn + col;
      if (k >= static_cast<long>(mDatas.size())) continue;
      DataInfo& d = *mDatas[static_cast<std::size_t>(k)];
      // A cell that already has its item object is left alone, so the messages go out only when
      // data enters the view.
      if (d.Buffer) continue;
      BufferInfo* b = GetBuffer(d.Position);
      if (!b) continue;
      b->DataRef = &d;
      d.Buffer = b;
      ++d.ShowTimes;
      eng::Object* item = b->Trans.Get();
      GetRuntime().SendMessage(item, "OnDataEnter", d.ShowTimes, false);
      GetRuntime().SendMessage(item, "OnDataChanged", d.ItemData, true);
      if (newBuffer) newBuffer->push_back(b);
    }
}

// Takes the nearest free item object, or creates one when none is free, and places it at p. The
// caller makes the binding. Returns null when OnCreateSubItem yields nothing, and the cell then
// stays empty until a later update.
ScrollViewSwapper::BufferInfo* ScrollViewSwapper::GetBuffer(Vec2 p) {
  BufferInfo* best = nullptr;
  float best_d = 0.0f;
  for (auto& b : mItemBuffer) {
    if (b->DataRef || !b->Trans) continue;
    const Vec3 q = b->Trans->GetTransform().LocalPosition();
    const float d = (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y);
    if (!best || d < best_d) {
      best = b.get();
      best_d = d;
    }
  }
  if (best) {
    best->Trans->GetTransform().SetLocalPosition(Vec3(p, 0.0f));
    return best;
  }
  eng::Object* made = OnCreateSubItem ? OnCreateSubItem() : nullptr;
  if (!made) return nullptr;
  if (!made->ActiveSelf()) made->SetActive(true);
  made->SetParent(&GetObject(), false);
  made->GetTransform().SetLocalRotation(eng::Quat(1, 0, 0, 0));
  made->GetTransform().SetLocalScale(Vec3(1.0f));
  made->GetTransform().SetLocalPosition(Vec3(p, 0.0f));
  auto info = std::make_unique<BufferInfo>();
  info->Trans = eng::Ref<eng::Object>(made);
  // The pool stores unique_ptrs, so the raw pointers kept in the records stay valid when the
  // vector grows.
  mItemBuffer.push_back(std::move(info));
  return mItemBuffer.back().get();
}

void ScrollViewSwapper::Remove(eng::Object* data) {
  std::vector<eng::Object*> one{data};
  RemoveList(one);
}

void ScrollViewSwapper::RemoveList(std::vector<eng::Object*>& datas) {
  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  float wait = 0.0f;
  std::vector<std::unique_ptr<DataInfo>> kept;
  for (auto& d : mDatas) {
    auto it = std::find(datas.begin(), datas.end(), d->ItemData.Get());
    if (it == datas.end()) {
      kept.push_back(std::move(d));
      continue;
    }
    // A matched entry is used up, so each entry in datas removes one record.
    datas.erase(it);
    if (BufferInfo* b = d->Buffer) {
      // The object is fetched before its pool entry is erased, because b is dangling after that.
      // Leaving the pool also keeps the fading object from being handed to another cell.
      eng::Object* item = b->Trans.Get();
      auto owned = std::find_if(mItemBuffer.begin(), mItemBuffer.end(), [b](const auto& x) { return x.get() == b; });
      if (owned != mItemBuffer.end()) mItemBuffer.erase(owned);
      if (item) {
        if (auto* widget = item->GetComponent<eng::UiWidget>()) {
          tweens.Kill(widget, eng::TweenMatch::IdOrTarget);
          eng::AlphaTo(tweens, widget, 0.0f, kFadeTime).SetEase(eng::Ease::Linear).SetId(widget);
        }
        tweens.Kill(item, eng::TweenMatch::Target);
        eng::Ref<eng::Object> ref(item);
        tweens.Scale(item, Vec3(kShrunk), kFadeTime).SetEase(eng::Ease::InOutSine).OnComplete([ref] {
          if (ref) ref->GetRuntime().Destroy(ref.Get());
        });
        wait = kFadeTime;
      }
    }
  }
  mDatas = std::move(kept);
  ResetCellRegion(false, false);
  for (auto& d : mDatas) {
    if (!d->Buffer || !d->Buffer->Trans) continue;
    eng::Object* item = d->Buffer->Trans.Get();
    // Records now hold their new cells while the objects still stand at the old ones; that
    // difference is the glide. Items already in place are skipped and don't lengthen the wait.
    if (Vec2(item->GetTransform().LocalPosition()) == d->Position) continue;
    tweens.MoveLocal(item, Vec3(d->Position, 0.0f), kMoveTime).SetEase(eng::Ease::InOutSine);
    wait = kMoveTime;
  }
  if (wait > 0.0f) {
    mIsRemoving = true;
    EnableEvent(false);
    // The extra 0.05 lets the tweens finish first: 0.35 seconds in all when items glide, 0.2 when
    // they only fade.
    Invoke("OnMovingCompleted", wait + 0.05f);
  } else {
    MoveInvalidItemBufferToOutSide();
  }
}

// The glide has left cells in view without item objects. SwapperUpdate is called directly because
// OnFrame is still suspended, and the objects it binds grow and fade in. With none to show, the
// removal ends at once.
void ScrollViewSwapper::OnMovingCompleted() {
  std::vector<BufferInfo*> fresh;
  SwapperUpdate(&fresh);
  if (fresh.empty()) {
    OnRemovingCompleted();
    return;
  }
  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  for (BufferInfo* b : fresh) {
    eng::Object* item = b->Trans.Get();
    if (!item) continue;
    if (auto* widget = item->GetComponent<eng::UiWidget>()) {
      widget->SetAlpha(0.0f);
      eng::AlphaTo(tweens, widget, 1.0f, kFadeTime).SetEase(eng::Ease::Linear).SetId(widget);
    }
    item->GetTransform().SetLocalRotation(eng::Quat(1, 0, 0, 0));
    item->GetTransform().SetLocalScale(Vec3(kShrunk));
    tweens.Scale(item, Vec3(1.0f), kFadeTime).SetEase(eng::Ease::InOutSine);
  }
  Invoke("OnRemovingCompleted", kFadeTime);
}

void ScrollViewSwapper::OnRemovingCompleted() {
  MoveInvalidItemBufferToOutSide();
  mIsRemoving = false;
  if (mScrollView) mScrollView->Press(false);
  EnableEvent(true);
}

void ScrollViewSwapper::MoveInvalidItemBufferToOutSide() {
  const bool horizontal = mScrollView && mScrollView->movement == eng::ScrollMovement::Horizontal;
  // Free objects are parked far off across the scroll direction; GetBuffer moves them back when
  // they are reused.
  const Vec3 away = horizontal ? Vec3(0, 99999, 0) : Vec3(99999, 0, 0);
  for (auto& b : mItemBuffer)
    if (!b->DataRef && b->Trans) b->Trans->GetTransform().SetLocalPosition(away);
}

// False shows a full-screen mask that swallows touches, true hides it. The mask is built on first
// need and then only switched on and off.
void ScrollViewSwapper::EnableEvent(bool b) {
  if (!mEventMask) {
    if (b) return;  // nothing to hide
    eng::Object* root = GetRuntime().Find("UI Root");
    eng::Object* o = eng::AddChild(GetRuntime(), root, kMaskName);
    auto* panel = o->AddComponent<eng::UiPanel>();
    panel->SetDepth(999);
    auto* widget = eng::AddWidget<eng::UiWidget>(o, 0, "Mask");
    widget->SetDimensions(9999, 9999);
    eng::AddWidgetCollider(&widget->GetObject());
    mEventMask = eng::Ref<eng::UiPanel>(panel);
  }
  mEventMask->GetObject().SetActive(!b);
}
