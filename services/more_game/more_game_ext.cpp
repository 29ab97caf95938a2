/*
 * Switches the canvas component rather than the object, so the object stays active and can run the
 * routine that ends the delay.
 */
#include "services/more_game/more_game_ext.h"

#include "engine/canvas/canvas.h"
#include "engine/core/check.h"

void MoreGame_Ext::OnCreate() {
  eng::Canvas* canvas = GetObject().GetComponent<eng::Canvas>();
  if (eng::Check(canvas != nullptr, "MoreGame_Ext " + GetObject().GetName() + ": no canvas on the object",
                 eng::LogLevel::Warning))
    canvas->SetEnabled(false);
}

void MoreGame_Ext::OnStart() { StartRoutine(ShowLater()); }

eng::Routine MoreGame_Ext::ShowLater() {
  eng::WaitSeconds wait{kDelay};
  co_await wait;
  // The canvas is looked up again because it may have been removed during the wait.
  if (eng::Canvas* canvas = GetObject().GetComponent<eng::Canvas>()) canvas->SetEnabled(true);
}
