/*
 * Turns drags into page changes and eases the content to the chosen page. OnBeginDrag records
 * where and when the drag began, OnEndDrag decides on a turn, and GotoPage stores the target in
 * m_end and raises _enableUpdate. LateStep then moves the content there, or lets the base class
 * scroll while m_drag is set.
 */
#include "services/more_game/page/page_view.h"

#include <cmath>

#include "engine/canvas/graphic.h"
#include "engine/core/object.h"

void PageView::Describe(eng::TypeBuilder<PageView>& b) {
  b.Field("pageIndicator", &PageView::pageIndicator)
      .Field("pageDamp", &PageView::pageDamp)
      .Field("dragEnableOutSide", &PageView::dragEnableOutSide)
      .Field("autoInit", &PageView::autoInit);
}

int PageView::totalPage() const {
  // No page and one page both give 0, so Init checks the child count itself.
  const eng::RectTransform* c = content.Get();
  return c && c->GetObject().ChildCount() > 0 ? c->GetObject().ChildCount() - 1 : 0;
}

bool PageView::Receives() const {
  const eng::Graphic* g = GetObject().GetComponent<eng::Graphic>();
  return g && g->raycast_target;
}

void PageView::Init(int /*page*/) {
  eng::RectTransform* c = content.Get();
  if (!c || c->GetObject().ChildCount() == 0) return;
  c->SetPivot(horizontal ? eng::Vec2(0.0f, 0.5f) : eng::Vec2(0.5f, 1.0f));
  if (PageIndicator* dots = pageIndicator.Get()) {
    dots->SetPageSource(this);
    dots->Build(totalPage() + 1);
  }
}

void PageView::OnPostLayout() {
  // Repeating Init is cheap, as Build returns at once for an unchanged page count.
  if (autoInit) Init();
}

void PageView::GotoPage(int pageIndex, bool anim) {
  // Cleared even when the page stays the same, so LateStep leaves dragging and can snap.
  m_drag = false;
  if (pageIndex == m_currentPage) return;
  eng::RectTransform* c = content.Get();
  if (!c || pageIndex < 0 || pageIndex > totalPage()) return;
  m_currentPage = pageIndex;
  const auto* page = c->GetObject().Child(pageIndex)->GetComponent<eng::RectTransform>();
  // The content moves opposite to the page: a page at x = 300 is shown with the content at -300.
  m_end = page ? -page->AnchoredPosition() : eng::Vec2(0.0f);
  _enableUpdate = true;
  if (onPageChange) onPageChange(m_currentPage);
  if (PageIndicator* dots = pageIndicator.Get()) dots->ShowPage(m_currentPage);
  // Without animation the content jumps after the callbacks, and onScrollOver is not called.
  if (!anim) {
    SetContentAnchoredPosition(m_end);
    _enableUpdate = false;
  }
}

void PageView::PrevPage() {
  if (HasPrevPage()) GotoPage(m_currentPage - 1, true);
}

void PageView::NextPage() {
  if (HasNextPage()) GotoPage(m_currentPage + 1, true);
}

void PageView::OnBeginDrag(eng::PointerEventData& data) {
  if (data.touch_count > 1 || !Receives() || data.button != eng::PointerButton::Left) return;
  // _enableUpdate is raised already here so that a release that turns no page still snaps back to
  // m_end.
  m_drag = _enableUpdate = m_isIn = true;
  if (eng::RectTransform* c = content.Get()) m_contentPos = c->AnchoredPosition();
  m_dragTime = GetRuntime().GetClock().RealTimeSinceStartup();
  ScrollRect::OnBeginDrag(data);
}

void PageView::OnDrag(eng::PointerEventData& data) {
  if (data.touch_count > 1 || (!dragEnableOutSide && !m_isIn)) return;
  // Kept for OnFocus, which has no event of its own with which to end the drag.
  m_dragEventData = data;
  if (Receives()) ScrollRect::OnDrag(data);
}

void PageView::OnEndDrag(eng::PointerEventData& data) {
  // A release can arrive both as pointer-up and as end of drag; m_drag lets the first one through
  // and stops the second.
  if (!Receives() || data.button != eng::PointerButton::Left || !m_drag) return;
  m_drag = false;
  ScrollRect::OnEndDrag(data);
  const float moved = Along(data.position) - Along(data.press_position);  // release - press
  const float seconds = GetRuntime().GetClock().RealTimeSinceStartup() - m_dragTime;
  const int backward = horizontal ? -1 : 1;  // the page a positive travel turns to
  int turn = 0;
  // In a horizontal view, a travel of -80 pixels in 0.1 s gives turn = 1, the next page.
  if (std::abs(moved) > kSwipePixels && seconds < kSwipeSeconds) {
    if (moved >= 0.5f) turn = backward;
    if (moved <= -0.5f) turn = -backward;
  } else if (eng::RectTransform* c = content.Get()) {
    const float travel = Along(c->AnchoredPosition()) - Along(m_contentPos);
    const eng::RectTransform* view = ViewRect();
    const float half = view ? Along(view->GetRect().Size()) / 2 : 0.0f;
    if (travel > half) turn = backward;
    if (travel < -half) turn = -backward;
  }
  if (turn < 0) PrevPage();
  if (turn > 0) NextPage();
}

// Without dragEnableOutSide, further moves are ignored until a new drag begins, even if the
// pointer returns.
void PageView::OnPointerExit(eng::PointerEventData& /*data*/) { m_isIn = false; }

void PageView::OnFocus(bool focused) {
  if (focused) return;
  m_isIn = false;
  if (m_drag) OnEndDrag(m_dragEventData);
}

void PageView::LateStep() {
  if (m_drag) {
    ScrollRect::LateStep();
    return;
  }
  if (!_enableUpdate) return;
  eng::RectTransform* c = content.Get();
  if (!c) return;
  const eng::Vec2 at = c->AnchoredPosition();
  if (std::abs(Along(at) - Along(m_end)) > 1.0f) {
    // With pageDamp 0.2, a distance of 100 becomes 80, then 64; after 21 steps it is about 0.9 and
    // the next step lands.
    SetContentAnchoredPosition(at + (m_end - at) * pageDamp);
  } else {
    SetContentAnchoredPosition(m_end);
    _enableUpdate = false;
    // Called after the flag is cleared, so the callback may start another snap.
    if (onScrollOver) onScrollOver();
  }
}
