/*
 * Fills the framework's table of callbacks with lambdas that call the toolkit and the widgets.
 * Arguments arrive as general types such as objects, components and entities, and the lambdas
 * narrow them to the concrete class they need. Where a required target is missing, the call
 * reports an error through Check and has no further effect. A fade handed out by showScreenFade
 * travels back through redoScreenFade and releaseScreenFade as a plain component.
 */
#include "toolkit/toolkit_links.h"

#include <string>

#include "engine/core/check.h"
#include "engine/core/object.h"
#include "engine/render/texture.h"
#include "framework/app/framework_links.h"
#include "framework/utils/yx_utils.h"
#include "toolkit/screen_capture.h"
#include "toolkit/snapshot.h"
#include "toolkit/vn_snapshot.h"
#include "toolkit/yx_screen_fade.h"
#include "widgets/keep_side_widget.h"
#include "widgets/menus/popup_menu.h"
#include "widgets/menus/vn_popup_menu.h"

namespace {

// The popup's Snapshot component; none, with an error naming the popup, without one.
Snapshot* SnapshotOf(eng::Object* popup) {
  Snapshot* snapshot = popup ? popup->GetComponent<Snapshot>() : nullptr;
  // The message is put together before Check tests anything, also on success, so a null popup must
  // be handled inside it. The same holds for the menu and widget messages below.
  eng::Check(snapshot != nullptr,
             "The photo popup " + (popup ? popup->GetName() : std::string("(none)")) + " has no Snapshot");
  return snapshot;
}

// A dynamic_cast of null gives null, so a missing fade and a component of another type take the
// same path: an error and nullptr.
YxScreenFade* FadeOf(eng::Component* fade) {
  auto* screen_fade = dynamic_cast<YxScreenFade*>(fade);
  eng::Check(screen_fade != nullptr, "No screen fade given");
  return screen_fade;
}

// An empty callback must stay empty. Wrapped in the lambda it would look set, and the fade's
// completion would then call a function that is not there.
YxScreenFade::OnCompleteDelegate Forward(FrameworkLinks::FadeCallback onComplete) {
  if (!onComplete) return nullptr;
  return [onComplete](YxScreenFade* fade) { onComplete(fade); };
}

YxScreenFade::FadeMode ModeOf(bool fadeIn) {
  return fadeIn ? YxScreenFade::FadeMode::FadeIn : YxScreenFade::FadeMode::FadeOut;
}

}  // namespace

// The lambdas capture nothing and look up the current preview or menu when they are called, so
// those need not exist yet at this point. A second call merely assigns equivalent entries again.
void LinkToolkit() {
  FrameworkLinks& links = FrameworkLinks::Of();
  links.lateUpdateAppendWatermark = [] { YxUtils::LateUpdateAppendWatermark(); };
  links.captureScreenWithWaterMark3D = [](const std::string& texResPath, bool isTransparent, int cullingMask) {
    return CapturedTexture(YxUtils::CaptureScreenWithWaterMark3D(texResPath, isTransparent, cullingMask));
  };
  links.releaseLastScreenshot = [] { YxUtils::ReleaseLastScreenshot(); };
  links.showSnapshot = [](const CapturedTexture& texture) {
    VnSnapshot* preview = VnSnapshot::Current();
    // Only the preview is required. A captured object that is null or no texture reaches
    // ShowSnapshot as a null pointer.
    if (eng::Check(preview != nullptr, "No photo preview to show the capture"))
      preview->ShowSnapshot(dynamic_cast<eng::Texture*>(texture.Get()));
  };
  links.subscribeSnapshotClose = [](eng::Object* popup, FrameworkLinks::Callback handler) {
    // Without a Snapshot the handler is dropped, and the caller learns of it only through the
    // reported error.
    if (Snapshot* snapshot = SnapshotOf(popup)) snapshot->OnClickClose.Add(std::move(handler));
  };
  links.subscribeSnapshotSave = [](eng::Object* popup, FrameworkLinks::Callback handler) {
    if (Snapshot* snapshot = SnapshotOf(popup)) snapshot->OnClickSave.Add(std::move(handler));
  };
  links.subscribePopupMenuPhoto = [](eng::Object* menu, FrameworkLinks::Callback handler) {
    PopupMenu* popup = menu ? menu->GetComponent<PopupMenu>() : nullptr;
    if (eng::Check(popup != nullptr, "The corner menu " + (menu ? menu->GetName() : std::string("(none)")) +
                                         " has no PopupMenu"))
      popup->OnClickTakePhoto.Add(std::move(handler));
  };
  links.removePopupMenuButton = [](const std::string& name) {
    VnPopupMenu* menu = VnPopupMenu::Current();
    if (eng::Check(menu != nullptr, "No corner menu to remove \"" + name + "\" from")) menu->RemoveButton(name);
  };
  links.moveSideWidget = [](eng::Object* widget, bool in, float duration, eng::Ease ease,
                            FrameworkLinks::WidgetCallback call, float delay) {
    KeepSideWidget* side = widget ? widget->GetComponent<KeepSideWidget>() : nullptr;
    if (!eng::Check(side != nullptr, "The widget " + (widget ? widget->GetName() : std::string("(none)")) +
                                         " has no KeepSideWidget to slide"))
      return;
    // Stays empty when the caller gave no callback; otherwise the wrapper hands over the widget's
    // object in place of the component, which is the type the framework's callback takes.
    KeepSideWidget::EventKeepSideWidget done;
    if (call) done = [call](KeepSideWidget* sender) { call(&sender->GetObject()); };
    if (in)
      side->MoveIn(duration, ease, std::move(done), delay);
    else
      side->MoveOut(duration, ease, std::move(done), delay);
  };
  links.showScreenFade = [](bool fadeIn, eng::Color color, eng::Entity* texture, float rotationZ, float time,
                            float waitTime, FrameworkLinks::FadeCallback onComplete,
                            float cameraDepth) -> eng::Component* {
    // Unlike the other targets, the texture is optional: null or another kind of entity becomes a
    // null texture without an error.
    return YxScreenFade::ShowScreenFade(ModeOf(fadeIn), color, dynamic_cast<eng::Texture*>(texture), rotationZ,
                                        time, waitTime, Forward(std::move(onComplete)), cameraDepth);
  };
  links.redoScreenFade = [](eng::Component* fade, bool fadeIn, FrameworkLinks::FadeCallback onComplete) {
    // Reuses the given fade with a new direction and callback; no colour, texture or times are
    // passed this time.
    if (YxScreenFade* screen_fade = FadeOf(fade))
      screen_fade->ShowScreenFade(ModeOf(fadeIn), Forward(std::move(onComplete)));
  };
  links.releaseScreenFade = [](eng::Component* fade) {
    if (YxScreenFade* screen_fade = FadeOf(fade)) screen_fade->Release();
  };
}
