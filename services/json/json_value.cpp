/*
 * Wraps objects, arrays and own-text values as JSONValue and gives a value's text form through one
 * visitor over the variant.
 */
#include "services/json/json_value.h"

#include "services/json/json_array.h"
#include "services/json/json_object.h"
#include "services/json/json_string.h"
#include "services/json/json_text.h"

// A null pointer leaves the value none instead of storing an empty object pointer; the next two
// constructors do the same.
JSONValue::JSONValue(std::shared_ptr<JSONObject> object) {
  if (object) v_ = std::move(object);
}
JSONValue::JSONValue(std::shared_ptr<JSONArray> array) {
  if (array) v_ = std::move(array);
}
JSONValue::JSONValue(std::shared_ptr<JSONString> own) {
  if (own) v_ = std::move(own);
}
JSONValue::JSONValue(JSONObject object) : v_(std::make_shared<JSONObject>(std::move(object))) {}
JSONValue::JSONValue(JSONArray array) : v_(std::make_shared<JSONArray>(std::move(array))) {}

std::string JSONValue::ToString() const {
  struct Visitor {
    std::string operator()(std::monostate) const { return "null"; }
    std::string operator()(const JSONNull& n) const { return n.ToString(); }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(std::int32_t n) const { return std::to_string(n); }
    std::string operator()(double d) const { return FormatDouble(d); }
    // Capitalised, unlike JSON: the writers test for booleans first and print true and false
    // themselves.
    std::string operator()(bool b) const { return b ? "True" : "False"; }
    // A nested ToString that fails returns no text, which becomes an empty string here.
    std::string operator()(const std::shared_ptr<JSONObject>& o) const { return o->ToString().value_or(""); }
    std::string operator()(const std::shared_ptr<JSONArray>& a) const { return a->ToString().value_or(""); }
    std::string operator()(const std::shared_ptr<JSONString>& j) const { return j->ToJSONString().value_or(""); }
  };
  return std::visit(Visitor{}, v_);
}
