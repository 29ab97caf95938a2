/*
 * Plays a voice line with each gesture and sets mIsPrincess, which lets EndEat reopen her box
 * without asking about the partner.
 */
#include "scenes/date/eat/princess.h"

#include "framework/utils/common.h"

void Princess::OnStart() {
  RoleBase::OnStart();
  mIsPrincess = true;
}

std::string Princess::VoiceKey(int index) {
  return index == 6 ? "P008:007_1" : "P008:00" + std::to_string(index + 2);
}

void Princess::Communicate(int index) {
  RoleBase::Communicate(index);
  Common::PlaySoundEffect(VoiceKey(index));
}
