/*
 * Produces a water surface from a flat grid mesh, a set of wave values passed to the material, and
 * a second camera whose target texture the material receives. OnCreate builds the grid, fetches
 * the material and writes the wave values. The refraction camera is made later, in OnFrame,
 * because it copies its settings from the main camera, which has to exist by then. OnFrame also
 * keeps it at the main camera's position and rotation.
 */
#include "toolkit/decorations/water.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/math/scalar.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"

namespace VENKO {

void Water::Describe(eng::TypeBuilder<Water>& b) {
  b.Field("TileWidth", &Water::TileWidth)
      .Field("TileHeight", &Water::TileHeight)
      .Field("TileScale", &Water::TileScale)
      .Field("WaveAmplitude", &Water::WaveAmplitude)
      .Field("WaveFrequency", &Water::WaveFrequency)
      .Field("WaveSteepness", &Water::WaveSteepness)
      .Field("WaveSpeed", &Water::WaveSpeed)
      .Field("WaveDirection", &Water::WaveDirection)
      .Field("RenderTexturePrecision", &Water::RenderTexturePrecision)
      .Method("ResetMesh", &Water::ResetMesh)
      .Method("ResetWave", &Water::ResetWave)
      .Method("ResetRefractionTexture", &Water::ResetRefractionTexture);
}

// The material must be fetched before ResetWave, which returns without a word when there is none.
void Water::OnCreate() {
  ResetMesh();
  eng::Runtime& rt = GetRuntime();
  const int layer = rt.Layers().IndexOf(kLayerName);
  if (layer >= 0) GetObject().SetLayer(layer);
  else eng::Log::Current().Write(eng::LogLevel::Warning, "Water: no layer named \"Water\"", GetName());
  if (eng::Camera* main = eng::Camera::Main(rt)) main->depth_texture = true;
  if (auto* renderer = GetObject().GetComponent<eng::Renderer>()) mMaterial = renderer->SharedMaterial();
  ResetWave();
}

// Rebuilds the grid from the current tile fields. With a bad size it returns before touching the
// old mesh.
void Water::ResetMesh() {
  if (TileWidth <= 0 || TileHeight <= 0) {
    eng::Log::Current().Write(eng::LogLevel::Error,
                              "Water: a grid needs at least one tile each way (got " + std::to_string(TileWidth) +
                                  " x " + std::to_string(TileHeight) + ")",
                              GetName());
    return;
  }
  auto* filter = GetObject().GetOrAddComponent<eng::MeshFilter>();
  eng::Mesh* mesh = filter->SharedMesh();
  // mMesh is set only for a mesh created here. One that the filter already had is refilled in
  // place and is not recorded, so OnDestroy leaves it alone.
  if (mesh == nullptr) {
    mesh = eng::Mesh::Create(GetRuntime());
    mMesh = mesh;
    filter->SetSharedMesh(mesh);
  }
  mesh->Clear();
  mesh->SetName("_flat");
  const int w = TileWidth + 1;
  const int h = TileHeight + 1;
  // Half the grid's size, subtracted from each vertex to centre the grid on the object: 10 tiles
  // at scale 1 run from -5 to 5.
  const eng::Vec3 shift = eng::Vec3(static_cast<float>(TileWidth), 0, static_cast<float>(TileHeight)) * TileScale * 0.5f;
  std::vector<eng::Vec3> vertices;
  std::vector<eng::Vec2> uv;
  vertices.reserve(static_cast<std::size_t>(w * h));
  uv.reserve(static_cast<std::size_t>(w * h));
  // Vertices go row by row, one more per row than there are tiles. With TileWidth 10, w is 11 and
  // i = 12 is column 1 of row 1.
  for (int i = 0; i < w * h; ++i) {
    const float c = static_cast<float>(i % w);
    const float r = static_cast<float>(i / w);
    vertices.push_back(eng::Vec3(c, 0, r) * TileScale - shift);
    uv.emplace_back(c / static_cast<float>(TileWidth), r / static_cast<float>(TileHeight));
  }
  std::vector<int> triangles;
  triangles.reserve(static_cast<std::size_t>(TileWidth * TileHeight * 6));
  for (int r = 0; r < TileHeight; ++r) {
    const int base = r * w;
    for (int c = 0; c < TileWidth; ++c) {
      // Adding TileWidth + 1 leads to the same column in the next row. With TileWidth 2 the first
      // tile gives (0, 4, 1) and (0, 3, 4), which share the diagonal 0-4 and wind the same way.
      triangles.insert(triangles.end(), {base + c, base + c + TileWidth + 2, base + c + 1});
      triangles.insert(triangles.end(), {base + c, base + c + TileWidth + 1, base + c + TileWidth + 2});
    }
  }
  mesh->SetVertices(std::move(vertices));
  mesh->SetUv(std::move(uv));
  mesh->SetTriangles(std::move(triangles));
  // Comes last because normals are derived from the positions and triangles set above.
  mesh->RecalculateNormals();
}

void Water::ResetWave() {
  eng::Material* m = mMaterial.Get();
  if (m == nullptr) return;
  const float rad = WaveDirection * eng::kDeg2Rad;
  // The angle is in degrees and starts at the second component: 0 gives (0, 0.1) and 90 gives
  // (0.1, 0). The length stays 0.1, so WaveDirection changes the heading alone.
  m->SetVector("_GDirectionAB", eng::Vec4(std::sin(rad) * 0.1f, std::cos(rad) * 0.1f, 0, 0));
  m->SetVector("_GDirectionCD", eng::Vec4(0.0f));
  m->SetVector("_GAmplitude", eng::Vec4(WaveAmplitude, 0, 0, 0));
  m->SetVector("_GFrequency", eng::Vec4(WaveFrequency, 0, 0, 0));
  m->SetVector("_GSteepness", eng::Vec4(WaveSteepness, 0, 0, 0));
  m->SetVector("_GSpeed", eng::Vec4(WaveSpeed, 0, 0, 0));
}

void Water::FindOrMakeRefractionCamera(eng::Camera& main) {
  eng::Runtime& rt = GetRuntime();
  const std::string name = GetName() + kRefractionSuffix;
  // The name ties the camera to this object, so an existing one is taken over instead of adding a
  // second. An object of that name without a camera is destroyed and replaced.
  if (eng::Object* found = rt.Find(name)) {
    if (auto* cam = found->GetComponent<eng::Camera>()) {
      mRefractionCamera = cam;
      return;
    }
    rt.DestroyImmediate(found);
  }
  eng::Object* o = rt.CreateObject(name);
  auto* cam = o->AddComponent<eng::Camera>();
  // These settings are copied once, at creation; later changes to the main camera's clip planes or
  // field of view are not followed.
  cam->clear_flags = main.clear_flags;
  const int layer = rt.Layers().IndexOf(kLayerName);
  // Clears the water layer's bit so that the surface does not appear in its own refraction
  // picture. For layer 4 this removes the value 16 from the mask; if the layer is missing, the
  // mask stays as it is.
  cam->culling_mask = layer >= 0 ? cam->culling_mask & ~(1 << layer) : cam->culling_mask;
  cam->field_of_view = main.field_of_view;
  cam->near_clip = main.near_clip;
  cam->far_clip = main.far_clip;
  cam->SetEnabled(false);  // it renders on request only
  mRefractionCamera = cam;
}

void Water::ResetRefractionTexture() {
  eng::Camera* main = eng::Camera::Main(GetRuntime());
  eng::Camera* cam = mRefractionCamera.Get();
  if (main == nullptr || cam == nullptr) return;
  // The precision scales the main camera's pixel size, rounded down: 1920 at 0.5 gives 960.
  const int w = static_cast<int>(std::floor(static_cast<float>(main->PixelWidth()) * RenderTexturePrecision));
  const int h = static_cast<int>(std::floor(static_cast<float>(main->PixelHeight()) * RenderTexturePrecision));
  eng::RenderTexture* target = eng::RenderTexture::Create(GetRuntime(), w, h, 24);
  if (target == nullptr) return;  // the size was reported
  cam->SetTargetTexture(target);
  cam->Render();
}

void Water::OnFrame() {
  eng::Camera* main = eng::Camera::Main(GetRuntime());
  if (main == nullptr) return;
  // The lookup runs again whenever the Ref is empty, so a refraction camera destroyed during play
  // is replaced on the next frame.
  if (mRefractionCamera.Get() == nullptr) FindOrMakeRefractionCamera(*main);
  eng::Camera* cam = mRefractionCamera.Get();
  if (cam == nullptr) return;
  // If no texture could be created the target is still null, and the next frame tries again.
  if (cam->TargetTexture() == nullptr) ResetRefractionTexture();
  cam->GetTransform().SetPositionAndRotation(main->GetTransform().Position(), main->GetTransform().Rotation());
  if (eng::Material* m = mMaterial.Get()) m->SetTexture("_RefractionTex", cam->TargetTexture());
}

void Water::OnDestroy() {
  if (eng::Mesh* m = mMesh.Get()) GetRuntime().DestroyImmediate(m);
}

}  // namespace VENKO
