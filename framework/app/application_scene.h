#pragma once
// The game's application object, on the one application object of the first scene: at start
// it runs the framework start-up, plays the title sound, pops up the maker's logo and, 3
// seconds later, sends the native start-up actions and loads the home scene directly (not
// through the loading scene). A return to the foreground after a long absence repeats the
// more-games update, the rating check and the interstitial pacing.

#include <string>

#include "engine/time/clock.h"
#include "framework/app/yx_application.h"
#include "framework/text/common_texts.h"

class ApplicationScene : public YxApplication {
  ENG_COMPONENT(ApplicationScene, YxApplication)

 public:
  static constexpr float SPLASH_WAIT_TIME = 3.0f;  // seconds of game time from start to "Main"
  static constexpr const char* FIRST_SCENE_NAME_PELDRA = "Main";
  static constexpr const char* FIRST_SCENE_NAME = "TitleCg";  // the title movie, not on this path
  // Build values handed to the native layer: the edition's own (CommonTexts), so the
  // more-games update and the rating prompt name the same app as the menus and dialogs do.
  static constexpr const char* APP_STORE_ID = CommonTexts::THIS_APP_ID;
  static constexpr const char* APP_STORE_URL = CommonTexts::RATE_URL;
  static constexpr const char* FULLSCREEN_AD_ID = CommonTexts::FULLSCREEN_AD_ID;
  static constexpr const char* RATE_MESSAGE = CommonTexts::RATE_MESSAGE;
  // A return to the foreground after strictly more than this many seconds repeats the checks.
  static constexpr double kForegroundRefreshSeconds = 90.0;

  static void Describe(eng::TypeBuilder<ApplicationScene>& b);

  ApplicationScene();

  void OnApplicationStart() override;
  void OnApplicationWillEnterForeground() override;
  void OnMoreGameEvent(MoreGameEvent e) override;

  // Scales the active object `icon` to (1, scaleY, 1) over 0.6 s (out-back) after 0.6 s.
  void ShowVenkogame(const std::string& icon, float scaleY);
  // The native start-up actions 14, 21, 22 and 41, in that order.
  void Init();
  // Init, then "Main" replaces every loaded scene (called by name after SPLASH_WAIT_TIME).
  void LoadFirstScene();

  // Local time of construction and of each focus loss.
  eng::Clock::WallTime mEnterBackgroundTime;

 protected:
  void OnFocus(bool focused) override;

 private:
  void SendMoreGameAndRating();
};
