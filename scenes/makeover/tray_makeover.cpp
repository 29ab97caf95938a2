/*
 * Drives the parts of a makeover scene that surround its tray: the tray's slide, the hearts, the
 * camera, the hint finger and the touch trail. Bind comes first, since log messages and the heart
 * dialog use the scene it stores. TakeTray must run before SlideIn, and TakeCameraMarks before
 * MoveCamera, as they record the positions moved to. A newly used item sends a heart, whose
 * callback brings the bar's value to OnBarChanged, and a full bar reveals the next button. Lookups
 * that fail are logged and give null, and the callers carry on without that part.
 */
#include "scenes/makeover/tray_makeover.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/fx/particle_system.h"
#include "engine/render/material.h"
#include "engine/render/camera.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_camera.h"
#include "framework/scene_flow/p_mini_game.h"
#include "framework/storage/game_progress_data.h"
#include "framework/utils/common.h"
#include "framework/utils/yx_utils.h"
#include "widgets/gui_event_delegate.h"
#include "widgets/heart_tip_dialog.h"
#include "widgets/hearts/fly_heart.h"
#include "widgets/trays/scroll_container.h"

namespace {
constexpr const char* kUiRoot = "UI Root";
constexpr const char* kArt = "Art";
constexpr eng::Vec3 kNextParticlesAt{0.0f, 0.0f, 60.0f};
}  // namespace

void TrayMakeover::Describe(eng::TypeBuilder<TrayMakeover>& b) {
  // TryLock schedules the unlock by name through Invoke, so the method has to be registered under
  // that same name.
  b.Method(kUnlockMethod, &TrayMakeover::OnChangeToCanDressup);
}

void TrayMakeover::Bind(PMiniGame* scene, std::string sceneName) {
  mScene = eng::Ref<PMiniGame>(scene);
  mSceneName = std::move(sceneName);
}

void TrayMakeover::Missing(const std::string& what) {
  // Each text is logged once per component, so a lookup repeated during play does not fill the
  // log.
  if (std::find(mReported.begin(), mReported.end(), what) != mReported.end()) return;
  mReported.push_back(what);
  eng::LogError(mSceneName + ": no " + what);
}

eng::Object* TrayMakeover::FindUnder(eng::Object* parent, const std::string& name, const std::string& shownAs) {
  eng::Object* found = parent ? YxUtils::FindGameObjectByNameInAllChildren(parent, name) : nullptr;
  // shownAs only changes the logged text, giving the path; the search itself uses the bare name.
  if (!found) Missing("\"" + (shownAs.empty() ? name : shownAs) + "\"");
  return found;
}

eng::Object* TrayMakeover::FindInUi(const std::string& name) {
  eng::Object* root = GetRuntime().Find(kUiRoot);
  if (!root) {
    Missing("\"UI Root\"");
    return nullptr;
  }
  return FindUnder(root, name, std::string(kUiRoot) + "/" + name);
}

eng::Object* TrayMakeover::FindInArt(const std::string& name) {
  eng::Object* art = GetRuntime().Find(kArt);
  eng::Object* found = art ? YxUtils::FindGameObjectByName(art, name) : nullptr;
  if (!found) Missing("\"" + std::string(kArt) + "/" + name + "\"");
  return found;
}

// --- choice lock ---

bool TrayMakeover::TryLock(float cooldown) {
  // A refused call returns before touching the timer, so tapping during the cooldown does not
  // lengthen it.
  if (!mCanMakeUp) return false;
  mCanMakeUp = false;
  CancelInvoke(kUnlockMethod);
  Invoke(kUnlockMethod, cooldown);
  return true;
}

// --- hearts ---

void TrayMakeover::CountItem(const std::string& key) {
  // An item earns a heart on its first use only; choosing it again changes nothing here.
  if (std::find(mUsedScrollItemNameList.begin(), mUsedScrollItemNameList.end(), key) != mUsedScrollItemNameList.end())
    return;
  mUsedScrollItemNameList.push_back(key);
  // Once the button has been shown, new items are still recorded but send no more hearts.
  if (mIsOkBtnShowd) return;
  // The heart lands later, when this component may be gone, so the callback holds a Ref and checks
  // it.
  eng::Ref<TrayMakeover> self(this);
  FlyHeart::CreateHeart(kHeartValue, [self](float value) {
    if (TrayMakeover* me = self.Get()) me->OnBarChanged(value);
  });
}

void TrayMakeover::OnBarChanged(float value) {
  if (value < 1.0f || mIsOkBtnShowd) return;
  eng::Object* next = FindInUi(PMiniGame::kNextButtonName);
  // A button that is already active means the reward has been dealt with, so no second one is
  // given.
  if (next && next->ActiveSelf()) return;
  // Set even when the button was not found. The reward and the dialog below still come, but just
  // once.
  mIsOkBtnShowd = true;
  if (next) {
    next->SetActive(true);
    if (eng::ParticleSystem* burst = Common::ShowParticles(kNextParticles, next, 0.0f, false))
      burst->GetObject().GetTransform().SetLocalPosition(kNextParticlesAt);
  }
  GameProgressData::Instance().ChangeRewardHeart(1);
  HeartTipDialog::ShowDialog(mScene.Get());
}

// --- tray ---

ScrollContainer* TrayMakeover::TakeTray(const std::string& name) {
  eng::Object* tray = FindInUi(name);
  ScrollContainer* container = tray ? tray->GetComponent<ScrollContainer>() : nullptr;
  if (tray && !container) Missing("tray component on \"" + name + "\"");
  // Stored even when null; SlideIn then takes its path without a tray.
  mTray = eng::Ref<ScrollContainer>(container);
  if (!container) return nullptr;
  eng::Transform& t = tray->GetTransform();
  // The resting place has to be read before the tray is parked aside, because SlideIn uses it as
  // its target.
  mEnterPos = t.LocalPosition();
  t.SetLocalPosition(mEnterPos + eng::Vec3(kTrayParkOffset, 0.0f, 0.0f));
  eng::Object* finger = FindUnder(tray, kFingerName, name + "/" + kFingerName);
  mFinger = eng::Ref<FingerTip>(finger ? finger->GetComponent<FingerTip>() : nullptr);
  if (finger && !mFinger) Missing("hint finger on \"" + name + "/" + kFingerName + "\"");
  // The hint finger rests while an item is held.
  eng::Ref<TrayMakeover> self(this);
  container->OnItemTouchBegin.Add([self](ScrollItem*) {
    if (self) self->EnableFinger(false);
  });
  container->OnItemTouchEnd.Add([self](ScrollItem*) {
    if (self) self->EnableFinger(true);
  });
  return container;
}

void TrayMakeover::SlideIn(std::function<void()> arrived, float delay) {
  // The sound starts at once, even when the slide itself waits for the delay.
  Common::PlaySoundEffect(kTrayInSound);
  ScrollContainer* tray = mTray.Get();
  if (!tray) {
    // Without a tray the callback runs immediately, ignoring the delay, so a scene waiting for the
    // arrival does not get stuck.
    if (arrived) arrived();
    return;
  }
  eng::Ref<TrayMakeover> self(this);
  eng::TweenManager::Of(GetRuntime())
      .MoveLocal(&tray->GetObject(), mEnterPos, kTraySlideTime)
      .SetEase(eng::Ease::OutSine)
      .SetDelay(delay)
      .OnComplete([self, arrived] {
        // If this component is gone by the time the slide ends, the callback is dropped.
        if (self && arrived) arrived();
      });
}

// --- dress-up camera ---

void TrayMakeover::TakeCameraMarks() {
  eng::Object* camera = FindInArt("Camera");
  mCamera = eng::Ref<eng::Object>(camera);
  if (camera) mCameraNormal = camera->GetTransform().LocalPosition();
  eng::Object* up = FindInArt("Camera_01");
  eng::Object* down = FindInArt("Camera_02");
  // A missing mark falls back to the normal position, so moving to it brings the camera there and
  // not to the origin.
  mCameraUp = up ? up->GetTransform().LocalPosition() : mCameraNormal;
  mCameraDown = down ? down->GetTransform().LocalPosition() : mCameraNormal;
}

eng::Vec3 TrayMakeover::CameraMarkPosition(CameraMark mark) const {
  switch (mark) {
    case CameraMark::Up: return mCameraUp;
    case CameraMark::Down: return mCameraDown;
    default: return mCameraNormal;
  }
}

void TrayMakeover::MoveCamera(CameraMark mark) {
  eng::Object* camera = mCamera.Get();
  if (!camera) return;
  eng::TweenManager::Of(GetRuntime())
      .MoveLocal(camera, CameraMarkPosition(mark), kCameraMoveTime)
      .SetEase(eng::Ease::OutSine);
}

// --- hint finger ---

void TrayMakeover::EnableFinger(bool on) {
  if (FingerTip* finger = mFinger.Get()) finger->SetEnableTip(on);
}

void TrayMakeover::RestartFinger() {
  EnableFinger(false);
  EnableFinger(true);
}

// --- background trail ---

void TrayMakeover::BindBackground() {
  eng::Object* root = GetRuntime().Find(kUiRoot);
  if (eng::ParticleSystem* trail = Common::ShowParticles(kClickParticles, root, 0.0f, false)) {
    // The trail is created once and kept stopped; the background's touch handlers start and stop
    // it.
    trail->Stop();
    mTrail = eng::Ref<eng::Object>(&trail->GetObject());
  }
  eng::Object* background = FindInArt("BackGround");
  GuiEventDelegate* touches = background ? background->GetComponent<GuiEventDelegate>() : nullptr;
  if (background && !touches) Missing("touch adapter on \"Art/BackGround\"");
  if (!touches) return;
  eng::Ref<TrayMakeover> self(this);
  touches->OnTouchBegin.Add([self](GuiEventDelegate* sender) {
    if (!self) return;
    // Placed before it plays, so the first particles do not appear where the last touch ended.
    self->PlaceTrail(sender);
    if (eng::ParticleSystem* p = self->Trail()) p->Play();
  });
  touches->OnMoving.Add([self](GuiEventDelegate* sender) {
    if (self) self->PlaceTrail(sender);
  });
  touches->OnTouchEnd.Add([self](GuiEventDelegate*) {
    if (eng::ParticleSystem* p = self ? self->Trail() : nullptr) p->Stop();
  });
}

eng::ParticleSystem* TrayMakeover::Trail() const {
  eng::Object* trail = mTrail.Get();
  return trail ? trail->GetComponent<eng::ParticleSystem>() : nullptr;
}

void TrayMakeover::PlaceTrail(GuiEventDelegate* sender) {
  eng::Object* trail = mTrail.Get();
  eng::UiCamera* ui = eng::UiCamera::Main(GetRuntime());
  eng::Camera* camera = ui ? ui->GetCamera() : nullptr;
  if (!trail || !camera || !sender) return;
  const eng::Vec2 px = sender->PixelLastTouchPos;
  trail->GetTransform().SetPosition(camera->ScreenToWorldPoint(eng::Vec3(px, 0.0f)));
}

// --- hint overlays ---

void TrayMakeover::TipBlink(eng::Runtime& rt, eng::Material* material, const eng::TweenId& id, bool on, float fade) {
  eng::TweenManager& tweens = eng::TweenManager::Of(rt);
  // Whatever ran under this id is stopped first, so switching on or off replaces the old blink.
  // This comes before the null check, so a missing material still ends it.
  tweens.Kill(id, eng::TweenMatch::Id);
  if (!material) return;
  eng::Ref<eng::Material> ref(material);
  auto colour = [&tweens, ref](eng::Color to, float time) -> eng::Tween& {
    return tweens.To(eng::TweenProperty<eng::Color>{eng::TweenId(ref),
                                                     [ref] { return ref ? ref->GetMainColor() : eng::Color(1.0f, 1.0f, 1.0f, 0.0f); },
                                                     [ref](eng::Color c) {
                                                       if (ref) ref->SetMainColor(c);
                                                     }},
                     to, time);
  };
  const eng::Color clear(1.0f, 1.0f, 1.0f, 0.0f);
  // Switching off fades from the colour of the moment, so a blink stopped halfway does not jump.
  if (!on) {
    colour(clear, fade).SetId(id);
    return;
  }
  eng::Sequence& blink = tweens.NewSequence();
  // Even steps fade to opaque white and odd ones to clear, with a pause between steps. One round
  // is six fades and five pauses, or 11 * fade: 5.5 seconds for a fade of 0.5. No pause follows
  // the last step, so the next round begins straight away.
  for (int i = 0; i < 6; ++i) {
    if (i > 0) blink.AppendInterval(fade);
    blink.Append(colour(i % 2 == 0 ? eng::Color(1.0f, 1.0f, 1.0f, 1.0f) : clear, fade));
  }
  // Repeats without end; the id set below is what lets a later call stop the whole sequence.
  blink.SetLoops(-1);
  blink.SetId(id);
}
