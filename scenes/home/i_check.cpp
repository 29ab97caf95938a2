/*
 * Runs the subclass's hook before changing check, so Open and Close still see the old state.
 */
#include "scenes/home/i_check.h"

void ICheck::Switch() {
  if (check)
    Close();
  else
    Open();
  check = !check;
}

void ICheck::ForceOpen() {
  if (check) return;
  Open();
  check = true;
}

void ICheck::ForceClose() {
  if (!check) return;
  Close();
  check = false;
}
