/*
 * Counts the ad surfaces on screen, hides or restores the big more-games buttons by that count,
 * and puts the module's own interstitials up. Events set flags in one shared state and then run
 * the whole check again, which rescans the buttons before it counts. Until InitCallback has
 * subscribed, the banner and interstitial flags keep their initial false.
 */
#include "services/more_game/promote_ui_manager.h"

#include "engine/render/screen.h"
#include "engine/res/instantiate.h"
#include "framework/app/framework_runtime.h"
#include "framework/utils/yx_utils.h"
#include "services/more_game/embeded_more_game_script.h"
#include "services/more_game/interstitial/interstitial_pic_panel.h"
#include "services/more_game/interstitial/interstitial_support.h"
#include "services/more_game/interstitial/interstitial_video_panel.h"
#include "services/more_game/more_game_big_button.h"
#include "services/promote/promote_manager.h"

namespace {

using MoreGame::PromoteManager;

// The handler keeps the raw flag pointer, so the flag must outlive the subscription. A null flag
// only triggers the recount: the more-games events pass one because that state is read from the
// buttons themselves.
void Follow(YxEvent<>& event, const char* name, bool* flag, bool value) {
  event.Add([name, flag, value] {
    PromoteManager::Log(name);
    if (flag) *flag = value;
    PromoteUIManager::CheckAdStatus();
  });
}

}  // namespace

PromoteUIManager::State& PromoteUIManager::state() { return FrameworkState<State>(); }

void PromoteUIManager::InitCallback() {
  if (YxUtils::GetChannelName().value_or("") != kChannel) return;
  State& s = state();
  Follow(YxUtils::OnBannerShow(), "OnBannerShow", &s.isBannerShow, true);
  Follow(YxUtils::OnBannerHide(), "OnBannerHide", &s.isBannerShow, false);
  Follow(YxUtils::OnInterstitialStart(), "OnInterstitialStart", &s.isInterstitialShow, true);
  Follow(YxUtils::OnInterstitialStop(), "OnInterstitialStop", &s.isInterstitialShow, false);
  Follow(YxUtils::OnMoreGameShow(), "OnMoreGameShow", nullptr, false);
  Follow(YxUtils::OnMoreGameHide(), "OnMoreGameHide", nullptr, false);
}

void PromoteUIManager::CheckMoreGameStatus() {
  State& s = state();
  s.moregameScripts.clear();
  for (MoreGameBigButton* button : EmbededMoreGameScript::GetAllVisibleBigMoreGame())
    s.moregameScripts.emplace_back(button);
  s.isMoreGameShow = !s.moregameScripts.empty();
}

void PromoteUIManager::CheckAdStatus() {
  CheckMoreGameStatus();
  State& s = state();
  // Several big buttons count as one surface: two of them plus a banner give 1 + 1 + 0 = 2, which
  // hides both buttons.
  const int count = int(s.isMoreGameShow) + int(s.isBannerShow) + int(s.isInterstitialShow);
  PromoteManager::Log("showing count = " + std::to_string(count));
  if (count > 1) {
    for (const auto& ref : s.moregameScripts) {
      MoreGameBigButton* button = ref.Get();
      if (!button) continue;
      PromoteManager::Log("close " + button->GetObject().GetName());
      button->GetObject().SetActive(false);
      // Remembered so that only buttons hidden here are shown again later; one destroyed in the
      // meantime resolves to null and is skipped.
      s.closedScripts.push_back(ref);
    }
  } else if (count < 1 && !s.closedScripts.empty()) {
    // A count of exactly 1 changes nothing, so buttons hidden because of a banner stay hidden
    // while it shows and return when the count reaches 0.
    for (const auto& ref : s.closedScripts) {
      if (MoreGameBigButton* button = ref.Get()) {
        PromoteManager::Log("open " + button->GetObject().GetName());
        button->GetObject().SetActive(true);
      }
    }
    s.closedScripts.clear();
  }
}

void PromoteUIManager::ShowAds(VENKO::YxAdUtils::FullAdLevel location) {
  const int draw = FrameworkRuntime().GetRandom().Range(0, 4);
  // When the draw is 0 but no own panel could be shown, control falls through to the outside ad.
  if (draw == 0 && ShowInterstitial()) return;
  VENKO::YxAdUtils::ShowFullAd(location);
}

bool PromoteUIManager::ShowInterstitial() {
  State& s = state();
  if (s.instertitialObject) return false;
  PromoteManager* manager = PromoteManager::Instance();
  if (!manager || !manager->isInterstitialReady()) {
    PromoteManager::Log("INTERSTITIAL: failed to show interstitial <--- Not data or cached ready");
    return false;
  }
  const bool video = manager->isIntertitialVideo();
  const std::optional<MoreGame::DisplayInterstitialModel> model = manager->GetInterstitialDisplayModel();
  if (!model) return false;
  eng::Runtime& rt = FrameworkRuntime();
  const eng::Screen& screen = rt.Service<eng::Screen>();
  // Landscape needs a width strictly greater than the height, so a square screen takes the P
  // template. A video on a 1920 by 1080 screen loads InterstitialPanelVid_L.
  const std::string path = std::string("InterstitialPanel") + (video ? "Vid" : "Pic") + "_" +
                           (screen.Width() > screen.Height() ? "L" : "P");
  eng::Object* panel = eng::Instantiate(rt, path);
  if (!eng::Check(panel != nullptr, "PromoteUIManager: no interstitial template " + path)) return false;
  // Recorded before the start is announced, so a listener that asks for another interstitial is
  // already refused.
  s.instertitialObject = panel;
  rt.MarkPersistent(panel);
  interstitial::Announce(interstitial::kStart);
  if (video) {
    if (auto* v = panel->GetComponent<InterstitialVideoPanel>()) v->SetData(*model);
  } else if (auto* p = panel->GetComponent<InterstitialPicPanel>()) {
    p->SetData(*model);
  }
  // Cleared only after the panel has been given its data; the failure returns above leave the
  // manager's interstitial in place for a later call.
  manager->ClearCurrentInterstitial();
  return true;
}
