#pragma once
// Common: the game's static helpers, gathered from one group per job (the ad part so far;
// sound by key and particles join the list of bases here).

#include "services/common_ads.h"

class Common : public CommonAds {
 public:
  Common() = delete;
};
