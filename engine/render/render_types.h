#pragma once
// The render module's component types, registered by whoever builds a runtime.

namespace eng {

class TypeRegistry;

// Camera, Renderer, MeshRenderer, SkinnedMeshRenderer, SpriteRenderer.
void RegisterRenderTypes(TypeRegistry& types);

}  // namespace eng
