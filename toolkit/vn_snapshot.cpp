/*
 * Shows a captured picture in a framed preview, introduced by a black flash. OnCreate finds the
 * template's parts, measures the picture area and binds the buttons, and the later steps work on
 * those stored references. ShowSnapshot prepares picture and frame while the frame is still hidden
 * and starts the fade; the fade's callback releases the overlay and schedules SetSnapshotVisible,
 * which reveals the result. CloseSnapshot puts mask, frame and the "MoreGame" object back.
 */
#include "toolkit/vn_snapshot.h"

#include <string>

#include "engine/canvas/canvas.h"
#include "engine/core/check.h"
#include "engine/core/object.h"
#include "engine/render/texture.h"
#include "engine/res/asset_field.h"
#include "engine/ui/ui_button.h"
#include "framework/app/framework_runtime.h"
#include "framework/audio/audio_clips.h"
#include "framework/audio/yx_sound2d.h"
#include "toolkit/yx_screen_fade.h"

namespace {

struct SnapshotCurrent {
  eng::Ref<VnSnapshot> preview;
};

constexpr std::string_view kButtonPrefix = "Button";

// Visits direct children only and matches by prefix, so "ButtonClose" counts while a button nested
// deeper does not. A null frame visits nothing.
template <class F>
void ForEachButton(eng::Object* frame, F&& f) {
  if (!frame) return;
  for (eng::Object* child : frame->Children())
    if (child->GetName().starts_with(kButtonPrefix)) f(*child);
}

void SetWidgetAlpha(eng::Object* object, float alpha) {
  if (auto* widget = object ? object->GetComponent<eng::UiWidget>() : nullptr) widget->SetAlpha(alpha);
}

}  // namespace

void VnSnapshot::Describe(eng::TypeBuilder<VnSnapshot>& b) {
  // The method names are looked up as strings: "SetSnapshotVisible" must stay equal to the text
  // passed to Invoke in OnCameraEffectComplete.
  b.Field("ButtonClickTarget", &VnSnapshot::ButtonClickTarget)
      .Field("ButtonClickTargetMethod", &VnSnapshot::ButtonClickTargetMethod)
      .Field("ButtonClickAudioClip", &VnSnapshot::ButtonClickAudioClip)
      .Method("SetSnapshotVisible", &VnSnapshot::SetSnapshotVisible)
      .Method("OnButtonClick", &VnSnapshot::OnButtonClick);
}

VnSnapshot* VnSnapshot::Current() { return FrameworkState<SnapshotCurrent>().preview.Get(); }

// A missing part is reported but does not stop the setup; its reference stays empty, and the later
// methods test each reference before using it.
void VnSnapshot::OnCreate() {
  eng::Object& self = GetObject();
  eng::Object* mask = self.FindChild("MaskTexture");
  eng::Check(mask != nullptr, "VnSnapshot: " + self.GetName() + " has no MaskTexture");
  m_maskSprite = mask;
  if (mask) {
    mask->SetActive(false);
    SetWidgetAlpha(mask, kHiddenMaskAlpha);
  }

  eng::Object* frame = self.FindChild("SnapshotBg");
  eng::Check(frame != nullptr, "VnSnapshot: " + self.GetName() + " has no SnapshotBg");
  m_snapshotBgTransform = frame;
  if (frame) {
    frame->SetActive(false);
    m_snapshotBgDefaultScale = frame->GetTransform().LocalScale();
  }

  eng::Object* picture = frame ? frame->FindChild("SnapshotTexture") : nullptr;
  auto* widget = picture ? picture->GetComponent<eng::UiTexture>() : nullptr;
  eng::Check(widget != nullptr, "VnSnapshot: " + self.GetName() + " has no SnapshotBg/SnapshotTexture texture widget");
  m_snapshotTransform = picture;
  m_snapshotUITexture = widget;
  if (widget) {
    const eng::Vec3 scale = picture->GetTransform().LocalScale();
    // The picture area is the widget size times its template scale, cut to whole units: 400 wide
    // at scale 1.5 gives 600. ShowSnapshot then sets this size with scale 1, so the scale is not
    // applied twice.
    m_textureMaxWidth = static_cast<int>(static_cast<float>(widget->Width()) * scale.x);
    m_textureMaxHeight = static_cast<int>(static_cast<float>(widget->Height()) * scale.y);
  }

  eng::Ref<VnSnapshot> ref(this);
  ForEachButton(frame, [&](eng::Object& button_object) {
    auto* button = button_object.GetComponent<eng::UiButton>();
    if (!eng::Check(button != nullptr, "VnSnapshot: " + button_object.GetName() + " has no button")) return;
    // The handler holds a reference instead of this, so a click that arrives after the preview is
    // destroyed does nothing.
    button->on_click.Add([ref] {
      if (VnSnapshot* preview = ref.Get()) preview->OnButtonClick();
    });
  });

  FrameworkState<SnapshotCurrent>().preview = this;
}

void VnSnapshot::OnDestroy() {
  eng::Ref<VnSnapshot>& current = FrameworkState<SnapshotCurrent>().preview;
  // Only the current preview clears the entry; if a newer one has already replaced it, that one
  // stays current.
  if (current == this) current.Reset();
  moreGameBtn.Reset();
}

void VnSnapshot::ShowSnapshot(eng::Texture* texture) {
  eng::UiTexture* widget = m_snapshotUITexture.Get();
  // The height is checked because the proportions below divide by it.
  if (!eng::Check(texture != nullptr && widget != nullptr && m_textureMaxHeight > 0,
                  "VnSnapshot: nothing to show, or no picture widget to show it in"))
    return;
  widget->SetTexture(eng::TextureRef{texture, texture->Width(), texture->Height()});
  widget->SetDimensions(m_textureMaxWidth, m_textureMaxHeight);
  widget->GetTransform().SetLocalScale(eng::Vec3(1.0f));

  // Ratio of the picture's proportions to those of the area. A 1920x1080 capture in a 600x600 area
  // gives 1.78 / 1 = 1.78, so the frame widens and the picture appears about 1067x600.
  const float c = (static_cast<float>(texture->Width()) / static_cast<float>(texture->Height())) /
                  (static_cast<float>(m_textureMaxWidth) / static_cast<float>(m_textureMaxHeight));
  eng::Object* frame = m_snapshotBgTransform.Get();
  // A flat frame keeps depth scale 1: a zero scale would leave its buttons untouchable.
  if (frame) frame->GetTransform().SetLocalScale(eng::Vec3(c, 1.0f, 1.0f));
  // The buttons are children of the frame and would be stretched with it; 1 / 1.78 = 0.56 cancels
  // that and keeps their shape.
  ForEachButton(frame,
                [c](eng::Object& button) { button.GetTransform().SetLocalScale(eng::Vec3(1.0f / c, 1.0f, 1.0f)); });

  eng::Ref<VnSnapshot> ref(this);
  YxScreenFade::ShowScreenFade(YxScreenFade::FadeMode::FadeOut, eng::Color(0.0f, 0.0f, 0.0f, 1.0f), kFlashTime,
                               [ref](YxScreenFade* fade) {
                                 // If the preview is gone when the flash ends, the callback must
                                 // release the overlay itself, since the overlay does not destroy
                                 // itself.
                                 if (VnSnapshot* preview = ref.Get())
                                   preview->OnCameraEffectComplete(fade);
                                 else
                                   fade->Release();
                               });
  if (eng::Object* mask = m_maskSprite.Get()) {
    mask->SetActive(true);
    SetWidgetAlpha(mask, kHiddenMaskAlpha);
  }
  ShowMG(false);
}

void VnSnapshot::OnCameraEffectComplete(YxScreenFade* fade) {
  if (fade) fade->Release();
  Invoke("SetSnapshotVisible", kShowDelay);
}

void VnSnapshot::SetSnapshotVisible() {
  if (eng::Object* mask = m_maskSprite.Get()) {
    mask->SetActive(true);
    SetWidgetAlpha(mask, 1.0f);
  }
  if (eng::Object* frame = m_snapshotBgTransform.Get()) frame->SetActive(true);
}

void VnSnapshot::CloseSnapshot() {
  if (eng::Object* mask = m_maskSprite.Get()) {
    mask->SetActive(false);
    SetWidgetAlpha(mask, kHiddenMaskAlpha);
  }
  if (eng::Object* frame = m_snapshotBgTransform.Get()) frame->SetActive(false);
  // This must come before the reset: it shows the same object that ShowSnapshot hid, through the
  // kept reference. The next ShowMG call after the reset searches again.
  ShowMG(true);
  moreGameBtn.Reset();
}

void VnSnapshot::ShowMG(bool sw) {
  if (!moreGameBtn) moreGameBtn = GetRuntime().Find("MoreGame");
  eng::Object* more = moreGameBtn.Get();
  if (more && more->GetComponent<eng::Canvas>()) more->SetActive(sw);
}

void VnSnapshot::OnButtonClick() {
  // The click handler gets no sender, so the pressed button is asked from the toolkit; without one
  // the call has no effect.
  eng::UiButton* current = eng::UiButton::Current(GetRuntime());
  if (!current) return;
  const std::string name = current->GetObject().GetName();
  // There is no return after closing, so the close button also plays the clip and reports its name
  // to the target.
  if (name == "ButtonClose") CloseSnapshot();
  if (eng::AudioClipAsset* clip = ButtonClickAudioClip.Get())
    YxSound2D::PlayEffect(LoadAudioClip(GetRuntime(), clip->Path()), false, 1.0f, 0.0f);
  if (eng::Object* target = ButtonClickTarget.Get(); target && !ButtonClickTargetMethod.empty())
    GetRuntime().SendMessage(target, ButtonClickTargetMethod, eng::Value(name));
}
