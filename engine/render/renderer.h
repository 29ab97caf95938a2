#pragma once
// Renderers: components that make an object visible to cameras through an ordered list of
// materials. Shared materials are the asset materials (a change shows on every object that
// uses them); asking for a renderer's materials replaces each slot that is not yet its own by
// a copy named "<name> (Instance)", once: later reads give the same copies, until a slot is
// replaced. The copies it made are destroyed with the renderer.
//
// Each material of the list draws the whole geometry once (one sub-mesh, drawn again for
// every further material).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/render/material.h"
#include "engine/render/mesh_geometry.h"
#include "engine/render/rasterizer.h"

namespace eng {

// What a renderer hands a camera: its geometry and where it stands.
struct RenderGeometry {
  const MeshGeometry* mesh = nullptr;
  Mat4 local_to_world{1.0f};
  CullMode cull = CullMode::Back;
  // Sampled instead of each material's "_MainTex" when set (a sprite's picture).
  const Texture* main_texture = nullptr;
};

class Renderer : public Component {
  ENG_COMPONENT(Renderer, Component)
 public:
  static void Describe(TypeBuilder<Renderer>& b);

  const std::vector<Ref<Material>>& SharedMaterials() const { return shared_; }
  void SetSharedMaterials(std::vector<Ref<Material>> materials);
  // Slot 0 (none when the list is empty); setting it makes a list of one when empty.
  Material* SharedMaterial() const;
  void SetSharedMaterial(Material* material);

  // The renderer's own materials (see the top of this file).
  std::vector<Ref<Material>> Materials();
  // Takes the list as it is; its materials count as the renderer's own.
  void SetMaterials(std::vector<Ref<Material>> materials);
  // The own copy of slot 0 (none when the list is empty).
  Material* GetMaterial();
  void SetMaterial(Material* material);
  int MaterialCount() const { return static_cast<int>(shared_.size()); }

  std::string sorting_layer_name = "Default";
  int sorting_order = 0;

  // The geometry to draw now; false when there is nothing to draw.
  virtual bool GetRenderGeometry(RenderGeometry& out);

 protected:
  void OnDestroy() override;

 private:
  bool IsOwn(const Material* material) const;

  std::vector<Ref<Material>> shared_;
  std::vector<EntityId> own_;         // counted as its own: made or given through SetMaterial(s)
  std::vector<Ref<Material>> made_;   // the copies it made
};

// Draws the geometry of the object's mesh source (its mesh filter) at the object's place.
class MeshRenderer : public Renderer {
  ENG_COMPONENT(MeshRenderer, Renderer)
 public:
  bool GetRenderGeometry(RenderGeometry& out) override;
};

// Content names materials by resource path; the resources module installs the lookup that
// turns a path into a material (until then a content file naming one is a fault).
void SetMaterialPathLookup(Runtime& rt, std::function<Material*(std::string_view path)> lookup);

template <>
struct FieldCodec<Ref<Material>> {
  static bool Read(Ref<Material>& out, const nlohmann::json& j, FieldContext& ctx,
                   std::string& error);
  static nlohmann::json Write(const Ref<Material>& v);
  // Copies share the materials of their template.
  static void Remap(Ref<Material>&, const RefRemap&) {}
};

}  // namespace eng
