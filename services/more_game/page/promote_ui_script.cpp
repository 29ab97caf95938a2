/*
 * Runs the more-games page from its entry button to its closing. OpenP1 places the button; a click
 * reaches OnEntryClicked, where IsDataValid refills banners and tables, and then either the
 * default address or OpenP2 is opened. OpenP2 slides the panel in and builds the items,
 * CreateBanner before CreateTable because the table is placed by bannerHeight. Close slides it out
 * again and ends with the stored callback. Meanwhile OnFrame follows the safe area and turns the
 * banners by a timer.
 */
#include "services/more_game/page/promote_ui_script.h"

#include "engine/audio/audio_source.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_tweens.h"
#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/render/screen.h"
#include "engine/res/instantiate.h"
#include "engine/res/resources.h"
#include "engine/tween/tween_manager.h"
#include "framework/audio/audio_clips.h"
#include "services/more_game/more_game_button_script.h"
#include "services/more_game/page/banner_item_script.h"
#include "services/more_game/page/page_view.h"
#include "services/more_game/page/promoted_link.h"
#include "services/more_game/page/table_item_script.h"
#include "services/promote/promote_manager.h"

namespace {

void SetActive(const eng::Ref<eng::RectTransform>& rect, bool active) {
  if (eng::RectTransform* r = rect.Get()) r->GetObject().SetActive(active);
}

}  // namespace

void PromoteUIScript::Describe(eng::TypeBuilder<PromoteUIScript>& b) {
  b.Field("P2", &PromoteUIScript::P2)
      .Field("Mask", &PromoteUIScript::Mask)
      .Field("root", &PromoteUIScript::root)
      .Field("bannerRoot", &PromoteUIScript::bannerRoot)
      .Field("tableRoot", &PromoteUIScript::tableRoot)
      .Field("bannerView", &PromoteUIScript::bannerView)
      .Field("bgPanel", &PromoteUIScript::bgPanel)
      .Field("close", &PromoteUIScript::close)
      .Field("closeSound", &PromoteUIScript::closeSound)
      .Field("ConformX", &PromoteUIScript::ConformX)
      .Field("ConformY", &PromoteUIScript::ConformY);
}

// The copied model gets its picture pointers from the entry's own references at the moment of use,
// so a picture that has gone since IsDataValid is not passed on through an old pointer.
MoreGame::DisplayModel PromoteUIScript::Entry::Live() const {
  MoreGame::DisplayModel m = dm;
  m.icon = icon.Get();
  m.banner = banner.Get();
  return m;
}

void PromoteUIScript::OnCreate() {
  eng::Runtime& rt = GetRuntime();
  eng::Resources& resources = eng::Resources::Of(rt);
  // A missing template is no error yet; EntryButton reports it when the button is needed.
  if (resources.Exists(kMoreGameButtonTemplate, eng::TemplateAsset::AssetKind()))
    mMoreGameButtonPrefab = resources.Load<eng::TemplateAsset>(kMoreGameButtonTemplate);
  const eng::Screen& screen = rt.Service<eng::Screen>();
  eng::CanvasScaler* scaler = GetObject().GetComponent<eng::CanvasScaler>();
  // A page without a scaler of its own adjusts the one on its root canvas, which affects whatever
  // else that canvas holds.
  if (!scaler)
    if (eng::Canvas* canvas = eng::Canvas::Of(&GetObject()))
      scaler = canvas->RootCanvas()->GetObject().GetComponent<eng::CanvasScaler>();
  // A 1920 x 1080 screen gives 0, a 1080 x 1920 one gives 1, and a square one also gives 1.
  if (scaler) scaler->match_width_or_height = screen.Width() > screen.Height() ? 0.0f : 1.0f;
  SetActive(bgPanel, false);
  if (eng::CanvasButton* button = close.Get()) {
    button->on_click.RemoveAllListeners();
    eng::Ref<PromoteUIScript> self(this);
    button->on_click.Add([self] {
      if (PromoteUIScript* page = self.Get()) page->StartRoutine(page->Close());
    });
  }
  SetActive(Mask, false);
  // The panel is found by position, so the order of the children in the scene matters: it must be
  // the second.
  eng::Object* second = GetObject().ChildCount() > 1 ? GetObject().Child(1) : nullptr;
  Panel = second ? second->GetComponent<eng::RectTransform>() : nullptr;
  if (!Panel) {
    eng::LogError("Cannot apply safe area - no RectTransform found on " + GetObject().GetName());
    // Without a panel the whole page object is destroyed, not just left without a safe area.
    rt.Destroy(&GetObject());
    return;
  }
  Refresh();
}

void PromoteUIScript::OnFrame() {
  Refresh();
  // The timer is tested before this frame's time is added, and a turn by hand does not restart it,
  // so an automatic turn may follow soon after a swipe.
  if (t > kTurnSeconds) {
    t = 0;
    // totalPage is the last index, so three banners go 0, 1, 2, 0. With one banner the result is
    // page 0 again, which GotoPage ignores. Before CreateBanner has set mPageView nothing turns.
    if (PageView* view = mPageView.Get()) view->GotoPage((view->currentPage() + 1) % (view->totalPage() + 1), true);
  }
  t += GetRuntime().GetClock().DeltaTime();
}

eng::Rect PromoteUIScript::GetSafeArea() const { return GetRuntime().Service<eng::Screen>().SafeArea(); }

// Called every frame, but the anchors are fitted again only when the area differs from the last
// one, for instance after a rotation.
void PromoteUIScript::Refresh() {
  const eng::Rect area = GetSafeArea();
  if (area != LastSafeArea) ApplySafeArea(area);
}

void PromoteUIScript::ApplySafeArea(eng::Rect r) {
  LastSafeArea = r;
  if (eng::RectTransform* panel = Panel.Get())
    VENKO::MODULE::FitAnchorsToSafeArea(panel, r, ConformX, ConformY, panel->GetObject().GetName());
}

// Makes the entry button on first use and returns the same one while it lives. After a failure
// mMoreGameButton stays empty, so the next call tries again.
MoreGameButtonScript* PromoteUIScript::EntryButton() {
  if (MoreGameButtonScript* button = mMoreGameButton.Get()) return button;
  const eng::TemplateAsset* prefab = mMoreGameButtonPrefab.Get();
  if (!eng::Check(prefab != nullptr, std::string("PromoteUIScript: no template ") + kMoreGameButtonTemplate))
    return nullptr;
  eng::Object* copy = eng::Instantiate(GetRuntime(), *prefab);
  auto* button = copy ? copy->GetComponent<MoreGameButtonScript>() : nullptr;
  if (!eng::Check(button != nullptr, std::string("PromoteUIScript: the template ") + kMoreGameButtonTemplate +
                                         " has no MoreGameButtonScript on its root")) {
    // A copy without the script is of no use and would otherwise stay in the scene.
    if (copy) GetRuntime().Destroy(copy);
    return nullptr;
  }
  // Kept inactive until OpenP1 has given it a parent and a size.
  copy->SetActive(false);
  // The button itself does not listen to clicks; its OnClick is the page's to call.
  if (auto* click = copy->GetComponent<eng::CanvasButton>()) {
    eng::Ref<MoreGameButtonScript> entry(button);
    // OnClick is read at click time, so OpenP1 can replace it without adding a second listener.
    click->on_click.Add([entry] {
      MoreGameButtonScript* b = entry.Get();
      if (b && b->OnClick) b->OnClick();
    });
  }
  mMoreGameButton = button;
  return button;
}

// The three getters are unused; the page's data comes from PromoteManager through IsDataValid.
void PromoteUIScript::OpenP1(bool isChinese, const std::function<std::optional<MoreGame::DisplayModel>()>& /*getTexAction*/,
                             const std::function<std::vector<MoreGame::DisplayModel>()>& /*getBanners*/,
                             const std::function<std::vector<MoreGame::DisplayModel>()>& /*getTables*/) {
  // A button that is already active is left alone, even when isChinese differs from the stored
  // value.
  if (MoreGameButtonScript* shown = mMoreGameButton.Get(); shown && shown->GetObject().ActiveSelf()) return;
  MoreGameButtonScript* button = EntryButton();
  if (!button) return;
  mIsChinese = isChinese;
  button->Show(nullptr);
  eng::Object& o = button->GetObject();
  eng::RectTransform* panel = P2.Get();
  // The button becomes a sibling of P2, not a child, because P2 is deactivated below and would
  // hide it too.
  o.SetParent(panel ? panel->GetObject().Parent() : &GetObject(), false);
  o.GetTransform().SetLocalScale(eng::Vec3(1.0f));
  if (auto* rect = o.GetComponent<eng::RectTransform>()) {
    // Anchors at the parent's corners with zero offsets make the button fill its parent.
    rect->SetAnchorMin(eng::Vec2(0.0f));
    rect->SetAnchorMax(eng::Vec2(1.0f));
    rect->SetOffsetMin(eng::Vec2(0.0f));
    rect->SetOffsetMax(eng::Vec2(0.0f));
  }
  o.SetActive(true);
  eng::Ref<PromoteUIScript> self(this);
  button->OnClick = [self] {
    if (PromoteUIScript* page = self.Get()) page->OnEntryClicked();
  };
  SetActive(P2, false);
  SetActive(bgPanel, false);
}

void PromoteUIScript::OnEntryClicked() {
  MoreGameButtonScript* button = mMoreGameButton.Get();
  // This call also collects the entries that OpenP2 shows, so it must come before the routine
  // starts.
  if (!IsDataValid()) {
    // The default address leaves the app like any other.
    if (button) OpenPromotedLink(&button->GetObject(), button->DefaultURL);
    return;
  }
  // The routine is started on the page, not on the button that is hidden next.
  StartRoutine(OpenP2());
  if (button) button->Hide();
}

// Opens with the entries the last IsDataValid call left, since none are collected here. An empty
// callback keeps the earlier one.
void PromoteUIScript::OnClickMoreGame(std::function<void()> onClickClose) {
  if (onClickClose) mOnClickClose = std::move(onClickClose);
  StartRoutine(OpenP2());
}

// Unlike the close button, this also hides the entry button. The panel is still sliding out when
// the call returns.
void PromoteUIScript::CloseAll() {
  StartRoutine(Close());
  if (MoreGameButtonScript* button = mMoreGameButton.Get()) button->Hide();
}

// Besides answering, this rebuilds both lists, and entries whose picture is absent are left out.
// It takes at least one of each kind: two banners and no table icon give false, though the banners
// stay in the list.
bool PromoteUIScript::IsDataValid() {
  banners.clear();
  tables.clear();
  MoreGame::PromoteManager* manager = MoreGame::PromoteManager::Instance();
  if (!manager) return false;
  for (const MoreGame::DisplayModel& dm : manager->GetBanners())
    if (dm.banner) banners.emplace_back(dm);
  for (const MoreGame::DisplayModel& dm : manager->GetTables())
    if (dm.icon) tables.emplace_back(dm);
  return !banners.empty() && !tables.empty();
}

// Without P2 the width is 0, and so are the banner height and the item widths derived from it.
float PromoteUIScript::PanelWidth() const {
  const eng::RectTransform* panel = P2.Get();
  return panel ? panel->GetRect().width : 0.0f;
}

// Replaces the children of parent by one Item for each entry, in order, each placed one step after
// the one before.
template <class Item>
void PromoteUIScript::Fill(const char* templatePath, eng::RectTransform* parent, const std::vector<Entry>& entries,
                           eng::Vec2 size, eng::Vec2 step) {
  // Detached first, so the new items are the only children counted this frame.
  eng::Object& o = parent->GetObject();
  // Detaching lowers ChildCount at once, which is what ends this loop.
  while (o.ChildCount() > 0) {
    eng::Object* child = o.Child(o.ChildCount() - 1);
    child->SetParent(nullptr, false);
    GetRuntime().Destroy(child);
  }
  // Tested after the old items are gone, so a missing template leaves the part empty rather than
  // showing old entries.
  if (!eng::Check(eng::Resources::Of(GetRuntime()).Exists(templatePath, eng::TemplateAsset::AssetKind()),
                  std::string("PromoteUIScript: no template ") + templatePath + "; that part of the page stays empty"))
    return;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    eng::Object* item = eng::Instantiate(GetRuntime(), templatePath, &o);
    if (!item) continue;
    item->GetTransform().SetLocalScale(eng::Vec3(1.0f));
    if (auto* script = item->GetComponent<Item>()) script->Setup(entries[i].Live(), int(i));
    if (auto* rect = item->GetComponent<eng::RectTransform>()) {
      rect->SetSizeDelta(size);
      // Banners step by (w, 0), so the third stands at 2w; table rows step by (0, -kRowHeight), so
      // the third is two rows down.
      rect->SetAnchoredPosition(step * float(i));
    }
  }
}

void PromoteUIScript::CreateBanner() {
  eng::RectTransform* row = bannerRoot.Get();
  eng::RectTransform* view = bannerView.Get();
  if (!eng::Check(row && view, "PromoteUIScript: no bannerRoot or bannerView; the banners stay empty")) return;
  const float w = PanelWidth();
  // Stored as a member because CreateTable and the content height in OpenP2 use it afterwards.
  bannerHeight = w / kBannerAspect;
  // The row is as wide as its banners together: with w = 600 and three banners, 1800.
  row->SetSizeDelta(eng::Vec2(w * float(banners.size()), bannerHeight));
  view->SetSizeWithCurrentAnchors(eng::RectAxis::Vertical, bannerHeight);
  mPageView = view->GetObject().GetComponent<PageView>();
  Fill<BannerItemScript>(kBannerTemplate, row, banners, eng::Vec2(w, bannerHeight), eng::Vec2(w, 0.0f));
}

void PromoteUIScript::CreateTable() {
  eng::RectTransform* table = tableRoot.Get();
  if (!eng::Check(table != nullptr, "PromoteUIScript: no tableRoot; the table stays empty")) return;
  const float w = PanelWidth();
  table->SetSizeDelta(eng::Vec2(w, kRowHeight * float(tables.size())));
  // The table starts right below the banners, as a negative y goes down.
  table->SetAnchoredPosition(eng::Vec2(0.0f, -bannerHeight));
  Fill<TableItemScript>(kTableTemplate, table, tables, eng::Vec2(w, kRowHeight), eng::Vec2(0.0f, -kRowHeight));
}

// Runs over several frames, waiting for each animation to finish before the next step. Mask is
// active until the panel has arrived.
eng::Routine PromoteUIScript::OpenP2() {
  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  SetActive(Mask, true);
  SetActive(P2, false);
  if (eng::RectTransform* bg = bgPanel.Get())
    if (auto* graphic = bg->GetObject().GetComponent<eng::Graphic>()) {
      auto fade = eng::WaitDone(eng::AlphaTo(tweens, graphic, 1.0f, kFadeTime).Handle());
      co_await fade;
    }
  SetActive(bgPanel, true);
  if (eng::RectTransform* panel = P2.Get()) {
    // Moved to the hidden position before activation, so the panel is not drawn at its resting
    // place first.
    panel->SetAnchoredPosition(eng::Vec2(0.0f, kHiddenY));
    panel->GetObject().SetActive(true);
    auto slide = eng::WaitDone(eng::AnchorPosTo(tweens, panel, eng::Vec2(0.0f), kSlideTime).SetEase(eng::Ease::OutCubic).Handle());
    co_await slide;
  }
  SetActive(Mask, false);
  // The panel is active by now and PanelWidth measures it. The items appear after the slide, not
  // during it.
  CreateBanner();
  CreateTable();
  // The scrolled content is as tall as the banner and the rows together; otherwise the last rows
  // could not be reached.
  if (eng::RectTransform* content = root.Get())
    content->SetSizeWithCurrentAnchors(eng::RectAxis::Vertical, bannerHeight + kRowHeight * float(tables.size()));
  eng::NextFrame next;
  co_await next;
}

// Reverses the order of OpenP2: the panel leaves first, then the background fades. The callback
// runs last, once Mask is off, and is kept for later closings. The entry button is not shown again
// here.
eng::Routine PromoteUIScript::Close() {
  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  // No sound set, or one that does not load, closes the page silently.
  if (eng::AudioClip* clip = closeSound.empty() ? nullptr : LoadAudioClip(GetRuntime(), closeSound))
    GetObject().GetOrAddComponent<eng::AudioSource>()->PlayOneShot(clip);
  SetActive(Mask, true);
  if (eng::RectTransform* panel = P2.Get()) {
    auto slide = eng::WaitDone(
        eng::AnchorPosTo(tweens, panel, eng::Vec2(0.0f, kHiddenY), kSlideTime).SetEase(eng::Ease::InCubic).Handle());
    co_await slide;
  }
  // Deactivated after the slide, as the panel would otherwise vanish at once.
  SetActive(P2, false);
  if (eng::RectTransform* bg = bgPanel.Get())
    if (auto* graphic = bg->GetObject().GetComponent<eng::Graphic>()) {
      auto fade = eng::WaitDone(eng::AlphaTo(tweens, graphic, 0.0f, kFadeTime).Handle());
      co_await fade;
    }
  // Waits for the fade in the same way; without a background graphic there is no wait.
  SetActive(bgPanel, false);
  SetActive(Mask, false);
  // Unused resources are not released here: the engine would also release pictures that code
  // loaded and other parts of the scene still show. The next scene change releases them.
  if (mOnClickClose) mOnClickClose();
}
