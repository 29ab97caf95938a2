#include "widgets/widget_types.h"

#include "widgets/drag_object.h"
#include "widgets/event_trigger_listener.h"
#include "widgets/gui_event_delegate.h"
#include "widgets/heart_tip_dialog.h"
#include "widgets/info_dialog.h"
#include "widgets/keep_side_widget.h"
#include "widgets/normal_popup_box.h"
#include "widgets/null_pop.h"
#include "widgets/popup_box_base.h"
#include "widgets/yx_gui_event_delegate.h"
#include "widgets/yx_touch_event_delegate.h"

void RegisterWidgetTypes(eng::TypeRegistry& registry) {
  registry.Add<VENKO::MODULE::EventTriggerListener>();
  registry.Add<PopupBoxBase>();
  registry.Add<InfoDialog>();
  registry.Add<NormalPopupBox>();
  registry.Add<HeartTipDialog>();
  registry.Add<NullPop>();
  registry.Add<KeepSideWidget>();
  registry.Add<DragObject>();
  registry.Add<GuiEventDelegate>();
  registry.Add<YxGuiEventDelegate>();
  registry.Add<YxTouchEventDelegate>();
}
