/*
 * Looks the cup up afresh on each call, so a replaced cup is found without updating any stored
 * reference.
 */
#include "scenes/date/eat/cup_info.h"

#include "scenes/date/eat/drink_tea.h"

DrinkTea* CupInfo::Cup() const {
  const eng::Object* marker = waterPos.Get();
  eng::Object* holder = marker ? marker->Parent() : nullptr;
  if (!holder) return nullptr;
  if (auto* cup = holder->GetComponent<DrinkTea>()) return cup;
  return holder->GetComponentInChildren<DrinkTea>(false);
}
