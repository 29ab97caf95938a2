#pragma once
// Enumerations the widget toolkit shares: screen sides (the anchor objects are named
// "Screen_" + the side's name) and widget pivots.

#include <string_view>

#include "engine/math/types.h"

namespace eng {

enum class AnchorSide { BottomLeft = 0, Left = 1, TopLeft = 2, Top = 3, TopRight = 4, Right = 5, BottomRight = 6, Bottom = 7, Center = 8 };

inline constexpr int kAnchorSideCount = 9;

// "BottomLeft" ... "Center"; empty for a value outside the nine.
std::string_view AnchorSideName(AnchorSide side);
// Where the side lies on a rectangle: (0, 0) bottom left .. (1, 1) top right.
Vec2 AnchorSideFraction(AnchorSide side);

enum class Pivot { TopLeft = 0, Top = 1, TopRight = 2, Left = 3, Center = 4, Right = 5, BottomLeft = 6, Bottom = 7, BottomRight = 8 };

// Where the pivot lies on a widget: (0, 0) bottom left .. (1, 1) top right.
Vec2 PivotFraction(Pivot pivot);
// The pivot that sits on the given side of a widget.
Pivot PivotOfSide(AnchorSide side);

}  // namespace eng
