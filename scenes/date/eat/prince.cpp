/*
 * Adds a voice line or a bird trick to the base gesture. Communicate lets RoleBase start the clip,
 * then either plays the sound for the index or shows the flower and starts a repeating timer. The
 * timer compares its time with the clip's length and, from the halfway point, has MakeBird swap
 * the flower for copies of the bird and particles. genBird is the latch between them: cleared when
 * the gesture starts, set just before the swap, so one gesture makes one bird.
 */
#include "scenes/date/eat/prince.h"

#include <memory>
#include <utility>

#include "characters/animation/custom_animator.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/res/instantiate.h"
#include "engine/ui/ui_tools.h"
#include "framework/timers/schedule.h"
#include "framework/utils/common.h"
#include "framework/utils/game_utils_geometry.h"

void Prince::Describe(eng::TypeBuilder<Prince>& b) {
  b.Field("flower", &Prince::flower)
      .Field("bird", &Prince::bird)
      .Field("birdPosition", &Prince::birdPosition)
      .Field("magicParticle", &Prince::magicParticle);
}

std::string Prince::VoiceKey(int index) {
  return index == kBirdGesture ? std::string() : "P008:00" + std::to_string(index + 2) + "_1";
}

void Prince::Communicate(int index) {
  RoleBase::Communicate(index);
  if (index != kBirdGesture) {
    Common::PlaySoundEffect(VoiceKey(index));
    return;
  }
  genBird = false;
  if (eng::Object* f = flower.Get()) f->SetActive(true);
  StartBirdTimer();
}

// On the prince's own object: the end of the gesture (a new animation) stops it with the rest.
void Prince::StartBirdTimer() {
  const eng::Ref<Prince> self(this);
  // The callback must stop its own timer, whose handle exists only once schedule has returned, so
  // both share a slot that is filled afterwards.
  auto timer = std::make_shared<eng::Ref<Schedule>>();
  *timer = Schedule::schedule(&GetObject(), [self, timer](float t) {
    Prince* p = self.Get();
    if (!p) return;
    const CustomAnimator* a = p->ani.Get();
    // A 2 s clip gives the bird at 1 s and stops the timer at 2 s. Without an animator the length
    // is 0, so both happen on the first call.
    const float length = a ? a->getCurrentInfo().length : 0.0f;
    if (t >= 0.5f * length && !p->genBird) {
      p->genBird = true;
      p->MakeBird();
    }
    // Only this timer: the gesture's own completion waits on the same object.
    if (t >= length)
      if (Schedule* own = timer->Get()) own->SetRun(false);
  });
}

void Prince::MakeBird() {
  eng::Object* marker = birdPosition.Get();
  const std::pair<eng::Object*, const char*> sources[] = {{bird.Get(), "bird"}, {magicParticle.Get(), "magicParticle"}};
  for (const auto& [source, name] : sources) {
    if (!source) {
      eng::LogWarning(Who() + " has no " + name);
      continue;
    }
    eng::Object* copy = eng::CloneObject(*source, nullptr);
    eng::AddChild(&GetObject(), copy);
    // The sources are kept hidden, so a copy has to be switched on.
    copy->SetActive(true);
    if (marker) GameUtilsGeometry::CopyTransform(copy, marker);
  }
  if (eng::Object* f = flower.Get()) f->SetActive(false);
}
