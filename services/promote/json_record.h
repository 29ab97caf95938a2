#pragma once
// The JSON writer and reader of plain records. A record lists its members once, in declared
// order, with RecordMembers() (framework/data/record_members.h); the writer emits them in that
// order as one compact object, the reader matches members by name, ignores unknown ones and
// leaves missing (or null) ones at the record's initial values. A member of the wrong kind
// throws (the library's type error, or invalid_argument for a record that is no object).
//
// Written text escapes every character outside ASCII as \uXXXX, so the bytes that go out are
// the same whether they are read as ASCII or as UTF-8 (the request sign hashes them as ASCII).

#include <stdexcept>
#include <string>
#include <tuple>

#include <nlohmann/json.hpp>

#include "framework/data/record_members.h"

namespace MoreGame {

template <class R>
concept PlainRecord = requires { R::RecordMembers(); };

template <PlainRecord R>
void to_json(nlohmann::ordered_json& j, const R& record) {
  j = nlohmann::ordered_json::object();
  std::apply([&](const auto&... m) { ((j[m.name] = record.*(m.member)), ...); }, R::RecordMembers());
}

template <PlainRecord R>
void from_json(const nlohmann::json& j, R& record) {
  if (j.is_null()) return;
  if (!j.is_object()) throw std::invalid_argument(std::string("a record must be a JSON object, not ") + j.type_name());
  std::apply(
      [&](const auto&... m) {
        ((j.contains(m.name) && !j.at(m.name).is_null() ? (void)j.at(m.name).get_to(record.*(m.member)) : (void)0),
         ...);
      },
      R::RecordMembers());
}

// The compact JSON text of a record.
template <PlainRecord R>
std::string ToJsonText(const R& record) {
  return nlohmann::ordered_json(record).dump(-1, ' ', true);
}

}  // namespace MoreGame
