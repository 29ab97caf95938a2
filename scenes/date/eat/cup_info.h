#pragma once
// CupInfo: one cup as the tea pot sees it: where the pot stands to pour (`teaPos`) and a
// marker whose parent holds the cup (`waterPos`). The marker is a fixed anchor of the
// table, not part of the cup, so it outlives every cup that is drunk and replaced.

#include <tuple>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "framework/data/record_field.h"

class DrinkTea;

struct CupInfo {
  eng::Ref<eng::Object> teaPos;
  eng::Ref<eng::Object> waterPos;

  static auto RecordMembers() {
    return std::make_tuple(RecordMember("teaPos", &CupInfo::teaPos), RecordMember("waterPos", &CupInfo::waterPos));
  }
  // The cup now standing at the anchor: the first DrinkTea on the marker's parent or among
  // its active descendants; none without one.
  DrinkTea* Cup() const;
};
