/*
 * Start draws the secret digits, spells them on a label and hooks up the buttons. Each click then
 * writes one digit into displayNums at clickCount and redraws the labels. The third click joins
 * the digits and compares them with targetNums: a match calls OnValidated and closes the panel, a
 * mismatch shakes it and empties the entry. Show only records the origin and runs the opening,
 * apart from this input path.
 */
#include "services/parent_control/parent_control_script.h"

#include "engine/core/check.h"
#include "engine/tween/tween_manager.h"
#include "framework/text/i18n.h"
#include "framework/utils/extensions.h"
#include "widgets/click_extensions.h"

namespace {

void SetText(const eng::Ref<eng::CanvasText>& label, std::string text) {
  if (eng::CanvasText* l = label.Get()) l->SetText(std::move(text));
}

// The digit a button's object name stands for; -1 for any other name.
int DigitOf(const std::string& name) {
  return name.size() == 1 && name[0] >= '0' && name[0] <= '9' ? name[0] - '0' : -1;
}

}  // namespace

void ParentControlScript::Describe(eng::TypeBuilder<ParentControlScript>& b) {
  b.Field("title1", &ParentControlScript::title1)
      .Field("title2", &ParentControlScript::title2)
      .Field("displayText", &ParentControlScript::displayText)
      .Field("numBtns", &ParentControlScript::numBtns)
      .Field("targetTexts", &ParentControlScript::targetTexts);
}

void ParentControlScript::Show(bool isChinese, eng::Object* tran) {
  (void)isChinese;
  mOrigin = tran;
  StartRoutine(Open(tran));
}

std::array<int, ParentControlScript::kDigits> ParentControlScript::GenerateNums() const {
  eng::Random& random = GetRuntime().GetRandom();
  std::array<int, kDigits> nums{};
  // The upper bound is exclusive, so 10 is never drawn and every number stays a single digit, as
  // the ten buttons require.
  for (int& n : nums) n = random.Range(0, 10);
  return nums;
}

std::string ParentControlScript::GetDisplay(int index) const {
  // Callers loop over displayText, whose length comes from outside the code, so an index past the
  // three places yields a blank instead of reading beyond displayNums.
  if (index < 0 || index >= kDigits) return " ";
  const int n = displayNums[static_cast<std::size_t>(index)];
  return n == -1 ? " " : std::to_string(n);
}

// Compares text, not numbers, so order and leading zeros count: targets 0, 4, 7 give "047", which
// "47" or "470" does not match. An empty place is a space in the input and can never match.
bool ParentControlScript::ValidateInput(const std::string& input) const {
  std::string target;
  for (int n : targetNums) target += std::to_string(n);
  return input == target;
}

eng::Routine ParentControlScript::Start() {
  const std::string who = "ParentControlScript " + GetObject().GetName() + ": ";
  eng::Check(displayText.size() == kDigits,
             who + "displayText holds " + std::to_string(displayText.size()) + " labels, not 3");
  SetText(title1, I18N::Get("PARENT_VERIFY"));
  SetText(title2, I18N::Get("NUM_CONTINUE"));
  targetNums = GenerateNums();
  for (const auto& label : displayText) SetText(label, "");
  const std::string gap = I18N::isChinese() ? "         " : "     ";
  std::string words;
  for (std::size_t i = 0; i < targetNums.size(); ++i)
    words += (i ? gap : "") + I18N::Get("NUM_" + std::to_string(targetNums[i]));
  SetText(targetTexts, words);
  // The click handlers hold a reference that turns empty with the panel, not a bare pointer, so a
  // click arriving after the panel is gone does nothing.
  eng::Ref<ParentControlScript> self(this);
  for (const auto& button : numBtns) {
    eng::Graphic* g = button.Get();
    if (!eng::Check(g != nullptr, who + "a digit button is missing")) continue;
    // A button that fails this check gets no handler, which keeps -1, the mark of an empty place,
    // from being entered by a click.
    if (!eng::Check(DigitOf(g->GetObject().GetName()) != -1,
                    who + "the digit button \"" + g->GetObject().GetName() + "\" is not named after a digit"))
      continue;
    ContainerCoreMain::Extensions::OnUpClick(&g->GetObject(), [self](eng::Object* go, eng::PointerEventData&) {
      if (ParentControlScript* panel = self.Get()) panel->OnNumberClicked(go);
    });
  }
  co_await BasePanel::Start();
}

void ParentControlScript::OnNumberClicked(eng::Object* go) {
  PlaySound("button");
  // clickCount is 0 to 2 here, because the third click sets it back to 0 below; that keeps the
  // index inside displayNums.
  displayNums[static_cast<std::size_t>(clickCount)] = DigitOf(go->GetName());
  ++clickCount;
  for (std::size_t i = 0; i < displayText.size(); ++i) SetText(displayText[i], GetDisplay(static_cast<int>(i)));
  if (clickCount < kDigits) return;
  clickCount = 0;
  std::string entry;
  for (int i = 0; i < kDigits; ++i) entry += GetDisplay(i);
  if (ValidateInput(entry)) {
    if (OnValidated) {
      PlaySound("award");
      OnValidated(true);
    }
    Close();
    return;
  }
  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  eng::Ref<ParentControlScript> self(this);
  // Runs when the shake ends, so the wrong digits stay visible during it; without a container to
  // shake it runs at once. The panel may be destroyed meanwhile, hence the check of the reference.
  auto done = [self] {
    if (ParentControlScript* panel = self.Get()) {
      panel->PlaySound("wrong");
      panel->ClearEntry();
    }
  };
  if (eng::RectTransform* body = container.Get()) {
    tweens.ShakePosition(&body->GetObject(), kShakeTime, eng::Vec3(30, 0, 0), 50, 90, true).OnComplete(done);
  } else {
    done();
  }
}

void ParentControlScript::ClearEntry() {
  for (const auto& label : displayText) SetText(label, "");
  displayNums = {-1, -1, -1};
}
