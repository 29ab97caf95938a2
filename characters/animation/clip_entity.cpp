/*
 * Starts clips by name and follows the last one played, frame by frame. A play call resets the
 * pass count and the completed flag; CheckPass then swaps between waiting for the end of a pass
 * and waiting for the rewind that opens the next. The clip player is looked up anew at each use,
 * and its absence is handled each time.
 */
#include "characters/animation/clip_entity.h"

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace {
// A clip without length counts as played through.
float Progress(const eng::ClipState& state) {
  const float length = state.Length();
  return length > 0 ? state.Time() / length : 1.0f;
}
}  // namespace

eng::ClipPlayer* Entity::Player() const { return GetObject().GetComponent<eng::ClipPlayer>(); }

void Entity::Describe(eng::TypeBuilder<Entity>& b) { b.Method("DelayPlay", &Entity::DelayPlay); }

void Entity::PlayAnimation(const std::string& name, float fadelength, float maxAniCompletedProcess) {
  PlayAnimation(name, eng::WrapMode::Once, fadelength, maxAniCompletedProcess);
}

void Entity::PlayAnimation(const std::string& name, eng::WrapMode wm, float fadelength, float maxAniCompletedProcess) {
  eng::ClipPlayer* player = Player();
  if (!player) return;
  eng::ClipState* state = player->State(name);
  // The state is checked before anything is changed, so an unknown name leaves the running clip
  // and its pass count as they were.
  if (!state) {
    eng::LogError("Entity.PlayAnimation: the clip player of " + GetName() + " has no clip \"" + name + "\"");
    return;
  }
  player->CrossFade(name, fadelength);
  mMaxAniCompletedProcess = maxAniCompletedProcess;
  state->SetWrapMode(wm);
  state->SetSpeed(mAnimationSpeed);
  mCurrentAnimationName = name;
  mIsCompleted = false;
  mLoopTimes = 0;
}

// One slot holds the name and mode, so a second call before the first fires replaces both.
void Entity::DelayPlayAnimation(float delay, const std::string& name, eng::WrapMode wm) {
  mDelayAniName = name;
  mDelayMode = wm;
  Invoke("DelayPlay", delay);
}

void Entity::DelayPlay() { PlayAnimation(mDelayAniName, mDelayMode, 0.1f, 0.9f); }

void Entity::StopAnimation() {
  if (eng::ClipPlayer* player = Player()) player->Stop();
}

bool Entity::IsPlaying() const {
  const eng::ClipPlayer* player = Player();
  return player && player->IsPlaying();
}

bool Entity::IsPlaying(const std::string& name) const {
  const eng::ClipPlayer* player = Player();
  return player && player->IsPlaying(name);
}

void Entity::SetAnimationSpeed(float speed) {
  // Stored even when there is no player or clip, for the next PlayAnimation to apply.
  mAnimationSpeed = speed;
  if (eng::ClipPlayer* player = Player())
    if (eng::ClipState* state = player->State(mCurrentAnimationName)) state->SetSpeed(speed);
}

float Entity::AnimationSchedule() const {
  const eng::ClipPlayer* player = Player();
  if (!player || !player->IsPlaying()) return 1;
  const eng::ClipState* state = player->State(mCurrentAnimationName);
  return state ? Progress(*state) : 1.0f;
}

void Entity::OnFrame() {
  OnPreTick();
  eng::ClipPlayer* player = Player();
  if (eng::ClipState* state = player ? player->State(mCurrentAnimationName) : nullptr) CheckPass(*player, *state);
  OnTick();
}

void Entity::CheckPass(eng::ClipPlayer& player, eng::ClipState& state) {
  if (mIsCompleted) {
    // A looping clip of 2 s with fraction 0.9 is reported at about 1.8 s, then waits here until
    // its time passes 2 s; the rewind to 0 opens the next pass. Without the wait it would be
    // reported again on each frame after 1.8 s.
    if (state.Time() == 0 || state.Time() > state.Length()) {
      state.SetTime(0);
      mIsCompleted = false;
    }
    return;
  }
  if (player.IsPlaying(mCurrentAnimationName) && Progress(state) < mMaxAniCompletedProcess) return;
  // Set before the listeners run: a listener that plays another clip clears the flag and the
  // count, and that must stand.
  mIsCompleted = true;
  ++mLoopTimes;
  // A copy: a listener may play another clip.
  const std::string name = mCurrentAnimationName;
  OnAnimationCompleted.Invoke();
  OnAnimationCompletedWithName.Invoke(name, this, mLoopTimes);
  OnNotifyAnimationCompleted(name);
}
