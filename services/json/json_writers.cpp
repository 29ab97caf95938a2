// The compact and the indented writers of objects and arrays, and quoting.

#include "services/json/json_array.h"
#include "services/json/json_object.h"
#include "services/json/json_string.h"

namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendUnicodeEscape(std::string& out, unsigned code) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(code >> shift) & 0xF]);
}

// Appends the quoted text; `writer_form` selects the escapes of the writers.
void AppendQuoted(std::string& out, std::string_view text, bool writer_form) {
  out.push_back('"');
  char before = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto b = static_cast<unsigned char>(c);
    switch (c) {
      case '"': case '\\': out.push_back('\\'); out.push_back(c); break;
      case '/':
        // Only a slash right after '<' gets a backslash, so "</b>" is written as "<\/b>" while
        // "a/b" stays unchanged.
        if (before == '<') out.push_back('\\');
        out.push_back(c);
        break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default:
        if (b < 0x20) {
          if (writer_form) AppendUnicodeEscape(out, b);
        } else if (writer_form && b == 0xC2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80 && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
          // After the lead byte C2 the code point equals the second byte: C2 85 is U+0085. The
          // extra step of i keeps that byte from being written again.
          AppendUnicodeEscape(out, static_cast<unsigned char>(text[i + 1]));  // U+0080 .. U+009F
          ++i;
        } else if (writer_form && b == 0xE2 && i + 2 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80 && static_cast<unsigned char>(text[i + 1]) <= 0x83 &&
                   (static_cast<unsigned char>(text[i + 2]) & 0xC0) == 0x80) {
          // U+2000 .. U+20FF
          const unsigned code = 0x2000u | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
                                (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
          AppendUnicodeEscape(out, code);
          i += 2;
        } else {
          // Other bytes are copied as they are, so the remaining UTF-8 sequences survive byte by
          // byte.
          out.push_back(c);
        }
    }
    before = c;
  }
  out.push_back('"');
}

// Both a std::exception from the value and an absent text leave here as a JSONException; inside
// JSONObject::ToString that ends as nullopt.
std::string OwnText(const JSONString& own) {
  std::optional<std::string> text;
  try {
    text = own.ToJSONString();
  } catch (const std::exception& e) {
    throw JSONException(e.what(), std::current_exception());
  }
  if (!text) throw JSONException("Bad value from toJSONString: ");
  return *text;
}

}  // namespace

std::string JSONObject::Quote(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  AppendQuoted(out, text, false);
  return out;
}

std::string& JSONObject::Quote(std::string_view text, std::string& writer) {
  AppendQuoted(writer, text, true);
  return writer;
}

std::string JSONObject::ValueToString(const JSONValue& value) {
  if (value.IsNullLike()) return "null";
  // Own text is already JSON and goes out unquoted, while plain text reaches the last line and is
  // quoted.
  if (value.IsOwnText()) return OwnText(*value.OwnText());
  if (value.IsInt()) return NumberToString(value.Int());
  if (value.IsBool()) return value.Bool() ? "true" : "false";
  if (value.IsObject()) return value.Object()->ToString().value_or("");
  if (value.IsArray()) return value.Array()->ToString().value_or("");
  return Quote(value.ToString());
}

// An exception thrown while the members are written, such as one from a bad own-text value, gives
// nullopt instead of a partial text.
std::optional<std::string> JSONObject::ToString() const {
  try {
    std::string out = "{";
    bool first = true;
    map_.ForEach([&](const std::string& key, const JSONValue& value) {
      if (!first) out.push_back(',');
      first = false;
      AppendQuoted(out, key, false);
      out.push_back(':');
      if (value.IsText())
        AppendQuoted(out, value.Text(), false);
      else
        out += ValueToString(value);
    });
    out.push_back('}');
    return out;
  } catch (...) {
    return std::nullopt;
  }
}

// Here indent is that of the line the value starts on; nested objects and arrays count the indent
// of their own members from it.
std::string& JSONObject::WriteValue(std::string& writer, const JSONValue& value, int indentFactor, int indent) {
  if (value.IsNullLike()) return writer.append("null");
  if (value.IsObject()) return value.Object()->Write(writer, indentFactor, indent);
  if (value.IsArray()) return value.Array()->Write(writer, indentFactor, indent);
  if (value.IsInt()) return writer.append(NumberToString(value.Int()));
  if (value.IsBool()) return writer.append(value.Bool() ? "true" : "false");
  if (value.IsOwnText()) {
    const std::optional<std::string> text = value.OwnText()->ToJSONString();
    // Unlike in ValueToString, an absent own text is no failure here: the value's text form is
    // written in quotes.
    if (text) return writer.append(*text);
    AppendQuoted(writer, value.ToString(), false);
    return writer;
  }
  if (value.IsText()) return Quote(value.Text(), writer);
  return Quote(value.ToString(), writer);
}

// An empty object is {} and a single member stays on the brace's line. With indentFactor 2 and
// indent 0, members a and b each get a line at indent 2, and the closing brace returns to indent
// 0.
std::string& JSONObject::Write(std::string& writer, int indentFactor, int indent) const {
  writer.push_back('{');
  const int length = Length();
  if (length == 1) {
    map_.ForEach([&](const std::string& key, const JSONValue& value) {
      AppendQuoted(writer, key, false);
      writer.push_back(':');
      if (indentFactor > 0) writer.push_back(' ');
      // No line was started, so the value keeps indent: in a one-member object around a two-member
      // one, the inner members sit one step in, not two.
      WriteValue(writer, value, indentFactor, indent);
    });
  } else if (length > 1) {
    const int inner = indent + indentFactor;
    bool first = true;
    map_.ForEach([&](const std::string& key, const JSONValue& value) {
      if (!first) writer.push_back(',');
      first = false;
      if (indentFactor > 0) writer.push_back('\n');
      Indent(writer, inner);
      AppendQuoted(writer, key, false);
      writer.push_back(':');
      if (indentFactor > 0) writer.push_back(' ');
      WriteValue(writer, value, indentFactor, inner);
    });
    if (indentFactor > 0) writer.push_back('\n');
    Indent(writer, indent);
  }
  writer.push_back('}');
  return writer;
}

std::string& JSONArray::Write(std::string& writer, int indentFactor, int indent) const {
  writer.push_back('[');
  const int length = Length();
  if (length == 1) {
    JSONObject::WriteValue(writer, myArrayList_[0], indentFactor, indent);
  } else if (length > 1) {
    const int inner = indent + indentFactor;
    for (int i = 0; i < length; ++i) {
      if (i > 0) writer.push_back(',');
      if (indentFactor > 0) writer.push_back('\n');
      JSONObject::Indent(writer, inner);
      JSONObject::WriteValue(writer, myArrayList_[static_cast<std::size_t>(i)], indentFactor, inner);
    }
    if (indentFactor > 0) writer.push_back('\n');
    JSONObject::Indent(writer, indent);
  }
  writer.push_back(']');
  return writer;
}

// Goes through Write, so text in the result has the writer-form escapes, unlike members written by
// JSONObject::ToString.
std::optional<std::string> JSONArray::ToString() const {
  try {
    return ToString(0);
  } catch (...) {
    return std::nullopt;
  }
}

// Exceptions from the values reach the caller here; the overload without arguments turns them into
// nullopt.
std::string JSONArray::ToString(int indentFactor) const {
  std::string out;
  Write(out, indentFactor, 0);
  return out;
}
