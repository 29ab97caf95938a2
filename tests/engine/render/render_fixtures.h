#pragma once
// Scenes for the render tests: a mesh source standing in for a mesh filter, quads, cameras
// looking along +z at the origin, and render targets.

#include <memory>

#include "engine/render/builtin_shaders.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_geometry.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/testing/engine_test.h"

namespace eng::testing {

// Holds an object's mesh as the mesh filter will.
class TestMeshSource : public Component, public MeshSource {
  ENG_COMPONENT(TestMeshSource, Component)
 public:
  const MeshGeometry* RenderGeometry() const override { return geometry ? geometry.get() : nullptr; }
  std::shared_ptr<MeshGeometry> geometry;
};

// A w x h quad in the x-y plane centred on the origin, facing -z (clockwise seen from -z).
inline MeshGeometry Quad(float w = 1.0f, float h = 1.0f, float z = 0.0f) {
  MeshGeometry g;
  g.vertices = {{-w / 2, -h / 2, z}, {-w / 2, h / 2, z}, {w / 2, h / 2, z}, {w / 2, -h / 2, z}};
  g.uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  g.triangles = {0, 1, 2, 2, 3, 0};
  return g;
}

// The same quad wound the other way: it faces +z, away from the test cameras.
inline MeshGeometry BackFacingQuad() {
  MeshGeometry g = Quad();
  g.triangles = {0, 2, 1, 2, 0, 3};
  return g;
}

inline const Color kOpaqueRed{1, 0, 0, 1};
inline const Color kOpaqueGreen{0, 1, 0, 1};
inline const Color kOpaqueBlue{0, 0, 1, 1};
inline const Color kOpaqueBlack{0, 0, 0, 1};

class RenderScene : public EngineTest {
 protected:
  // An object at `position` drawing `geometry` with a material of `shader` tinted `color`.
  MeshRenderer* AddMesh(const char* name, MeshGeometry geometry, const Color& color,
                        Vec3 position = Vec3(0.0f), std::string_view shader = kUnlitShader) {
    Object* o = rt().CreateObject(name);
    o->GetTransform().SetPosition(position);
    o->AddComponent<TestMeshSource>()->geometry = std::make_shared<MeshGeometry>(std::move(geometry));
    auto* r = o->AddComponent<MeshRenderer>();
    Material* m = Material::Create(rt(), shader, std::string(name) + " material");
    m->SetMainColor(color);
    r->SetSharedMaterial(m);
    return r;
  }
  // An orthographic camera at (0, 0, -10) seeing 2 x 2 units (at a square target), clearing
  // to opaque black.
  Camera* AddCamera(const char* name, RenderTexture* target = nullptr) {
    Object* o = rt().CreateObject(name);
    o->GetTransform().SetPosition({0, 0, -10});
    auto* c = o->AddComponent<Camera>();
    c->orthographic = true;
    c->orthographic_size = 1;
    c->clear_flags = CameraClear::SolidColor;
    c->background_color = kOpaqueBlack;
    c->SetTargetTexture(target);
    return c;
  }
  RenderTexture* Target(int size = 64, int depth = 24) {
    return RenderTexture::Create(rt(), size, size, depth, PixelFormat::ARGB32, "target");
  }
};

}  // namespace eng::testing
