#pragma once
// ParentControlManager: opens the parental gate in front of an action that leaves the app.

#include <functional>

#include "engine/canvas/canvas.h"

class ParentControlScript;

class ParentControlManager {
 public:
  static constexpr const char* kLandscapeTemplate = "ParentControlL";
  static constexpr const char* kPortraitTemplate = "ParentControlP";

  // Creates the landscape or portrait gate under renderCanvas (the scene's first canvas when
  // none, else an overlay of its own that goes with the gate), at scale one in its middle,
  // opening from tran (may be none). onValidated is told true after a right answer. None,
  // with an error, when there is no gate template: then nothing will ever answer, so the
  // guarded action stays shut.
  static ParentControlScript* Show(bool isLandscape, std::function<void(bool)> onValidated,
                                   eng::Canvas* renderCanvas, eng::Object* tran);

  // The gate for an action started from the canvas object `from`: landscape when the screen is
  // wider than high, under the canvas on from's root, else the nearest canvas above from, else
  // as Show places it. `action` runs once, after a right answer.
  static ParentControlScript* Guard(eng::Object* from, std::function<void()> action);
};
