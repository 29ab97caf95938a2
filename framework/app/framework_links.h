#pragma once
// What the start-up, the loading scene and the scene bases use of parts of the game that live
// elsewhere: the screen capture with its watermark pass, the photo popup and preview, the PNG
// writer of the data folder, the side-docking widget, the corner popup menu and the colour
// screen fade. Each is one function of the run's FrameworkLinks service, set by whoever wires
// those parts in; an unset one makes its step log a warning naming it and do nothing else.
//
// Textures are passed as entities: a capture is a run-time asset of the store, and a handle
// to it reads as none once the capture service has released it.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/tween/ease.h"

namespace eng {
class Component;
class Object;
}  // namespace eng

using CapturedTexture = eng::Ref<eng::Entity>;

struct FrameworkLinks {
  using Callback = std::function<void()>;
  using WidgetCallback = std::function<void(eng::Object* widget)>;
  using FadeCallback = std::function<void(eng::Component* fade)>;

  // --- capture and photos ---
  // The watermark step run after every frame.
  Callback lateUpdateAppendWatermark;
  // Captures the main camera with the watermark texture at `texResPath`; the capture stays
  // kept until releaseLastScreenshot.
  std::function<CapturedTexture(const std::string& texResPath, bool isTransparent, int cullingMask)>
      captureScreenWithWaterMark3D;
  Callback releaseLastScreenshot;
  // Shows the capture in the current photo preview.
  std::function<void(const CapturedTexture& texture)> showSnapshot;
  // Subscribe to the photo popup's close and save events (`popup` is the popup's root).
  std::function<void(eng::Object* popup, Callback handler)> subscribeSnapshotClose;
  std::function<void(eng::Object* popup, Callback handler)> subscribeSnapshotSave;
  // Writes the texture as "<name>.png" in the data folder; false when nothing was written.
  std::function<bool(const CapturedTexture& texture, const std::string& name)> saveTextureToPersistent;

  // --- menus and widgets ---
  // Subscribes to the photo event of the corner popup menu at `menu`.
  std::function<void(eng::Object* menu, Callback handler)> subscribePopupMenuPhoto;
  // Removes a button from the current corner popup menu.
  std::function<void(const std::string& name)> removePopupMenuButton;
  // Slides a side-docked widget to its shown (`in`) or hidden position.
  std::function<void(eng::Object* widget, bool in, float duration, eng::Ease ease, WidgetCallback call, float delay)>
      moveSideWidget;

  // --- the colour screen fade of the older scene path ---
  // Covers (fadeIn) or uncovers the screen; the fade object is made from its template with
  // its camera at `cameraDepth`, and `onComplete` gets its fade component.
  std::function<eng::Component*(bool fadeIn, eng::Color color, eng::Entity* texture, float rotationZ, float time,
                                float waitTime, FadeCallback onComplete, float cameraDepth)>
      showScreenFade;
  // Runs the fade again the other way (uncovering when `fadeIn` is false) with a new handler.
  std::function<void(eng::Component* fade, bool fadeIn, FadeCallback onComplete)> redoScreenFade;
  std::function<void(eng::Component* fade)> releaseScreenFade;

  // The run's links (made empty on first use).
  static FrameworkLinks& Of();
  // Logs the warning for an operation whose link is not set; returns whether it is set.
  template <class F>
  static bool Has(const F& link, std::string_view name);
};

void WarnMissingLink(std::string_view name);

// A callback that calls `f(*owner)` while the owner component lives, and does nothing after.
template <class T, class F>
FrameworkLinks::Callback WhileAlive(T* owner, F f) {
  return [ref = eng::Ref<T>(owner), f = std::move(f)] {
    if (T* o = ref.Get()) f(*o);
  };
}

template <class F>
bool FrameworkLinks::Has(const F& link, std::string_view name) {
  if (link) return true;
  WarnMissingLink(name);
  return false;
}
