/*
 * Derives drawing order, hit tests and layout from the lists in which canvases, graphics, scroll
 * rectangles and event systems are registered. Ordered walks the active root canvases and sorts
 * what it finds; DrawOrder keeps that order and RaycastAll reads it backwards, so what draws last
 * is hit first. The constructor hooks the system into the runtime and its input, and the
 * destructor undoes both.
 */
#include "engine/canvas/canvas_system.h"

#include <algorithm>

#include "engine/canvas/canvas.h"
#include "engine/canvas/event_system.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/scroll_rect.h"

namespace eng {
namespace {
// The canvas layer dispatches after the widget toolkit.
constexpr int kCanvasInputOrder = 1;

// The walk starts at the parent, so a mask does not clip a graphic on its own object. It goes on
// to the top of the hierarchy, past nested canvases, and one enclosing mask that misses the point
// is enough to reject it.
bool InsideMasks(const Graphic& g, Vec2 screen, const Camera* cam) {
  for (Object* o = g.GetObject().Parent(); o; o = o->Parent()) {
    auto* mask = o->GetComponent<Mask>();
    auto* rect = o->GetComponent<RectTransform>();
    if (mask && rect && mask->IsActiveAndEnabled() && !RectangleContainsScreenPoint(*rect, screen, cam)) return false;
  }
  return true;
}
}  // namespace

CanvasSystem::CanvasSystem(Runtime& rt) : rt_(rt) {
  rt_.Service<Input>().AddConsumer(this, kCanvasInputOrder);
  rt_.AddSystem(this, SystemOrder::Canvas);
}

CanvasSystem::~CanvasSystem() {
  rt_.RemoveSystem(this);
  // The input service can be absent by now, so it is looked up with a null check.
  if (Input* input = rt_.GetServices().Find<Input>()) input->RemoveConsumer(this);
}

std::vector<CanvasSystem::Drawn> CanvasSystem::Ordered() {
  std::vector<Canvas*> roots;
  for (Canvas* c : canvases_)
    if (c->IsActiveAndEnabled() && c->IsRootCanvas()) roots.push_back(c);
  std::stable_sort(roots.begin(), roots.end(),
                   [](Canvas* a, Canvas* b) { return a->sorting_order < b->sorting_order; });
  std::vector<Drawn> out;
  int depth = 0;
  // Visits an object before its children, so parents draw beneath them. An inactive object ends
  // its branch, and a nested canvas sets the order for everything below it. Depth keeps counting
  // across roots, so no two entries share one.
  auto visit = [&](auto& self, Object* o, int order) -> void {
    if (!o->ActiveInHierarchy()) return;
    if (auto* c = o->GetComponent<Canvas>()) {
      if (!c->Enabled()) return;  // a disabled canvas draws nothing below it
      order = c->EffectiveSortingOrder();
    }
    for (Component* comp : o->Components())
      if (auto* g = dynamic_cast<Graphic*>(comp); g && g->Enabled() && !g->Culled()) out.push_back(Drawn{g, order, depth++});
    for (Object* child : o->Children()) self(self, child, order);
  };
  for (Canvas* root : roots) visit(visit, &root->GetObject(), root->sorting_order);
  // Sorting again lets a nested canvas that overrides its order leave its root: with roots at 0
  // and 1 and a nested canvas at 5 under the first, the drawing goes 0, 1, 5. Stability keeps the
  // walk's order among equals.
  std::stable_sort(out.begin(), out.end(), [](const Drawn& a, const Drawn& b) { return a.sorting_order < b.sorting_order; });
  return out;
}

std::vector<Graphic*> CanvasSystem::DrawOrder() {
  std::vector<Graphic*> out;
  for (const Drawn& d : Ordered()) out.push_back(d.graphic);
  return out;
}

std::vector<RaycastResult> CanvasSystem::RaycastAll(Vec2 screen) {
  std::vector<RaycastResult> hits;
  std::vector<Drawn> drawn = Ordered();
  for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
    Graphic* g = it->graphic;
    RectTransform* rect = g->GetRectTransform();
    if (!g->raycast_target || !rect) continue;
    Canvas* canvas = g->GetCanvas();
    const Camera* cam = canvas ? canvas->EventCamera() : nullptr;
    if (!RectangleContainsScreenPoint(*rect, screen, cam) || !InsideMasks(*g, screen, cam) ||
        !g->IsRaycastLocationValid(screen, cam))
      continue;
    RaycastResult r;
    r.object = Ref<Object>(&g->GetObject());
    r.graphic = Ref<Graphic>(g);
    r.sorting_order = it->sorting_order;
    r.depth = it->depth;
    r.screen_position = screen;
    // If no world point is found the hit still counts, with its position and distance left as
    // constructed.
    if (auto w = ScreenPointToWorldPointInRectangle(*rect, screen, cam)) {
      r.world_position = *w;
      r.distance = cam ? Distance(cam->GetTransform().Position(), *w) : 0.0f;
    }
    hits.push_back(r);
  }
  return hits;
}

EventSystem* CanvasSystem::Current() const {
  for (EventSystem* e : event_systems_)
    if (e->IsActiveAndEnabled()) return e;
  return nullptr;
}

void CanvasSystem::Layout() {
  // Each pass runs over a copy of references, because a callback may register, remove or destroy
  // items while the loop is running. Destroyed items come back null and are skipped, and canvases
  // and scroll rectangles are checked for being enabled just before their call.
  std::vector<Ref<Canvas>> roots;
  for (Canvas* c : canvases_)
    if (c->IsRootCanvas()) roots.emplace_back(c);
  for (const Ref<Canvas>& r : roots)
    if (Canvas* c = r.Get(); c && c->IsActiveAndEnabled()) rt_.Guard(c, "canvas layout", [c] { c->UpdateLayout(); });
  std::vector<Ref<Graphic>> graphics(graphics_.begin(), graphics_.end());
  for (const Ref<Graphic>& r : graphics)
    if (Graphic* g = r.Get()) rt_.Guard(g, "graphic rebuild", [g] { g->Rebuild(); });
  std::vector<Ref<ScrollRect>> scrolls(scroll_rects_.begin(), scroll_rects_.end());
  for (const Ref<ScrollRect>& r : scrolls)
    if (ScrollRect* s = r.Get(); s && s->IsActiveAndEnabled()) rt_.Guard(s, "scroll rect layout", [s] { s->OnPostLayout(); });
}

void CanvasSystem::ConsumeInput(Input& input) {
  if (EventSystem* e = Current()) e->Process(input);
}

}  // namespace eng
