/*
 * Carries out the AdsLayout calls on live scene objects. No object found is kept: each layout call
 * looks up the UI root by name and goes on from there, so a changed scene needs no reset here.
 * MaskHeight, ShowMask and FadeMask need a mask under the root, which CreateMask supplies. Where
 * an object or component is missing, a call returns an empty value, false or its input, or does
 * nothing.
 */
#include "services/widget_ads_layout.h"

#include <cmath>
#include <memory>

#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_anchor.h"
#include "engine/ui/ui_root.h"
#include "framework/utils/yx_utils.h"

namespace {

constexpr const char* kUiRoot = "UI Root";
constexpr const char* kMaskName = "AdsMask";
constexpr const char* kMaskTemplate = "UI/Base/Prefabs/AdsMask";
constexpr float kMaskBack = 400.0f;  // toward the camera, above the scene's widgets

// Rounds to the nearest whole unit, halves away from zero: 49.5 gives 50, where a plain cast would
// give 49.
int Units(float value) { return static_cast<int>(std::lround(value)); }

eng::UiAnchor& AnchorOf(eng::Object& o) {
  eng::UiAnchor* anchor = o.GetComponent<eng::UiAnchor>();
  return anchor ? *anchor : *o.AddComponent<eng::UiAnchor>();
}

}  // namespace

eng::Object* WidgetAdsLayout::UiRootObject() const { return rt_.Find(kUiRoot); }

eng::Object* WidgetAdsLayout::Mask() const {
  eng::Object* root = UiRootObject();
  return root ? root->FindChild(kMaskName) : nullptr;
}

eng::Vec2 WidgetAdsLayout::PixelToGui(eng::Vec2 pixels) {
  eng::Object* root = UiRootObject();
  eng::UiRoot* ui = root ? root->GetComponent<eng::UiRoot>() : nullptr;
  // With an adjustment of 0.5, 100 pixels become 50 units; without a root the pixel values pass
  // through unchanged.
  return ui ? pixels * ui->PixelSizeAdjustment() : pixels;
}

std::optional<float> WidgetAdsLayout::MaskHeight() {
  eng::Object* mask = Mask();
  eng::UiSprite* sprite = mask ? mask->GetComponent<eng::UiSprite>() : nullptr;
  if (!sprite) return std::nullopt;
  return static_cast<float>(sprite->Height());
}

bool WidgetAdsLayout::CreateMask() {
  eng::Object* root = UiRootObject();
  if (!root) return false;
  eng::Object* mask = YxUtils::InstantiatePrefab(kMaskTemplate, root);
  if (!mask) return false;
  // Mask() finds the object by this name; under another name the other methods could not reach it.
  mask->SetName(kMaskName);
  eng::Transform& t = mask->GetTransform();
  t.SetLocalPosition(t.LocalPosition() - eng::Vec3(0.0f, 0.0f, kMaskBack));
  return true;
}

void WidgetAdsLayout::ShowMask(float width, float height, bool bottom) {
  eng::Object* mask = Mask();
  eng::UiSprite* sprite = mask ? mask->GetComponent<eng::UiSprite>() : nullptr;
  if (!sprite) return;
  sprite->SetDimensions(Units(width), Units(height));
  // Pivot and anchor side name the same edge, so both have to change together.
  sprite->SetPivot(bottom ? eng::Pivot::Bottom : eng::Pivot::Top);
  eng::UiAnchor& anchor = AnchorOf(*mask);
  anchor.side = bottom ? eng::AnchorSide::Bottom : eng::AnchorSide::Top;
  mask->SetActive(true);
  anchor.SetEnabled(true);
}

// Makes the mask fully transparent and resizes it, but leaves its active state, pivot and side as
// they were.
void WidgetAdsLayout::FadeMask(float width, float height) {
  eng::Object* mask = Mask();
  eng::UiSprite* sprite = mask ? mask->GetComponent<eng::UiSprite>() : nullptr;
  if (!sprite) return;
  sprite->SetAlpha(0.0f);
  sprite->SetDimensions(Units(width), Units(height));
  AnchorOf(*mask).SetEnabled(true);
}

// An empty result means that no anchor was found, which keeps that case apart from a real offset
// of 0.
std::optional<float> WidgetAdsLayout::AnchorOffset(std::string_view path) {
  eng::Object* root = UiRootObject();
  eng::Object* o = root ? root->FindPath(path) : nullptr;
  eng::UiAnchor* anchor = o ? o->GetComponent<eng::UiAnchor>() : nullptr;
  if (!anchor) return std::nullopt;
  return anchor->pixel_offset.y;
}

void WidgetAdsLayout::SetAnchorOffset(std::string_view path, float offset) {
  eng::Object* root = UiRootObject();
  eng::Object* o = root ? root->FindPath(path) : nullptr;
  eng::UiAnchor* anchor = o ? o->GetComponent<eng::UiAnchor>() : nullptr;
  if (!anchor) return;
  // Only y is written; the sideways offset keeps its value.
  anchor->pixel_offset.y = offset;
  anchor->SetEnabled(true);
}

// Registered under the base type, so callers need to know AdsLayout alone. The layout keeps a
// reference to rt, which must outlive it.
void InstallWidgetAdsLayout(eng::Runtime& rt) {
  rt.GetServices().Install<AdsLayout>(std::make_unique<WidgetAdsLayout>(rt));
}
