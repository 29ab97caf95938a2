/*
 * Gives the interstitial panels one way each to message the framework, report to the promotion
 * manager, wire a tap and load a picture through the manager's cache. The functions keep no state
 * of their own. The picture hooks look the manager up whenever they run, so they hold no pointer
 * to it.
 */
#include "services/more_game/interstitial/interstitial_support.h"

#include "framework/utils/extensions.h"
#include "framework/utils/yx_utils.h"
#include "services/more_game/web_image.h"
#include "services/promote/promote_g.h"
#include "services/promote/promote_manager.h"
#include "widgets/click_extensions.h"

namespace interstitial {

// The action is appended in decimal: kStop gives "0#$#crosspromote#$#120".
std::string AnnounceText(int action) { return "0#$#crosspromote#$#" + std::to_string(action); }

void Announce(int action) { YxUtils::Native_Callback(AnnounceText(action)); }

// The picture's id and name go into each report; without withVideo the video's name and id are
// sent as empty strings.
void Report(const MoreGame::DisplayInterstitialModel& model, const std::string& actionType, bool withVideo) {
  using MoreGame::C;
  MoreGame::PromoteManager::ReportAd(model.packageName, actionType, model.pictureId, C::AD_SOURCE_INNER,
                                     C::AD_SHOW_TYPE_INTER, C::AD_SOURCE_INNER, "",
                                     withVideo ? model.videoName : "", withVideo ? model.videoId : "",
                                     model.pictureName);
}

// The handler is called without a check, so it must not be empty. With no graphic it is simply
// dropped.
void OnTap(const eng::Ref<eng::Graphic>& button, bool doScale, std::function<void()> handler) {
  if (eng::Graphic* g = button.Get())
    ContainerCoreMain::Extensions::OnUpClick(
        &g->GetObject(), [handler = std::move(handler)](eng::Object*, eng::PointerEventData&) { handler(); }, doScale);
}

// Both hooks are set before the address, so they are in place by the time the picture has
// something to load. Without a manager the fetch answers null and the sink does nothing.
void ShowFromCache(WebImage* image, const std::string& url) {
  if (!image) return;
  image->fetchImageAction = [](const std::string& address) -> eng::Texture2D* {
    MoreGame::PromoteManager* manager = MoreGame::PromoteManager::Instance();
    return manager ? manager->GetTexture(address) : nullptr;
  };
  image->cacheImageAction = [](eng::Texture2D* texture, const std::string& address, bool dispose) {
    if (MoreGame::PromoteManager* manager = MoreGame::PromoteManager::Instance())
      manager->OnTextureFetched(texture, address, dispose);
  };
  image->url = url;
}

}  // namespace interstitial
