/*
 * Raises its events for the button's lifetime, not its visibility: hiding the button raises none,
 * and the picture is chosen once, so a later language change does not swap it.
 */
#include "services/more_game/more_game_big_button.h"

#include "framework/utils/yx_utils.h"
#include "services/more_game/more_game_button_script.h"

void MoreGameBigButton::Describe(eng::TypeBuilder<MoreGameBigButton>& b) {
  b.Field("zh", &MoreGameBigButton::zh).Field("en", &MoreGameBigButton::en);
}

void MoreGameBigButton::OnCreate() { YxUtils::InvokeMoreGameEvent(true); }

void MoreGameBigButton::OnStart() { ShowLanguagePicture(zh, en); }

void MoreGameBigButton::OnDestroy() { YxUtils::InvokeMoreGameEvent(false); }
