/*
 * Connects a shader's declarations to a material's stored values and to the code of its passes.
 * Bind checks the pass index, then hands the pass a PropertyReader, which fetches values by name
 * and falls back to the declared default when one is unset or of an unusable kind. The resulting
 * program shades runs of pixels, and Shade feeds it a run of one. ShaderRegistry keeps shaders
 * under unique names.
 */
#include "engine/render/shader2d.h"

#include <stdexcept>

#include "engine/core/check.h"

namespace eng {

// Name and kind must both match, so reading a declared colour as a float throws too.
const ShaderPropertyDecl& PropertyReader::Decl(std::string_view name,
                                               ShaderPropertyKind kind) const {
  for (const ShaderPropertyDecl& decl : decls_) {
    if (decl.name == name && decl.kind == kind) return decl;
  }
  throw std::logic_error("shader reads undeclared " + std::string(ShaderPropertyKindName(kind)) +
                         " property \"" + std::string(name) + "\"");
}

float PropertyReader::Float(std::string_view name) const {
  return values_.GetFloat(name, Decl(name, ShaderPropertyKind::Float).default_value.x);
}

Color PropertyReader::ColorOf(std::string_view name) const {
  const Vec4& d = Decl(name, ShaderPropertyKind::Color).default_value;
  return values_.GetColor(name, Color(d.x, d.y, d.z, d.w));
}

Vec4 PropertyReader::Vector(std::string_view name) const {
  return values_.GetVector(name, Decl(name, ShaderPropertyKind::Vector).default_value);
}

BoundTexture PropertyReader::Texture(std::string_view name) const {
  // An unset texture comes back as null with this colour beside it, which Sample then returns.
  const Vec4& d = Decl(name, ShaderPropertyKind::Texture).default_value;
  return {values_.GetTexture(name), Color(d.x, d.y, d.z, d.w)};
}

Color Shade(const PixelProgram& program, const ShaderPixel& pixel) {
  // A program writes into the pixel it is given, so the caller's const one is copied first.
  ShaderPixel copy = pixel;
  program(PixelRun{&copy, 1});
  return copy.destination;
}

Shader2D::Shader2D(std::string name, std::vector<ShaderPropertyDecl> properties,
                   std::vector<ShaderPass> passes, bool supported)
    : name_(std::move(name)),
      properties_(std::move(properties)),
      passes_(std::move(passes)),
      supported_(supported) {}

const ShaderPropertyDecl* Shader2D::FindProperty(std::string_view name) const {
  for (const ShaderPropertyDecl& decl : properties_) {
    if (decl.name == name) return &decl;
  }
  return nullptr;
}

PixelProgram Shader2D::Bind(int index, const ShaderProperties& values) const {
  if (index < 0 || index >= PassCount()) {
    throw std::out_of_range("shader \"" + name_ + "\" has no pass " + std::to_string(index));
  }
  return passes_[static_cast<std::size_t>(index)](PropertyReader(properties_, values));
}

bool ShaderRegistry::Register(Shader2D shader) {
  if (!Check(shaders_.find(shader.Name()) == shaders_.end(),
             "Shader \"" + shader.Name() + "\" is already registered")) {
    return false;
  }
  // Copied before the shader is moved, so the key does not depend on a moved-from object.
  std::string name = shader.Name();
  shaders_.emplace(std::move(name), std::move(shader));
  return true;
}

const Shader2D* ShaderRegistry::Find(std::string_view name) const {
  auto it = shaders_.find(name);
  return it == shaders_.end() ? nullptr : &it->second;
}

std::vector<std::string> ShaderRegistry::Names() const {
  std::vector<std::string> names;
  // The map iterates in key order, so the names come out sorted.
  for (const auto& entry : shaders_) names.push_back(entry.first);
  return names;
}

}  // namespace eng
