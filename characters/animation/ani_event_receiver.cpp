/*
 * Gives animations a set of named actions: playing clips, effects and sounds, moving a follower
 * object to another parent, and announcing progress. Most act on BehaviourTarget, which OnCreate
 * points at the receiver's own object when none is set. Announcements go out through static events
 * shared by all receivers. The two follower methods form a pair: the change stores the old parent
 * and halts the follower's clip, and the restore uses and clears that parent.
 */
#include "characters/animation/ani_event_receiver.h"

#include <cmath>

#include "engine/anim/clip_player.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/fx/particle_system.h"
#include "framework/utils/common.h"
#include "framework/utils/scene_object_utils.h"
#include "framework/behaviours/small_behaviours.h"

// Being static, it reaches its subscribers from whichever receiver finishes, and it carries no
// sender to tell them apart.
eng::Multicast<> AniEventReceiver::OnFinish;
eng::Multicast<const std::string&> AniEventReceiver::OnAction;
eng::Multicast<eng::Ref<eng::Object>> AniEventReceiver::OnEffectStop;

namespace {

// The object of that name or path, warning when there is none.
eng::Object* FindRoot(const std::string& rootName, const char* call) {
  // Without a current runtime the lookup counts as a failed one and gives the same warning.
  eng::Runtime* rt = eng::Runtime::Current();
  eng::Object* root = rt ? rt->Find(rootName) : nullptr;
  if (!root) eng::LogWarning(std::string("AniEventReceiver.") + call + ": no object \"" + rootName + "\"");
  return root;
}

constexpr float kFollowerFrameScale = 1.6666666f;  // hundredths read as frames at 60 per second
constexpr float kEffectLinger = 5;

// Finds the state that belongs to the player's own clip. Null when the object has no player, the
// player no clip, or no state uses that clip; callers then skip the timing step.
eng::ClipState* DefaultClipState(eng::Object& object) {
  eng::ClipPlayer* player = object.GetComponent<eng::ClipPlayer>();
  if (!player || !player->Clip()) return nullptr;
  for (const auto& state : player->States())
    if (state->Clip() == player->Clip()) return state.get();
  return nullptr;
}

std::vector<eng::ParticleSystem*> ActiveSystemsBelow(eng::Object& target) {
  return target.GetComponentsInChildren<eng::ParticleSystem>(false);
}

}  // namespace

// The names are text, so renaming a method here also means renaming it wherever it is called by
// name.
void AniEventReceiver::Describe(eng::TypeBuilder<AniEventReceiver>& b) {
  b.Field("BehaviourTarget", &AniEventReceiver::BehaviourTarget)
      .Field("FollowTarget", &AniEventReceiver::FollowTarget)
      .Method("AER_PlayAnimation", &AniEventReceiver::AER_PlayAnimation)
      .Method("AER_StopAnimation", &AniEventReceiver::AER_StopAnimation)
      .Method("AER_PlayEffect", &AniEventReceiver::AER_PlayEffect)
      .Method("AER_StopEffect", &AniEventReceiver::AER_StopEffect)
      .Method("AER_PlaySound", &AniEventReceiver::AER_PlaySound)
      .Method("AER_StopSound", &AniEventReceiver::AER_StopSound)
      .Method("AER_ChangeFollowTargetParent", &AniEventReceiver::AER_ChangeFollowTargetParent)
      .Method("AER_RestoreFollowTargetParent", &AniEventReceiver::AER_RestoreFollowTargetParent)
      .Method("AER_Finish", &AniEventReceiver::AER_Finish)
      .Method("AER_Action", &AniEventReceiver::AER_Action);
}

// Later calls can then rely on a clip player on this object and, unless the target goes away, on a
// target.
void AniEventReceiver::OnCreate() {
  GetObject().GetOrAddComponent<eng::ClipPlayer>();
  if (!BehaviourTarget) BehaviourTarget = ObjectRef();
}

void AniEventReceiver::AER_PlayAnimation(const std::string& clipName) {
  eng::ClipPlayer* player = BehaviourTarget ? BehaviourTarget->GetComponent<eng::ClipPlayer>() : nullptr;
  if (!player) return;
  player->CrossFade(clipName, 0.1f);
  player->SetWrapMode(eng::WrapMode::Loop);
}

void AniEventReceiver::AER_StopAnimation() {
  if (eng::ClipPlayer* player = BehaviourTarget ? BehaviourTarget->GetComponent<eng::ClipPlayer>() : nullptr)
    player->Stop();
}

void AniEventReceiver::AER_PlayEffect(const std::string& effectName) {
  eng::Object* target = BehaviourTarget.Get();
  if (!target) return;
  // An unknown effect name ends here, before the systems already below the target are touched.
  if (!YxUtilsSceneObjects::InstantiatePrefab("Particles/AnimationEffects/" + effectName, target, true)) {
    eng::LogError("AnimationEffects目录里面没[" + effectName + "]粒子效果，请找Brindle!");
    return;
  }
  // Covers every system found below the target, not just the new effect's. The colour returns to
  // opaque because AER_StopEffect leaves alpha at 0.
  for (eng::ParticleSystem* system : ActiveSystemsBelow(*target)) {
    system->SetStartColor(eng::Color{1, 1, 1, 1});
    system->Play(true);
  }
}

void AniEventReceiver::AER_StopEffect() {
  eng::Object* target = BehaviourTarget.Get();
  if (!target) return;
  // Nothing is destroyed at once: the start colour turns transparent and each system's object gets
  // a destroyer with a delay of 5.
  for (eng::ParticleSystem* system : ActiveSystemsBelow(*target)) {
    system->SetStartColor(eng::Color{1, 1, 1, 0});
    system->GetObject().AddComponent<YxAutoDestroy>()->Delay = kEffectLinger;
  }
  // Sent even when no system was found, but not when the target is gone.
  OnEffectStop.Invoke(BehaviourTarget);
}

void AniEventReceiver::AER_PlaySound(const std::string& soundKey) { Common::PlaySoundEffect(soundKey); }

void AniEventReceiver::AER_StopSound(const std::string& soundKey) { Common::StopSoundEffect(soundKey); }

void AniEventReceiver::AER_ChangeFollowTargetParent(const std::string& parentName) {
  eng::Object* node = YxUtilsSceneObjects::FindGameObjectByNameInAllChildren(BehaviourTarget.Get(), parentName);
  eng::Object* follower = FollowTarget.Get();
  // Both problems are logged before returning, so one call reports a missing node and a missing
  // follower together.
  if (!node) eng::LogError("BehaviourTarget 下没有找到 " + parentName + "结点");
  if (!follower) eng::LogError("FollowTarget 为空");
  if (!node || !follower) return;
  if (eng::ClipState* state = DefaultClipState(*follower)) state->SetEnabled(false);
  // Read before SetParent, which would replace it with the node. Only one parent is kept, so each
  // change needs its restore before the next.
  FollowTargetOriginParent = follower->Parent();
  follower->SetParent(node, true);
}

void AniEventReceiver::AER_RestoreFollowTargetParent(float timeInfo) {
  eng::Object* follower = FollowTarget.Get();
  eng::Object* parent = FollowTargetOriginParent.Get();
  // Also the outcome of a restore with no change before it, since the stored parent is then empty.
  if (!follower || !parent) {
    eng::LogError("FollowTarget 或者 FollowTargetOriginParent 为空");
    return;
  }
  follower->SetParent(parent, true);
  FollowTargetOriginParent.Reset();
  if (eng::ClipState* state = DefaultClipState(*follower)) {
    // The digits after the point are a frame number: 2.30 means 2 seconds and 30 frames, so 2 +
    // 0.30 * 1.6667 = 2.5 seconds. The time is set before the state is enabled, so the clip
    // resumes from there.
    const float whole = std::floor(timeInfo);
    state->SetTime(whole + (timeInfo - whole) * kFollowerFrameScale);
    state->SetEnabled(true);
  }
}

void AniEventReceiver::AER_Finish() { OnFinish.Invoke(); }

void AniEventReceiver::AER_Action(const std::string& action) { OnAction.Invoke(action); }

// A missing root gives an empty list, as does a root without receivers; only the former logs a
// warning.
std::vector<AniEventReceiver*> AniEventReceiver::Query(const std::string& rootName) {
  eng::Object* root = FindRoot(rootName, "Query");
  if (!root) return {};
  return root->GetComponentsInChildren<AniEventReceiver>(true);
}

void AniEventReceiver::Replay(const std::string& rootName) {
  eng::Object* root = FindRoot(rootName, "Replay");
  if (!root) return;
  for (eng::ClipPlayer* player : root->GetComponentsInChildren<eng::ClipPlayer>(true)) {
    // Stopping first makes Play a new start instead of a call on a player that is still running.
    player->Stop();
    player->Play();
  }
}
