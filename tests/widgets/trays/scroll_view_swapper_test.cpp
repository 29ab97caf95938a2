// The page swapper: cells of the grid, item objects only for cells in view and handed on when
// the view scrolls, the messages they receive, and an animated removal that swallows touches.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_scroll_view.h"
#include "tests/widgets/widget_fixture.h"
#include "widgets/trays/scroll_view_swapper.h"

namespace {

using eng::Vec2;
using eng::Vec3;

// Records what an item object is told.
class SwapperCell : public eng::Component {
  ENG_COMPONENT(SwapperCell, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<SwapperCell>& b) {
    b.Method("OnDataEnter", &SwapperCell::OnDataEnter).Method("OnDataChanged", &SwapperCell::OnDataChanged);
  }
  void OnDataEnter(int times) { shown = times; }
  void OnDataChanged(eng::Ref<eng::Object> data) { this->data = data; }
  int shown = 0;
  eng::Ref<eng::Object> data;
};

class ScrollViewSwapperTest : public widget_test::WidgetTest {
 protected:
  // A view of three by two cells of 128 (clip region x -64..320, y 64..-192) scrolling
  // vertically, with ten data objects in three columns.
  ScrollViewSwapper* Build(int count = 10) {
    rt().Types().Add<SwapperCell>();
    eng::Object* view_object = eng::AddChild(rt(), &Root(), "View");
    auto* panel = view_object->AddComponent<eng::UiPanel>();
    panel->clipping = eng::UiClipping::Clip;
    panel->base_clip_region = eng::Vec4(128, -64, 384, 256);
    view = view_object->AddComponent<eng::UiScrollView>();
    view->movement = eng::ScrollMovement::Vertical;
    auto* swapper = eng::AddChild(rt(), view_object, "Swapper")->AddComponent<ScrollViewSwapper>();
    swapper->SetMaxColumn(3);
    swapper->OnCreateSubItem = [this] {
      eng::Object* o = rt().CreateObject("Cell");
      o->AddComponent<eng::UiWidget>();
      o->AddComponent<SwapperCell>();
      return o;
    };
    for (int i = 0; i < count; ++i) {
      data.push_back(rt().CreateObject("Data" + std::to_string(i)));
      swapper->Add(data.back());
    }
    Frames(1);
    return swapper;
  }
  SwapperCell* CellOf(ScrollViewSwapper* s, int k) {
    auto* b = s->Datas()[static_cast<std::size_t>(k)]->Buffer;
    return b && b->Trans ? b->Trans->GetComponent<SwapperCell>() : nullptr;
  }

  eng::UiScrollView* view = nullptr;
  std::vector<eng::Object*> data;
};

TEST_F(ScrollViewSwapperTest, OnlyCellsInViewHaveItemObjects) {
  ScrollViewSwapper* s = Build();
  EXPECT_EQ(s->Datas()[4]->Position, Vec2(128, -128));
  EXPECT_EQ(s->ItemObjectCount(), 6u);
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    ASSERT_NE(CellOf(s, k), nullptr);
    EXPECT_EQ(CellOf(s, k)->data.Get(), data[static_cast<std::size_t>(k)]);
    EXPECT_EQ(CellOf(s, k)->shown, 1);
  }
  EXPECT_EQ(s->Datas()[6]->Buffer, nullptr);
  // The bound widget spans the content: four rows of cells.
  EXPECT_EQ(s->BoundWidget()->Height(), 4 * 128);
  // Scrolled by a row and a half: the top row's objects serve the rows coming in.
  view->MoveRelative(Vec3(0, 192, 0));
  Frames(1);
  EXPECT_EQ(s->Datas()[0]->Buffer, nullptr);
  EXPECT_NE(CellOf(s, 9), nullptr);
  EXPECT_EQ(s->ItemObjectCount(), 7u);
  view->MoveRelative(Vec3(0, -192, 0));
  Frames(1);
  ASSERT_NE(CellOf(s, 0), nullptr);
  EXPECT_EQ(CellOf(s, 0)->shown, 2);  // shown for the second time
  EXPECT_EQ(s->ItemObjectCount(), 7u);
}

TEST_F(ScrollViewSwapperTest, RemovalFadesGlidesAndSwallowsTouches) {
  ScrollViewSwapper* s = Build();
  eng::Ref<eng::Object> removed(s->Datas()[1]->Buffer->Trans.Get());
  eng::Object* follower = s->Datas()[2]->Buffer->Trans.Get();
  s->Remove(data[1]);
  EXPECT_TRUE(s->IsRemoving());
  eng::Object* mask = rt().Find("UI Root/" + std::string(ScrollViewSwapper::kMaskName));
  ASSERT_NE(mask, nullptr);
  EXPECT_TRUE(mask->ActiveSelf());
  EXPECT_EQ(s->Datas().size(), 9u);
  Advance(0.2f);
  EXPECT_FALSE(removed);  // shrunk, faded and gone
  Advance(0.12f);
  EXPECT_NEAR(follower->GetTransform().LocalPosition().x, 128.0f, 1e-3f);  // one cell back
  Advance(0.05f);
  // The cell that came into view gets an object that fades in; then the touches come back.
  EXPECT_TRUE(s->IsRemoving());
  Advance(0.2f);
  EXPECT_FALSE(s->IsRemoving());
  EXPECT_FALSE(mask->ActiveSelf());
  ASSERT_NE(CellOf(s, 5), nullptr);
  EXPECT_EQ(CellOf(s, 5)->data.Get(), data[6]);

  // Removing what is not there changes nothing.
  eng::Object* stranger = rt().CreateObject("Stranger");
  s->Remove(stranger);
  EXPECT_FALSE(s->IsRemoving());
  EXPECT_EQ(s->Datas().size(), 9u);
}

TEST_F(ScrollViewSwapperTest, SettersKeepAtLeastOneAndAMissingFactoryIsSaid) {
  ScrollViewSwapper* s = Build(0);
  s->SetMaxColumn(0);
  s->SetCellWidth(-3);
  EXPECT_EQ(s->MaxColumn(), 1);
  EXPECT_EQ(s->CellWidth(), 1.0f);
  s->OnCreateSubItem = nullptr;
  s->Add(data.empty() ? rt().CreateObject("D") : data[0]);
  Frames(1);
  EXPECT_EQ(Logged("需要在事件回调OnCreateSubItem中加入创建子项对象的实现!!!!"), 1u);
  // A view larger than the content: the bound widget is as tall as the panel.
  EXPECT_EQ(s->BoundWidget()->Height(), 256);
}

}  // namespace
