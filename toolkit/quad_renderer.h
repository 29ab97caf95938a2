#pragma once
// QuadRenderer: a renderer of one quad of one unit per side in the object's x-y plane,
// centred on its origin and facing -z (towards a camera behind it looking along +z). Without
// a material of its own it makes one, at creation, with the shader named in `shader`. The
// overlays of the capture and the fade (their watermark and colour quads) draw with it.

#include <string>

#include "engine/render/renderer.h"

class QuadRenderer : public eng::Renderer {
  ENG_COMPONENT(QuadRenderer, eng::Renderer)
 public:
  static void Describe(eng::TypeBuilder<QuadRenderer>& b);

  std::string shader = "VnShader/Draw Texture";

  bool GetRenderGeometry(eng::RenderGeometry& out) override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  eng::MeshGeometry quad_;
  eng::Ref<eng::Material> made_;  // the material it made for itself
};
