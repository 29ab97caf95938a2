#pragma once
// PageView: a scroll rectangle whose content's children are pages. A quick swipe (more than
// 50 pixels in under 0.2 s) turns one page; a slower drag turns one when the content travelled
// more than half the view; otherwise the content snaps back. Snapping covers `pageDamp` of the
// remaining distance each frame and lands exactly within a pixel.

#include <functional>

#include "engine/canvas/scroll_rect.h"
#include "services/more_game/page/page_indicator.h"

class PageView : public eng::ScrollRect, public IPage, public eng::PointerUpHandler, public eng::PointerExitHandler {
  ENG_COMPONENT(PageView, eng::ScrollRect)
 public:
  static constexpr float kSwipePixels = 50.0f;
  static constexpr float kSwipeSeconds = 0.2f;

  static void Describe(eng::TypeBuilder<PageView>& b);

  eng::Ref<PageIndicator> pageIndicator;  // optional dots
  float pageDamp = 0.2f;
  bool dragEnableOutSide = true;
  bool autoInit = true;
  std::function<void()> onScrollOver;
  std::function<void(int)> onPageChange;

  int currentPage() const { return m_currentPage; }
  // The last page's index: the content's child count less one (0 without content).
  int totalPage() const;

  // Sets the content's pivot for the axis and hands the pages to the dots; nothing without pages.
  void Init(int page = 0);
  void GotoPage(int pageIndex, bool anim = true);
  void ShowPage(int index) override { GotoPage(index, true); }
  void PrevPage();
  void NextPage();
  bool HasPrevPage() const { return m_currentPage > 0; }
  bool HasNextPage() const { return m_currentPage < totalPage(); }
  bool IsSnapping() const { return _enableUpdate; }

  void OnBeginDrag(eng::PointerEventData& data) override;
  void OnDrag(eng::PointerEventData& data) override;
  void OnEndDrag(eng::PointerEventData& data) override;
  void OnPointerUp(eng::PointerEventData& data) override { OnEndDrag(data); }
  void OnPointerExit(eng::PointerEventData& data) override;
  void OnPostLayout() override;
  void LateStep() override;

 protected:
  void OnFocus(bool focused) override;

 private:
  // Whether the view takes pointer events: its own graphic is a ray-cast target.
  bool Receives() const;
  float Along(eng::Vec2 v) const { return horizontal ? v.x : v.y; }

  int m_currentPage = 0;
  eng::Vec2 m_end{0.0f};
  bool _enableUpdate = false;
  bool m_drag = false;
  float m_dragTime = 0;
  eng::Vec2 m_contentPos{0.0f};
  eng::PointerEventData m_dragEventData;
  bool m_isIn = false;
};
