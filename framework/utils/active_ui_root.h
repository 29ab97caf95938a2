#pragma once
// The run's active "UI Root", as the framework's screen units and rays look it up (the widget
// tools give the same lookup to the widgets: YxGuiTools::GetActiveUIRoot).

namespace eng {
class Object;
class UiRoot;
}  // namespace eng

// The active object named "UI Root", or none.
eng::Object* ActiveUiRootObject();
// Its UI root component; none without one.
eng::UiRoot* ActiveUiRoot();
