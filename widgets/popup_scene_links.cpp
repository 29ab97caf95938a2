/*
 * Hands out the links record kept in the current run's state.
 */
#include "widgets/popup_scene_links.h"

#include "framework/framework_runtime.h"

PopupSceneLinks& PopupSceneLinks::Of() { return FrameworkState<PopupSceneLinks>(); }
