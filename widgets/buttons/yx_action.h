#pragma once
// YxAction: show and hide scale animations for dialogs, with a completion callback. A show
// grows the object from 0.3 of its scale (an overshooting pulse or an out-back ease); a hide
// shrinks it to a tenth, deactivates it and gives it back the scale it started from, so the
// next show has its full size.

#include <functional>

#include "engine/core/component.h"

class YxAction : public eng::Component {
  ENG_COMPONENT(YxAction, eng::Component)
 public:
  enum class DialogAnimationType { Scale = 0, ScaleEaseBack = 1 };
  using OnActionDialogCompleteDelegate = std::function<void(eng::Object* go)>;

  static void Describe(eng::TypeBuilder<YxAction>&) {}

  static void ActionShowDialog(eng::Object* go, DialogAnimationType type,
                               OnActionDialogCompleteDelegate onCompleteCallback = nullptr);
  static void ActionHideDialog(eng::Object* go, DialogAnimationType type,
                               OnActionDialogCompleteDelegate onCompleteCallback = nullptr);
};
