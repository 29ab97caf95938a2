// Drawing in bands of rows on several threads gives the same bytes as drawing each
// triangle at once on one thread.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/worker_pool.h"
#include "engine/render/rasterizer.h"
#include "engine/render/render_system.h"
#include "engine/render/widget_draw.h"
#include "image_fixtures.h"
#include "render_fixtures.h"

namespace eng {
namespace {

RasterTarget Whole(Image& image, std::vector<float>* depth) {
  return {&image, depth ? depth->data() : nullptr, {0, 0, image.Width(), image.Height()},
          {0, 0, image.Width(), image.Height()}};
}

// A checker picture with soft alpha, so that blending and bilinear taps both show.
Image Checker(int size) {
  Image image(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      image.SetPixel(x, y, ((x / 4 + y / 4) & 1) ? Color(1, 0.8f, 0.2f, 0.7f) : Color(0.1f, 0.3f, 0.9f, 1.0f));
  return image;
}

// Overlapping triangles at odd places and depths, some crossing the image's edges (and so
// clipped), tinted per vertex; half of them blend.
struct Scene {
  std::vector<RasterVertex> vertices;
  std::vector<int> indices;
};
Scene Triangles(int count, int width, int height) {
  Scene s;
  for (int i = 0; i < count; ++i) {
    const float cx = std::fmod(i * 37.3f, width * 1.2f) - width * 0.1f;
    const float cy = std::fmod(i * 23.9f, height * 1.2f) - height * 0.1f;
    const float r = 10.0f + static_cast<float>((i * 7) % 40);
    for (int k = 0; k < 3; ++k) {
      const float a = 2.1f * k + i * 0.37f;
      const float x = cx + r * std::cos(a), y = cy + r * std::sin(a);
      s.vertices.push_back({Vec4(x / width * 2 - 1, y / height * 2 - 1, std::sin(i * 0.7f) * 0.9f, 1),
                            Vec2(x / 40.0f, y / 40.0f), Color(0.3f + 0.1f * k, 1.0f - 0.2f * k, 0.5f, 0.4f + 0.2f * k)});
    }
    s.indices.insert(s.indices.end(), {3 * i, 3 * i + 1, 3 * i + 2});
  }
  return s;
}

// Draws every triangle of the scene as its own draw: opaque with depth, then blended.
void DrawScene(const RasterTarget& target, const Scene& scene, const Image& picture) {
  const RasterTexture texture{&picture, Vec2(1.0f), Vec2(0.0f), true};
  for (std::size_t t = 0; t < scene.indices.size(); t += 3) {
    const std::span<const int> one(scene.indices.data() + t, 3);
    const bool blended = (t / 3) % 2 == 1;
    const RasterState state{CullMode::Off, true, !blended, blended ? RasterBlend::AlphaBlend : RasterBlend::Opaque};
    if ((t / 3) % 3 == 2)
      DrawTriangles(target, state, scene.vertices, one, texture, [](const PixelRun& run) {
        for (ShaderPixel* p = run.pixels; p != run.pixels + run.count; ++p)
          p->destination = Color(p->source.g, p->tint.r, p->uv.x - std::floor(p->uv.x), p->tint.a);
      });
    else
      DrawTrianglesTinted(target, state, scene.vertices, one, texture, Color(1, 0.9f, 0.8f, 1));
  }
  // And all of them again as one draw, blended over the rest: a draw of that many triangles
  // lists them by band, clipped ones in every band.
  const RasterState over{CullMode::Off, true, false, RasterBlend::AlphaBlend};
  DrawTrianglesTinted(target, over, scene.vertices, scene.indices, texture, Color(0.9f, 1, 0.7f, 0.5f));
}

TEST(BandedDraw, ARecordingDrawnOnAnyNumberOfThreadsMatchesDrawingAtOnce) {
  const int width = 203, height = 141;  // bands do not divide it
  const Scene scene = Triangles(300, width, height);
  const Image picture = Checker(16);
  auto draw = [&](WorkerPool* pool) {
    Image image = testing::Filled(width, height, Color(0.2f, 0.2f, 0.2f, 1));
    std::vector<float> depth(static_cast<std::size_t>(width) * height, 1.0f);
    if (pool == nullptr) {
      DrawScene(Whole(image, &depth), scene, picture);
    } else {
      RasterRecording recording(image, *pool);
      DrawScene(Whole(image, &depth), scene, picture);
      recording.Flush();
    }
    return std::vector<std::uint8_t>(image.Bytes().begin(), image.Bytes().end());
  };
  WorkerPool one(1), eight(8);
  const std::vector<std::uint8_t> at_once = draw(nullptr);
  EXPECT_EQ(draw(&one), at_once);
  EXPECT_EQ(draw(&eight), at_once);
}

TEST(BandedDraw, HeldDrawsGoFirstWhenTheRecordedPictureIsSampledOrWhatTheyReadIsDrawnInto) {
  const Color grey(0.5f, 0.5f, 0.5f, 1);
  Image image = testing::Filled(8, 8, grey);
  Image other = testing::Filled(8, 8, Color(0, 0, 1, 1));
  const Scene full{{{Vec4(-1, -1, 0, 1), Vec2(0, 0), Color(1, 1, 1, 1)},
                    {Vec4(-1, 3, 0, 1), Vec2(0, 2), Color(1, 1, 1, 1)},
                    {Vec4(3, -1, 0, 1), Vec2(2, 0), Color(1, 1, 1, 1)}},
                   {0, 1, 2}};
  const RasterState flat{CullMode::Off, false, false, RasterBlend::Opaque};
  WorkerPool pool(4);
  {
    RasterRecording recording(image, pool);
    DrawTrianglesTinted(Whole(image, nullptr), flat, full.vertices, full.indices, {}, Color(1, 0, 0, 1));
    EXPECT_EQ(image.GetPixel32(3, 3), ToColor32(grey));  // held, not yet drawn
    // Drawn at once from `image`: what is held must be in it first.
    DrawTrianglesTinted(Whole(other, nullptr), flat, full.vertices, full.indices, RasterTexture{&image},
                        Color(1, 1, 1, 1));
    EXPECT_EQ(other.GetPixel32(3, 3), ToColor32(Color(1, 0, 0, 1)));
    // Held again, reading `other`; then `other` is drawn into at once: the held draw reads
    // `other` as it was.
    DrawTrianglesTinted(Whole(image, nullptr), flat, full.vertices, full.indices, RasterTexture{&other},
                        Color(0, 1, 1, 1));
    DrawTrianglesTinted(Whole(other, nullptr), flat, full.vertices, full.indices, {}, Color(1, 1, 1, 1));
  }
  EXPECT_EQ(image.GetPixel32(3, 3), ToColor32(Color(0, 0, 0, 1)));  // red x cyan, not white x cyan
  EXPECT_EQ(other.GetPixel32(3, 3), ToColor32(Color(1, 1, 1, 1)));
}

class BandedCamera : public testing::RenderScene {};

class Labels : public WidgetDrawSource {
 public:
  void CollectWidgetDraws(const Camera&, std::vector<WidgetDrawItem>& out) override {
    out.insert(out.end(), items.begin(), items.end());
  }
  std::vector<WidgetDrawItem> items;
};

TEST_F(BandedCamera, ACameraPictureIsTheSameBytesOnOneThreadAndOnEight) {
  RenderTexture* target = RenderTexture::Create(rt(), 160, 120, 24, PixelFormat::ARGB32, "target");
  Camera* camera = AddCamera("camera", target);
  camera->orthographic = false;
  camera->field_of_view = 70;
  AddMesh("near", testing::Quad(1.2f, 0.8f), Color(1, 0.5f, 0.2f, 1), Vec3(0.3f, 0.1f, -2));
  AddMesh("far", testing::Quad(6, 6), Color(0.2f, 0.6f, 1, 1), Vec3(0, 0, 3));
  AddMesh("glass", testing::Quad(2, 1), Color(1, 1, 1, 0.5f), Vec3(-0.4f, -0.3f, -1), kSpriteShader);
  Image atlas(32, 32);
  atlas.Fill(Color(0.9f, 0.9f, 0.3f, 0.6f));
  Labels widgets;
  for (int k = 0; k < 12; ++k) {
    WidgetDrawItem item;
    item.space = WidgetSpace::Screen;
    item.widget_depth = k;
    const float x = static_cast<float>(k * 11), y = static_cast<float>(k * 9);
    const Vec3 corners[4] = {{x, y, 0}, {x, y + 30, 0}, {x + 50, y + 30, 0}, {x + 50, y, 0}};
    if (k % 3 == 0) {
      item.text = "Band " + std::to_string(k);
      item.font_size = 14;
      std::copy(std::begin(corners), std::end(corners), item.text_corners);
    } else {
      item.image = &atlas;
      item.AddQuad(corners, Rect(0, 0, 1, 1), Color(1, 1, 1, 1));
    }
    widgets.items.push_back(std::move(item));
  }
  RenderSystem& system = RenderSystem::Of(rt());
  system.AddWidgetSource(&widgets);
  WorkerPool one(1), eight(8);
  auto picture = [&](WorkerPool& pool) {
    system.SetWorkerPool(&pool);
    camera->Render();
    const auto bytes = target->GetImage().Bytes();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
  };
  const std::vector<std::uint8_t> single = picture(one);
  EXPECT_EQ(picture(eight), single);
  system.SetWorkerPool(nullptr);
  system.RemoveWidgetSource(&widgets);
  // Something was drawn: not every pixel is the background.
  EXPECT_NE(target->GetImage().GetPixel32(80, 60), ToColor32(testing::kOpaqueBlack));
}

}  // namespace
}  // namespace eng
