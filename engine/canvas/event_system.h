#pragma once
// The canvas event system: every frame, each touch is hit-tested against the canvas
// graphics (the top-most ray-cast target wins) and turned into pointer events:
//   press: enter (down the hierarchy from the new object to the common ancestor), select,
//   down (to the nearest handler at or above the hit; the pressed object is that handler,
//   else the nearest click handler), initialise-potential-drag (to the nearest drag handler);
//   moves: enter and exit as the pointer crosses objects; past the drag threshold begin drag
//   once (an up goes to a pressed object that is not the dragged one, which then gets no
//   click), then drag at every move;
//   release: up to the pressed object wherever the finger lifts, click when it lifts over
//   that object's click handler, end drag after a drag, then exit.
// Select and deselect go to the select handler at or above a pressed object.

#include <map>
#include <vector>

#include "engine/canvas/event_handlers.h"
#include "engine/input/input.h"

namespace eng {

class EventSystem : public Component {
  ENG_COMPONENT(EventSystem, Component)
 public:
  static void Describe(TypeBuilder<EventSystem>& b);

  int pixel_drag_threshold = 10;

  // The first enabled event system of the runtime; none.
  static EventSystem* Current(Runtime& rt);

  Object* CurrentSelected() const { return selected_.Get(); }
  // Deselects the old object and selects the new one (none: nothing selected).
  void SetSelectedGameObject(Object* object);
  // Every ray-cast target under the point, top-most first.
  std::vector<RaycastResult> RaycastAll(Vec2 screen) const;
  // Whether a finger that is down is over a canvas object.
  bool IsPointerOverGameObject(int pointer_id) const;
  // The data of a finger that is down; none otherwise.
  PointerEventData* GetPointer(int pointer_id);

  // The frame's touches (the canvas system calls it in the input phase).
  void Process(Input& input);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Press(PointerEventData& data);
  void Move(PointerEventData& data);
  void Release(PointerEventData& data, bool cancelled);
  void EnterExit(PointerEventData& data, Object* now);
  PointerEventData blank_;
  std::map<int, PointerEventData> pointers_;
  Ref<Object> selected_;
};

}  // namespace eng
