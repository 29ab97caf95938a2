#pragma once
// The toolkit test fixture: a 1024 x 768 screen and a pixel-perfect "UI Root" (one UI unit
// per pixel; root-local (x, y) shows at screen (512 + x, 384 + y)), touch helpers and a
// component that records every toolkit message it gets.

#include <functional>
#include <string>

#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/testing/engine_test.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_tools.h"
#include "engine/ui/ui_widget.h"

namespace eng {

// Writes "<object>.<message>[:arg]" for each toolkit message; `then` runs after each.
class TouchProbe : public Component {
  ENG_COMPONENT(TouchProbe, Component)
 public:
  testing::CallLog* log = nullptr;
  std::function<void(const std::string&)> then;

  static void Describe(TypeBuilder<TouchProbe>& b) {
    b.Method("OnPress", &TouchProbe::OnPress)
        .Method("OnClick", &TouchProbe::OnClick)
        .Method("OnDoubleClick", &TouchProbe::OnDoubleClick)
        .Method("OnSelect", &TouchProbe::OnSelect)
        .Method("OnDragStart", &TouchProbe::OnDragStart)
        .Method("OnDrag", &TouchProbe::OnDrag)
        .Method("OnDragOver", &TouchProbe::OnDragOver)
        .Method("OnDragOut", &TouchProbe::OnDragOut)
        .Method("OnDragEnd", &TouchProbe::OnDragEnd);
  }
  void OnPress(bool down) { Add(std::string("press:") + (down ? "1" : "0")); }
  void OnClick() { Add("click"); }
  void OnDoubleClick() { Add("double"); }
  void OnSelect(bool on) { Add(std::string("select:") + (on ? "1" : "0")); }
  void OnDragStart() { Add("dragstart"); }
  void OnDrag(Vec2 d) { Add("drag:" + std::to_string(int(d.x)) + "," + std::to_string(int(d.y))); }
  void OnDragOver(Ref<Object> o) { Add("over:" + (o ? o->GetName() : std::string("none"))); }
  void OnDragOut(Ref<Object> o) { Add("out:" + (o ? o->GetName() : std::string("none"))); }
  void OnDragEnd() { Add("dragend"); }

 private:
  void Add(const std::string& what) {
    if (log) log->Add(GetObject().GetName() + "." + what);
    if (then) then(what);
  }
};

class UiTest : public testing::EngineTest {
 protected:
  UiTest() { root_ = CreateUiRoot(rt()); }

  UiRoot& root() { return *root_; }
  Object& root_object() { return root_->GetObject(); }
  Input& in() { return rt().Service<Input>(); }
  UiSystem& ui() { return UiSystem::Of(rt()); }
  TouchDispatcher& touches() { return ui().Touches(); }
  Camera& ui_camera() { return *UiCamera::Main(rt())->GetCamera(); }

  // A touchable widget centred at root-local (x, y): widget, fitted collider and a probe.
  UiWidget* Touchable(const std::string& name, float x, float y, int w = 100, int h = 100, int depth = 0,
                      Object* parent = nullptr) {
    auto* widget = AddWidget<UiWidget>(parent ? parent : &root_object(), depth, name);
    widget->SetDimensions(w, h);
    widget->GetTransform().SetLocalPosition(Vec3(x, y, 0));
    AddWidgetCollider(&widget->GetObject());
    auto* probe = widget->GetObject().AddComponent<TouchProbe>();
    probe->log = &calls;
    return widget;
  }
  // The screen point of root-local (x, y).
  static Vec2 At(float x, float y) { return Vec2(512 + x, 384 + y); }

 private:
  UiRoot* root_;
};

}  // namespace eng
