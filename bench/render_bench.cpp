// The renderer: a full screen of meshes and widgets, and a stroke of brush stamps.
// Budgets, in real time: the widget frame (draws:2) under 3 ms on the pool over the machine's
// cores (threads:0) and under 10 ms on one core (threads:1); the mesh frame (draws:3, the sheet
// behind the widgets) under 8 ms on the pool and under 25 ms on one core. "process_cpu_ms" says
// what every thread of the pool spent.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <optional>

#include "bench/process_cpu.h"
#include "engine/core/runtime.h"
#include "engine/platform/worker_pool.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/mesh_geometry.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/render/widget_draw.h"

namespace eng {
namespace {

class BenchMesh : public Component, public MeshSource {
  ENG_COMPONENT(BenchMesh, Component)
 public:
  const MeshGeometry* RenderGeometry() const override { return &geometry; }
  MeshGeometry geometry;
};

class BenchWidgets : public WidgetDrawSource {
 public:
  void CollectWidgetDraws(const Camera&, std::vector<WidgetDrawItem>& out) override {
    out.insert(out.end(), items.begin(), items.end());
  }
  std::vector<WidgetDrawItem> items;
};

Texture2D* Checker(Runtime& rt, int size) {
  Texture2D* t = Texture2D::Create(rt, size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      t->SetPixel(x, y, ((x / 16 + y / 16) & 1) ? Color(1, 0.8f, 0.6f, 1) : Color(0.2f, 0.4f, 0.9f, 1));
  return t;
}

// A wavy sheet of columns x rows quads (two triangles each) facing the camera, 8 x 6 units.
MeshGeometry Sheet(int columns, int rows) {
  MeshGeometry g;
  for (int j = 0; j <= rows; ++j)
    for (int i = 0; i <= columns; ++i) {
      const float u = static_cast<float>(i) / columns, v = static_cast<float>(j) / rows;
      g.vertices.emplace_back(8 * u - 4, 6 * v - 3, 0.3f * std::sin(u * 20) * std::cos(v * 15));
      g.uv.emplace_back(u * 4, v * 4);
    }
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < columns; ++i) {
      const int a = j * (columns + 1) + i, b = a + columns + 1;
      g.triangles.insert(g.triangles.end(), {a, b, b + 1, b + 1, a + 1, a});
    }
  return g;
}

// 1024 x 768: a textured sheet of 50,000 triangles behind 200 widgets (150 atlas sprites with
// some transparency, 50 labels). The first argument says what is drawn: 1 the sheet, 2 the
// widgets, 3 both; the second the threads (0: the shared pool, one per core).
void BM_RenderScreenMeshesAndWidgets(benchmark::State& state) {
  const bool with_mesh = (state.range(0) & 1) != 0, with_widgets = (state.range(0) & 2) != 0;
  Runtime rt;
  std::optional<WorkerPool> pool;
  if (state.range(1) > 0) {
    pool.emplace(static_cast<int>(state.range(1)));
    RenderSystem::Of(rt).SetWorkerPool(&*pool);
  }
  rt.Service<Screen>().SetSize(1024, 768);
  Object* sheet = rt.CreateObject("sheet");
  sheet->AddComponent<BenchMesh>()->geometry = Sheet(250, 100);
  auto* renderer = sheet->AddComponent<MeshRenderer>();
  Material* material = Material::Create(rt, kUnlitShader, "sheet");
  material->SetMainTexture(Checker(rt, 256));
  renderer->SetSharedMaterial(material);
  renderer->SetEnabled(with_mesh);
  Object* eye = rt.CreateObject("camera");
  eye->GetTransform().SetPosition({0, 0, -6});
  auto* camera = eye->AddComponent<Camera>();
  camera->clear_flags = CameraClear::SolidColor;

  Image atlas(256, 256);
  atlas.Fill(Color(1, 1, 1, 0.8f));
  BenchWidgets widgets;
  for (int k = 0; k < 200; ++k) {
    WidgetDrawItem item;
    item.space = WidgetSpace::Screen;
    item.widget_depth = k;
    const float x = static_cast<float>((k * 97) % 900), y = static_cast<float>((k * 61) % 700);
    if (k % 4 == 3) {
      item.text = "Score " + std::to_string(k);
      item.font_size = 20;
      const Vec3 corners[4] = {{x, y, 0}, {x, y + 30, 0}, {x + 120, y + 30, 0}, {x + 120, y, 0}};
      std::copy(std::begin(corners), std::end(corners), item.text_corners);
    } else {
      item.image = &atlas;
      const Vec3 corners[4] = {{x, y, 0}, {x, y + 48, 0}, {x + 96, y + 48, 0}, {x + 96, y, 0}};
      item.AddQuad(corners, Rect(0.25f, 0.25f, 0.5f, 0.5f), Color(1, 1, 1, 1));
    }
    widgets.items.push_back(std::move(item));
  }
  if (with_widgets) RenderSystem::Of(rt).AddWidgetSource(&widgets);
  ProcessCpu cpu(state);
  for (auto _ : state) {
    camera->Render();
    benchmark::DoNotOptimize(RenderSystem::Of(rt).ScreenImage().Bytes().data());
  }
  RenderSystem::Of(rt).RemoveWidgetSource(&widgets);
  RenderSystem::Of(rt).SetWorkerPool(nullptr);
}
BENCHMARK(BM_RenderScreenMeshesAndWidgets)
    ->ArgsProduct({{3, 1, 2}, {0, 1}})
    ->ArgNames({"draws", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// 100 stamps of a 32 x 32 brush into a 512 x 512 mask through a material, as the paint
// canvas draws a stroke.
void BM_BrushStampPassThroughAMaterial(benchmark::State& state) {
  Runtime rt;
  RenderTexture* mask = RenderTexture::Create(rt, 512, 512, 16, PixelFormat::ARGB32, "mask");
  Texture2D* brush = Texture2D::Create(rt, 32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const float d = std::hypot(x + 0.5f - 16, y + 0.5f - 16) / 16;
      brush->SetPixel(x, y, Color(1, 1, 1, std::max(0.0f, 1 - d)));
    }
  Material* paint = Material::Create(rt, kDrawTextureShader, "paint");
  paint->SetMainColor(Color(1, 0, 0, 1));
  for (auto _ : state) {
    ActiveTargetScope scope(rt, mask);
    for (int i = 0; i < 100; ++i) {
      const Vec2 at(16.0f + 4.8f * i, 256.0f + 200.0f * std::sin(i * 0.1f));
      DrawTexture(rt, PixelRect::Centred(at, 32, 32), brush, *paint);
    }
    benchmark::DoNotOptimize(mask->GetImage().Bytes().data());
  }
}
BENCHMARK(BM_BrushStampPassThroughAMaterial)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace eng
