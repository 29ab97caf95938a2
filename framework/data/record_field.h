#pragma once
// Plain records as component fields: a record lists its members once (record_members.h)
// and reads from content as a JSON object of those members ({"Origin": "A", "Dest": "B"}),
// each member through its own FieldCodec. Members left out keep their defaults; an unknown
// member is a fault, so a misspelt key never passes silently.

#include <string>
#include <tuple>
#include <type_traits>

#include "engine/core/field_codec.h"
#include "framework/data/record_members.h"

template <class R>
concept ContentRecord = requires { R::RecordMembers(); };

namespace eng {

template <ContentRecord R>
struct FieldCodec<R> {
  static bool Read(R& out, const nlohmann::json& j, FieldContext& ctx, std::string& error) {
    if (!j.is_object()) return error = "expected an object", false;
    const auto members = R::RecordMembers();
    for (const auto& item : j.items()) {
      // Plain names, not a structured binding: clang before 16 (the fuzz build uses Debian's
      // clang 14) cannot capture one in a lambda.
      const std::string& key = item.key();
      const nlohmann::json& value = item.value();
      bool known = false;
      bool ok = true;
      std::apply(
          [&](const auto&... m) {
            (((!known && key == m.name) ? (known = true, ok = ReadMember(out.*(m.member), value, ctx, error)) : false),
             ...);
          },
          members);
      if (!known) return error = "unknown member \"" + key + "\"", false;
      if (!ok) return error = key + ": " + error, false;
    }
    return true;
  }
  static nlohmann::json Write(const R& v) {
    nlohmann::json j = nlohmann::json::object();
    std::apply([&](const auto&... m) { ((j[m.name] = WriteMember(v.*(m.member))), ...); }, R::RecordMembers());
    return j;
  }
  static void Remap(R& v, const RefRemap& remap) {
    std::apply([&](const auto&... m) { (RemapMember(v.*(m.member), remap), ...); }, R::RecordMembers());
  }

 private:
  template <class F>
  static bool ReadMember(F& field, const nlohmann::json& j, FieldContext& ctx, std::string& error) {
    return FieldCodec<F>::Read(field, j, ctx, error);
  }
  template <class F>
  static nlohmann::json WriteMember(const F& field) {
    return FieldCodec<F>::Write(field);
  }
  template <class F>
  static void RemapMember(F& field, const RefRemap& remap) {
    FieldCodec<F>::Remap(field, remap);
  }
};

}  // namespace eng
