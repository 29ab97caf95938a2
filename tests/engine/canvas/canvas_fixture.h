#pragma once
// The canvas test fixture: a 1024 x 768 screen, an event system and a screen-space
// overlay canvas "Canvas" (world units are pixels), with helpers for rectangles and a
// component that records every pointer event it gets.

#include <string>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_system.h"
#include "engine/canvas/event_system.h"
#include "engine/canvas/graphic.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/testing/engine_test.h"

namespace eng {

// Writes "<object>.<event>" for each pointer event.
class PointerProbe : public Component,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public PointerEnterHandler,
                     public PointerExitHandler,
                     public InitializePotentialDragHandler,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler {
  ENG_COMPONENT(PointerProbe, Component)
 public:
  testing::CallLog* log = nullptr;
  void OnPointerDown(PointerEventData&) override { Add("down"); }
  void OnPointerUp(PointerEventData&) override { Add("up"); }
  void OnPointerClick(PointerEventData& d) override { Add("click" + std::to_string(d.click_count)); }
  void OnPointerEnter(PointerEventData&) override { Add("enter"); }
  void OnPointerExit(PointerEventData&) override { Add("exit"); }
  void OnInitializePotentialDrag(PointerEventData&) override { Add("init"); }
  void OnBeginDrag(PointerEventData&) override { Add("begin"); }
  void OnDrag(PointerEventData& d) override { Add("drag:" + std::to_string(int(d.delta.x)) + "," + std::to_string(int(d.delta.y))); }
  void OnEndDrag(PointerEventData&) override { Add("end"); }

 private:
  void Add(const std::string& what) {
    if (log) log->Add(GetObject().GetName() + "." + what);
  }
};

// A button-like receiver: down, up and click, no drag handling.
class ClickProbe : public Component, public PointerDownHandler, public PointerClickHandler, public PointerUpHandler {
  ENG_COMPONENT(ClickProbe, Component)
 public:
  testing::CallLog* log = nullptr;
  void OnPointerDown(PointerEventData&) override { log->Add(GetObject().GetName() + ".down"); }
  void OnPointerClick(PointerEventData&) override { log->Add(GetObject().GetName() + ".click"); }
  void OnPointerUp(PointerEventData&) override { log->Add(GetObject().GetName() + ".up"); }
};

class CanvasTest : public testing::EngineTest {
 protected:
  CanvasTest() {
    rt().CreateObject("EventSystem")->AddComponent<EventSystem>();
    Object* o = rt().CreateObject("Canvas");
    o->AddComponent<RectTransform>();
    canvas_ = o->AddComponent<Canvas>();
  }
  Canvas& canvas() { return *canvas_; }
  Object& canvas_object() { return canvas_->GetObject(); }
  Input& in() { return rt().Service<Input>(); }
  CanvasSystem& canvases() { return CanvasSystem::Of(rt()); }

  // A rectangle under `parent` (the canvas without one), anchored at one point (the
  // parent's centre unless given) with the pivot in its middle.
  RectTransform* AddRect(const std::string& name, Vec2 position, Vec2 size, Object* parent = nullptr,
                         Vec2 anchor = Vec2(0.5f)) {
    Object* o = rt().CreateObject(name, parent ? parent : &canvas_object());
    auto* r = o->AddComponent<RectTransform>();
    r->SetAnchorMin(anchor);
    r->SetAnchorMax(anchor);
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(position);
    return r;
  }
  // A ray-cast target with a pointer probe, centred at screen point `at`.
  Graphic* AddTarget(const std::string& name, Vec2 at, Vec2 size, Object* parent = nullptr) {
    RectTransform* r = AddRect(name, at - Vec2(512, 384), size, parent);
    auto* g = r->GetObject().AddComponent<Graphic>();
    r->GetObject().AddComponent<PointerProbe>()->log = &calls;
    return g;
  }

 private:
  Canvas* canvas_;
};

}  // namespace eng
