/*
 * Fills a fixed quad at creation and hands out its address with the object's current matrix at
 * each geometry request, so moving or scaling the object needs no rebuild.
 */
#include "toolkit/quad_renderer.h"

#include "engine/render/material.h"

void QuadRenderer::Describe(eng::TypeBuilder<QuadRenderer>& b) { b.Field("shader", &QuadRenderer::shader); }

void QuadRenderer::OnCreate() {
  // Clockwise seen from -z.
  quad_.vertices = {{-0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}};
  quad_.uv = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
  // Both triangles share the diagonal from 0 to 2 and keep the same winding, which back-face
  // culling depends on.
  quad_.triangles = {0, 1, 2, 0, 2, 3};
  if (SharedMaterial() != nullptr) return;
  eng::Material* material = eng::Material::Create(GetRuntime(), shader, GetObject().GetName() + " (Quad)");
  made_ = material;
  SetMaterial(material);
}

void QuadRenderer::OnDestroy() {
  eng::Renderer::OnDestroy();
  // Only the material made in OnCreate is destroyed; one that was already assigned never enters
  // made_.
  if (eng::Material* material = made_.Get()) GetRuntime().Destroy(material);
}

bool QuadRenderer::GetRenderGeometry(eng::RenderGeometry& out) {
  out.mesh = &quad_;
  out.local_to_world = GetTransform().LocalToWorldMatrix();
  out.cull = eng::CullMode::Back;
  return true;
}
