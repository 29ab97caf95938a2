/*
 * Polls the screen's safe area each frame and turns it into anchors for the object's rectangle.
 * OnCreate finds the rectangle and does the first fit, then OnFrame calls Refresh, which does work
 * when the area differs from LastSafeArea. FitAnchorsToSafeArea is a free function, so it can fit
 * a panel that has no SafeAreaCanvas.
 */
#include "widgets/canvas/safe_area_canvas.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/math/float_text.h"
#include "engine/render/screen.h"

namespace VENKO::MODULE {
namespace {

const eng::Screen& CurrentScreen() { return eng::Runtime::Current()->Service<eng::Screen>(); }

}  // namespace

void SafeAreaCanvas::Describe(eng::TypeBuilder<SafeAreaCanvas>& b) {
  b.Field("Sim", &SafeAreaCanvas::Sim)
      .Field("NSA_iPhoneX", &SafeAreaCanvas::NSA_iPhoneX)
      .Field("NSA_iPhoneXsMax", &SafeAreaCanvas::NSA_iPhoneXsMax)
      .Field("ConformX", &SafeAreaCanvas::ConformX)
      .Field("ConformY", &SafeAreaCanvas::ConformY);
}

void SafeAreaCanvas::OnCreate() {
  Panel = GetObject().GetComponent<eng::RectTransform>();
  if (!Panel.Alive()) {
    eng::LogError("Cannot apply safe area - no RectTransform found on " + GetObject().GetName());
    // Without a rectangle there is nothing to fit, so the whole object is destroyed, not just this
    // component.
    GetRuntime().Destroy(&GetObject());
    return;
  }
  Refresh();
}

void SafeAreaCanvas::OnFrame() {
  if (Panel.Alive()) Refresh();
}

void SafeAreaCanvas::Refresh() {
  eng::Rect r = GetSafeArea();
  // LastSafeArea starts as all zeros, so the first call applies any area that is not all zeros.
  if (r != LastSafeArea) ApplySafeArea(r);
}

bool SafeAreaCanvas::IsIphoneXSeries() {
  const eng::Screen& s = CurrentScreen();
  const float w = float(s.Width()), h = float(s.Height());
  // Dividing the long side by the short makes the test independent of orientation: 2400 by 1080
  // gives 2.22 and counts as tall, 1920 by 1080 gives 1.78 and does not.
  return std::max(w, h) / std::min(w, h) > kTallRatio;
}

eng::Rect SafeAreaCanvas::GetSafeArea() const {
  const eng::Screen& s = CurrentScreen();
  eng::Rect r = s.SafeArea();
  if (IsIphoneXSeries()) {
    // The inset goes on the long axis. A landscape 2400 by 1080 screen whose safe area is the full
    // screen yields x 100 and width 2200.
    if (s.Height() < s.Width()) {
      r.x = kTallInset;
      r.width -= 2 * kTallInset;
    } else {
      r.y = kTallInset;
      r.height -= 2 * kTallInset;
    }
  }
  return r;
}

void SafeAreaCanvas::ApplySafeArea(eng::Rect r) {
  LastSafeArea = r;
  FitAnchorsToSafeArea(Panel.Get(), r, ConformX, ConformY, GetObject().GetName());
}

void FitAnchorsToSafeArea(eng::RectTransform* panel, eng::Rect r, bool conformX, bool conformY, const std::string& name) {
  const eng::Screen& s = CurrentScreen();
  const float w = float(s.Width()), h = float(s.Height());
  if (!conformX) {
    r.x = 0;
    r.width = w;
  }
  if (!conformY) {
    r.y = 0;
    r.height = h;
  }
  if (panel) {
    // Anchors are shares of the screen, so x 100 and width 2200 on a 2400 pixel width give 0.042
    // and 0.958.
    panel->SetAnchorMin(eng::Vec2(r.x / w, r.y / h));
    panel->SetAnchorMax(eng::Vec2((r.x + r.width) / w, (r.y + r.height) / h));
  }
  using eng::FloatToText;
  eng::LogInfo("New safe area applied to " + name + ": x=" + FloatToText(r.x) + ", y=" + FloatToText(r.y) +
               ", w=" + FloatToText(r.width) + ", h=" + FloatToText(r.height) + " on full extents w=" +
               FloatToText(w) + ", h=" + FloatToText(h));
}

}  // namespace VENKO::MODULE
