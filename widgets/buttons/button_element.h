#pragma once
// ButtonElement: a button made from a template that docks to a screen side and calls one
// callback on every click (read at click time, so it may be set after creation).

#include <string_view>

#include "engine/core/ref.h"
#include "framework/timers/ed_callbacks.h"
#include "widgets/keep_side_widget.h"

namespace eng {
class UiButton;
}

class ButtonElement : public KeepSideWidget {
  ENG_COMPONENT(ButtonElement, KeepSideWidget)
 public:
  static void Describe(eng::TypeBuilder<ButtonElement>& b);

  ED_Void OnClick;
  eng::Ref<eng::UiButton> mButton;  // the first toolkit button on the object or below

  bool CanTouch() const;
  void SetCanTouch(bool can);

  // A copy of the template under parent (its layer) with this component and callback; none,
  // with an error naming the path, when there is no such template.
  static ButtonElement* Create(std::string_view path, eng::Object* parent, ED_Void onclick);
  // The same without parent, placed at the side's hidden position.
  static ButtonElement* Create(std::string_view path, eng::AnchorSide side, ED_Void onclick);

  void ClickButton();

 protected:
  void OnCreate() override;
};
