#include "widgets/widget_types.h"

#include "widgets/canvas/base_panel.h"
#include "widgets/canvas/floating_image.h"
#include "widgets/canvas/safe_area_canvas.h"
#include "widgets/canvas/sort_layer_helper_script.h"
#include "widgets/canvas_images/advanced_image.h"
#include "widgets/canvas_images/extend_image.h"
#include "widgets/canvas_images/independent_rounded_corners.h"
#include "widgets/canvas_images/round_corner_raw_image.h"
#include "widgets/drag_object.h"
#include "widgets/event_trigger_listener.h"
#include "widgets/gui_event_delegate.h"
#include "widgets/heart_tip_dialog.h"
#include "widgets/info_dialog.h"
#include "widgets/keep_side_widget.h"
#include "widgets/normal_popup_box.h"
#include "widgets/null_pop.h"
#include "widgets/popup_box_base.h"
#include "widgets/spring_scroll/vn_scrollview.h"
#include "widgets/spring_scroll/vn_scrollview_drag_item.h"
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
  registry.Add<BasePanel>();
  registry.Add<VENKO::MODULE::FloatingImage>();
  registry.Add<VENKO::MODULE::SafeAreaCanvas>();
  registry.Add<VENKO::MODULE::SortLayerHelperScript>();
  registry.Add<VnScrollview>();
  registry.Add<VnScrollviewDragItem>();
  registry.Add<ExtendImage>();
  registry.Add<ExtendRawImage>();
  registry.Add<RoundCornerRawImage>();
  registry.Add<IndependentRoundedCorners>();
  registry.Add<AdvancedImage>();
  registry.Add<DragObject>();
  registry.Add<GuiEventDelegate>();
  registry.Add<YxGuiEventDelegate>();
  registry.Add<YxTouchEventDelegate>();
}
