#pragma once
// The start of the cross-promotion, the online services' part of YxUtils
// (framework/utils/yx_utils.h).

namespace YxUtilsPromote {
// Starts the cross-promotion manager (made on first use) and its work loop, once.
void InitPromote();
}  // namespace YxUtilsPromote

namespace YxUtils {
using namespace YxUtilsPromote;
}  // namespace YxUtils
