#pragma once
// SavedType: the record of one danced dance, kept as "SavedVideo" + slot + ".xml": the moves
// in slot order and every switch of a stage effect with its time on the dance clock.

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "framework/data/record_members.h"

class SavedType {
 public:
  // One effect switch. `danced` marks an entry the replay has played; it is false in every
  // saved record.
  struct InnerType {
    float time = 0;
    std::string location;
    bool danced = false;

    InnerType() = default;
    InnerType(float t, std::string name) : time(t), location(std::move(name)) {}

    static const char* XmlTypeName() { return "InnerType"; }
    static auto RecordMembers() {
      return std::make_tuple(RecordMember("time", &InnerType::time), RecordMember("location", &InnerType::location),
                             RecordMember("danced", &InnerType::danced));
    }
  };

  std::vector<InnerType> typeList;
  std::vector<int> orderList;  // move indices 0 to 9, left to right

  void Clear() {
    typeList.clear();
    orderList.clear();
  }

  static const char* XmlTypeName() { return "SavedType"; }
  static auto RecordMembers() {
    return std::make_tuple(RecordMember("typeList", &SavedType::typeList),
                           RecordMember("orderList", &SavedType::orderList));
  }
};

using InnerType = SavedType::InnerType;
