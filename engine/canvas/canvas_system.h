#pragma once
// The canvas layer of one runtime (a service and frame system): the registries of
// canvases, graphics and scroll rectangles, the layout pass (root canvases placed for the
// screen, rectangles laid out, dirty graphics rebuilt, then the post-layout callbacks of
// scroll rectangles), the hit test over graphics, and the feed of touches to the event
// system.

#include <vector>

#include "engine/canvas/pointer_event_data.h"
#include "engine/input/input.h"

namespace eng {

class Canvas;
class Graphic;
class ScrollRect;
class EventSystem;

class CanvasSystem final : public FrameSystem, public InputConsumer {
 public:
  explicit CanvasSystem(Runtime& rt);
  ~CanvasSystem() override;
  CanvasSystem(const CanvasSystem&) = delete;
  CanvasSystem& operator=(const CanvasSystem&) = delete;

  static CanvasSystem& Of(Runtime& rt) { return rt.Service<CanvasSystem>(); }
  static CanvasSystem* Find(Runtime& rt) { return rt.GetServices().Find<CanvasSystem>(); }

  void Add(Canvas* c) { AddTo(canvases_, c); }
  void Remove(Canvas* c) { RemoveFrom(canvases_, c); }
  void Add(Graphic* g) { AddTo(graphics_, g); }
  void Remove(Graphic* g) { RemoveFrom(graphics_, g); }
  void Add(ScrollRect* s) { AddTo(scroll_rects_, s); }
  void Remove(ScrollRect* s) { RemoveFrom(scroll_rects_, s); }
  void Add(EventSystem* e) { AddTo(event_systems_, e); }
  void Remove(EventSystem* e) { RemoveFrom(event_systems_, e); }

  // Every graphic that draws, in drawing order (first drawn first): canvases by sorting
  // order, then in hierarchy order within a canvas.
  std::vector<Graphic*> DrawOrder();
  // Every ray-cast target under the screen point, the top-most first.
  std::vector<RaycastResult> RaycastAll(Vec2 screen);
  // The event system that dispatches (the first one enabled); none.
  EventSystem* Current() const;

  void Layout() override;
  void ConsumeInput(Input& input) override;

 private:
  template <class T>
  static void AddTo(std::vector<T*>& list, T* item) {
    for (T* x : list)
      if (x == item) return;
    list.push_back(item);
  }
  template <class T>
  static void RemoveFrom(std::vector<T*>& list, T* item) {
    std::erase(list, item);
  }
  struct Drawn {
    Graphic* graphic;
    int sorting_order;
    int depth;
  };
  std::vector<Drawn> Ordered();

  Runtime& rt_;
  std::vector<Canvas*> canvases_;
  std::vector<Graphic*> graphics_;
  std::vector<ScrollRect*> scroll_rects_;
  std::vector<EventSystem*> event_systems_;
};

}  // namespace eng
