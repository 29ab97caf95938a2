#pragma once
// YxGuiEventDelegate: forwards nine toolkit messages of its object to EventTarget under the
// method names scene data gives (an empty name forwards nothing). While a forward is
// delivered, Current names the sending object (the outermost one when forwards nest).

#include <string>

#include "engine/core/runtime.h"
#include "engine/math/types.h"

class YxGuiEventDelegate : public eng::Component {
  ENG_COMPONENT(YxGuiEventDelegate, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<YxGuiEventDelegate>& b);

  inline static eng::Ref<eng::Object> Current;

  eng::Ref<eng::Object> EventTarget;
  std::string OnClickMethod;
  std::string OnDoubleClickMethod;
  std::string OnPressMethod;
  std::string OnSelectMethod;
  std::string OnDragStartMethod;
  std::string OnDragMethod;
  std::string OnDragOverMethod;
  std::string OnDragOutMethod;
  std::string OnDragEndMethod;

  void OnClick();
  void OnDoubleClick();
  void OnPress(bool isDown);
  void OnSelect(bool selected);
  void OnDragStart();
  void OnDrag(eng::Vec2 delta);
  void OnDragOver(eng::Ref<eng::Object> draggedObject);
  void OnDragOut(eng::Ref<eng::Object> draggedObject);
  void OnDragEnd();

 private:
  void Forward(const std::string& method, const eng::Value& arg = {});
};
