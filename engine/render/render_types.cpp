/*
 * Adds the render module's component types, GuiLayer among them, to the given registry; the
 * Renderer base goes in ahead of MeshRenderer and SkinnedMeshRenderer.
 */
#include "engine/render/render_types.h"

#include "engine/core/type_registry.h"
#include "engine/render/camera.h"
#include "engine/render/gui_layer.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace eng {

void RegisterRenderTypes(TypeRegistry& types) {
  types.Add<Camera>();
  types.Add<GuiLayer>();
  types.Add<Renderer>();
  types.Add<MeshRenderer>();
  types.Add<SkinnedMeshRenderer>();
  types.Add<SpriteRenderer>();
}

}  // namespace eng
