#pragma once
// Lays its children out on a grid of cells: in rows (horizontal: x grows by the cell
// width, then the next row below) or in columns (vertical: y falls by the cell height,
// then the next column to the right), `max_per_line` to a line (0: one line). Local z
// stays. It places them when enabled, at its start, when asked (`Reposition`), and in the
// layout pass after `reposition_now` was set.

#include <functional>
#include <vector>

#include "engine/core/runtime.h"

namespace eng {

enum class GridArrangement { Horizontal = 0, Vertical = 1 };
enum class GridSorting { None = 0, Alphabetic = 1 };

class UiGrid : public Component {
  ENG_COMPONENT(UiGrid, Component)
 public:
  static void Describe(TypeBuilder<UiGrid>& b);

  GridArrangement arrangement = GridArrangement::Horizontal;
  float cell_width = 200.0f;
  float cell_height = 200.0f;
  int max_per_line = 0;
  GridSorting sorting = GridSorting::None;
  bool hide_inactive = true;
  bool reposition_now = false;
  std::function<void()> on_reposition;

  // The children it places, in placing order.
  std::vector<Object*> ChildList() const;
  void Reposition();
  // The layout pass's call.
  void LayoutStep();

 protected:
  void OnEnable() override;
  void OnStart() override { Reposition(); }
  void OnDisable() override;
};

}  // namespace eng
