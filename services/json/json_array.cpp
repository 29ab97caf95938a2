/*
 * Parses bracketed text into an ordered list of values and gives access to them by index. The
 * parsing constructor pulls characters and values from a JSONTokener, which calls back into it for
 * nested arrays. Strict getters go through Get and fail with a JSONException, while the lenient
 * ones go through Opt and settle for null or a default.
 */
#include "services/json/json_array.h"

#include "services/json/json_object.h"
#include "services/json/json_tokener.h"

JSONArray::JSONArray(std::string_view text) {
  JSONTokener x{std::string(text)};
  *this = JSONArray(x);
}

JSONArray::JSONArray(JSONTokener& x) {
  const JSONTokener::DepthGuard depth(x);
  if (x.NextClean() != '[') throw x.SyntaxError("A JSONArray text must start with '['");
  if (x.NextClean() == ']') return;
  x.Back();
  for (;;) {
    const char32_t peek = x.NextClean();
    x.Back();
    // A comma where a value should be stands for a null element, so "[1,,2]" gives 1, null, 2.
    if (peek == ',')
      myArrayList_.push_back(JSONObject::NULL_SENTINEL);
    else
      myArrayList_.push_back(x.NextValue());
    const char32_t c = x.NextClean();
    if (c == ']') return;
    if (c != ',') throw x.SyntaxError("Expected a ',' or ']'");
    // A comma just before the closing bracket adds nothing: "[1,]" has one element.
    if (x.NextClean() == ']') return;
    x.Back();
  }
}

JSONValue JSONArray::Opt(int index) const {
  if (index < 0 || index >= Length()) return {};
  return myArrayList_[static_cast<std::size_t>(index)];
}

namespace {
[[noreturn]] void FailAt(int index, std::string_view what) {
  throw JSONException("JSONArray[" + std::to_string(index) + "] " + std::string(what));
}
}  // namespace

// A stored none fails just like an index out of range. The reference points into the list, so do
// not hold it across a Put or Remove.
const JSONValue& JSONArray::Get(int index) const {
  if (index < 0 || index >= Length() || myArrayList_[static_cast<std::size_t>(index)].IsNone())
    FailAt(index, "not found.");
  return myArrayList_[static_cast<std::size_t>(index)];
}

std::shared_ptr<JSONArray> JSONArray::GetJSONArray(int index) const {
  const JSONValue& v = Get(index);
  if (!v.IsArray()) FailAt(index, "is not a JSONArray.");
  return v.Array();
}

std::shared_ptr<JSONObject> JSONArray::GetJSONObject(int index) const {
  const JSONValue& v = Get(index);
  if (!v.IsObject()) FailAt(index, "is not a JSONObject.");
  return v.Object();
}

const std::string& JSONArray::GetString(int index) const {
  const JSONValue& v = Get(index);
  if (!v.IsText()) FailAt(index, "not a string.");
  return v.Text();
}

bool JSONArray::IsNull(int index) const { return Opt(index).IsNullLike(); }

std::shared_ptr<JSONArray> JSONArray::OptJSONArray(int index) const {
  const JSONValue v = Opt(index);
  return v.IsArray() ? v.Array() : nullptr;
}

std::shared_ptr<JSONObject> JSONArray::OptJSONObject(int index) const {
  const JSONValue v = Opt(index);
  return v.IsObject() ? v.Object() : nullptr;
}

// Turns a value of another type into text, where GetString accepts text alone.
std::string JSONArray::OptString(int index, const std::string& defaultValue) const {
  const JSONValue v = Opt(index);
  return v.IsNullLike() ? defaultValue : v.ToString();
}

JSONArray& JSONArray::Put(JSONValue value) {
  myArrayList_.push_back(std::move(value));
  return *this;
}

bool JSONArray::Remove(int index) {
  if (index < 0 || index >= Length()) return false;
  // Later elements move down by one, so indexes past this one change.
  myArrayList_.erase(myArrayList_.begin() + index);
  return true;
}

std::string JSONArray::Join(std::string_view separator) const {
  std::string out;
  for (std::size_t i = 0; i < myArrayList_.size(); ++i) {
    if (i > 0) out += separator;
    out += JSONObject::ValueToString(myArrayList_[i]);
  }
  return out;
}

std::shared_ptr<JSONObject> JSONArray::ToJSONObject(const JSONArray* names) const {
  if (!names || names->Length() == 0 || Length() == 0) return nullptr;
  auto object = std::make_shared<JSONObject>();
  // With names a, b, c and elements 1, 2, Opt gives none for c, which Put takes as a removal, so
  // no member c appears. A name that is not text throws.
  for (int i = 0; i < names->Length(); ++i) object->Put(names->GetString(i), Opt(i));
  return object;
}
