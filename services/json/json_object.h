#pragma once
// A JSON object: members under text keys, kept in the order they were added (see Map), with
// typed getters that fail with a JSONException naming the key, and compact and indented
// writers. The static helpers are the model's text conversions.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/json/json_exception.h"
#include "services/json/json_map.h"
#include "services/json/json_value.h"

class JSONArray;
class JSONTokener;

class JSONObject {
 public:
  using Null = JSONNull;
  using MemberMap = Map<std::string, JSONValue>;
  // The null sentinel (`NULL` is taken by the C library).
  static const JSONValue NULL_SENTINEL;

  JSONObject() = default;
  explicit JSONObject(MemberMap map) : map_(std::move(map)) {}
  // Reads one object; the text after its closing brace is not read.
  explicit JSONObject(std::string_view text);
  explicit JSONObject(JSONTokener& x);

  // None removes the key; a present key fails with Map's duplicate-key error.
  JSONObject& Put(const std::string& key, JSONValue value);
  // Nothing for a none value; a present key fails with "Duplicate key \"key\"".
  JSONObject& PutOnce(const std::string& key, JSONValue value);
  JSONValue Opt(const std::string& key) const;
  const JSONValue& Get(const std::string& key) const;
  std::int32_t GetInt(const std::string& key) const;
  float GetFloat(const std::string& key) const;
  bool GetBool(const std::string& key) const;
  std::string GetString(const std::string& key) const;
  std::shared_ptr<JSONArray> GetJSONArray(const std::string& key) const;
  std::shared_ptr<JSONObject> GetJSONObject(const std::string& key) const;
  bool HasKey(const std::string& key) const { return map_.Contains(key); }
  void Remove(const std::string& key) { map_.Remove(key); }
  int Length() const { return map_.GetSize(); }
  std::vector<std::string> GetKeys() const { return map_.GetKeys(); }
  std::vector<JSONValue> GetValues() const { return map_.GetValues(); }
  const MemberMap& Members() const { return map_; }

  // Compact text; none when a value cannot be written.
  std::optional<std::string> ToString() const;
  // Indented text (one member stays on the line of its braces).
  std::string& Write(std::string& writer, int indentFactor, int indent) const;

  // "\"...\"" with the escapes of compact text.
  static std::string Quote(std::string_view text);
  // The same written to `writer`, with \u escapes for the other controls, U+0080..U+009F and
  // U+2000..U+20FF.
  static std::string& Quote(std::string_view text, std::string& writer);
  static std::string ValueToString(const JSONValue& value);
  static std::string& WriteValue(std::string& writer, const JSONValue& value, int indentFactor, int indent);
  // Text of a bare value to an integer, a floating-point number or the text itself.
  static JSONValue StringToValue(const std::string& s);
  static std::string NumberToString(std::int32_t number) { return std::to_string(number); }
  static std::string& Indent(std::string& writer, int count) { return writer.append(static_cast<std::size_t>(count), ' '); }

 private:
  [[noreturn]] void Fail(const std::string& key, std::string_view what) const;

  MemberMap map_;
};
