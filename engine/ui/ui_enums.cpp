/*
 * Maps anchor sides and pivots to names and to fractions of a rectangle. PivotOfSide goes through
 * the fraction because the two enums number their places differently.
 */
#include "engine/ui/ui_enums.h"

namespace eng {

std::string_view AnchorSideName(AnchorSide side) {
  switch (side) {
    case AnchorSide::BottomLeft: return "BottomLeft";
    case AnchorSide::Left: return "Left";
    case AnchorSide::TopLeft: return "TopLeft";
    case AnchorSide::Top: return "Top";
    case AnchorSide::TopRight: return "TopRight";
    case AnchorSide::Right: return "Right";
    case AnchorSide::BottomRight: return "BottomRight";
    case AnchorSide::Bottom: return "Bottom";
    case AnchorSide::Center: return "Center";
  }
  return {};
}

Vec2 AnchorSideFraction(AnchorSide side) {
  switch (side) {
    case AnchorSide::BottomLeft: return {0.0f, 0.0f};
    case AnchorSide::Left: return {0.0f, 0.5f};
    case AnchorSide::TopLeft: return {0.0f, 1.0f};
    case AnchorSide::Top: return {0.5f, 1.0f};
    case AnchorSide::TopRight: return {1.0f, 1.0f};
    case AnchorSide::Right: return {1.0f, 0.5f};
    case AnchorSide::BottomRight: return {1.0f, 0.0f};
    case AnchorSide::Bottom: return {0.5f, 0.0f};
    case AnchorSide::Center: break;
  }
  return {0.5f, 0.5f};
}

Vec2 PivotFraction(Pivot pivot) {
  int i = static_cast<int>(pivot);
  if (i < 0 || i > 8) return {0.5f, 0.5f};
  // Pivots are numbered row by row from the top left, while y grows upwards. BottomRight = 8 has
  // column 2 and row 2, giving (1, 0).
  return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

Pivot PivotOfSide(AnchorSide side) {
  Vec2 f = AnchorSideFraction(side);
  // Doubling turns 0, 0.5 and 1 into 0, 1 and 2, and adding 0.5 rounds. Left, at (0, 0.5), gives
  // column 0 and row 1, so pivot 3.
  int column = static_cast<int>(f.x * 2.0f + 0.5f);
  int row = 2 - static_cast<int>(f.y * 2.0f + 0.5f);
  return static_cast<Pivot>(row * 3 + column);
}

}  // namespace eng
