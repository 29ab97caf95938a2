#pragma once
// YxUtils: the framework's static utilities, gathered from one group per job. The game calls
// them all as YxUtils::Name; each group lives in its own header, and a new group joins the
// list of bases here.

#include "framework/app/yx_utils_startup.h"
#include "framework/native/native_action_codes.h"
#include "framework/native/native_bridge.h"
#include "framework/native/native_services.h"
#include "framework/scene_flow/yx_utils_scene_fade.h"
#include "framework/storage/file_utils.h"
#include "framework/text/text_utils.h"
#include "framework/utils/geometry_utils.h"
#include "framework/utils/hit_tests.h"
#include "framework/utils/mesh_utils.h"
#include "framework/utils/scene_object_utils.h"
#include "framework/utils/screen_units.h"
#include "services/yx_utils_ads.h"
#include "toolkit/screen_capture.h"

class YxUtils : public YxUtilsActionCodes,
                public YxUtilsBridge,
                public YxUtilsNativeServices,
                public YxUtilsText,
                public YxUtilsFiles,
                public YxUtilsGeometry,
                public YxUtilsSceneObjects,
                public YxUtilsScreen,
                public YxUtilsHitTests,
                public YxUtilsMeshes,
                public YxUtilsAds,
                public YxUtilsStartup,
                public YxUtilsSceneFade,
                public YxUtilsCapture {
 public:
  YxUtils() = delete;
};
