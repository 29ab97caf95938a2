/*
 * Runs the date as a chain of timed callbacks, then as a loop of meals and conversations.
 * SuperStart locks the food and schedules ReadySit; two mask tweens frame the swap to the seated
 * couple, and BeginEat unlocks play and connects the handlers. A topic sets mTalking and locks
 * everything, gestures pass between princess and prince through their aniEvent, and Resume undoes
 * the lock. Callbacks hold references and test them, since the scene may be gone when they fire.
 */
#include "scenes/date/eat/eat_scene.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_sprite.h"
#include "framework/behaviours/switch_game_object.h"
#include "framework/storage/game_progress_data.h"
#include "framework/timers/schedule.h"
#include "framework/utils/common.h"
#include "framework/utils/yx_utils.h"
#include "scenes/date/eat/prince.h"
#include "scenes/date/eat/princess.h"
#include "scenes/home/damp_box.h"
#include "toolkit/touch/vn_drag_rigid_body.h"
#include "widgets/trays/tray_container.h"

void EatScene::Describe(eng::TypeBuilder<EatScene>& b) {
  b.Field("princess", &EatScene::princess)
      .Field("prince", &EatScene::prince)
      .Field("box", &EatScene::box)
      .Field("normalCamera", &EatScene::normalCamera)
      .Field("watchCamera", &EatScene::watchCamera)
      .Field("originCamera", &EatScene::originCamera)
      .Field("mFingerTip", &EatScene::mFingerTip)
      .Field("mFingerTipTarget", &EatScene::mFingerTipTarget)
      .Method("ReadySit", &EatScene::ReadySit);
}

EatScene* EatScene::Find(eng::Runtime& rt) {
  eng::Object* pbase = rt.Find("PBase");
  EatScene* scene = pbase ? pbase->GetComponent<EatScene>() : nullptr;
  if (!scene) eng::LogWarning("EatScene: the scene has no \"PBase\" with its EatScene");
  return scene;
}

// Only reports: SuperStart goes on with whatever is present, so later methods test each reference
// again.
bool EatScene::Has(bool present, const char* what) const {
  if (!present) eng::LogWarning(std::string("EatScene: the scene \"EatScene\" has no ") + what);
  return present;
}

void EatScene::OnLoaded() {
  PMiniGame::OnLoaded();
  GameProgressData& progress = GameProgressData::Instance();
  progress.SaveRewardHeart(0);
  progress.SaveCollectHeart(0);
}

void EatScene::SuperStart() {
  PMiniGame::SuperStart();
  eng::Object* art = GetRuntime().Find("Art");
  foodRoot = art ? art->FindChild("food") : nullptr;
  mMask = YxUtils::FindComponent<eng::UiSprite>(UiRootObject(), "mask");
  Has(foodRoot.Get() != nullptr, "\"Art/food\"");
  Has(mMask.Get() != nullptr, "mask sprite \"mask\" under \"UI Root\"");
  Has(princess.Get() != nullptr, "princess");
  Has(prince.Get() != nullptr, "prince");
  Has(box.Get() != nullptr, "talk box (box)");
  Has(normalCamera.Get() && watchCamera.Get() && originCamera.Get(), "cameras (normal, watch, origin)");
  Has(mFingerTip.Get() && mFingerTipTarget.Get(), "hint finger and its target");
  SetAllFoodEnable(false);
  RegistEvent();
  Common::PlaySoundEffect("P008:001");
  // Both delays count from here: the second voice comes at 3.5 s, 0.3 s before ReadySit at 3.8 s.
  Schedule::scheduleOnce(&GetObject(), [](float) { Common::PlaySoundEffect("P008:001_1"); }, kSecondVoice);
}

void EatScene::SetAllFoodEnable(bool enable) {
  eng::Object* root = foodRoot.Get();
  if (!root) return;
  // The false limits this to active objects below the food root; a prop already in a hand or on a
  // plate has left that root and lost its drag component.
  for (VnDragRigidBody* drag : root->GetComponentsInChildren<VnDragRigidBody>(false)) drag->SetEnabled(enable);
}

// Called by name, so the string has to match the one Describe registers for the method.
void EatScene::RegistEvent() { Invoke("ReadySit", kSitDelay); }

void EatScene::TweenMask(float alpha, float duration, float delay, int ease, std::function<void()> done) {
  eng::UiSprite* mask = mMask.Get();
  // Without a mask the fade and its delay are skipped but the continuation still runs; otherwise
  // the intro would stop here and the meal would never begin.
  if (!mask) {
    if (done) done();
    return;
  }
  const eng::Ref<eng::UiSprite> ref(mask);
  eng::Tween& t = eng::TweenManager::Of(GetRuntime())
                      .Value<float>([ref] { return ref ? ref->Alpha() : 0.0f; },
                                    [ref](float a) {
                                      if (eng::UiSprite* s = ref.Get()) s->SetAlpha(a);
                                    },
                                    alpha, duration);
  t.SetEase(static_cast<eng::Ease>(ease)).SetDelay(delay).SetTarget(&mask->GetObject());
  if (done) t.OnComplete(std::move(done));
}

void EatScene::ReadySit() {
  const eng::Ref<EatScene> self(this);
  // The swap waits for the full darkening, so the change of camera and characters happens behind
  // the mask.
  TweenMask(kDarkAlpha, kDarken, 0.0f, static_cast<int>(eng::Ease::InBack), [self] {
    if (EatScene* s = self.Get()) s->SwitchCamera();
  });
}

void EatScene::SwitchCamera() {
  if (SwitchGameObject* switcher = SwitchGameObject::Instance()) {
    switcher->Switch("Camera", "Camera1");
    switcher->Switch("Role1", "Role2");
  } else {
    eng::LogWarning("EatScene: the scene has no SwitchGameObject");
  }
  const eng::Ref<EatScene> self(this);
  TweenMask(0.0f, kLighten, kLightenDelay, static_cast<int>(eng::Ease::OutBack), [self] {
    if (EatScene* s = self.Get()) s->BeginEat();
  });
}

void EatScene::BeginEat() {
  // Taken before the finger is switched on, as SetFingerTipEnable starts the hint from this
  // position and returns the finger to it.
  if (eng::Object* finger = mFingerTip.Get()) mFingerOriginPos = finger->GetTransform().Position();
  SetFingerTipEnable(true);
  SetAllFoodEnable(true);
  if (DampBox* b = box.Get()) b->ForceOpen();
  const eng::Ref<EatScene> self(this);
  Princess* her = princess.Get();
  Prince* him = prince.Get();
  if (her)
    her->aniEvent.Add([self](int k) {
      if (EatScene* s = self.Get()) s->OnPrincessGesture(k);
    });
  if (him)
    him->aniEvent.Add([self](int k) {
      if (EatScene* s = self.Get()) s->OnPrinceGesture(k);
    });
  if (DampBox* b = box.Get()) {
    // The box's earlier handler is kept and called first, so the scene adds to the tap's effect
    // instead of replacing it.
    ED_Void_I before = b->clickCall;
    b->clickCall = [self, before](int i) {
      if (before) before(i);
      if (EatScene* s = self.Get()) s->OnTopic(i);
    };
  }
  if (her && him) {
    const eng::Ref<Princess> ref(her);
    // Lets the prince read the princess's animator state by name without holding her; 0 stands for
    // a princess who is gone.
    him->interactState = [ref](const std::string& name) { return ref ? ref->GetAnimatorState(name) : 0; };
  }
}

void EatScene::OnTopic(int item) {
  Princess* her = princess.Get();
  Prince* him = prince.Get();
  // A tap during a conversation is dropped silently, so two chains of gestures cannot overlap.
  if (!her || !him || mTalking) return;
  if (item < 0 || item >= kTopics) {
    eng::LogWarning("EatScene: no topic " + std::to_string(item));
    return;
  }
  // A gesture would stop the pending end of a meal: the drink would never come back. Until a
  // meal's 0.3 s are over its taker's canEat turns true by itself, mid-talk: a dish taken then
  // would be cut short by the next gesture, so those 0.3 s wait too.
  if (her->IsEating() || him->IsEating() || !her->canEat || !him->canEat) {
    eng::LogInfo("EatScene: topic " + std::to_string(item) + " waits for the meal to end");
    return;
  }
  mTalking = true;
  her->canEat = false;
  him->canEat = false;
  SetAllFoodEnable(false);
  SetFingerTipEnable(false);
  // Topics run in reverse to gestures: topic 0 plays gesture 5 and topic 5 plays gesture 0. The
  // result stays within 0 to 5 and so never equals kLastGesture, which is 6.
  her->Communicate(kTopics - 1 - item);
  if (DampBox* b = box.Get()) b->ForceClose();
  SwitchCamera(normalCamera.Get(), watchCamera.Get(), nullptr);
}

void EatScene::OnPrincessGesture(int k) {
  // The last gesture closes the conversation; any other one moves the camera first and has the
  // prince answer with the same number once it arrives.
  if (k == kLastGesture) {
    Resume();
    return;
  }
  const eng::Ref<EatScene> self(this);
  SwitchCamera(normalCamera.Get(), originCamera.Get(), [self, k] {
    EatScene* s = self.Get();
    if (Prince* him = s ? s->prince.Get() : nullptr) him->Communicate(k);
  });
}

void EatScene::OnPrinceGesture(int k) {
  // This one gesture gets a reply: the princess plays gesture 6, and her own event then leads to
  // Resume. After the others the prince's event ends the conversation directly.
  if (k == Prince::kBirdGesture) {
    if (Princess* her = princess.Get()) her->Communicate(kLastGesture);
    return;
  }
  Resume();
}

void EatScene::Resume() {
  // Everything OnTopic locked is released here, so a new lock there needs its counterpart in this
  // method.
  mTalking = false;
  // Opened, never toggled: the box may already stand open.
  if (DampBox* b = box.Get()) b->ForceOpen();
  if (Princess* her = princess.Get()) her->canEat = true;
  if (Prince* him = prince.Get()) him->canEat = true;
  SetAllFoodEnable(true);
  SetFingerTipEnable(true);
}

void EatScene::SwitchCamera(eng::Camera* camera, eng::Camera* goal, std::function<void()> done) {
  if (!camera || !goal) {
    eng::LogWarning("EatScene: a camera move lacks its camera or its goal");
    // The continuation runs even without a move, since the prince's answer hangs on it and the
    // conversation would otherwise stay locked.
    if (done) done();
    return;
  }
  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  eng::Object* moved = &camera->GetObject();
  const eng::Transform& to = goal->GetObject().GetTransform();
  eng::Tween& move = tweens.Move(moved, to.Position(), kCameraMove);
  // Position, rotation and field of view run side by side for the same time; only the position
  // tween carries the callback, so it fires once.
  if (done) move.OnComplete(std::move(done));
  tweens.Rotate(moved, to.Rotation(), kCameraMove);
  tweens.FieldOfView(camera, goal->field_of_view, kCameraMove);
}

void EatScene::SetFingerTipEnable(bool on) {
  eng::Object* finger = mFingerTip.Get();
  if (!finger) return;
  finger->SetActive(false);
  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  // The old hint is ended before anything else; a tween still running would overwrite the position
  // set below or compete with a new loop.
  tweens.Kill(finger, eng::TweenMatch::IdOrTarget);
  if (!on) {
    finger->GetTransform().SetPosition(mFingerOriginPos);
    return;
  }
  eng::Object* target_object = mFingerTipTarget.Get();
  if (!target_object) return;
  TrayContainer::LoopHintFinger(finger, mFingerOriginPos, target_object->GetTransform().Position(), kHintWait, kHintPasses,
                                 [] { Common::PlaySoundEffect("P008:008"); });
}
