/*
 * Hands the widget component classes to the engine's type registry, one Add per class, in a single
 * call. Add takes the class as a template argument, so a new component needs both its include
 * above and its Add below. Helpers that are not components, such as the static YxGuiTools or the
 * free functions for alpha fades, do not belong in the list. The function creates no widgets and
 * keeps no state; its whole effect is on the registry passed in.
 */
#include "widgets/widget_types.h"

#include "widgets/buttons/bar_item.h"
#include "widgets/buttons/button_effect.h"
#include "widgets/buttons/button_element.h"
#include "widgets/buttons/focus_input_fields.h"
#include "widgets/buttons/yx_action.h"
#include "widgets/buttons/yx_click_effect.h"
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
#include "widgets/follow/custom_follow.h"
#include "widgets/follow/yx_gui_follow3d.h"
#include "widgets/follow/yx_gui_scale_to_screen_width.h"
#include "widgets/gui_event_delegate.h"
#include "widgets/heart_tip_dialog.h"
#include "widgets/hearts/fly_heart.h"
#include "widgets/hearts/heart_progress_bar.h"
#include "widgets/hearts/jumpy_number.h"
#include "widgets/info_dialog.h"
#include "widgets/keep_side_widget.h"
#include "widgets/menus/popup_menu.h"
#include "widgets/menus/vn_popup_menu.h"
#include "widgets/normal_popup_box.h"
#include "widgets/null_pop.h"
#include "widgets/popup_box_base.h"
#include "widgets/progress/radio_slider.h"
#include "widgets/progress/thumb_follow.h"
#include "widgets/spring_scroll/vn_scrollview.h"
#include "widgets/spring_scroll/vn_scrollview_drag_item.h"
#include "widgets/trays/custom_double_scroll.h"
#include "widgets/trays/custom_scroll.h"
#include "widgets/trays/custom_sub_scroll.h"
#include "widgets/trays/scroll_base.h"
#include "widgets/trays/scroll_check_box.h"
#include "widgets/trays/scroll_container.h"
#include "widgets/trays/scroll_item.h"
#include "widgets/trays/scroll_item_base.h"
#include "widgets/trays/scroll_item_normal.h"
#include "widgets/trays/scroll_drag.h"
#include "widgets/trays/scroll_item_3d.h"
#include "widgets/trays/scroll_layer.h"
#include "widgets/trays/scroll_view_3d.h"
#include "widgets/trays/scroll_view_swapper.h"
#include "widgets/trays/tray_container.h"
#include "widgets/yx_gui_event_delegate.h"
#include "widgets/yx_touch_event_delegate.h"

// Has to run before anything looks one of these types up in the registry. Each class stands in the
// list once; check for an existing entry before adding another.
void RegisterWidgetTypes(eng::TypeRegistry& registry) {
  // The VENKO::MODULE types are written with their full namespace because this function stands in
  // the global one.
  registry.Add<VENKO::MODULE::EventTriggerListener>();
  registry.Add<PopupBoxBase>();
  registry.Add<InfoDialog>();
  registry.Add<NormalPopupBox>();
  registry.Add<HeartTipDialog>();
  registry.Add<NullPop>();
  registry.Add<KeepSideWidget>();
  registry.Add<VnPopupMenu>();
  registry.Add<PopupMenu>();
  registry.Add<HeartProgressBar>();
  registry.Add<FlyHeart>();
  registry.Add<JumpyNumber>();
  registry.Add<ThumbFollow>();
  registry.Add<RadioSlider>();
  registry.Add<ButtonElement>();
  registry.Add<ButtonEffect>();
  registry.Add<YxClickEffect>();
  registry.Add<BarItem>();
  registry.Add<YxAction>();
  registry.Add<FocusInputFields>();
  registry.Add<YxGuiFollow3D>();
  registry.Add<CustomFollow>();
  registry.Add<YxGuiScaleToScreenWidth>();
  registry.Add<BasePanel>();
  registry.Add<VENKO::MODULE::FloatingImage>();
  registry.Add<VENKO::MODULE::SafeAreaCanvas>();
  registry.Add<VENKO::MODULE::SortLayerHelperScript>();
  registry.Add<VnScrollview>();
  registry.Add<VnScrollviewDragItem>();
  registry.Add<ExtendImage>();
  // No include carries this class's name; its declaration arrives through one of the image headers
  // above.
  registry.Add<ExtendRawImage>();
  registry.Add<RoundCornerRawImage>();
  registry.Add<IndependentRoundedCorners>();
  registry.Add<AdvancedImage>();
  registry.Add<DragObject>();
  registry.Add<GuiEventDelegate>();
  // A separate class from GuiEventDelegate despite the similar name, so each needs its own entry.
  registry.Add<YxGuiEventDelegate>();
  // Shares only the eng::Component base with YxGuiEventDelegate: this one polls raw touches every
  // frame, the other waits for toolkit messages.
  registry.Add<YxTouchEventDelegate>();
  registry.Add<ScrollItem>();
  registry.Add<ScrollCheckBox>();
  registry.Add<ScrollContainer>();
  registry.Add<ScrollLayer>();
  registry.Add<ScrollBase>();
  registry.Add<ScrollItemBase>();
  registry.Add<ScrollItemNormal>();
  // A tray refers to a KeepSideWidget and declares its events with DragObject's event types, so it
  // works together with two other entries of this list.
  registry.Add<TrayContainer>();
  registry.Add<CustomScroll>();
  registry.Add<CustomSubScroll>();
  registry.Add<CustomDoubleScroll>();
  registry.Add<ScrollView3D>();
  registry.Add<ScrollDrag>();
  registry.Add<ScrollItem3D>();
  registry.Add<ScrollViewSwapper>();
}
