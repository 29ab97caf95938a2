#pragma once
// One value held by a JSON object or array: none, the null sentinel, text, a 32-bit integer,
// a 64-bit floating-point number, a boolean, an object, an array, or a value with its own
// JSON text. Objects and arrays are shared: a value handed out refers to the same object.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

class JSONObject;
class JSONArray;
class JSONString;

// The class of the null sentinel: equal to itself and to none; its text is "null".
struct JSONNull {
  std::string ToString() const { return "null"; }
  bool operator==(const JSONNull&) const = default;
};

class JSONValue {
 public:
  JSONValue() = default;  // none
  JSONValue(JSONNull) : v_(JSONNull{}) {}
  JSONValue(std::string text) : v_(std::move(text)) {}
  JSONValue(const char* text) : v_(std::string(text)) {}
  JSONValue(std::int32_t number) : v_(number) {}
  JSONValue(double number) : v_(number) {}
  JSONValue(bool flag) : v_(flag) {}
  JSONValue(std::shared_ptr<JSONObject> object);
  JSONValue(std::shared_ptr<JSONArray> array);
  JSONValue(std::shared_ptr<JSONString> own);
  JSONValue(JSONObject object);
  JSONValue(JSONArray array);

  bool IsNone() const { return v_.index() == 0; }
  bool IsSentinel() const { return std::holds_alternative<JSONNull>(v_); }
  // None or the sentinel: what the sentinel's Equals accepts.
  bool IsNullLike() const { return IsNone() || IsSentinel(); }
  bool IsText() const { return std::holds_alternative<std::string>(v_); }
  bool IsInt() const { return std::holds_alternative<std::int32_t>(v_); }
  bool IsDouble() const { return std::holds_alternative<double>(v_); }
  bool IsBool() const { return std::holds_alternative<bool>(v_); }
  bool IsObject() const { return std::holds_alternative<std::shared_ptr<JSONObject>>(v_); }
  bool IsArray() const { return std::holds_alternative<std::shared_ptr<JSONArray>>(v_); }
  bool IsOwnText() const { return std::holds_alternative<std::shared_ptr<JSONString>>(v_); }

  // Each is valid only for a value of that kind (std::bad_variant_access otherwise).
  const std::string& Text() const { return std::get<std::string>(v_); }
  std::int32_t Int() const { return std::get<std::int32_t>(v_); }
  double Double() const { return std::get<double>(v_); }
  bool Bool() const { return std::get<bool>(v_); }
  const std::shared_ptr<JSONObject>& Object() const { return std::get<std::shared_ptr<JSONObject>>(v_); }
  const std::shared_ptr<JSONArray>& Array() const { return std::get<std::shared_ptr<JSONArray>>(v_); }
  const std::shared_ptr<JSONString>& OwnText() const { return std::get<std::shared_ptr<JSONString>>(v_); }

  // The text form: text unchanged, integers in decimal, floating-point numbers in the general
  // format with up to 15 significant digits, booleans as True or False, objects and arrays
  // as their compact text, the sentinel (and none) as "null", an own-text value as its text.
  std::string ToString() const;

  // Same kind and value; objects and arrays by identity.
  bool operator==(const JSONValue& other) const { return v_ == other.v_; }

 private:
  using Storage = std::variant<std::monostate, JSONNull, std::string, std::int32_t, double, bool,
                               std::shared_ptr<JSONObject>, std::shared_ptr<JSONArray>, std::shared_ptr<JSONString>>;
  Storage v_;
};
