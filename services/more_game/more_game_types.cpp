/*
 * Adds the component classes of the more-games buttons, page, interstitial panels and parental
 * gate to a type registry in one call. It creates no component and keeps no state; it needs the
 * headers because Add takes the class itself as its template argument.
 */
#include "services/more_game/more_game_types.h"

#include "services/more_game/embeded_more_game_script.h"
#include "services/more_game/icon_script.h"
#include "services/more_game/interstitial/final_panel.h"
#include "services/more_game/interstitial/interstitial_pic_panel.h"
#include "services/more_game/interstitial/interstitial_ui_script.h"
#include "services/more_game/interstitial/interstitial_video_panel.h"
#include "services/more_game/interstitial/video_play_panel.h"
#include "services/more_game/more_game_big_button.h"
#include "services/more_game/more_game_button_script.h"
#include "services/more_game/more_game_ctrl.h"
#include "services/more_game/more_game_ext.h"
#include "services/more_game/more_game_helper.h"
#include "services/more_game/more_wonderfull.h"
#include "services/more_game/page/banner_item_script.h"
#include "services/more_game/page/page_indicator.h"
#include "services/more_game/page/page_view.h"
#include "services/more_game/page/promote_ui_script.h"
#include "services/more_game/page/table_item_script.h"
#include "services/more_game/web_image.h"
#include "services/parent_control/parent_control_blocker.h"
#include "services/parent_control/parent_control_overlay.h"
#include "services/parent_control/parent_control_script.h"

// The registry belongs to the caller and is only added to. A new component of this area needs its
// header above and a line here.
void RegisterMoreGameTypes(eng::TypeRegistry& registry) {
  registry.Add<ParentControlScript>();
  registry.Add<ParentControlOverlay>();
  registry.Add<ParentControlBlocker>();
  registry.Add<MoreGameButtonScript>();
  registry.Add<MoreGameBigButton>();
  registry.Add<MoreGameCtrl>();
  registry.Add<MoreGameHelper>();
  registry.Add<MoreGame_Ext>();
  registry.Add<MoreWonderfull>();
  registry.Add<WebImage>();
  registry.Add<IconScript>();
  registry.Add<EmbededMoreGameScript>();
  registry.Add<InterstitialPicPanel>();
  registry.Add<InterstitialUIScript>();
  registry.Add<VideoPlayPanel>();
  registry.Add<FinalPanel>();
  registry.Add<InterstitialVideoPanel>();
  // PageView is built on eng::ScrollRect, which is not added here.
  registry.Add<PageView>();
  registry.Add<PageIndicator>();
  registry.Add<BannerItemScript>();
  registry.Add<TableItemScript>();
  // The page looks for MoreGameButtonScript, BannerItemScript and TableItemScript on the templates
  // it instantiates, so those types belong in the same registration.
  registry.Add<PromoteUIScript>();
}
