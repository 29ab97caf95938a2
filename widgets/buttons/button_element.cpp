/*
 * Forwards the clicks of the first button found on or under the object to one replaceable
 * callback. Both Create overloads instantiate the template and pass the copy to Made, which adds
 * the component and stores the callback. An element without a button still exists, but it reports
 * that it cannot be touched.
 */
#include "widgets/buttons/button_element.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/ui_button.h"
#include "framework/utils/scene_object_utils.h"

void ButtonElement::Describe(eng::TypeBuilder<ButtonElement>& b) { b.Method("ClickButton", &ButtonElement::ClickButton); }

void ButtonElement::OnCreate() {
  mButton = GetObject().GetComponentInChildren<eng::UiButton>(true);
  if (mButton)
    mButton->on_click.Add(this, "ClickButton");
  else
    eng::LogWarning("ButtonElement: \"" + GetObject().GetName() + "\" has no button");
}

bool ButtonElement::CanTouch() const { return mButton && mButton->Enabled(); }

void ButtonElement::SetCanTouch(bool can) {
  // Without a button the request is dropped, and CanTouch goes on giving false.
  if (mButton) mButton->SetEnabled(can);
}

void ButtonElement::ClickButton() {
  if (OnClick) {
    ED_Void call = OnClick;  // the callback may replace itself
    call();
  }
}

namespace {

// Shared last step of both Create overloads; a null copy becomes an error and a null result, which
// callers must expect.
ButtonElement* Made(eng::Object* copy, std::string_view path, ED_Void onclick) {
  if (!copy) {
    eng::LogError("ButtonElement.Create: no template at \"" + std::string(path) + "\"");
    return nullptr;
  }
  auto* element = copy->AddComponent<ButtonElement>();
  element->OnClick = std::move(onclick);
  return element;
}

}  // namespace

ButtonElement* ButtonElement::Create(std::string_view path, eng::Object* parent, ED_Void onclick) {
  return Made(YxUtilsSceneObjects::InstantiatePrefab(path, parent, true), path, std::move(onclick));
}

ButtonElement* ButtonElement::Create(std::string_view path, eng::AnchorSide side, ED_Void onclick) {
  ButtonElement* element = Made(YxUtilsSceneObjects::InstantiatePrefab(path), path, std::move(onclick));
  // Docking needs the component, so it is skipped when the template was missing.
  if (element) element->PlaceToSide(side, false);
  return element;
}
