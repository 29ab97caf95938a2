// The plain OK box from its template: shown at once under UI Root, "Ok" hides and destroys
// it, and OnClickOk comes in between.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/object.h"
#include "tests/source_tree.h"
#include "tests/widgets/widget_fixture.h"
#include "widgets/normal_popup_box.h"

namespace {

using NormalBox = widget_test::WidgetTest;

TEST_F(NormalBox, OkRaisesOnClickOkOnceTheBoxIsInvisibleAndBeforeItGoes) {
  NormalPopupBox* box = NormalPopupBox::ShowDialog();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetObject().Parent(), &Root());
  EXPECT_TRUE(box->GetObject().ActiveSelf());
  EXPECT_EQ(box->Mode(), PopupBoxBase::PopupMode::ScaleOutbackWithAlpha);
  eng::Ref<eng::Object> object(&box->GetObject());
  box->OnClickOk.Add([&] { calls.Add(std::string("ok:") + (object && !object->ActiveSelf() ? "hidden" : "?")); });
  box->OnClickOk.Add([&] { calls.Add("ok2"); });

  in().Tap(At(0, -120));  // during the show: the blocker takes it
  Frames(3);
  Advance(0.7f);
  EXPECT_EQ(calls.Joined(), "");
  in().Tap(At(0, -120));
  Frames(3);
  EXPECT_EQ(calls.Joined(), "");
  Advance(0.7f);
  EXPECT_EQ(calls.Joined(), "ok:hidden ok2");
  EXPECT_FALSE(object.Alive());
}

TEST_F(NormalBox, AMissingTemplateGivesNoBox) {
  eng::Resources::Of(rt()).SetRoot(std::string(tiara::source_tree::kFixturesDir) + "/content");
  EXPECT_EQ(NormalPopupBox::ShowDialog(), nullptr);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "UI/Prefabs/NormalPopupBox"));
}

}  // namespace
