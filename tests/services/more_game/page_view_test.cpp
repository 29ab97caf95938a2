// The paged scroll view: quick swipes and slow drags, the last page, snapping that lands
// exactly, jumps without animation, two fingers, and the page dots.

#include <gtest/gtest.h>

#include "engine/canvas/canvas_image.h"
#include "engine/canvas/canvas_sprite.h"
#include "services/more_game/page/page_indicator.h"
#include "services/more_game/page/page_view.h"
#include "widgets/widget_types.h"
#include "tests/engine/canvas/canvas_fixture.h"

namespace {

// Drives a view of three pages with simulated touches and checks the page number and the content's
// offset. Each page is 400 wide, so page p rests at an offset of -400 * p. Releasing a drag
// decides the page at once, while the content glides there over later frames, so tests read
// currentPage right after Drag and call Settle before they read the position. The view is wired up
// before the first frames run, so its start sees the content and the settings.
class PageViewTest : public eng::CanvasTest {
 protected:
  PageViewTest() {
    eng::RectTransform* view_rect = AddRect("view", eng::Vec2(0), eng::Vec2(400, 200));
    view_rect->GetObject().AddComponent<eng::Graphic>();
    // The content starts at the view's left edge; page i starts 400 i further right.
    content = AddRect("content", eng::Vec2(0), eng::Vec2(1200, 200), &view_rect->GetObject(), eng::Vec2(0, 0.5f));
    // The pivot on the left edge makes a page's x the place where it begins: 0, 400 and 800 in
    // content that is 1200 wide.
    for (int i = 0; i < 3; ++i)
      AddRect("page" + std::to_string(i), eng::Vec2(400.0f * float(i), 0), eng::Vec2(400, 200), &content->GetObject(),
              eng::Vec2(0, 0.5f))
          ->SetPivot(eng::Vec2(0, 0.5f));
    view = view_rect->GetObject().AddComponent<PageView>();
    view->content = content;
    view->vertical = false;
    // The content may be pulled past its ends, so when it returns from there it is the page snap
    // that brings it back.
    view->movement_type = eng::ScrollMovementType::Unrestricted;
    view->onScrollOver = [this] { ++arrivals; };
    Frames(2);
  }
  // A drag from the view's middle, `dx` pixels sideways over `frames` frames.
  void Drag(float dx, int frames) {
    const eng::Vec2 from(512, 384);
    in().PressTouch(0, from);
    Frames(1);
    for (int i = 1; i <= frames; ++i) {
      in().MoveTouch(0, from + eng::Vec2(dx * float(i) / float(frames), 0));
      Frames(1);
    }
    in().ReleaseTouch(0);
    Frames(1);
  }
  float ContentX() { return content->AnchoredPosition().x; }
  // Gives up after 120 frames, so a snap that never ends fails in the position check that follows
  // instead of hanging the test.
  void Settle() {
    for (int i = 0; i < 120 && view->IsSnapping(); ++i) Frames(1);
  }

  eng::RectTransform* content = nullptr;
  PageView* view = nullptr;
  int arrivals = 0;
};

TEST_F(PageViewTest, AQuickSwipeTurnsOnePageAndTheSnapLandsExactly) {
  // 60 pixels is far less than half the view, so it is the speed that turns the page here.
  Drag(-60, 6);  // 60 pixels left in a tenth of a second
  EXPECT_EQ(view->currentPage(), 1);
  Settle();
  EXPECT_FLOAT_EQ(ContentX(), -400.0f);
  // onScrollOver fires once for a finished snap, not once per frame of it.
  EXPECT_EQ(arrivals, 1);
  Drag(60, 6);
  EXPECT_EQ(view->currentPage(), 0) << "a swipe to the right goes back";
  Settle();
  EXPECT_FLOAT_EQ(ContentX(), 0.0f);
}

TEST_F(PageViewTest, OnTheLastPageASwipeTurnsNothingAndTheContentSnapsBack) {
  view->GotoPage(2, false);
  EXPECT_FLOAT_EQ(ContentX(), -800.0f) << "a jump without animation";
  // Pulls the content towards -860, where there is no further page, so the page number stays and
  // the content must come back to -800.
  Drag(-60, 6);
  EXPECT_EQ(view->currentPage(), 2);
  Settle();
  EXPECT_FLOAT_EQ(ContentX(), -800.0f);
}

TEST_F(PageViewTest, ASlowDragTurnsAPageOnlyPastHalfTheView) {
  struct Case {
    float dx;
    int page;
  };
  // Half the view is 200 pixels: 150 falls short and 250 goes past. At this pace even 150 pixels
  // turn nothing, although 60 quick ones do.
  for (const Case& c : {Case{-150, 0}, Case{-250, 1}}) {
    // Puts the content back at page 0 without a snap, so both cases start from the same place.
    view->GotoPage(0, false);
    Drag(c.dx, 40);  // two thirds of a second
    EXPECT_EQ(view->currentPage(), c.page) << c.dx;
    Settle();
    EXPECT_FLOAT_EQ(ContentX(), -400.0f * float(c.page)) << c.dx;
  }
}

TEST_F(PageViewTest, NextAndPreviousStopAtTheEnds) {
  view->PrevPage();
  EXPECT_EQ(view->currentPage(), 0);
  view->NextPage();
  view->NextPage();
  view->NextPage();
  EXPECT_EQ(view->currentPage(), 2);
  // Three pages give 2 here: totalPage is the index of the last page, not the number of pages.
  EXPECT_EQ(view->totalPage(), 2);
  EXPECT_FALSE(view->HasNextPage());
  EXPECT_TRUE(view->HasPrevPage());
}

TEST_F(PageViewTest, ADragWithTwoFingersIsIgnored) {
  const eng::Vec2 from(512, 384);
  in().PressTouch(0, from);
  in().PressTouch(1, from + eng::Vec2(0, 60));
  Frames(1);
  // Both fingers travel 300 pixels together, more than half the view, so one finger alone would
  // have turned the page.
  for (int i = 1; i <= 6; ++i) {
    in().MoveTouch(0, from + eng::Vec2(-50.0f * float(i), 0));
    in().MoveTouch(1, from + eng::Vec2(-50.0f * float(i), 60));
    Frames(1);
  }
  // Checked before the release, since a snap back afterwards could hide that the content had
  // moved.
  EXPECT_FLOAT_EQ(ContentX(), 0.0f) << "the content did not follow";
  in().ReleaseTouch(0);
  in().ReleaseTouch(1);
  Frames(2);
  EXPECT_EQ(view->currentPage(), 0);
}

TEST_F(PageViewTest, TheDotsFollowThePageAndATapOnADotTurnsToIt) {
  RegisterWidgetTypes(rt().Types());
  eng::RectTransform* bar = AddRect("dots", eng::Vec2(0, -300), eng::Vec2(200, 20));
  std::vector<eng::CanvasImage*> dots;
  for (int i = 0; i < 3; ++i)
    dots.push_back(AddRect("dot" + std::to_string(i), eng::Vec2(-40.0f + 40.0f * float(i), 0), eng::Vec2(20),
                           &bar->GetObject())
                       ->GetObject()
                       .AddComponent<eng::CanvasImage>());
  auto* indicator = bar->GetObject().AddComponent<PageIndicator>();
  indicator->defaultState = eng::CanvasSprite::Create(rt(), "off", {}, eng::Rect(0, 0, 1, 1));
  indicator->selectedState = eng::CanvasSprite::Create(rt(), "on", {}, eng::Rect(0, 0, 1, 1));
  // Set after the view has already started, and the frames that follow are enough for the dots to
  // be counted and the current one marked.
  view->pageIndicator = indicator;
  Frames(2);
  // Writes the dots as a line of sprite names in page order, with "-" for a dot that has no sprite
  // yet, so one comparison covers them all.
  const auto shown = [&dots] {
    std::string s;
    for (eng::CanvasImage* d : dots) s += d->GetSprite() ? d->GetSprite()->GetName() + " " : "- ";
    return s;
  };
  EXPECT_EQ(indicator->DotCount(), 3);
  EXPECT_EQ(shown(), "on off off ");
  view->NextPage();
  view->NextPage();
  // No frame runs between the page turns and this check, so the dots must change together with the
  // page number.
  EXPECT_EQ(shown(), "off off on ");
  // The bar's middle is at 512 across and 384 - 300 = 84 up, and the first dot is 40 to its left,
  // at 472.
  in().Tap(eng::Vec2(472, 84));  // the first dot's middle
  Frames(2);
  EXPECT_EQ(view->currentPage(), 0);
  EXPECT_EQ(shown(), "on off off ");
}

}  // namespace
