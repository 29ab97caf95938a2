// Scroll rectangles: their own drag handling, clamped and elastic edges, inertia, the
// normalised position, and components deriving from them.

#include "engine/canvas/scroll_rect.h"

#include <gtest/gtest.h>

#include "canvas_fixture.h"
#include "engine/canvas/canvas_types.h"

namespace eng {
namespace {

// A view 200 x 200 in the middle of the screen; content 200 wide, 600 high, top-aligned.
class ScrollRects : public CanvasTest {
 protected:
  ScrollRects() {
    RectTransform* view = AddRect("view", Vec2(0), Vec2(200, 200));
    view->GetObject().AddComponent<Graphic>();  // what the finger hits
    scroll = view->GetObject().AddComponent<ScrollRect>();
    content = AddRect("content", Vec2(0), Vec2(200, 600), &view->GetObject(), Vec2(0.5f, 1));
    content->SetPivot(Vec2(0.5f, 1));
    scroll->content = Ref<RectTransform>(content);
    scroll->horizontal = false;
  }
  float Y() { return content->AnchoredPosition().y; }
  ScrollRect* scroll;
  RectTransform* content;
};

TEST_F(ScrollRects, TheContentFollowsTheFingerAlongItsAxis) {
  scroll->inertia = false;
  in().Drag(Vec2(512, 384), Vec2(530, 484), 4);
  Frames(6);
  EXPECT_NEAR(Y(), 100 - 25, 1e-3f) << "followed from where the drag began (the first 25-pixel step)";
  EXPECT_FLOAT_EQ(content->AnchoredPosition().x, 0) << "the horizontal axis is off";
  Frames(30);
  EXPECT_NEAR(Y(), 75, 1e-3f) << "no inertia: it stays";
}

TEST_F(ScrollRects, ClampedContentStopsAtItsEdgesAndElasticContentReturns) {
  scroll->movement_type = ScrollMovementType::Clamped;
  in().Drag(Vec2(512, 384), Vec2(512, 284), 4);  // pull down past the top
  Frames(6);
  EXPECT_NEAR(Y(), 0, 1e-3f);
  scroll->movement_type = ScrollMovementType::Elastic;
  scroll->inertia = false;
  in().Drag(Vec2(512, 384), Vec2(512, 284), 4);
  Frames(5);
  EXPECT_LT(Y(), -10) << "pulled past the edge, with resistance";
  EXPECT_GT(Y(), -90);
  Advance(1.0f);
  EXPECT_NEAR(Y(), 0, 1e-3f) << "let go, it returns";
}

TEST_F(ScrollRects, LetGoItGlidesOnAndTheNormalisedPositionTracksIt) {
  std::vector<Vec2> seen;
  scroll->on_value_changed.push_back([&](Vec2 p) { seen.push_back(p); });
  EXPECT_NEAR(scroll->NormalizedPosition().y, 1.0f, 1e-4f) << "showing the top";
  in().Drag(Vec2(512, 300), Vec2(512, 420), 4);
  Frames(6);
  float released = Y();
  Frames(10);
  EXPECT_GT(Y(), released + 1) << "inertia";
  EXPECT_FALSE(seen.empty());
  scroll->StopMovement();
  scroll->SetNormalizedPosition(Vec2(0, 0));
  EXPECT_NEAR(Y(), 400, 1e-3f) << "the bottom shows";
  scroll->SetNormalizedPosition(Vec2(0, 0.5f));
  EXPECT_NEAR(Y(), 200, 1e-3f);
  EXPECT_NEAR(scroll->NormalizedPosition().y, 0.5f, 1e-4f);
}

// A paged view replaces the drag handling, as derived components do.
class PagedView : public ScrollRect {
  ENG_COMPONENT(PagedView, ScrollRect)
 public:
  int begins = 0, layouts = 0;
  void OnBeginDrag(PointerEventData& data) override {
    if (data.touch_count > 1) return;
    ++begins;
    ScrollRect::OnBeginDrag(data);
  }
  void OnPostLayout() override { ++layouts; }
};

TEST_F(ScrollRects, DerivedViewsReplaceHandlersAndHearOfEveryLayoutPass) {
  Object* o = &scroll->GetObject();
  rt().DestroyImmediate(scroll);
  auto* paged = o->AddComponent<PagedView>();
  paged->content = Ref<RectTransform>(content);
  paged->horizontal = false;
  in().Drag(Vec2(512, 300), Vec2(512, 360), 3);
  Frames(5);
  EXPECT_EQ(paged->begins, 1);
  EXPECT_GT(Y(), 20);
  EXPECT_EQ(paged->layouts, 5);
}

// What content files rely on: each name makes a component of that very type, and the fields
// they set (its own, or its base's) are there under those names.
TEST(CanvasTypes, EachNameMakesItsOwnComponentWithTheFieldsContentSets) {
  testing::EngineHarness h;
  RegisterCanvasTypes(h.rt().Types());
  struct Case {
    const char* name;
    const char* field;  // nullptr: the type sets nothing of its own from content
  };
  const Case cases[] = {{"RectTransform", "pivot"},      {"Canvas", "renderMode"},  {"CanvasScaler", "referenceResolution"},
                        {"Graphic", "raycastTarget"},    {"Mask", nullptr},         {"CanvasImage", "preserveAspect"},
                        {"CanvasRawImage", "color"},           {"CanvasText", "fontSize"},      {"InputField", "textComponent"},
                        {"CanvasButton", nullptr},             {"ScrollRect", "viewport"}, {"EventSystem", "pixelDragThreshold"}};
  for (const Case& c : cases) {
    Object* o = h.rt().CreateObject(c.name);
    Component* made = o->AddComponent(c.name);
    ASSERT_NE(made, nullptr) << c.name;
    EXPECT_EQ(made->Type().Name(), c.name);
    if (c.field) {
      EXPECT_NE(made->Type().FindField(c.field), nullptr) << c.name << "." << c.field;
    }
  }
  EXPECT_NE(h.rt().Types().Find("CanvasImage")->FindField("color"), nullptr) << "a graphic's fields reach the image";
}

}  // namespace
}  // namespace eng
