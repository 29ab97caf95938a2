/*
 * Opens the parental gate from a template and runs an action only after it is passed. Guard picks
 * the canvas and orientation and wraps the action, then Show instantiates the template, sets up
 * the blocker and starts the panel. A missing template or script leaves the gate unopened: Show
 * returns null and the callback is not called.
 */
#include "services/parent_control/parent_control_manager.h"

#include <string>

#include "engine/core/check.h"
#include "engine/render/screen.h"
#include "engine/res/instantiate.h"
#include "framework/app/framework_runtime.h"
#include "framework/text/i18n.h"
#include "services/parent_control/parent_control_blocker.h"
#include "services/parent_control/parent_control_overlay.h"
#include "services/parent_control/parent_control_script.h"

ParentControlScript* ParentControlManager::Show(bool isLandscape, std::function<void(bool)> onValidated,
                                                eng::Canvas* renderCanvas, eng::Object* tran) {
  eng::Runtime& rt = FrameworkRuntime();
  const std::string path = isLandscape ? kLandscapeTemplate : kPortraitTemplate;
  if (!renderCanvas) renderCanvas = rt.FindComponent<eng::Canvas>();
  // A scene drawn with the widget toolkit alone has no canvas: the gate brings its own.
  ParentControlOverlay* overlay = renderCanvas ? nullptr : ParentControlOverlay::Create(rt);
  if (overlay) renderCanvas = overlay->GetCanvas();
  // Shared exit for both failures; it removes the overlay only if this call made one, and leaves a
  // canvas of the scene alone.
  const auto fail = [&] {
    if (overlay) rt.Destroy(&overlay->GetObject());
    return nullptr;
  };
  eng::Object* copy = eng::Instantiate(rt, path, &renderCanvas->GetObject());
  if (!eng::Check(copy != nullptr, "ParentControlManager: no template " + path + "; the gate stays shut")) return fail();
  auto* panel = copy->GetComponent<ParentControlScript>();
  if (!eng::Check(panel != nullptr, "ParentControlManager: the template " + path +
                                        " has no ParentControlScript on its root; the gate stays shut")) {
    rt.Destroy(copy);
    return fail();
  }
  if (overlay) overlay->Hold(copy);
  ParentControlBlocker::Create(rt, copy);
  copy->GetTransform().SetLocalScale(eng::Vec3(1.0f));
  copy->GetTransform().SetLocalPosition(eng::Vec3(0.0f));
  // Assigned before Show, so the callback is in place as soon as the panel is started.
  panel->OnValidated = std::move(onValidated);
  panel->Show(I18N::isChinese(), tran);
  return panel;
}

ParentControlScript* ParentControlManager::Guard(eng::Object* from, std::function<void()> action) {
  eng::Runtime& rt = FrameworkRuntime();
  eng::Canvas* canvas = nullptr;
  if (from) {
    // A canvas on the root object is preferred to the one Canvas::Of finds for the object. With
    // neither, or with a null `from`, Show looks for a canvas itself.
    canvas = from->Root()->GetComponent<eng::Canvas>();
    if (!canvas) canvas = eng::Canvas::Of(from);
  }
  const eng::Screen& screen = rt.Service<eng::Screen>();
  // A square screen counts as portrait: 800 by 800 is not wider than high.
  return Show(screen.Width() > screen.Height(),
              [action = std::move(action)](bool passed) {
                if (passed && action) action();
              },
              canvas, nullptr);
}
