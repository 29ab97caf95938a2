// The CPU image layer: brush stamps into a paint mask, PNG in and out at screen size, and the
// game's content textures decoded. PNG encoding is measured side by side with libpng's
// defaults (what the encoder was before: adaptive filters, zlib level 6, one thread): the
// budget is at least 6 times faster in real time with files at most 1.3 times the size
// ("bytes" counters), on the same picture; the encoder runs on the worker pool, so
// "process_cpu_ms" gives the CPU it spent beside the wall.

#include <benchmark/benchmark.h>

#include <png.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/render/builtin_shaders.h"
#include "engine/render/draw2d.h"
#include "engine/render/image_codec.h"
#include "bench/process_cpu.h"
#include "tests/source_tree.h"

namespace eng {
namespace {

Image SoftBrush(int size) {
  Image brush(size, size);
  const float r = size * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
      brush.SetPixel(x, y, Color(1, 1, 1, std::max(0.0f, 1.0f - d)));
    }
  }
  return brush;
}

Image Photo(int width, int height) {
  Image image(width, height, PixelFormat::RGB8);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.SetPixel(x, y,
                     Color(0.5f + 0.5f * std::sin(x * 0.02f), 0.5f + 0.5f * std::cos(y * 0.03f),
                           static_cast<float>((x ^ y) & 63) / 63.0f, 1.0f));
    }
  }
  return image;
}

// The game's own brush, every texel of it opaque.
Image GameBrush() {
  const std::filesystem::path path = std::filesystem::path(tiara::source_tree::kContentDir) / "Effect/Texture/Brush.png";
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::optional<Image> brush = DecodeImage(file, path.string());
  if (!brush) throw std::runtime_error("cannot decode " + path.string());
  return std::move(*brush);
}

// 100 stamps of a brush into a 512 x 512 mask, as a stroke of touches paints them.
void BrushStampPass(benchmark::State& state, const Image& brush, float scale) {
  ShaderRegistry registry;
  RegisterBuiltinShaders(registry);
  const Shader2D& shader = *registry.Find(kDrawTextureShader);
  Image mask(512, 512);
  ShaderProperties properties;
  properties.SetColor("_Color", Color(1, 0, 0, 1));
  const float w = static_cast<float>(brush.Width()) * scale, h = static_cast<float>(brush.Height()) * scale;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      const Vec2 at(16.0f + 4.8f * i, 256.0f + 200.0f * std::sin(i * 0.1f));
      DrawImage(mask, PixelRect::Centred(at, w, h), &brush, shader, properties);
    }
    benchmark::DoNotOptimize(mask.Bytes().data());
  }
}

// A soft 32 x 32 brush at its size and magnified 2.2 times (the spa's cleanser). Budget: the
// 100 stamps in under 1 ms at the brush's size and under 4 ms magnified (a stroke stays a
// small part of a phone's frame).
void BM_BrushStampPass(benchmark::State& state) { BrushStampPass(state, SoftBrush(32), 1.0f); }
BENCHMARK(BM_BrushStampPass)->Unit(benchmark::kMillisecond);
void BM_BrushStampPassMagnified(benchmark::State& state) { BrushStampPass(state, SoftBrush(32), 2.2f); }
BENCHMARK(BM_BrushStampPassMagnified)->Unit(benchmark::kMillisecond);

// The game's 16 x 16 opaque brush as the make-up stamps it (1.1 times) and as the nail
// polish does (3 times). Budget: the 100 stamps in under 0.4 ms and under 1 ms (1.4 ms when
// every opaque shade was still blended over the destination).
void BM_GameBrushStroke(benchmark::State& state) { BrushStampPass(state, GameBrush(), 1.1f); }
BENCHMARK(BM_GameBrushStroke)->Unit(benchmark::kMicrosecond);
void BM_GameBrushStrokeMagnified(benchmark::State& state) { BrushStampPass(state, GameBrush(), 3.0f); }
BENCHMARK(BM_GameBrushStrokeMagnified)->Unit(benchmark::kMicrosecond);

void BM_PngEncode1024x768(benchmark::State& state) {
  const Image photo = Photo(1024, 768);
  std::size_t bytes = 0;
  ProcessCpu cpu(state);
  for (auto _ : state) {
    auto png = EncodePng(photo);
    bytes = png ? png->size() : 0;
    benchmark::DoNotOptimize(png);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PngEncode1024x768)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: libpng's simplified writer at its defaults, on the same picture.
void BM_PngEncode1024x768LibpngDefaults(benchmark::State& state) {
  const Image photo = Photo(1024, 768);
  std::size_t bytes = 0;
  ProcessCpu cpu(state);
  for (auto _ : state) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(photo.Width());
    image.height = static_cast<png_uint_32>(photo.Height());
    image.format = PNG_FORMAT_RGB;
    const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    // One encode into room for the largest possible file (asking libpng for the exact size
    // first would be a whole encode of its own).
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::vector<std::uint8_t> out(size);
    png_image_write_to_memory(&image, out.data(), &size, 0, photo.Bytes().data(), stride, nullptr);
    out.resize(size);
    png_image_free(&image);
    bytes = size;
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PngEncode1024x768LibpngDefaults)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PngDecode1024x768(benchmark::State& state) {
  const std::vector<std::uint8_t> png = *EncodePng(Photo(1024, 768));
  for (auto _ : state) benchmark::DoNotOptimize(DecodeImage(png));
}
BENCHMARK(BM_PngDecode1024x768)->Unit(benchmark::kMillisecond);

// Every texture of the game's content decoded once, from memory: what a process's cold reads
// of them cost (the game reads each file once). Budget: under 25 ms for the lot on one core.
void BM_PngDecodeContentTextures(benchmark::State& state) {
  std::vector<std::vector<std::uint8_t>> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(tiara::source_tree::kContentDir)) {
    if (entry.path().extension() != ".png") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::size_t pixels = 0;
  for (auto _ : state) {
    pixels = 0;
    for (const auto& file : files) {
      std::optional<Image> image = DecodeImage(file);
      pixels += image ? static_cast<std::size_t>(image->Width()) * static_cast<std::size_t>(image->Height()) : 0;
      benchmark::DoNotOptimize(image);
    }
  }
  state.counters["files"] = static_cast<double>(files.size());
  state.counters["pixels"] = static_cast<double>(pixels);
}
BENCHMARK(BM_PngDecodeContentTextures)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace eng
