#pragma once
// Prince: the seated prince. Gesture 5 shows his flower and, at half the gesture, turns it
// into a magic bird with its particles at `birdPosition`; his other gestures have a voice.

#include <string>

#include "engine/core/ref.h"
#include "scenes/date/eat/role_base.h"

class Prince : public RoleBase {
  ENG_COMPONENT(Prince, RoleBase)
 public:
  static constexpr int kBirdGesture = 5;
  static void Describe(eng::TypeBuilder<Prince>& b);

  eng::Ref<eng::Object> flower;
  eng::Ref<eng::Object> bird;           // the bird to copy (kept hidden)
  eng::Ref<eng::Object> birdPosition;
  eng::Ref<eng::Object> magicParticle;  // the particles to copy (kept hidden)
  bool genBird = false;

  void Communicate(int index) override;
  // "P008:00" + (index + 2) + "_1"; empty for the bird gesture, which has no voice.
  static std::string VoiceKey(int index);

 private:
  void StartBirdTimer();
  void MakeBird();
};
