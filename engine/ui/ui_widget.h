#pragma once
// The widget: a rectangle of the 2D toolkit with a depth, a colour, a size and a pivot.
// Its rectangle lies in the object's local x-y plane, placed so that the pivot sits on the
// object's origin. A widget draws in a panel: the nearest panel on its object or above it,
// unless it was put into another panel (membership changes without touching the hierarchy).

#include <array>

#include "engine/core/runtime.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/ui/ui_enums.h"
#include "engine/ui/ui_mesh.h"

namespace eng {

class UiPanel;

// Where a widget stands in drawing order: panels by depth, widgets by depth inside them.
struct DrawDepth {
  int panel = 0;
  int widget = 0;
  friend auto operator<=>(const DrawDepth&, const DrawDepth&) = default;
};

class UiWidget : public Component {
  ENG_COMPONENT(UiWidget, Component)
 public:
  static void Describe(TypeBuilder<UiWidget>& b);

  int Depth() const { return depth_; }
  void SetDepth(int depth) { depth_ = depth; }
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  float Alpha() const { return color_.a; }
  void SetAlpha(float alpha) { color_.a = alpha; }
  // Alpha times the alpha of its panel and the panels above that one.
  float FinalAlpha() const;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Sizes below 2 are raised to 2 (a widget never collapses). Refits an auto-fitted collider.
  void SetDimensions(int width, int height);
  void SetWidth(int width) { SetDimensions(width, height_); }
  void SetHeight(int height) { SetDimensions(width_, height); }
  Pivot GetPivot() const { return pivot_; }
  void SetPivot(Pivot pivot);
  Vec2 PivotOffset() const { return PivotFraction(pivot_); }

  // The rectangle in the object's local space.
  Rect LocalRect() const;
  // Corners bottom left, top left, top right, bottom right.
  std::array<Vec3, 4> LocalCorners() const;
  std::array<Vec3, 4> WorldCorners() const;

  // The panel it draws in (none when there is none).
  UiPanel* Panel() const;
  // Puts it into `panel`; nullptr returns it to the nearest panel of its hierarchy.
  void SetPanel(UiPanel* panel);
  DrawDepth GetDrawDepth() const;

  // Refits the object's collider to this widget whenever the size or pivot changes.
  bool auto_resize_collider = false;

  // Sizes the widget to its content's natural pixel size (a sprite's, a texture's).
  virtual void MakePixelPerfect();
  // Appends the widget's geometry in local space (nothing for a plain widget).
  virtual void Fill(UiMesh& mesh) const { (void)mesh; }

 protected:
  void FitCollider();

  int depth_ = 0;
  Color color_ = Color::kWhite;
  int width_ = 100;
  int height_ = 100;
  Pivot pivot_ = Pivot::Center;

 private:
  Ref<UiPanel> panel_;
  bool panel_set_ = false;
};

}  // namespace eng
