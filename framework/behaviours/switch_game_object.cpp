/*
 * Swaps which object of a pair is active. Switch looks a pair up by name in switchList and hands
 * it to Apply, while OnCreate applies the pairs of autoList directly, without names.
 */
#include "framework/behaviours/switch_game_object.h"

void SwitchGameObject::Describe(eng::TypeBuilder<SwitchGameObject>& b) {
  b.Field("switchList", &SwitchGameObject::switchList)
      .Field("autoList", &SwitchGameObject::autoList)
      .Field("autoReplace", &SwitchGameObject::autoReplace);
}

void SwitchGameObject::OnCreate() {
  if (autoList.List.empty() || !autoReplace) return;
  // Order matters for chained pairs: first to second, then second to third, leaves only the third
  // active.
  for (const RangeOfGameObject& pair : autoList.List) Apply(pair);
}

void SwitchGameObject::Apply(const RangeOfGameObject& pair) {
  eng::Object* origin = pair.Origin.Get();
  eng::Object* dest = pair.Dest.Get();
  if (!origin || !dest) return;
  // The origin goes off first, so a pair with the same object at both ends finishes with it
  // active.
  origin->SetActive(false);
  dest->SetActive(true);
}

RangeOfGameObject* SwitchGameObject::Find(std::string_view originName, std::string_view destName) {
  for (RangeOfGameObject& pair : switchList.List) {
    const eng::Object* origin = pair.Origin.Get();
    const eng::Object* dest = pair.Dest.Get();
    // A pair with a missing end is skipped, and a later pair with the same names can still match.
    if (origin && dest && origin->GetName() == originName && dest->GetName() == destName) return &pair;
  }
  eng::LogError("Switch Failed " + std::string(destName));
  return nullptr;
}

eng::Object* SwitchGameObject::Switch(std::string_view originName, std::string_view destName) {
  RangeOfGameObject* pair = Find(originName, destName);
  if (!pair) return nullptr;
  Apply(*pair);
  return pair->Dest.Get();
}

eng::Object* SwitchGameObject::Switch(const eng::Object* obj, std::string_view destName) {
  return Switch(obj ? std::string_view(obj->GetName()) : std::string_view(), destName);
}
