#pragma once
// Named 2D shaders: C++ functions of (properties, source sample, destination pixel) -> result,
// each declaring its properties (name, kind, default) and passes, as a shader asset would.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/types.h"
#include "engine/render/image.h"
#include "engine/render/shader_properties.h"

namespace eng {

// What a pass sees of one destination pixel.
struct ShaderPixel {
  // Position in the drawn image, v up.
  Vec2 uv{0.0f};
  // The drawn image sampled bilinearly at uv; white when nothing is drawn.
  Color source{1.0f, 1.0f, 1.0f, 1.0f};
  // The target's pixel before this pass (alpha 1 on an RGB8 target).
  Color destination;
  // Per-vertex colour of immediate-mode triangles; white for image draws.
  Color tint{1.0f, 1.0f, 1.0f, 1.0f};
  // The drawn image itself, for passes that take several taps.
  const Image* source_image = nullptr;
};

struct ShaderPropertyDecl {
  std::string name;
  ShaderPropertyKind kind;
  // The value an unset property reads as; for a texture, the colour an unset one samples as.
  Vec4 default_value{0.0f};
};

// A texture property as a pass reads it: bilinear, clamped; an unset texture gives its default.
struct BoundTexture {
  const Image* image = nullptr;
  Color fallback;
  Color Sample(Vec2 uv) const {
    return image != nullptr && !image->Empty() ? image->Sample(uv.x, uv.y) : fallback;
  }
};

// Reads a property bag through a shader's declarations. Reading a name the shader does not
// declare is a fault in the shader's code and throws std::logic_error.
class PropertyReader {
 public:
  PropertyReader(const std::vector<ShaderPropertyDecl>& decls, const ShaderProperties& values)
      : decls_(decls), values_(values) {}
  float Float(std::string_view name) const;
  Color ColorOf(std::string_view name) const;
  Vec4 Vector(std::string_view name) const;
  BoundTexture Texture(std::string_view name) const;

 private:
  const ShaderPropertyDecl& Decl(std::string_view name, ShaderPropertyKind kind) const;
  const std::vector<ShaderPropertyDecl>& decls_;
  const ShaderProperties& values_;
};

// A run of pixels along one row of the target, handed to a pass at once so that the pass's
// per-pixel function runs inlined in one loop rather than behind a call per pixel. The pass
// writes each result into that pixel's `destination`.
struct PixelRun {
  ShaderPixel* pixels = nullptr;
  int count = 0;
};

using PixelProgram = std::function<void(const PixelRun&)>;

// Makes a program of a per-pixel function Color(const ShaderPixel&).
template <typename Function>
PixelProgram PerPixel(Function function) {
  return [function](const PixelRun& run) {
    for (ShaderPixel* p = run.pixels; p != run.pixels + run.count; ++p) {
      p->destination = function(*p);
    }
  };
}

// One pixel through a program (for callers that shade pixel by pixel).
Color Shade(const PixelProgram& program, const ShaderPixel& pixel);

// Binds a pass to the properties once per draw, so that no name is looked up per pixel. The
// reader lives only during the call: a pass copies out what its program needs.
using ShaderPass = std::function<PixelProgram(const PropertyReader&)>;

// Render queues: materials draw in ascending queue order; queues above kRenderQueueOpaqueLast
// are transparent (blended over what is drawn, sorted back to front, no depth writes).
inline constexpr int kRenderQueueGeometry = 2000;
inline constexpr int kRenderQueueOpaqueLast = 2500;
inline constexpr int kRenderQueueTransparent = 3000;
inline bool IsTransparentQueue(int queue) { return queue > kRenderQueueOpaqueLast; }

class Shader2D {
 public:
  Shader2D(std::string name, std::vector<ShaderPropertyDecl> properties,
           std::vector<ShaderPass> passes, bool supported = true);

  const std::string& Name() const { return name_; }
  const std::vector<ShaderPropertyDecl>& Properties() const { return properties_; }
  bool HasProperty(std::string_view name) const { return FindProperty(name) != nullptr; }
  const ShaderPropertyDecl* FindProperty(std::string_view name) const;
  int PassCount() const { return static_cast<int>(passes_.size()); }
  bool Supported() const { return supported_; }
  // Declares pass 0 to be source x tint x the colour property `color_property` (none: no
  // colour), blended over the destination when the shader's render queue is transparent and
  // replacing it otherwise, so that renderers and 2D draws may shade it inline rather than
  // through the program. The program must compute exactly that.
  Shader2D& SetTintedSource(std::string color_property) {
    tinted_source_ = std::move(color_property);
    return *this;
  }
  const std::optional<std::string>& TintedSource() const { return tinted_source_; }
  // The render queue a material of this shader starts with.
  int RenderQueue() const { return render_queue_; }
  Shader2D& SetRenderQueue(int queue) {
    render_queue_ = queue;
    return *this;
  }
  // The program of pass `index` (0 .. PassCount() - 1) bound to `values`.
  PixelProgram Bind(int index, const ShaderProperties& values) const;

 private:
  std::string name_;
  std::vector<ShaderPropertyDecl> properties_;
  std::vector<ShaderPass> passes_;
  bool supported_;
  int render_queue_ = kRenderQueueGeometry;
  std::optional<std::string> tinted_source_;
};

class ShaderRegistry {
 public:
  // A name already taken logs an error, keeps the first and returns false.
  bool Register(Shader2D shader);
  // None when no shader has that name.
  const Shader2D* Find(std::string_view name) const;
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, Shader2D, std::less<>> shaders_;
};

}  // namespace eng
