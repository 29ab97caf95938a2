#pragma once
// YxUtils: the framework's static utilities, gathered from one group per job. The game calls
// them all as YxUtils::Name; each group is a namespace in its own header, and a new group joins
// the list here. A group of a higher layer joins YxUtils in its own header (the screen capture
// in toolkit/screen_capture.h, the start of the cross-promotion in
// services/promote/yx_utils_promote.h), so a caller of those includes that header too.

#include "framework/app/yx_utils_startup.h"
#include "framework/native/native_action_codes.h"
#include "framework/native/native_bridge.h"
#include "framework/native/native_services.h"
#include "framework/native/yx_utils_ads.h"
#include "framework/scene_flow/yx_utils_scene_fade.h"
#include "framework/storage/file_utils.h"
#include "framework/text/text_utils.h"
#include "framework/utils/geometry_utils.h"
#include "framework/utils/hit_tests.h"
#include "framework/utils/mesh_utils.h"
#include "framework/utils/scene_object_utils.h"
#include "framework/utils/screen_units.h"

namespace YxUtils {
using namespace YxUtilsActionCodes;
using namespace YxUtilsBridge;
using namespace YxUtilsNativeServices;
using namespace YxUtilsText;
using namespace YxUtilsFiles;
using namespace YxUtilsGeometry;
using namespace YxUtilsSceneObjects;
using namespace YxUtilsScreen;
using namespace YxUtilsHitTests;
using namespace YxUtilsMeshes;
using namespace YxUtilsAds;
using namespace YxUtilsStartup;
using namespace YxUtilsSceneFade;
}  // namespace YxUtils
