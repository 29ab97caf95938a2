#pragma once
// A JSON array: an ordered list of values, with getters that fail with a JSONException naming
// the index.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/json/json_value.h"

class JSONObject;
class JSONTokener;

class JSONArray {
 public:
  JSONArray() = default;
  explicit JSONArray(std::string_view text);
  explicit JSONArray(JSONTokener& x);

  int Length() const { return static_cast<int>(myArrayList_.size()); }
  // The element list itself.
  std::vector<JSONValue>& GetList() { return myArrayList_; }
  const std::vector<JSONValue>& GetList() const { return myArrayList_; }

  // None outside the list.
  JSONValue Opt(int index) const;
  const JSONValue& Get(int index) const;
  std::shared_ptr<JSONArray> GetJSONArray(int index) const;
  std::shared_ptr<JSONObject> GetJSONObject(int index) const;
  const std::string& GetString(int index) const;
  // Absent or the sentinel.
  bool IsNull(int index) const;
  std::shared_ptr<JSONArray> OptJSONArray(int index) const;
  std::shared_ptr<JSONObject> OptJSONObject(int index) const;
  std::string OptString(int index, const std::string& defaultValue = "") const;
  // Appends the value, none included.
  JSONArray& Put(JSONValue value);
  JSONArray& Put(bool value) { return Put(JSONValue(value)); }
  bool Remove(int index);
  std::string Join(std::string_view separator) const;
  // An object of names[i] -> element i; none when names or this array is empty.
  std::shared_ptr<JSONObject> ToJSONObject(const JSONArray* names) const;

  // Compact text (written with no indent); none when a value cannot be written.
  std::optional<std::string> ToString() const;
  std::string ToString(int indentFactor) const;
  std::string& Write(std::string& writer) const { return Write(writer, 0, 0); }
  std::string& Write(std::string& writer, int indentFactor, int indent) const;

 private:
  std::vector<JSONValue> myArrayList_;
};
