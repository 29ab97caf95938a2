#pragma once
// The one member list of a plain record, shared by every form the record is read and written
// in (content fields: record_field.h; XML documents: xml_record.h):
//
//   struct RangeOfGameObject {
//     eng::Ref<eng::Object> Origin, Dest;
//     static auto RecordMembers() {
//       return std::make_tuple(RecordMember("Origin", &RangeOfGameObject::Origin),
//                              RecordMember("Dest", &RangeOfGameObject::Dest));
//     }
//   };
//
// Members are listed in declaration order; that is the order they are written in.

template <class R, class F>
struct RecordMemberOf {
  const char* name;
  F R::*member;
};

template <class R, class F>
constexpr RecordMemberOf<R, F> RecordMember(const char* name, F R::*member) {
  return {name, member};
}
