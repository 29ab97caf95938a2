/*
 * Shrinks the picture handed to OnRenderImage, runs the blur passes over it in small temporaries
 * and stretches the result into the destination. OnStart writes this component's settings into the
 * shared statics and OnFrame reads them back, so the blur that started last decides the values,
 * and a later change has to go to the statics to survive the next frame. The material is made on
 * first use from the shader found at start and is destroyed on disable.
 */
#include "toolkit/image_effects/rapid_blur_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/graphics.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"

void RapidBlurEffect::Describe(eng::TypeBuilder<RapidBlurEffect>& b) {
  b.Field("ShaderName", &RapidBlurEffect::ShaderName)
      .Field("DownSampleNum", &RapidBlurEffect::DownSampleNum)
      .Field("BlurSpreadSize", &RapidBlurEffect::BlurSpreadSize)
      .Field("BlurIterations", &RapidBlurEffect::BlurIterations);
}

void RapidBlurEffect::OnStart() {
  ChangeValue = DownSampleNum;
  ChangeValue2 = BlurSpreadSize;
  ChangeValue3 = BlurIterations;
  CurShader = eng::FindShader(GetRuntime(), ShaderName);
  if (!eng::RenderSystem::SupportsImageEffects()) SetEnabled(false);
}

void RapidBlurEffect::OnFrame() {
  DownSampleNum = ChangeValue;
  BlurSpreadSize = ChangeValue2;
  BlurIterations = ChangeValue3;
}

// Returns null while CurShader is null. After OnDisable has dropped the material, the next call
// makes a new one.
eng::Material* RapidBlurEffect::CurMaterial() {
  if (material_.Get() == nullptr && CurShader != nullptr) {
    material_ = eng::Material::Create(GetRuntime(), CurShader, "RapidBlurEffect");
  }
  return material_.Get();
}

void RapidBlurEffect::OnRenderImage(eng::RenderTexture& source, eng::RenderTexture& destination) {
  eng::Runtime& rt = GetRuntime();
  eng::Material* material = CurMaterial();
  if (material == nullptr || material->PassCount() < 3) {
    if (!reported_) {
      reported_ = true;
      eng::Log::Current().Write(eng::LogLevel::Warning,
                                "RapidBlurEffect: no blur shader with three passes named \"" + ShaderName +
                                    "\"; the picture is passed on unblurred",
                                GetName());
    }
    eng::Blit(rt, source, &destination);
    return;
  }
  // A shift beyond the picture's size would leave nothing to draw; one texel is the least.
  const int shift = std::clamp(DownSampleNum, 0, 30);
  // With the default settings the shift is 2, the factor 0.25 and the first spread 3 * 0.25 =
  // 0.75; a 1920 x 1080 source shrinks to 480 x 270.
  const float widthMod = 1.0f / static_cast<float>(1 << shift);
  material->SetFloat(kSpreadProperty, BlurSpreadSize * widthMod);
  source.filter_mode = eng::FilterMode::Bilinear;
  const int w = std::max(1, source.TargetWidth() >> shift);
  const int h = std::max(1, source.TargetHeight() >> shift);
  last_width_ = w;
  last_height_ = h;

  eng::RenderTexture* buffer = eng::RenderTexture::GetTemporary(rt, w, h, 0, source.Format());
  buffer->filter_mode = eng::FilterMode::Bilinear;
  eng::Blit(rt, source, buffer, *material, 0);
  // Zero or fewer iterations leave just the downsampled copy to stretch back. The default three
  // rounds use spreads of 0.75, 1.75 and 2.75.
  for (int i = 0; i < BlurIterations; ++i) {
    material->SetFloat(kSpreadProperty, BlurSpreadSize * widthMod + static_cast<float>(i));
    for (int pass : {1, 2}) {
      // The next temporary is taken before the old one is released, so a pass does not read the
      // texture it writes, and one buffer remains to release after the loop.
      eng::RenderTexture* next = eng::RenderTexture::GetTemporary(rt, w, h, 0, source.Format());
      eng::Blit(rt, *buffer, next, *material, pass);
      eng::RenderTexture::ReleaseTemporary(buffer);
      buffer = next;
    }
  }
  eng::Blit(rt, *buffer, &destination);
  eng::RenderTexture::ReleaseTemporary(buffer);
}

void RapidBlurEffect::OnDisable() {
  if (eng::Material* m = material_.Get()) GetRuntime().DestroyImmediate(m);
  material_ = nullptr;
}
