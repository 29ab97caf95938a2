/*
 * Parses text in braces into a map of members and converts those members to the type a caller asks
 * for. The parser draws keys and values from a JSONTokener and stores them through PutOnce, so a
 * repeated key ends the parse with an exception. The typed getters start from Get, and Fail raises
 * the error for an absent or unsuitable member. StringToValue serves the tokener by deciding which
 * type an unquoted word has.
 */
#include "services/json/json_object.h"

#include "services/json/json_array.h"
#include "services/json/json_text.h"
#include "services/json/json_tokener.h"

const JSONValue JSONObject::NULL_SENTINEL{JSONNull{}};

JSONObject::JSONObject(std::string_view text) {
  JSONTokener x{std::string(text)};
  *this = JSONObject(x);
}

JSONObject::JSONObject(JSONTokener& x) {
  const JSONTokener::DepthGuard depth(x);
  if (x.NextClean() != '{') throw x.SyntaxError("A JSONObject text must begin with '{'");
  for (;;) {
    char32_t c = x.NextClean();
    if (c == 0) throw x.SyntaxError("A JSONObject text must end with '}'");
    if (c == '}') return;
    x.Back();
    // Keys are read like any value, so an unquoted word or a number can be a key through its text.
    std::string key = x.NextValue().ToString();
    if (x.NextClean() != ':') throw x.SyntaxError("Expected a ':' after a key");
    PutOnce(key, x.NextValue());
    c = x.NextClean();
    // Going round again lets '}' follow a separator, so {"a":1,} is accepted.
    if (c == ',' || c == ';') continue;
    if (c == '}') return;
    throw x.SyntaxError("Expected a ',' or '}'");
  }
}

JSONObject& JSONObject::Put(const std::string& key, JSONValue value) {
  if (value.IsNone())
    map_.Remove(key);
  else
    map_.Put(key, std::move(value));
  return *this;
}

JSONObject& JSONObject::PutOnce(const std::string& key, JSONValue value) {
  if (value.IsNone()) return *this;
  // Checked here so that a repeat raises a JSONException and not the std::invalid_argument of
  // Map::Put.
  if (map_.Contains(key)) throw JSONException("Duplicate key \"" + key + "\"");
  return Put(key, std::move(value));
}

JSONValue JSONObject::Opt(const std::string& key) const {
  const JSONValue* v = map_.Get(key);
  return v ? *v : JSONValue();
}

void JSONObject::Fail(const std::string& key, std::string_view what) const {
  throw JSONException("JSONObject[" + Quote(key) + "] " + std::string(what));
}

const JSONValue& JSONObject::Get(const std::string& key) const {
  const JSONValue* v = map_.Get(key);
  if (!v) Fail(key, "not found.");
  return *v;
}

std::int32_t JSONObject::GetInt(const std::string& key) const {
  const JSONValue& v = Get(key);
  if (v.IsInt()) return v.Int();
  // Text " 42 " gives 42, but "0x10" fails because only decimal is tried.
  if (v.IsText())
    if (const auto n = ParseDecimalInt32(TrimWhiteSpace(v.Text()))) return *n;
  Fail(key, "is not an int.");
}

float JSONObject::GetFloat(const std::string& key) const {
  const JSONValue& v = Get(key);
  // Going through text lets numbers and numeric strings share one conversion.
  if (const auto f = ParseFloat(TrimWhiteSpace(v.ToString()))) return *f;
  Fail(key, "is not an Float.");
}

bool JSONObject::GetBool(const std::string& key) const {
  const JSONValue& v = Get(key);
  if (v.IsBool()) return v.Bool();
  if (v.IsText()) {
    std::string t = TrimWhiteSpace(v.Text());
    // Lowers ASCII letters only, so " TRUE " matches whatever the locale.
    for (char& ch : t) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    if (t == "true") return true;
    if (t == "false") return false;
  }
  Fail(key, "is not a Boolean.");
}

std::string JSONObject::GetString(const std::string& key) const { return Get(key).ToString(); }

std::shared_ptr<JSONArray> JSONObject::GetJSONArray(const std::string& key) const {
  const JSONValue& v = Get(key);
  if (!v.IsArray()) Fail(key, "is not a JSONArray.");
  return v.Array();
}

std::shared_ptr<JSONObject> JSONObject::GetJSONObject(const std::string& key) const {
  const JSONValue& v = Get(key);
  if (!v.IsObject()) Fail(key, "is not a JSONObject.");
  return v.Object();
}

JSONValue JSONObject::StringToValue(const std::string& s) {
  if (s.empty()) return JSONValue(s);
  const char c = s[0];
  // A leading 0 means hexadecimal or octal: "0x1F" is 31 and "010" is 8. Text that fails here goes
  // on to the decimal checks, so "08" is 8 and "0.5" is 0.5.
  if (c == '0') {
    const std::optional<std::int32_t> n = s.size() > 2 && (s[1] == 'x' || s[1] == 'X')
                                              ? ParseRadixInt32(std::string_view(s).substr(2), 16)
                                              : ParseRadixInt32(s, 8);
    if (n) return JSONValue(*n);
  } else if (!((c >= '1' && c <= '9') || c == '+' || c == '-' || c == '.')) {
    return JSONValue(s);
  }
  if (s.find_first_of(".eE") != std::string::npos) {
    if (const auto d = ParseDouble(s)) return JSONValue(*d);
  } else if (const auto n = ParseDecimalInt32(s)) {
    return JSONValue(*n);
  }
  // Reached by text that began like a number but did not convert, such as "1-2", or "3000000000",
  // which does not fit 32 bits.
  return JSONValue(s);
}
