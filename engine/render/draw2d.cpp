#include "engine/render/draw2d.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/check.h"
#include "engine/render/draw_cover.h"
#include "engine/render/pixel_access.h"
#include "engine/render/tinted_over.h"

namespace eng {
namespace {

using namespace pixel_access;

using draw_cover::RowCoord;

// One draw's cover and the run of pixel records handed to the program, row by row.
struct DrawSetup : draw_cover::Cover {
  std::vector<ShaderPixel> pixels;
};

// SourceChannels 0: no source image (the sample is a constant, already in the records).
template <int SourceChannels, int TargetChannels, typename Program>
void RunRows(Image& target, const PixelRect& rect, const Image* source, DrawSetup& setup,
             const Program& program) {
  const std::size_t count = setup.pixels.size();
  const PixelRun run{setup.pixels.data(), static_cast<int>(count)};
  for (int j = setup.y0; j < setup.y1; ++j) {
    const float v = RowCoord(rect, j);
    std::uint8_t* const row_start =
        target.Row(target.Height() - 1 - j) + static_cast<std::size_t>(setup.x0) * TargetChannels;
    const std::uint8_t* in = row_start;
    if constexpr (SourceChannels != 0) {
      const Tap row = MakeTap(v, source->Height());
      const std::uint8_t* low_row = source->Row(row.first);
      const std::uint8_t* high_row = source->Row(row.second);
      for (std::size_t k = 0; k < count; ++k) {
        setup.pixels[k].source =
            Bilinear<SourceChannels>(low_row, high_row, setup.columns[k], row.weight);
      }
    }
    for (std::size_t k = 0; k < count; ++k, in += TargetChannels) {
      setup.pixels[k].uv = Vec2(setup.columns[k].coord, v);
      setup.pixels[k].destination = LoadPixel<TargetChannels>(in);
    }
    program(run);
    std::uint8_t* out = row_start;
    for (std::size_t k = 0; k < count; ++k, out += TargetChannels) {
      StorePixel<TargetChannels>(out, setup.pixels[k].destination);
    }
  }
}

template <int SourceChannels, typename Program>
void RunForTarget(Image& target, const PixelRect& rect, const Image* source, DrawSetup& setup,
                  const Program& program) {
  if (target.Channels() == 4) {
    RunRows<SourceChannels, 4>(target, rect, source, setup, program);
  } else {
    RunRows<SourceChannels, 3>(target, rect, source, setup, program);
  }
}

// Runs `program` over the covered pixels of the target, row by row from the top of the rect.
template <typename Program>
void Rasterise(Image& target, const PixelRect& rect, const Image* source, const Program& program) {
  DrawSetup setup;
  if (!draw_cover::CoverOf(target, rect, source, setup)) return;
  const bool sampled = source != nullptr && !source->Empty();
  ShaderPixel blank;
  blank.source_image = source;
  // No image draws white; an empty one reads as nothing, as its texels would.
  blank.source = source == nullptr ? Color(1.0f, 1.0f, 1.0f, 1.0f) : Color();
  setup.pixels.assign(setup.columns.size(), blank);
  if (!sampled) {
    RunForTarget<0>(target, rect, source, setup, program);
  } else if (source->Channels() == 4) {
    RunForTarget<4>(target, rect, source, setup, program);
  } else {
    RunForTarget<3>(target, rect, source, setup, program);
  }
}

void Replace(const PixelRun& run) {
  for (ShaderPixel* p = run.pixels; p != run.pixels + run.count; ++p) p->destination = p->source;
}

// A source drawn at its own size at whole pixels (a camera's processed picture into its
// rectangle) puts every tap on a texel's centre: the sampled copy is the source's bytes, so the
// covered part of each row is copied as it stands. False when that does not hold.
bool CopyUnscaled(Image& target, const PixelRect& rect, const Image& source) {
  if (source.Empty() || source.Format() != target.Format()) return false;
  if (rect.width != static_cast<float>(source.Width()) || rect.height != static_cast<float>(source.Height())) return false;
  if (!(std::fabs(rect.x) < 1e6f && std::fabs(rect.y) < 1e6f)) return false;
  if (rect.x != std::floor(rect.x) || rect.y != std::floor(rect.y)) return false;
  const int left = static_cast<int>(rect.x), top = static_cast<int>(rect.y);  // top: rows down from the top
  const int x0 = std::max(left, 0), x1 = std::min(left + source.Width(), target.Width());
  const int y0 = std::max(top, 0), y1 = std::min(top + source.Height(), target.Height());
  if (x0 >= x1 || y0 >= y1) return true;  // wholly outside: nothing to draw
  const auto channels = static_cast<std::size_t>(target.Channels());
  for (int j = y0; j < y1; ++j) {
    // Both images keep their rows bottom-up.
    const std::uint8_t* from = source.Row(source.Height() - 1 - (j - top)) + static_cast<std::size_t>(x0 - left) * channels;
    std::copy(from, from + static_cast<std::size_t>(x1 - x0) * channels,
              target.Row(target.Height() - 1 - j) + static_cast<std::size_t>(x0) * channels);
  }
  return true;
}

}  // namespace

void DrawImage(Image& target, const PixelRect& rect, const Image* source, const Shader2D& shader,
               const ShaderProperties& properties, int pass) {
  // The messages are made only for a draw that fails (every brush stamp passes through here).
  if (!shader.Supported()) {
    Check(false, "Shader \"" + shader.Name() + "\" is not supported; nothing drawn");
    return;
  }
  if (!(pass >= kAllPasses && pass < shader.PassCount())) {
    Check(false, "Shader \"" + shader.Name() + "\" has no pass " + std::to_string(pass) + "; nothing drawn");
    return;
  }
  // A source drawn into itself is read from a copy, so that no pass sees its own output.
  Image snapshot;
  if (source == &target) {
    snapshot = *source;
    source = &snapshot;
  }
  const int first = pass == kAllPasses ? 0 : pass;
  const int last = pass == kAllPasses ? shader.PassCount() - 1 : pass;
  for (int p = first; p <= last; ++p) {
    if (!DrawTintedOver(target, rect, source, shader, properties, p)) {
      Rasterise(target, rect, source, shader.Bind(p, properties));
    }
  }
}

void DrawImage(Image& target, const PixelRect& rect, const Image& source) {
  if (&source == &target) {
    const Image snapshot = source;
    if (!CopyUnscaled(target, rect, snapshot)) Rasterise(target, rect, &snapshot, Replace);
  } else if (!CopyUnscaled(target, rect, source)) {
    Rasterise(target, rect, &source, Replace);
  }
}

void ClearImage(Image& target, const Color& color) { target.Fill(color); }

void CopyImage(const Image& source, Image& destination) {
  if (&source == &destination) return;
  if (source.Width() == destination.Width() && source.Height() == destination.Height() &&
      source.Format() == destination.Format()) {
    std::copy(source.Bytes().begin(), source.Bytes().end(), destination.MutableBytes().begin());
    return;
  }
  const PixelRect whole{0.0f, 0.0f, static_cast<float>(destination.Width()),
                        static_cast<float>(destination.Height())};
  Rasterise(destination, whole, &source, Replace);
}

void CopyImage(const Image& source, Image& destination, const Shader2D& shader,
               const ShaderProperties& properties, int pass) {
  const PixelRect whole{0.0f, 0.0f, static_cast<float>(destination.Width()),
                        static_cast<float>(destination.Height())};
  DrawImage(destination, whole, &source, shader, properties, pass);
}

}  // namespace eng
