/*
 * Runs the dance as a chain in which each step starts the next through a callback or a timer.
 * StartWalkIn leads through TurnToPrincess and WalkDance to the event "autoDance"; autoDance()
 * then starts the clock and the first move, PrincessCompleteDance starts each further one, and
 * Finish ends with the event "DanceEnd". princessDanceIndex is the position in the order that the
 * moves and the camera share. The order itself is read from roleXML through Order(), so it must be
 * filled in before autoDance() runs.
 */
#include "scenes/date/dance/director_base.h"

#include "catalogue/sound_template.h"
#include "characters/animation/custom_animator.h"
#include "characters/cameras/animation_camera.h"
#include "engine/anim/animation_clip.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/fx/particle_system.h"
#include "framework/audio/yx_sound2d.h"
#include "framework/behaviours/active_object.h"
#include "framework/behaviours/switch_game_object.h"
#include "framework/timers/schedule.h"
#include "framework/utils/common.h"
#include "framework/utils/game_utils.h"
#include "framework/utils/scene_object_utils.h"
#include "scenes/date/dance/custom_mark.h"
#include "scenes/date/dance/role_xml.h"
#include "scenes/date/dance/user_control_ai.h"
#include "toolkit/image_effects/screen_overlay.h"

void DirectorBase::Describe(eng::TypeBuilder<DirectorBase>& b) {
  b.Field("prince", &DirectorBase::prince)
      .Field("princess", &DirectorBase::princess)
      .Field("followCamera", &DirectorBase::followCamera)
      .Field("switchCamera", &DirectorBase::switchCamera)
      .Field("roleXML", &DirectorBase::roleXML);
}

void DirectorBase::Raise(const char* event) {
  if (GameUtils* utils = GameUtils::Instance()) utils->invokEvent(event);
}

void DirectorBase::PlayDanceMusic() {
  if (const SoundTemplate* record = SoundTemplate::Tem("BGM:003")) YxSound2D::PlayBackgroundMusic("Audio/" + record->Name, 1.0f);
}

void DirectorBase::OnStart() {
  if (!prince) eng::LogError("prince null");
  if (!princess) eng::LogError("princess null");
  if (!followCamera) eng::LogError("followCamera null");
  if (!switchCamera) eng::LogError("switchCamera null");
  // The princess's model has to be there when this timer fires; without it particleList stays
  // empty and playParticle finds nothing to switch.
  After(0.3f, [this] { CollectParticles(); });
}

void DirectorBase::CollectParticles() {
  eng::Object* model = princess ? princess->role.Get() : nullptr;
  if (!model) return;
  auto add = [this](eng::Object* o) {
    if (eng::ParticleSystem* p = o ? o->GetComponent<eng::ParticleSystem>() : nullptr) particleList.push_back(p);
  };
  for (const char* name : {"show001", "show002", "show003", "show004", "show006", "show007", "show008", "show009",
                           "show010"})
    add(YxUtilsSceneObjects::FindGameObjectByNameInAllChildren(model, name));
  // show005 is looked up once under each of the two Epos5 nodes, so particleList can hold two
  // systems of that name; playParticle switches both together.
  for (const char* side : {"Epos5_L", "Epos5_R"})
    add(YxUtilsSceneObjects::FindGameObjectByNameInAllChildren(
        YxUtilsSceneObjects::FindGameObjectByNameInAllChildren(model, side), "show005"));
}

// Steps may capture a bare this: the timer holds a Ref to the director and skips the step once the
// director is gone.
void DirectorBase::After(float seconds, std::function<void()> step) {
  eng::Ref<DirectorBase> self(this);
  Schedule::scheduleOnce(
      &GetObject(),
      [self, step](float) {
        if (self) step();
      },
      seconds);
}

// Without a character or an animator nothing plays and the callback is not called, so a chain
// waiting for it goes no further.
void DirectorBase::Play(UserControlAI* who, int value, std::function<void(CustomAnimator*)> callback) {
  CustomAnimator* animator = who ? who->characterAnimation.Get() : nullptr;
  if (animator) animator->PlayAnimation("Dance", value, std::move(callback));
}

// Returns a reference in both cases, hence the static empty list when there is no record. Callers
// that index into it must know that it is not empty.
const std::vector<int>& DirectorBase::Order() const {
  static const std::vector<int> kNone;
  return roleXML ? roleXML->savedType.orderList : kNone;
}

bool DirectorBase::HasClip(int index) const {
  ActiveObject* registry = ActiveObject::Instance();
  return registry && dynamic_cast<eng::AnimationClip*>(registry->FindObject("AniList", index)) != nullptr;
}

// 0 stands for a move without a clip, so a caller that has to tell the two apart asks HasClip.
float DirectorBase::ClipLength(int index) const {
  ActiveObject* registry = ActiveObject::Instance();
  auto* clip = registry ? dynamic_cast<eng::AnimationClip*>(registry->FindObject("AniList", index)) : nullptr;
  return clip ? clip->Length() : 0;
}

eng::Object* DirectorBase::getTarget(const std::string& name) const {
  ActiveObject* registry = ActiveObject::Instance();
  return registry ? registry->FindGameObject(name) : nullptr;
}

void DirectorBase::TurnToNormal() {
  Play(prince.Get(), -1);
  Play(princess.Get(), -1);
}

void DirectorBase::Reset() {
  Play(princess.Get(), -4);
  Play(prince.Get(), -4);
}

void DirectorBase::PlayCameraAni(const std::string& name) {
  AnimationCamera* camera = followCamera.Get();
  if (!camera) return;
  eng::Object& root = camera->GetObject();
  // The names are compared whole: "Black2", "Black3" and "CameraFlash2" leave the blend mode as it
  // is.
  if (name == "CameraFlash" || name == "Black")
    if (auto* overlay = root.GetComponentInChildren<ScreenOverlay>(true)) overlay->blendMode = OverlayBlendMode::Multiply;
  const std::vector<eng::Animator*> animators = root.GetComponentsInChildren<eng::Animator>(true);
  if (animators.empty()) {
    eng::LogError("DanceScene: the camera " + root.GetName() + " has no animator for " + name);
    return;
  }
  // With two or more animators below the camera the second one found plays the state; a lone
  // animator plays it itself. The check for an empty list above keeps index 0 valid.
  animators[animators.size() > 1 ? 1 : 0]->Play(name);
}

CustomAnimator* DirectorBase::GetCameraCtrl() const {
  return followCamera ? followCamera->GetObject().GetComponent<CustomAnimator>() : nullptr;
}

CustomAnimator* DirectorBase::PlayCameraAnimation(int index) {
  CustomAnimator* ctrl = GetCameraCtrl();
  if (ctrl) ctrl->PlayAnimation("Dance", index, nullptr);
  return ctrl;
}

void DirectorBase::CameraTarget(const std::string& name) {
  if (followCamera) followCamera->DoAnimationTarget(name);
}

void DirectorBase::SwitchCameraTo(const std::string& name) {
  if (!switchCamera || !followCamera) return;
  switchCamera->Switch<AnimationCamera>(&followCamera->GetObject(), name, followCamera);
}

void DirectorBase::StopParticle() {
  for (const eng::Ref<eng::ParticleSystem>& p : particleList) {
    if (!p) continue;
    // The mark is cleared along with the effect; left open, it would make the next playParticle
    // call stop the effect instead of starting it, and a resumed replay would play it again.
    if (CustomMark* mark = p->GetObject().GetComponent<CustomMark>()) mark->open = false;
    p->Stop();
  }
}

void DirectorBase::StartWalkIn() {
  if (!followCamera) return;
  eng::Ref<DirectorBase> self(this);
  followCamera->DoAnimation(
      "DanceStart",
      [self] {
        if (self) Play(self->prince.Get(), -2, [self](CustomAnimator* a) {
          if (self) self->TurnToPrincess(a);
        });
      },
      false);
}

// The timers are nested, so the order in time differs from the order in the text. At 0.5 s the
// camera turns to the princess (the three calls at the end), at 3.5 s she gets her first target,
// at 6.5 s "Black2" plays, and at 7.0 s the camera switches to "WatchCamera" and she is placed for
// her walk to "PrincessPos".
void DirectorBase::TurnToPrincess(CustomAnimator*) {
  After(0.5f, [this] {
    After(3.0f, [this] {
      if (followCamera) followCamera->SmoothFactor = 4;
      if (princess) princess->target = getTarget("PrincessPosFront");
      After(3.0f, [this] {
        PlayCameraAni("Black2");
        After(0.5f, [this] {
          SwitchCameraTo("WatchCamera");
          PlayCameraAni("Light");
          if (!princess) return;
          princess->SetPosition(getTarget("PrincessPosFront2"));
          princess->target = getTarget("PrincessPos");
          eng::Ref<DirectorBase> self(this);
          // The handler needs its own id to remove itself, but Add returns the id only after the
          // handler has been built; the shared pointer lets both see the value filled in
          // afterwards.
          auto id = std::make_shared<eng::Multicast<>::Id>(0);
          *id = princess->walkCall.Add([self, id] {
            if (!self) return;
            // Removed on the first call, so that a later walk of the princess does not start
            // WalkDance again.
            self->princess->walkCall.Remove(*id);
            self->WalkDance();
          });
        });
      });
    });
    CameraTarget("TurnToPrincess");
    SwitchCameraTo("PrincessCamera");
    PlayCameraAni("Light");
  });
}

void DirectorBase::WalkDance() {
  Play(princess.Get(), -2);
  Play(prince.Get(), 11);
  Common::PlaySoundEffect("P006:003");
  After(3.5f, [] { Raise("autoDance"); });
}

void DirectorBase::StartDance() { Raise("autoDance"); }

// Nothing is drawn at random: the camera gets the move at princessDanceIndex. The order must not
// be empty, which autoDance() checks before calling.
void DirectorBase::RandomAnimation() {
  PlayCameraAni("Black3");
  SwitchCameraTo("CameraSwitcher");
  PlayCameraAni("CameraFlash2");
  PlayCameraAnimation(Order()[static_cast<std::size_t>(princessDanceIndex)]);
}

void DirectorBase::autoDance() {
  std::string list;
  for (int move : Order()) list += std::to_string(move) + " ";
  eng::LogInfo("current order : " + list);
  // Created before the check for an empty order, so an override finds a schedule after calling
  // this method whichever way it returns.
  schedule = GetObject().AddComponent<Schedule>();
  // With no move to dance there is no completion that could end the dance, so "DanceEnd" is raised
  // here and the clock is not set running.
  if (Order().empty()) {
    eng::LogWarning("orderList is zero");
    Raise("DanceEnd");
    return;
  }
  if (prince) prince->SetPosition(getTarget("DancePos"));
  if (princess) princess->SetPosition(getTarget("DancePos"));
  RandomAnimation();
  schedule->SetRun(true);
  dance(Order()[static_cast<std::size_t>(princessDanceIndex)], false);
}

// Called when the princess ends a move. With the order {3, 7}, the first call raises the index to
// 1 and starts move 7; the second raises it to 2, which is the size, and goes to Finish.
void DirectorBase::PrincessCompleteDance(CustomAnimator*) {
  ++princessDanceIndex;
  if (princessDanceIndex < static_cast<int>(Order().size())) {
    const int move = Order()[static_cast<std::size_t>(princessDanceIndex)];
    dance(move, false);
    PlayCameraAnimation(move);
    return;
  }
  Finish();
}

void DirectorBase::Finish() {
  Reset();
  if (CustomAnimator* ctrl = GetCameraCtrl()) ctrl->SetEnabled(false);
  if (!followCamera) return;
  eng::Ref<DirectorBase> self(this);
  followCamera->DoAnimation(
      "DanceOver",
      [self] {
        if (!self) return;
        self->StopParticle();
        Play(self->prince.Get(), -3);
        Play(self->princess.Get(), -3, [self](CustomAnimator*) {
          if (self) self->Reset();
        });
        Common::PlaySoundEffect("P004:007");
        self->After(2.5f, [self] {
          Raise("DanceEnd");
          // The clock runs on through the finish pose and is stopped 2.5 s after it begins, right
          // after "DanceEnd" is raised.
          if (self->schedule) self->schedule->SetRun(false);
        });
      },
      false);
}

void DirectorBase::playParticle(const std::string& name) {
  if (GameUtils::RandomInt(0, 4) == 0) Common::PlaySoundEffect("P006:004");
  bool found = false;
  for (const eng::Ref<eng::ParticleSystem>& p : particleList) {
    if (!p || p->GetObject().GetName() != name) continue;
    found = true;
    CustomMark* mark = p->GetObject().GetComponent<CustomMark>();
    // The mark is trusted before IsPlaying() because it records what was switched, which a pause
    // does not change. Without a mark the system's own state has to do.
    const bool open = mark ? mark->open : p->IsPlaying();
    if (open) {
      p->Stop();
      eng::LogInfo("stop " + name);
    } else {
      p->Play();
      eng::LogInfo("play " + name);
    }
    // Each matching system flips its own mark, so two systems of one name stay together only if
    // they started out in the same state.
    if (mark) mark->open = !open;
  }
  if (!found) eng::LogError("Not Found Particle " + name);
}
