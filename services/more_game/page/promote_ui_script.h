#pragma once
// PromoteUIScript: the full-screen more-games page. A row of wide banners pages by itself every
// 3 s and by swipes (a PageView on `bannerView`), above a table of promoted games; the inner
// panel P2 slides up over a fading background and down again when closed, with `Mask` blocking
// input meanwhile. Its second child (`Panel`) is kept inside the screen's safe area. An entry
// button (the template "MoreGameButton") can stand in for the page: with valid data it opens
// the page, else its default address. Every address leaves the app past the parental gate.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/canvas/canvas_button.h"
#include "engine/canvas/rect_transform.h"
#include "engine/math/rect.h"
#include "engine/res/template_asset.h"
#include "engine/sched/routine.h"
#include "services/promote/promote_models.h"
#include "widgets/canvas/safe_area_canvas.h"

class MoreGameButtonScript;
class PageView;

class PromoteUIScript : public eng::Component {
  ENG_COMPONENT(PromoteUIScript, eng::Component)
 public:
  using SimDevice = VENKO::MODULE::SafeAreaCanvas::SimDevice;

  static constexpr const char* kMoreGameButtonTemplate = "MoreGameButton";
  static constexpr const char* kBannerTemplate = "BannerItem";
  static constexpr const char* kTableTemplate = "TableItem";
  static constexpr float kTurnSeconds = 3.0f;
  static constexpr float kBannerAspect = 2.7f;
  static constexpr float kRowHeight = 100.0f;
  static constexpr float kHiddenY = -2000.0f;
  static constexpr float kFadeTime = 0.4f;
  static constexpr float kSlideTime = 0.5f;

  // Safe areas of two phones (portrait, landscape) as shares of the screen, for an editor's
  // preview only: the running game always takes the screen's own.
  static inline const std::array<eng::Rect, 2> NSA_iPhoneX{eng::Rect(0, 0.04187192f, 1, 0.9039409f),
                                                          eng::Rect(0.054187194f, 0.056f, 0.89162564f, 0.944f)};
  static inline const std::array<eng::Rect, 2> NSA_iPhoneXsMax{
      eng::Rect(0, 0.03794643f, 1, 0.9129464f), eng::Rect(0.04910714f, 0.050724637f, 0.90178573f, 0.9492754f)};
  static inline SimDevice Sim = SimDevice::iPhoneX;

  static void Describe(eng::TypeBuilder<PromoteUIScript>& b);

  eng::Ref<eng::RectTransform> P2;
  eng::Ref<eng::RectTransform> Mask;
  eng::Ref<eng::RectTransform> root;
  eng::Ref<eng::RectTransform> bannerRoot;
  eng::Ref<eng::RectTransform> tableRoot;
  eng::Ref<eng::RectTransform> bannerView;
  eng::Ref<eng::RectTransform> bgPanel;
  eng::Ref<eng::CanvasButton> close;
  std::string closeSound;  // the clip's resource path
  eng::Ref<eng::RectTransform> Panel;
  eng::Rect LastSafeArea{0, 0, 0, 0};
  bool ConformX = true;
  bool ConformY = true;
  float bannerHeight = 0;
  eng::Ref<PageView> mPageView;
  eng::Ref<MoreGameButtonScript> mMoreGameButton;
  std::function<void()> mOnClickClose;
  float t = 0;

  // Opens the page; a given onClickClose replaces mOnClickClose.
  void OnClickMoreGame(std::function<void()> onClickClose = nullptr);
  // Shows the entry button in place of the page (nothing while it is shown). Only isChinese
  // is kept; the other arguments are unused.
  void OpenP1(bool isChinese, const std::function<std::optional<MoreGame::DisplayModel>()>& getTexAction = nullptr,
              const std::function<std::vector<MoreGame::DisplayModel>()>& getBanners = nullptr,
              const std::function<std::vector<MoreGame::DisplayModel>()>& getTables = nullptr);
  // Closes the page and hides the entry button.
  void CloseAll();
  // Reads the manager's banners and rows, keeping those whose picture is there; true when
  // both are left.
  bool IsDataValid();
  void CreateBanner();
  void CreateTable();
  // Applies the safe area when it changed.
  void Refresh();
  eng::Rect GetSafeArea() const;
  void ApplySafeArea(eng::Rect r);
  eng::Routine OpenP2();
  eng::Routine Close();
  void OpenInterstitial() {}

  std::size_t BannerCount() const { return banners.size(); }
  std::size_t TableCount() const { return tables.size(); }
  bool IsChinese() const { return mIsChinese; }

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  // A promoted game as the page keeps it: its pictures by handle, since the manager may
  // release a picture while the page waits.
  struct Entry {
    MoreGame::DisplayModel dm;
    eng::Ref<eng::Texture2D> icon;
    eng::Ref<eng::Texture2D> banner;
    explicit Entry(const MoreGame::DisplayModel& m) : dm(m), icon(m.icon), banner(m.banner) {}
    // The record with the pictures that are still there.
    MoreGame::DisplayModel Live() const;
  };

  MoreGameButtonScript* EntryButton();
  void OnEntryClicked();
  // Replaces the children of parent by one copy of the template per entry, set up by its Item
  // script, of the given size, entry i placed at step * i.
  template <class Item>
  void Fill(const char* templatePath, eng::RectTransform* parent, const std::vector<Entry>& entries, eng::Vec2 size,
            eng::Vec2 step);
  float PanelWidth() const;

  eng::AssetRef<eng::TemplateAsset> mMoreGameButtonPrefab;
  std::vector<Entry> banners;
  std::vector<Entry> tables;
  bool mIsChinese = false;
};
