/*
 * Covers and uncovers the screen around a scene change and calls back when each step is done.
 * LoadingFade01 plays a clip on a "Loading" page while a scale tween times the callback.
 * LoadingCameraFade tweens the alpha of a white material that OnRenderImage draws over the
 * camera's picture. Both run on real time, and an empty callback is allowed. Without its material
 * the camera fade shows nothing, but its tween still times the callback.
 */
#include "framework/scene_flow/loading_fade.h"

#include <string>

#include "engine/anim/clip_player.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/graphics.h"
#include "engine/render/render_texture.h"
#include "engine/tween/tween_manager.h"

namespace {

constexpr const char* kColorProperty = "_Color";

// Runs the callback when there is one (a fade that cannot show itself still lets the change go on).
void Call(const LoadingFade::Callback& callback) {
  if (callback) callback();
}

}  // namespace

// --- LoadingFade01 ---

LoadingFade01* LoadingFade01::Create(eng::Object* loadingRoot) { return loadingRoot->AddComponent<LoadingFade01>(); }

// The page is looked up once; Run reports it if it was not found or has gone since.
void LoadingFade01::OnCreate() { mLoadingPage = GetObject().FindDescendant("Loading"); }

// The duration is ignored: both directions take kPageFadeSeconds.
void LoadingFade01::FadeIn(float /*duration*/, Callback callback) { Run("open", std::move(callback)); }

void LoadingFade01::FadeOut(float /*duration*/, Callback callback) { Run("close", std::move(callback)); }

void LoadingFade01::Run(const char* clip, Callback callback) {
  eng::Object* page = mLoadingPage.Get();
  if (!page) {
    eng::LogError("LoadingFade01: the loading object " + GetName() + " has no \"Loading\" page; the screen stays uncovered",
                  GetName());
    // The callback runs at once, so a missing page does not hold up the scene change that waits
    // for it.
    Call(callback);
    return;
  }
  auto& tweens = eng::TweenManager::Of(GetRuntime());
  // Ends a tween still running on the page, so that two fades do not work on it at once.
  tweens.Kill(page, eng::TweenMatch::Target);
  // This tween, not the clip, decides when the callback runs, so a page without a clip player
  // still calls back.
  tweens.Scale(page, eng::Vec3(1.0f), kPageFadeSeconds)
      .SetTimeBase(eng::TimeBase::Real)
      .OnComplete([callback = std::move(callback)] { Call(callback); });
  if (auto* player = page->GetComponent<eng::ClipPlayer>())
    player->Play(clip);
}

// --- LoadingCameraFade ---

LoadingCameraFade* LoadingCameraFade::Create(eng::Object* loadingRoot) {
  eng::Object* camera = loadingRoot->FindDescendant("Camera");
  if (!eng::Check(camera != nullptr, "LoadingCameraFade: the loading object " + loadingRoot->GetName() +
                                         " has no \"Camera\"; the fade goes on its root"))
    camera = loadingRoot;
  // The component has to sit on the camera for its image hook to see the picture; the root is only
  // a fallback that keeps the callbacks working.
  return camera->AddComponent<LoadingCameraFade>();
}

// Creates this component's own material, which OnDestroy releases. It starts at alpha 0, so
// nothing is covered before the first FadeIn.
void LoadingCameraFade::OnCreate() {
  eng::Material* material = eng::Material::Create(GetRuntime(), kShader, GetName() + " (Loading Cover)");
  if (!eng::Check(material != nullptr, "LoadingCameraFade: no shader " + std::string(kShader) + "; the camera stays uncovered"))
    return;
  mMat = material;
  SetMatColor(eng::Color(1.0f, 1.0f, 1.0f, 0.0f));
}

void LoadingCameraFade::OnDestroy() {
  if (eng::Material* material = mMat.Get()) GetRuntime().Destroy(material);
}

eng::Color LoadingCameraFade::MatColor() const {
  const eng::Material* material = mMat.Get();
  // Without a material this reads as clear white, which gives the tween a valid start value.
  return material ? material->GetColor(kColorProperty) : eng::Color(1.0f, 1.0f, 1.0f, 0.0f);
}

void LoadingCameraFade::SetMatColor(const eng::Color& color) {
  if (eng::Material* material = mMat.Get()) material->SetColor(kColorProperty, color);
}

void LoadingCameraFade::OnRenderImage(eng::RenderTexture& source, eng::RenderTexture& destination) {
  eng::Runtime& rt = GetRuntime();
  // The picture is copied first in every case, so the destination is filled even when no cover is
  // drawn.
  eng::Blit(rt, source, &destination);
  const eng::Material* material = mMat.Get();
  // The cover is drawn only while mLoading is false, that is, until FadeIn has completed and again
  // from the start of FadeOut.
  if (mLoading || !material) return;
  eng::ActiveTargetScope target(rt, &destination);
  const eng::PixelRect whole{0.0f, 0.0f, static_cast<float>(destination.Width()),
                             static_cast<float>(destination.Height())};
  eng::DrawTexture(rt, whole, nullptr, *material);  // opaque white through the colour
}

// Tweens from the present colour to white at the given alpha, so a fade that starts halfway goes
// on from there.
void LoadingCameraFade::TweenColor(float alpha, float seconds, Callback done) {
  auto& tweens = eng::TweenManager::Of(GetRuntime());
  eng::Ref<LoadingCameraFade> self(this);
  eng::TweenProperty<eng::Color> color{this, [self] { return self->MatColor(); },
                                       [self](eng::Color c) { self->SetMatColor(c); }};
  tweens.To(color, eng::Color(1.0f, 1.0f, 1.0f, alpha), seconds)
      .SetTimeBase(eng::TimeBase::Real)
      .OnComplete(std::move(done));
}
void LoadingCameraFade::FadeIn(float duration, Callback callback) {
  // Stops earlier colour tweens of this component, which would otherwise write the same colour.
  eng::TweenManager::Of(GetRuntime()).Kill(this, eng::TweenMatch::Target);
  eng::Ref<LoadingCameraFade> self(this);
  // Covering takes twice the given duration and uncovering takes it once: 0.5 means 1 second in
  // and 0.5 seconds out.
  TweenColor(1.0f, 2.0f * duration, [self, callback = std::move(callback)] {
    // The flag is set before the callback, so a callback that starts FadeOut directly can clear it
    // for good. If the component is gone, only the flag is skipped.
    if (LoadingCameraFade* fade = self.Get()) fade->mLoading = true;
    Call(callback);
  });
}

void LoadingCameraFade::FadeOut(float duration, Callback callback) {
  // Cleared before the tween starts, so the cover is drawn again while its alpha falls to 0.
  mLoading = false;
  TweenColor(0.0f, duration, [callback = std::move(callback)] { Call(callback); });
}
