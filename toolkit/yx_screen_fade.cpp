/*
 * Runs a colour or picture overlay whose alpha is driven by a tween. The static calls instantiate
 * the template and only store the settings; the fade itself begins in OnStart, or earlier if
 * DoFade is called first. DoFade sets the quad up once, then either tweens the alpha and ends in
 * OnFadeComplete, or jumps to the end value when there is no fade time. Both ways lead to the
 * stored callback, after the wait if one is set. The overlay stays in place until Release.
 */
#include "toolkit/yx_screen_fade.h"

#include <cmath>
#include <string>

#include "engine/core/check.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/res/instantiate.h"
#include "engine/tween/tween_manager.h"
#include "framework/app/framework_runtime.h"

namespace {

constexpr float kQuarterTurns[] = {-270.0f, -90.0f, 90.0f, 270.0f};

// The comparison is exact: 90 counts as a quarter turn, while 180 or 89.9 keeps the screen's width
// and height as they are.
bool IsQuarterTurn(float degrees) {
  for (float q : kQuarterTurns)
    if (degrees == q) return true;
  return false;
}

float StartAlpha(YxScreenFade::FadeMode mode) { return mode == YxScreenFade::FadeMode::FadeIn ? 0.0f : 1.0f; }
float EndAlpha(YxScreenFade::FadeMode mode) { return 1.0f - StartAlpha(mode); }

}  // namespace

void YxScreenFade::Describe(eng::TypeBuilder<YxScreenFade>& b) {
  b.Method("OnFadeComplete", &YxScreenFade::OnFadeComplete)
      .Method("DelayInvokeCallback", &YxScreenFade::DelayInvokeCallback);
}

YxScreenFade* YxScreenFade::ShowScreenFade(FadeMode mode, eng::Color color, float time, OnCompleteDelegate onComplete,
                                           float cameraDepth) {
  // Without a picture there is also no rotation and no wait, so the callback follows directly on
  // the end of the tween.
  return ShowScreenFade(mode, color, nullptr, 0.0f, time, 0.0f, std::move(onComplete), cameraDepth);
}

YxScreenFade* YxScreenFade::ShowScreenFade(FadeMode mode, eng::Color color, eng::Texture* texture, float rotationZ,
                                           float time, float waitTime, OnCompleteDelegate onComplete,
                                           float cameraDepth) {
  eng::Runtime& rt = FrameworkRuntime();
  eng::Object* overlay = eng::Instantiate(rt, kTemplatePath);
  if (!eng::Check(overlay != nullptr, std::string("YxScreenFade: no template ") + kTemplatePath)) return nullptr;
  auto* fade = overlay->GetComponent<YxScreenFade>();
  if (!eng::Check(fade != nullptr,
                  std::string("YxScreenFade: the template ") + kTemplatePath + " has no YxScreenFade")) {
    // The copy already exists at this point; since the caller gets null and could not release it,
    // it is destroyed here.
    rt.DestroyImmediate(overlay);
    return nullptr;
  }
  // A missing camera is only logged: the fade still runs and its callback still comes.
  if (auto* camera = overlay->GetComponent<eng::Camera>())
    camera->depth = cameraDepth;
  else
    eng::LogError(std::string("YxScreenFade: the template ") + kTemplatePath + " has no camera");
  fade->m_fadeColor = color;
  fade->m_texture = texture;
  fade->m_rotationZ = rotationZ;
  fade->m_fadeTime = time;
  fade->m_waitTime = waitTime;
  fade->m_fadeMode = mode;
  fade->m_onComplete = std::move(onComplete);
  return fade;
}

void YxScreenFade::ShowScreenFade(FadeMode mode, OnCompleteDelegate onComplete, float time) {
  m_fadeMode = mode;
  m_onComplete = std::move(onComplete);
  // Zero is a real value here and makes DoFade jump straight to the end alpha.
  if (time != -1.0f) m_fadeTime = time;
  DoFade();
}

void YxScreenFade::Release() { GetRuntime().Destroy(&GetObject()); }

eng::Material* YxScreenFade::FadeMaterial() const { return material_.Get(); }

void YxScreenFade::OnStart() {
  // If DoFade was called before the start, the fade is already under way, and a second call would
  // begin it again.
  if (!set_up_) DoFade();
}

void YxScreenFade::SetUp() {
  // Set before the checks, so a failed setup is not tried again. SetAlpha then has no material to
  // change, but the timing and the callback go on.
  set_up_ = true;
  eng::Object* quad = GetObject().FindChild(kQuadName);
  auto* renderer = quad ? quad->GetComponent<eng::Renderer>() : nullptr;
  if (!eng::Check(renderer != nullptr, "YxScreenFade: " + GetObject().GetName() + " has no \"" + kQuadName +
                                           "\" child with a renderer; the fade shows nothing"))
    return;
  quad_ = quad;
  eng::Material* material = renderer->GetMaterial();
  material_ = material;
  eng::Texture* picture = m_texture.Get();
  if (material) material->SetMainTexture(picture);
  if (!picture) {
    quad->GetTransform().SetLocalScale(eng::Vec3(kPlainQuadScale, kPlainQuadScale, 1.0f));
    return;
  }
  // The size is worked out before the turn, with width and height already swapped for a quarter
  // turn. Setup happens once, so a repeated fade does not turn the quad further.
  FitPicture(*quad, *picture);
  quad->GetTransform().Rotate(eng::Vec3(0.0f, 0.0f, m_rotationZ));
}

void YxScreenFade::FitPicture(eng::Object& quad, const eng::Texture& picture) {
  auto* camera = GetObject().GetComponent<eng::Camera>();
  if (!camera) return;
  const eng::Screen& screen = GetRuntime().Service<eng::Screen>();
  float sw = static_cast<float>(screen.Width()), sh = static_cast<float>(screen.Height());
  // A quarter turn lays the picture across the screen: it is measured in the turned frame
  // and so, once turned, covers the screen too.
  if (IsQuarterTurn(m_rotationZ)) std::swap(sw, sh);
  const float tw = static_cast<float>(picture.Width()), th = static_cast<float>(picture.Height());
  const float a = tw / th;
  // The larger of the two ratios wins, so the picture covers the screen and may stick out. A
  // 1000x1000 picture on 1920x1080 has ratios 1.92 and 1.08 and becomes 1920x1920, with 420 pixels
  // beyond the top and the bottom.
  const eng::Vec2 size = sw / tw > sh / th ? eng::Vec2(sw, sw / a) : eng::Vec2(a * sh, sh);
  const eng::Vec2 centre(screen.Width() / 2.0f, screen.Height() / 2.0f);
  const eng::Transform& view = camera->GetTransform();
  // Distance of the quad along the camera's view direction, so that the corners below are
  // projected onto the quad's own plane.
  const float z = glm::dot(quad.GetTransform().Position() - view.Position(), view.Forward());
  const eng::Transform& overlay = GetTransform();
  // Two opposite corners are taken into the overlay's local space, because the quad's scale is
  // local too; their differences are its width and height.
  const eng::Vec3 low =
      overlay.InverseTransformPoint(camera->ScreenToWorldPoint(eng::Vec3(centre - size / 2.0f, z)));
  const eng::Vec3 high =
      overlay.InverseTransformPoint(camera->ScreenToWorldPoint(eng::Vec3(centre + size / 2.0f, z)));
  quad.GetTransform().SetLocalScale(eng::Vec3(std::abs(high.x - low.x), std::abs(high.y - low.y), 1.0f));
}

// Only the alpha changes during a fade; the other channels come from the stored colour each time.
void YxScreenFade::SetAlpha(float alpha) {
  if (eng::Material* material = material_.Get())
    material->SetMainColor(eng::Color(m_fadeColor.r, m_fadeColor.g, m_fadeColor.b, alpha));
}

void YxScreenFade::DoFade() {
  if (!set_up_) SetUp();
  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  // Stops the previous fade, which is found through the target set below; otherwise two tweens
  // would write the alpha at once.
  tweens.Kill(this, eng::TweenMatch::Target);
  if (m_fadeTime > 0) {
    SetAlpha(StartAlpha(m_fadeMode));
    // The setter goes through a reference, so a tween step after the overlay's destruction changes
    // nothing.
    eng::Ref<YxScreenFade> self(this);
    tweens
        .Value<float>(
            [self](float alpha) {
              if (YxScreenFade* fade = self.Get()) fade->SetAlpha(alpha);
            },
            StartAlpha(m_fadeMode), EndAlpha(m_fadeMode), m_fadeTime)
        .SetTarget(this)
        .SetEase(eng::Ease::OutExpo)
        .OnCompleteMessage(&GetObject(), "OnFadeComplete");
  } else {
    // With no fade time the end alpha applies at once, and the callback still goes through the
    // routine, so the wait is kept.
    SetAlpha(EndAlpha(m_fadeMode));
    StartRoutine("DelayInvokeCallback");
  }
}

void YxScreenFade::OnFadeComplete() {
  if (!m_onComplete) return;
  if (m_waitTime > 0) {
    StartRoutine("DelayInvokeCallback");
    return;
  }
  OnCompleteDelegate done = m_onComplete;  // the callback may set another
  done(this);
}

// The callback is read after the wait, so one set in the meantime is the one that gets called.
eng::Routine YxScreenFade::DelayInvokeCallback() {
  eng::WaitSeconds wait{m_waitTime};
  co_await wait;
  OnCompleteDelegate done = m_onComplete;  // the callback may set another
  if (done) done(this);
}
