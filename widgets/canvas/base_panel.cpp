/*
 * Drives a modal panel through opening, use and closing with routines that wait on scale tweens.
 * Start wires the close button, whose click plays a sound, shakes the button and runs Close toward
 * mOrigin. Open and the private Close raise the mask first, and Open lowers it when its animation
 * is done, while Close ends by destroying the panel. A derived class has to set mOrigin before
 * opening if the panel is to fly back to it.
 */
#include "widgets/canvas/base_panel.h"

#include "engine/canvas/canvas_tweens.h"
#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"
#include "framework/audio/audio_clips.h"
#include "widgets/event_trigger_listener.h"

namespace {

void SetActive(const eng::Ref<eng::RectTransform>& rect, bool active) {
  if (eng::RectTransform* r = rect.Get()) r->GetObject().SetActive(active);
}

}  // namespace

void BasePanel::Describe(eng::TypeBuilder<BasePanel>& b) {
  b.Field("container", &BasePanel::container)
      .Field("maskLayer", &BasePanel::maskLayer)
      .Field("maskLoadingLayer", &BasePanel::maskLoadingLayer)
      .Field("closeBtn", &BasePanel::closeBtn);
}

void BasePanel::OnStart() { StartRoutine(Start()); }

eng::Routine BasePanel::Start() {
  if (eng::Graphic* button = closeBtn.Get()) {
    auto* listener = VENKO::MODULE::EventTriggerListener::Get(&button->GetObject());
    if (!listener->OnCoreClick) listener->OnCoreClick.emplace();
    // Clears earlier click listeners, so running the wiring twice cannot close the panel twice;
    // handlers that other code put on OnCoreClick go as well.
    listener->OnCoreClick->RemoveAllListeners();
    // The listener holds a reference that is checked at click time, not a bare this, because the
    // click may arrive after the panel is gone.
    eng::Ref<BasePanel> self(this);
    listener->OnCoreClick->Add([self] {
      if (BasePanel* panel = self.Get()) panel->OnCloseButton();
    });
  }
  eng::NextFrame next;
  co_await next;
}

void BasePanel::OnCloseButton() {
  PlaySound("close");
  if (eng::Graphic* button = closeBtn.Get()) {
    eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
    tweens.Kill(eng::TweenId(button));
    tweens.ShakeScale(&button->GetObject(), kButtonShakeTime, 1.1f, 2, 0.0f, true);
  }
  Close();
}

void BasePanel::Close() { StartRoutine(Close(mOrigin)); }

eng::Routine BasePanel::Open(eng::Object* target) {
  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  ChangeMask(true, false);
  eng::RectTransform* body = container.Get();
  // Collapsed before OnOpened and the first wait, so the body is not seen at full size before it
  // grows.
  if (body) body->GetTransform().SetLocalScale(eng::Vec3(0.0f));
  if (target) {
    GetTransform().SetPosition(target->GetTransform().Position());
    if (eng::RectTransform* self = mRectTransform()) {
      self->Apply();  // the flight starts from the target's place
      eng::AnchorPosTo(tweens, self, eng::Vec2(0.0f, kOpenedHeight), kOpenTime);
    }
  }
  if (OnOpened) OnOpened();
  PlaySound("popup");
  if (body) {
    auto wait = eng::WaitDone(tweens.Scale(&body->GetObject(), 1.0f, kOpenTime).SetEase(eng::Ease::OutBack).Handle());
    co_await wait;
  }
  // Without a container there is nothing to wait for, and this runs in the same call that raised
  // the mask.
  OnOpenReady();
  ChangeMask(false, false);
}

eng::Routine BasePanel::Close(eng::Ref<eng::Object> target) {
  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  PlaySound("popup");
  ChangeMask(true, false);
  if (eng::RectTransform* body = container.Get()) {
    // The move is not awaited; it lasts kCloseTime like the scale below, so waiting for the scale
    // covers both.
    if (eng::Object* origin = target.Get()) tweens.Move(&body->GetObject(), origin->GetTransform().Position(), kCloseTime);
    auto wait = eng::WaitDone(tweens.Scale(&body->GetObject(), 0.0f, kCloseTime).Handle());
    co_await wait;
  }
  // Called before the destruction, so the callback can still reach the panel.
  if (OnClosed) OnClosed();
  GetRuntime().Destroy(&GetObject());
}

void BasePanel::ChangeMask(bool isOpen, bool isShowLoading) {
  SetActive(maskLayer, isOpen);
  SetActive(maskLoadingLayer, isShowLoading);
}

void BasePanel::PlaySound(const std::string& clipName) {
  eng::AudioSource* source = mAudioSource();
  if (!source || source->IsPlaying()) return;
  // The panel destroys the clip it replaces, so a clip set on this source must not be shared. It
  // is detached first so the source never points at a destroyed clip.
  if (eng::AudioClip* previous = source->Clip()) {
    source->SetClip(nullptr);
    GetRuntime().DestroyImmediate(previous);
  }
  eng::AudioClip* clip = LoadAudioClip(GetRuntime(), clipName);
  if (!clip) {
    eng::LogWarning("BasePanel " + GetObject().GetName() + ": no audio clip at " + clipName);
    return;
  }
  source->SetClip(clip);
  source->Play();
}
