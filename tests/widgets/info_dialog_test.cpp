// The information dialog from its template: buttons hidden by channel, and what each button
// sends to the native layer.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "framework/utils/common.h"
#include "tests/widgets/widget_fixture.h"
#include "widgets/info_dialog.h"

namespace {

// Opens the dialog for a chosen channel, taps its buttons and reads what reached the native layer
// from the calls the test layer recorded. Answers are set by code before they are needed, and sent
// calls are looked up by code afterwards. The channel table is checked separately, without a
// dialog.
class InfoDialogTest : public widget_test::WidgetTest {
 protected:
  InfoDialog* Open(const std::string& channel) {
    // The dialog asks for its channel under this code while opening, so the answer has to be in
    // place before ShowDialog.
    layer->SetAnswer(126, channel);
    InfoDialog::ShowDialog();
    auto* dialog = rt().FindComponent<InfoDialog>();
    // Lets the opening animation end before any tap. The result may be null, so callers assert it
    // first.
    Advance(0.7f);
    return dialog;
  }
  bool Shown(InfoDialog* dialog, const std::string& button) {
    eng::Object* o = dialog->GetObject().FindDescendant(button);
    // A button missing from the template counts as not shown, just like one that is inactive
    // itself or under an inactive parent.
    return o && o->ActiveInHierarchy();
  }
  // A tap on the button where the template puts it.
  void Tap(InfoDialog* dialog, const std::string& button) {
    eng::Object* o = dialog->GetObject().FindDescendant(button);
    ASSERT_NE(o, nullptr);
    const eng::Vec3 p = o->GetTransform().LocalPosition();
    in().Tap(At(p.x, p.y));
    Frames(3);
  }
  // Keeps the order of the calls, so comparing the whole list also checks that nothing was sent
  // twice.
  std::vector<std::string> SentWithCode(int code) {
    std::vector<std::string> out;
    for (const auto& call : layer->CallsWithCode(code)) out.push_back(call.param);
    return out;
  }
};

TEST(InfoDialogChannels, EachChannelHidesItsButtons) {
  using List = std::vector<std::string_view>;
  // Names match exactly and by case: "KESU" hides two buttons, "kesu" none. A channel outside the
  // table hides none either. The order within each list is compared too.
  const std::pair<const char*, List> cases[] = {
      {"PELDRA", {"ButtonSocial", "ButtonEmail"}}, {"PELDRA_GAME", {"ButtonSocial", "ButtonEmail"}},
      {"DUNO", {"ButtonSocial"}},                  {"JOF614", {"ButtonSocial"}},
      {"GALVERO", {"ButtonSocial", "ButtonRate"}}, {"FARNEL", {"ButtonSocial", "ButtonRate"}},
      {"KESU", {"ButtonSocial", "ButtonRate"}},    {"DAVIZ", {"ButtonSocial", "ButtonRate"}},
      {"SOMEWHERE", {}},                           {"kesu", {}},
      {"unknown", {}},
  };
  for (const auto& [channel, hidden] : cases) EXPECT_EQ(InfoDialog::HiddenButtons(channel), hidden) << channel;
}

TEST_F(InfoDialogTest, TheKesuDialogHasNoRatingOrVideoButtonAndItsButtonsCallTheNativeLayer) {
  InfoDialog* dialog = Open("KESU");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetObject().Parent(), &Root());
  EXPECT_EQ(CountOfSound("Common:popup"), 1u);
  EXPECT_FALSE(Shown(dialog, "ButtonSocial"));
  EXPECT_FALSE(Shown(dialog, "ButtonRate"));
  EXPECT_TRUE(Shown(dialog, "ButtonEmail"));
  EXPECT_TRUE(Shown(dialog, "ButtonClose"));

  // Set after the dialog is open and still found in the message, so the version is asked for at
  // the tap, not while opening.
  layer->SetAnswer(18, "2.3.1");
  Tap(dialog, "ButtonEmail");
  // The version follows directly on the feedback text, with no separator added.
  EXPECT_EQ(SentWithCode(2), std::vector<std::string>{std::string(Common::EMAIL_FEEDBACK) + "2.3.1"});
  ASSERT_EQ(SentWithCode(2).size(), 1u);
  EXPECT_NE(SentWithCode(2)[0].find("|关于Starglade!(安卓)的反馈2.3.1"), std::string::npos);

  // Taken before closing, so the test can still ask whether the object lives after the hiding time
  // has passed.
  eng::Ref<eng::Object> object(&dialog->GetObject());
  Tap(dialog, "ButtonClose");
  EXPECT_EQ(CountOfSound("Common:close"), 1u);
  Advance(0.7f);
  EXPECT_FALSE(object.Alive());
}

TEST_F(InfoDialogTest, AnotherChannelShowsEveryButtonAndRatesAndOpensTheVideoPage) {
  InfoDialog* dialog = Open("SOMEWHERE");
  ASSERT_NE(dialog, nullptr);
  for (const char* name : {"ButtonSocial", "ButtonRate", "ButtonEmail", "ButtonClose"})
    EXPECT_TRUE(Shown(dialog, name)) << name;

  Tap(dialog, "ButtonSocial");
  EXPECT_EQ(SentWithCode(1), std::vector<std::string>{Common::URL_SOCIAL});
  Tap(dialog, "ButtonRate");
  // The parameter is one comma-separated string; the leading comma leaves its first field empty,
  // and the last field is 0.
  EXPECT_EQ(SentWithCode(23), std::vector<std::string>{std::string(",") + Common::RATE_MESSAGE + "," +
                                                       Common::RATE_URL + ",0"});
  EXPECT_TRUE(dialog->IsShowed());  // neither button closes it
}

}  // namespace
