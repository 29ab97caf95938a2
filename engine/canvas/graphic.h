#pragma once
// Graphics: what a canvas draws. A graphic has a colour, builds its mesh in its rectangle
// through OnPopulateMesh when marked dirty (the canvas layout pass rebuilds dirty ones),
// and takes part in the event system's hit tests while it is a ray-cast target.
// Components beside it implementing MeshModifier post-process the mesh after each rebuild.
// A graphic may carry a material (content names it by resource path; copies share their
// template's); without one it draws with the canvas's default look.

#include "engine/canvas/rect_transform.h"
#include "engine/math/color.h"
#include "engine/ui/ui_texture_ref.h"
#include "engine/ui/ui_mesh.h"

namespace eng {

class Canvas;
class Material;

class MeshModifier {
 public:
  virtual ~MeshModifier() = default;
  virtual void ModifyMesh(UiMesh& mesh) = 0;
};

class Graphic : public Component {
  ENG_COMPONENT(Graphic, Component)
 public:
  static void Describe(TypeBuilder<Graphic>& b);

  Color GetColor() const { return color_; }
  void SetColor(Color color);
  float Alpha() const { return color_.a; }
  void SetAlpha(float alpha) { SetColor(color_.WithAlpha(alpha)); }

  bool raycast_target = true;
  // A culled graphic is not drawn but keeps its layout and stays enabled.
  bool Culled() const { return culled_; }
  void SetCulled(bool culled) { culled_ = culled; }

  RectTransform* GetRectTransform() const { return GetObject().GetComponent<RectTransform>(); }
  Canvas* GetCanvas() const;
  // Its rectangle (zero without a rectangle); on screen-space canvases snapped to pixels.
  Rect GetPixelAdjustedRect() const;

  // None when it has none (or its material was destroyed).
  Material* GetMaterial() const;
  // Marks the material dirty; the same material marks nothing.
  void SetMaterial(Material* material);

  void SetVerticesDirty() { vertices_dirty_ = true; }
  void SetMaterialDirty() { material_dirty_ = true; }
  void SetLayoutDirty() { layout_dirty_ = true; }
  void SetAllDirty();
  bool VerticesDirty() const { return vertices_dirty_; }
  bool MaterialDirty() const { return material_dirty_; }
  bool AnyDirty() const { return vertices_dirty_ || material_dirty_ || layout_dirty_; }
  // Rebuilds the mesh when dirty: OnPopulateMesh, then the mesh modifiers; clears the marks.
  void Rebuild();
  const UiMesh& Mesh() const { return mesh_; }
  int RebuildCount() const { return rebuilds_; }

  // The texture it draws with (none for untextured graphics).
  virtual TextureRef MainTexture() const { return {}; }
  // Whether a hit at this screen point counts (after the rectangle test).
  virtual bool IsRaycastLocationValid(Vec2 screen, const Camera* camera) const;
  // Sizes the rectangle to the content's natural size; nothing for a plain graphic.
  virtual void SetNativeSize() {}

 protected:
  // Fills the mesh; a plain graphic draws its rectangle in its colour.
  virtual void OnPopulateMesh(UiMesh& mesh);
  void OnEnable() override;
  void OnDisable() override;

  Color color_ = Color::kWhite;

 private:
  UiMesh mesh_;
  Ref<Material> material_;
  bool culled_ = false;
  bool vertices_dirty_ = true;
  bool material_dirty_ = true;
  bool layout_dirty_ = true;
  int rebuilds_ = 0;
};

// Keeps the graphics below its object from being hit outside its rectangle; its own graphic
// (when it has one) is an ordinary ray-cast target and so blocks what lies behind it.
class Mask : public Component {
  ENG_COMPONENT(Mask, Component)
 public:
  static void Describe(TypeBuilder<Mask>& b) { b.Field("showMaskGraphic", &Mask::show_mask_graphic); }
  bool show_mask_graphic = true;
};

}  // namespace eng
