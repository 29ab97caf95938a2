#pragma once
// AdvancedImage: a canvas image with
//   - a visibility switch that culls the image without disabling it (it keeps its layout),
//   - a switch that makes it build an empty mesh,
//   - the sprite's own tight mesh for simple images,
//   - horizontal and vertical mirroring: the left (top) half of the picture is drawn and
//     mirrored into the other half, so a symmetric picture needs only half its pixels; a
//     mirrored nine-slice needs its border only on the left (top) side,
//   - border strips only, with the centre not filled,
//   - hit tests against the sprite's triangles, a 2D collider or a scaled rectangle.
// The mesh is rebuilt only when a setter changes a value.

#include "engine/canvas/canvas_image.h"
#include "engine/physics/collider_2d.h"

class AdvancedImage : public eng::CanvasImage {
  ENG_COMPONENT(AdvancedImage, eng::CanvasImage)
 public:
  static void Describe(eng::TypeBuilder<AdvancedImage>& b);

  // A rectangle by its edges, so a texture range may run backwards (a mirrored cell).
  struct Edges {
    float left = 0, bottom = 0, right = 0, top = 0;
  };

  bool visible() const { return m_Visible; }
  void set_visible(bool value);
  bool enabledPopulateMesh() const { return m_EnabledPopulateMesh; }
  void set_enabledPopulateMesh(bool value);
  bool IsUseSpriteMesh() const { return m_IsUseSpriteMesh; }
  void set_IsUseSpriteMesh(bool value);
  bool horizontalMirror() const { return m_HorizontalMirror; }
  void set_horizontalMirror(bool value);
  bool verticalMirror() const { return m_VerticalMirror; }
  void set_verticalMirror(bool value);
  // (left, bottom, right, top) as fractions of the rectangle, each within 0 .. 1.
  eng::Vec4 fillBorders() const { return m_FillBorders; }
  void set_fillBorders(eng::Vec4 value);

  eng::Ref<eng::Collider2D> hitArea;
  bool useSpriteHitArea = false;
  eng::Vec2 hitScale{1.0f, 1.0f};  // of the hit area about the object's position

  // With a mirror: the sprite's size doubled along each mirrored axis.
  void SetNativeSize() override;
  bool IsRaycastLocationValid(eng::Vec2 screen, const eng::Camera* camera) const override;
  // Culls the image exactly while it is not visible.
  virtual void UpdateVisible();

  // Whether the rectangle-local point lies on a triangle of the sprite's own mesh.
  bool IsRaycastSprite(eng::Vec2 local) const;
  // Edges count as inside; a degenerate triangle holds nothing.
  static bool PointinTriangle(eng::Vec2 A, eng::Vec2 B, eng::Vec2 C, eng::Vec2 P);

  // Mesh builders (they append to what the mesh holds).
  // Draws `position` with the picture `uv`, mirrored into the other half along the axes
  // asked for; nothing for an empty rectangle.
  static void AddMirror(eng::UiMesh& mesh, Edges position, Edges uv, eng::Color color, bool horizontal,
                        bool vertical);
  // The strips of `position` that `border` (fractions) marks, each with its part of `uv`.
  static void AddBorders(eng::UiMesh& mesh, Edges position, eng::Vec4 border, eng::Color color, Edges uv);
  static void AddQuad(eng::UiMesh& mesh, Edges position, eng::Color color, Edges uv);

 protected:
  void OnEnable() override;
  void OnPopulateMesh(eng::UiMesh& mesh) override;

  void GenerateSimpleSprite(eng::UiMesh& mesh, bool preserveAspect);
  void GenerateSpriteSprite(eng::UiMesh& mesh, bool preserveAspect);
  void GenerateSlicedSprite(eng::UiMesh& mesh);

 private:
  // The scale from sprite units to the rectangle (fitted to the sprite's aspect when asked);
  // false without a sprite or when its mesh has no extent.
  bool SpriteMeshFit(bool preserveAspect, eng::Vec2& scale) const;

  bool m_Visible = true;
  bool m_EnabledPopulateMesh = true;
  bool m_IsUseSpriteMesh = false;
  bool m_HorizontalMirror = false;
  bool m_VerticalMirror = false;
  eng::Vec4 m_FillBorders{0.0f};
};
