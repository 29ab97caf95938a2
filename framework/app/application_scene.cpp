/*
 * Drives the game from application start to its home scene and handles the return from the
 * background. OnApplicationStart sets the splash going and schedules LoadFirstScene by name, which
 * runs Init before it asks for the scene. Losing focus stamps mEnterBackgroundTime, and the
 * foreground handler measures the absence from that stamp. Both paths share SendMoreGameAndRating.
 */
#include "framework/app/application_scene.h"

#include <chrono>

#include "engine/core/log.h"
#include "engine/scene/scenes.h"
#include "engine/tween/tween_manager.h"
#include "framework/audio/yx_sound2d.h"
#include "framework/utils/common.h"
#include "framework/utils/yx_utils.h"

void ApplicationScene::Describe(eng::TypeBuilder<ApplicationScene>& b) {
  // Invoke is given this method as text, so the name here and the one in OnApplicationStart have
  // to stay equal.
  b.Method("LoadFirstScene", &ApplicationScene::LoadFirstScene);
}

ApplicationScene::ApplicationScene() {
  eng::Runtime* rt = eng::Runtime::Current();
  // The system clock is the fallback because the constructor may run while no runtime is current.
  mEnterBackgroundTime = rt ? rt->GetClock().Now() : std::chrono::system_clock::now();
}

void ApplicationScene::OnApplicationStart() {
  eng::Runtime& rt = GetRuntime();
  YxUtils::FrameworkStart();
  YxUtils::SetVenkoNativeAndroidVersion(2);
  if (eng::Object* counter = rt.Find("FPS Counter")) rt.DestroyImmediate(counter);
  YxSound2D::PlayEffect("Audio/titlesound", false, 1.0f, 0.0f);
  ShowVenkogame("Venkogame", 1.0f);
  // The negative y scale turns the second logo upside down, like a reflection of the first.
  ShowVenkogame("Venkogame_1", -1.0f);
  if (eng::Object* review = rt.Find("ReviewVersion")) review->SetActive(false);
  if (eng::Object* china = rt.Find("ChinaVersion")) china->SetActive(true);
  Invoke("LoadFirstScene", SPLASH_WAIT_TIME);
}

void ApplicationScene::ShowVenkogame(const std::string& icon, float scaleY) {
  eng::Object* logo = GetRuntime().Find(icon);
  if (!logo) return;
  eng::TweenManager::Of(GetRuntime())
      .Scale(logo, eng::Vec3(1.0f, scaleY, 1.0f), 0.6f)
      .SetEase(eng::Ease::OutBack)
      .SetDelay(0.6f);
}

void ApplicationScene::SendMoreGameAndRating() {
  YxUtils::UpdateMoreGameData(APP_STORE_ID);
  YxUtils::CheckRatingOnStartup("", RATE_MESSAGE, APP_STORE_URL, false);
}

void ApplicationScene::Init() {
  YxUtils::CallAction_Void(YxUtils::ACTION_VOID_GAME_INIT_COMPLETE, "");
  SendMoreGameAndRating();
  YxUtils::PrepareAdsFullScreen(FULLSCREEN_AD_ID);
}

void ApplicationScene::LoadFirstScene() {
  Init();
  eng::LogInfo("Zd LoadFirstScene");
  eng::Scenes::Of(GetRuntime()).LoadScene(FIRST_SCENE_NAME_PELDRA, eng::SceneLoadMode::Single);
}

void ApplicationScene::OnFocus(bool focused) {
  // Gaining focus leaves the stamp alone, so the length of the absence can still be read whichever
  // of the two events arrives first.
  if (!focused) mEnterBackgroundTime = GetRuntime().GetClock().Now();
}

void ApplicationScene::OnApplicationWillEnterForeground() {
  const std::chrono::duration<double> elapsed = GetRuntime().GetClock().Now() - mEnterBackgroundTime;
  // An absence of exactly 90 s does nothing, while 90.5 s repeats the checks.
  if (elapsed.count() > kForegroundRefreshSeconds) {
    SendMoreGameAndRating();
    Common::ShowFullAd(true, false, YxUtils::FullAdLocation::HomeScreen);
  }
  eng::LogInfo("OnApplicationWillEnterForeground Done!");
}

void ApplicationScene::OnMoreGameEvent(MoreGameEvent e) {
  switch (e) {
    case MoreGameEvent::Show:
    case MoreGameEvent::Selected:
      Common::PlaySoundEffectOneShot("Common:popup");
      break;
    case MoreGameEvent::Close:
      Common::PlaySoundEffectOneShot("Common:close");
      break;
  }
}
