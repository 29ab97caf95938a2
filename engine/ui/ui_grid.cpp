/*
 * Places an object's children in cells, line by line. ChildList chooses and orders the children,
 * and Reposition sets their local positions. It runs on enabling, on a direct call, or from
 * LayoutStep once reposition_now is set, so several requests before a step cost one pass.
 */
#include "engine/ui/ui_grid.h"

#include <algorithm>

#include "engine/ui/ui_system.h"

namespace eng {

void UiGrid::Describe(TypeBuilder<UiGrid>& b) {
  b.Field("arrangement", &UiGrid::arrangement)
      .Field("cellWidth", &UiGrid::cell_width)
      .Field("cellHeight", &UiGrid::cell_height)
      .Field("maxPerLine", &UiGrid::max_per_line)
      .Field("sorting", &UiGrid::sorting)
      .Field("hideInactive", &UiGrid::hide_inactive)
      .Method("Reposition", &UiGrid::Reposition);
}

std::vector<Object*> UiGrid::ChildList() const {
  std::vector<Object*> list;
  for (Object* c : GetObject().Children())
    if (!hide_inactive || c->ActiveSelf()) list.push_back(c);
  // Names compare character by character, so "Item10" comes before "Item2"; equal names keep their
  // child order.
  if (sorting == GridSorting::Alphabetic)
    std::stable_sort(list.begin(), list.end(), [](Object* a, Object* b) { return a->GetName() < b->GetName(); });
  return list;
}

void UiGrid::Reposition() {
  // Cleared first, so that on_reposition can ask for another pass.
  reposition_now = false;
  std::vector<Object*> list = ChildList();
  for (std::size_t i = 0; i < list.size(); ++i) {
    int index = static_cast<int>(i);
    int line = max_per_line > 0 ? index / max_per_line : 0;
    int at = max_per_line > 0 ? index % max_per_line : index;
    Transform& t = list[i]->GetTransform();
    float z = t.LocalPosition().z;
    if (arrangement == GridArrangement::Horizontal)
      t.SetLocalPosition(Vec3(cell_width * float(at), -cell_height * float(line), z));
    else
      t.SetLocalPosition(Vec3(cell_width * float(line), -cell_height * float(at), z));
  }
  if (on_reposition) on_reposition();
}

void UiGrid::LayoutStep() {
  if (reposition_now) Reposition();
}

void UiGrid::OnEnable() {
  UiRegister(this);
  Reposition();
}

void UiGrid::OnDisable() { UiUnregister(this); }

}  // namespace eng
