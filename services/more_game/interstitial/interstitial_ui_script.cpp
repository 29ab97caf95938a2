/*
 * Builds a picture interstitial from a template, fits it to the picture and the screen, and
 * removes it again. Create does the checks, the wiring and the slide-in; Fit does the sizing;
 * Closing does the slide-out and the destruction. The static isOpened links them: OnCreate sets
 * it, Create refuses while it is set, and both Closing and OnDestroy clear it.
 */
#include "services/more_game/interstitial/interstitial_ui_script.h"

#include "engine/canvas/canvas_tweens.h"
#include "engine/core/check.h"
#include "engine/render/screen.h"
#include "engine/res/instantiate.h"
#include "engine/tween/tween_manager.h"
#include "services/more_game/outbound_link.h"
#include "services/more_game/web_image.h"
#include "services/parent_control/parent_control_manager.h"

namespace {

void SetActive(const eng::Ref<eng::CanvasRawImage>& image, bool active) {
  if (eng::CanvasRawImage* i = image.Get()) i->GetObject().SetActive(active);
}

}  // namespace

void InterstitialUIScript::Describe(eng::TypeBuilder<InterstitialUIScript>& b) {
  b.Field("close", &InterstitialUIScript::close)
      .Field("download", &InterstitialUIScript::download)
      .Field("image", &InterstitialUIScript::image)
      .Field("button_en", &InterstitialUIScript::button_en)
      .Field("button_zh", &InterstitialUIScript::button_zh);
}

void InterstitialUIScript::OnCreate() {
  isOpened = true;
  if (eng::CanvasButton* button = close.Get()) {
    // Listeners already on the button are dropped first, so a tap runs this handler alone.
    button->on_click.RemoveAllListeners();
    eng::Ref<InterstitialUIScript> self(this);
    button->on_click.Add([self] {
      if (InterstitialUIScript* panel = self.Get()) panel->StartRoutine(panel->Closing());
    });
  }
}

// The flag is static and outlives the panel: if it stayed set after a panel went without Closing,
// Create would refuse from then on.
void InterstitialUIScript::OnDestroy() { isOpened = false; }

InterstitialUIScript* InterstitialUIScript::Create(DisplayAction displayModelAction,
                                                   std::function<void()> onClickDownload, eng::Object* mask,
                                                   eng::RectTransform* safeArea, bool isChinese) {
  // Stored even when the call is then refused, so getInterstitial holds the latest function given,
  // not that of the panel on screen.
  getInterstitial = displayModelAction;
  // Tested before the function is called, so no record is asked for while a panel stands.
  if (!displayModelAction || isOpened) return nullptr;
  const std::optional<MoreGame::DisplayModel> record = displayModelAction();
  if (!record || !record->interstitial) return nullptr;
  eng::Texture2D* picture = record->interstitial;
  // Fit divides by the width or the height, so neither may be zero.
  if (!eng::Check(picture->Width() > 0 && picture->Height() > 0,
                  "InterstitialUIScript: the interstitial picture \"" + picture->GetName() + "\" is empty"))
    return nullptr;
  if (!eng::Check(safeArea != nullptr, "InterstitialUIScript: no safe area to show the interstitial in")) return nullptr;
  eng::Runtime& rt = safeArea->GetRuntime();
  eng::Object* copy = eng::Instantiate(rt, kTemplate, &safeArea->GetObject());
  if (!eng::Check(copy != nullptr, std::string("InterstitialUIScript: no template ") + kTemplate)) return nullptr;
  auto* panel = copy->GetComponent<InterstitialUIScript>();
  auto* rect = copy->GetComponent<eng::RectTransform>();
  if (!eng::Check(panel && rect, std::string("InterstitialUIScript: the template ") + kTemplate +
                                     " has no InterstitialUIScript and rectangle on its root")) {
    // The copy is already in the scene under the safe area, so it must be removed before giving
    // up.
    rt.DestroyImmediate(copy);
    return nullptr;
  }
  // Raised only after the last check has passed, so a refused call never leaves the mask covering
  // the screen.
  if (mask) mask->SetActive(true);
  if (RoundCornerRawImage* shown = panel->image.Get()) shown->SetTexture(TextureRefOf(picture));
  SetActive(panel->button_en, !isChinese);
  SetActive(panel->button_zh, isChinese);
  if (eng::CanvasButton* button = panel->download.Get()) {
    button->on_click.RemoveAllListeners();
    // The tap keeps a reference to the button and copies of the link and callback, so it needs
    // neither the record nor Create's arguments later. The panel stays open after a download.
    const eng::Ref<eng::CanvasButton> from = button;
    button->on_click.Add([from, link = record->link, onClickDownload = std::move(onClickDownload)] {
      if (!from || !OutboundLink::Vet(link)) return;
      // The store page leaves the app: a parent answers first.
      ParentControlManager::Guard(&from->GetObject(), [link, onClickDownload] {
        // The callback depends on Open's answer: a link that was not opened is not told to the
        // caller.
        if (OutboundLink::Open(link) && onClickDownload) onClickDownload();
      });
    });
  }

  copy->GetTransform().SetLocalScale(eng::Vec3(1.0f));
  copy->GetTransform().SetLocalPosition(eng::Vec3(0.0f));
  rect->SetAnchoredPosition(eng::Vec2(0.0f, kBelow));
  // Drawn where the mask was, so the mask covers the panel until it is in place.
  if (mask && mask->Parent() == copy->Parent()) copy->SetSiblingIndex(mask->SiblingIndex());
  const eng::Screen& screen = rt.Service<eng::Screen>();
  // A screen exactly as wide as it is high counts as portrait.
  panel->Fit(picture->Width(), picture->Height(), screen.Width() > screen.Height());

  eng::TweenManager& tweens = eng::TweenManager::Of(rt);
  // Held as a reference because the mask may be destroyed during the slide; the completion then
  // skips it.
  const eng::Ref<eng::Object> covering = mask;
  eng::AnchorPosTo(tweens, rect, eng::Vec2(rect->AnchoredPosition().x, 0.0f), kSlideInTime)
      .SetEase(eng::Ease::OutCubic)
      .OnComplete([covering] {
        if (eng::Object* m = covering.Get()) m->SetActive(false);
      });
  return panel;
}

// Derives one side of the panel from the other so the picture keeps its proportions, with
// kButtonStrip added to the height for the button. Needs positive sizes and a rectangle on the
// panel's root, both of which Create has checked.
void InterstitialUIScript::Fit(int width, int height, bool landscape) {
  eng::RectTransform* rect = GetObject().GetComponent<eng::RectTransform>();
  eng::RectTransform* picture = image ? image->GetRectTransform() : nullptr;
  if (landscape) {
    rect->SetOffsetMin(eng::Vec2(kSideMargin, rect->OffsetMin().y));
    rect->SetOffsetMax(eng::Vec2(-kSideMargin, rect->OffsetMax().y));
    // Read after the offsets are set, since they determine the width. With w 800, a 1200 by 600
    // picture gets a height of 400 and the panel 475.
    const float w = rect->GetRect().width;
    const float pictureHeight = w * float(height) / float(width);
    rect->SetSizeWithCurrentAnchors(eng::RectAxis::Vertical, pictureHeight + kButtonStrip);
    if (picture) picture->SetSizeWithCurrentAnchors(eng::RectAxis::Vertical, pictureHeight);
  } else {
    // Anchors at the middle horizontally and from bottom to top vertically make the height follow
    // the parent, while the width can be set freely.
    rect->SetAnchorMin(eng::Vec2(0.5f, 0.0f));
    rect->SetAnchorMax(eng::Vec2(0.5f, 1.0f));
    rect->SetOffsetMin(eng::Vec2(rect->OffsetMin().x, kEndMargin));
    rect->SetOffsetMax(eng::Vec2(rect->OffsetMax().x, -kEndMargin));
    // Under a parent 1155 high the margins leave 1075 and the strip leaves h at 1000; a 600 by 800
    // picture then makes the panel 750 wide.
    const float h = rect->GetRect().height - kButtonStrip;
    rect->SetSizeWithCurrentAnchors(eng::RectAxis::Horizontal, h * float(width) / float(height));
    rect->SetAnchoredPosition(eng::Vec2(0.0f));
    if (picture) picture->SetSizeDelta(eng::Vec2(0.0f, h));
  }
  if (eng::CanvasButton* button = download.Get())
    if (auto* at = button->GetObject().GetComponent<eng::RectTransform>()) at->SetAnchoredPosition(eng::Vec2(0.0f, kButtonDrop));
}

// Slides down keeping the current x, waits for the tween to finish and then destroys the panel.
// mClosing turns further close taps during the 0.5 s into no-ops.
eng::Routine InterstitialUIScript::Closing() {
  if (mClosing) co_return;
  mClosing = true;
  eng::RectTransform* rect = GetObject().GetComponent<eng::RectTransform>();
  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  auto wait = eng::WaitDone(
      eng::AnchorPosTo(tweens, rect, eng::Vec2(rect->AnchoredPosition().x, kBelow), kSlideOutTime).SetEase(eng::Ease::InCubic).Handle());
  co_await wait;
  isOpened = false;
  GetRuntime().Destroy(&GetObject());
}
