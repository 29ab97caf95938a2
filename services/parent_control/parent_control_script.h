#pragma once
// ParentControlScript: the parental gate's panel. It spells three random digits as words and
// takes them back on ten digit buttons (each named after its digit, "0" to "9"). The right
// three digits tell OnValidated(true) and close the panel; a wrong entry shakes the panel,
// plays "wrong" and clears the entry, keeping the same digits. The close button closes it
// without an answer: OnValidated is never told false.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/canvas/canvas_text.h"
#include "engine/canvas/graphic.h"
#include "widgets/canvas/base_panel.h"

class ParentControlScript : public BasePanel {
  ENG_COMPONENT(ParentControlScript, BasePanel)
 public:
  static constexpr int kDigits = 3;
  static constexpr float kShakeTime = 0.2f;

  static void Describe(eng::TypeBuilder<ParentControlScript>& b);

  std::function<void(bool)> OnValidated;
  eng::Ref<eng::CanvasText> title1;
  eng::Ref<eng::CanvasText> title2;
  std::vector<eng::Ref<eng::CanvasText>> displayText;  // the digits entered so far, one label each
  std::vector<eng::Ref<eng::Graphic>> numBtns;         // the ten digit buttons
  eng::Ref<eng::CanvasText> targetTexts;
  std::array<int, kDigits> targetNums{0, 0, 0};
  std::array<int, kDigits> displayNums{-1, -1, -1};  // -1: an empty place
  int clickCount = 0;

  // Opens the panel from tran (may be none), which it also closes toward. isChinese is unused.
  void Show(bool isChinese, eng::Object* tran);
  // Three independent digits 0..9 from the runtime's random source; repeats allowed.
  std::array<int, kDigits> GenerateNums() const;
  // " " for an empty place, else the digit.
  std::string GetDisplay(int index) const;
  bool ValidateInput(const std::string& input) const;

 protected:
  eng::Routine Start() override;

 private:
  void OnNumberClicked(eng::Object* go);
  void ClearEntry();
};
