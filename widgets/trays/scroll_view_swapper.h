#pragma once
// ScrollViewSwapper: a long list of data objects shown in a grid inside a scroll view with only
// as many item objects as the view shows: every data item has a cell, only cells in view get an
// item object, and item objects leaving the view are handed to cells entering it (the nearest
// free one first). An item object is told its data by the messages "OnDataEnter" (how many
// times that data has been shown) and "OnDataChanged" (the data object). Removals animate:
// removed items shrink and fade, the rest glide to their new cells, touches are swallowed.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"

namespace eng {
class UiPanel;
class UiScrollView;
class UiWidget;
}  // namespace eng

class ScrollViewSwapper : public eng::Component {
  ENG_COMPONENT(ScrollViewSwapper, eng::Component)
 public:
  struct DataInfo;
  struct BufferInfo {
    eng::Ref<eng::Object> Trans;
    DataInfo* DataRef = nullptr;
  };
  struct DataInfo {
    int ShowTimes = 0;
    BufferInfo* Buffer = nullptr;
    eng::Vec2 Position{0.0f};
    eng::Ref<eng::Object> ItemData;
  };

  static constexpr float kFadeTime = 0.15f;
  static constexpr float kMoveTime = 0.3f;
  static constexpr float kShrunk = 0.15f;
  static constexpr const char* kMaskName = "ScrollView-Swapper-Event-Mask";

  static void Describe(eng::TypeBuilder<ScrollViewSwapper>& b);

  std::function<eng::Object*()> OnCreateSubItem;
  bool IsDirty = true;

  int MaxColumn() const { return mMaxColumn; }
  void SetMaxColumn(int v);
  float CellWidth() const { return mCellWidth; }
  void SetCellWidth(float v);
  float CellHeight() const { return mCellHeight; }
  void SetCellHeight(float v);

  void Add(eng::Object* data);
  void Remove(eng::Object* data);
  // Removes every data item whose data is in `datas` (the matched entries leave `datas`).
  void RemoveList(std::vector<eng::Object*>& datas);
  void ClearData();
  void ClearAll();
  // The data objects, in order, that the predicate accepts.
  std::vector<eng::Object*> Query(const std::function<bool(eng::Object*)>& predicate) const;
  std::vector<eng::Object*> GetDataList() const;
  void ExecuteImmediate() { OnFrame(); }

  const std::vector<std::unique_ptr<DataInfo>>& Datas() const { return mDatas; }
  std::size_t ItemObjectCount() const { return mItemBuffer.size(); }
  bool IsRemoving() const { return mIsRemoving; }
  eng::UiWidget* BoundWidget() const { return mBoundWidget.Get(); }

  void OnMovingCompleted();
  void OnRemovingCompleted();

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame() override;

 private:
  void DirtyTest();
  void ResetCellRegion(bool resetScrollViewPosition, bool clearDataBuffer);
  void SwapperUpdate(std::vector<BufferInfo*>* newBuffer = nullptr);
  BufferInfo* GetBuffer(eng::Vec2 p);
  void EnableEvent(bool b);
  void MoveInvalidItemBufferToOutSide();
  eng::Vec2 CellOf(int k) const;

  int mMaxColumn = 512;
  float mCellWidth = 128.0f;
  float mCellHeight = 128.0f;
  std::vector<std::unique_ptr<BufferInfo>> mItemBuffer;
  std::vector<std::unique_ptr<DataInfo>> mDatas;
  eng::Ref<eng::UiScrollView> mScrollView;
  eng::Ref<eng::UiWidget> mBoundWidget;
  bool mIsRemoving = false;
  eng::Ref<eng::UiPanel> mEventMask;
};
