/*
 * Holds the parts of the XML record form that do not depend on the record type: turning single
 * values into element text and back, and building, printing and parsing the document around them.
 * On writing, NewDocument makes the root, the codecs fill it through SetText and DocumentText
 * prints it. On reading, ParseDocument checks the root and the number and flag codecs call the
 * Read functions, which trim the text first. Bad input leaves through Fail as an XmlRecordError.
 */
#include "framework/data/xml_record.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/math/float_text.h"

namespace xml_detail {
namespace {

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

// Must not return, since ReadBool ends in this call without a value. The codecs extend `where`
// level by level, which gives texts like: memory: InnerType/time: "x" is not a number.
void Fail(const std::string& where, const std::string& what) { throw XmlRecordError(where + ": " + what); }

std::string Trimmed(const pugi::xml_node& element) {
  std::string_view s = element.child_value();
  while (!s.empty() && IsXmlSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsXmlSpace(s.back())) s.remove_suffix(1);
  return std::string(s);
}

void SetText(pugi::xml_node element, const std::string& text) {
  // An empty text stays an empty element (<location />) rather than an empty text node.
  if (!text.empty()) element.text().set(text.c_str());
}

std::string WriteInt(long long value) { return std::to_string(value); }

long long ReadInt(const pugi::xml_node& element, const std::string& where, long long min, long long max) {
  const std::string text = Trimmed(element);
  std::string_view digits = text;
  // from_chars takes a minus but no plus, so " +12 " is trimmed to "+12" and then read from "12".
  if (digits.starts_with('+')) digits.remove_prefix(1);
  long long value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The end test refuses leftovers: "12.5" stops at the point.
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
    Fail(where, Quoted(text) + " is not a whole number");
  // For an int, 3000000000 fits the long long and fails here; a number too big for long long is
  // already refused above as not whole.
  if (value < min || value > max) Fail(where, Quoted(text) + " is out of range");
  return value;
}

// XML Schema spells the special values INF, -INF and NaN.
std::string WriteFloat(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  return eng::FloatToText(value);
}

float ReadFloat(const pugi::xml_node& element, const std::string& where) {
  const std::string text = Trimmed(element);
  if (text == "INF") return INFINITY;
  if (text == "-INF") return -INFINITY;
  if (text == "NaN") return NAN;
  // A finite number ends in a digit or a point, so a last letter marks a word. The special values
  // are accepted in the XML spelling alone, matched above.
  const bool word = !text.empty() && std::isalpha(static_cast<unsigned char>(text.back()));  // "inf", "nan"
  const std::optional<float> value = word ? std::nullopt : eng::ParseFloat(text);
  if (!value) Fail(where, Quoted(text) + " is not a number");
  return *value;
}

std::string WriteDouble(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  // The shortest form that reads back needs at most 24 characters, so the buffer suffices and ec
  // needs no test.
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}

double ReadDouble(const pugi::xml_node& element, const std::string& where) {
  const std::string text = Trimmed(element);
  if (text == "INF") return HUGE_VAL;
  if (text == "-INF") return -HUGE_VAL;
  if (text == "NaN") return NAN;
  std::string_view digits = text;
  if (digits.starts_with('+')) digits.remove_prefix(1);
  double value = 0;
  const auto [end, ec] =
      std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::general);
  // from_chars also accepts "inf" and "nan", so these get past the end test and are refused by
  // value.
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || std::isinf(value) ||
      std::isnan(value))
    Fail(where, Quoted(text) + " is not a number");
  return value;
}

bool ReadBool(const pugi::xml_node& element, const std::string& where) {
  const std::string text = Trimmed(element);
  if (text == "true" || text == "1") return true;
  if (text == "false" || text == "0") return false;
  Fail(where, Quoted(text) + " is not true or false");
}

std::string ListName(const std::string& item) {
  std::string name = item;
  // toupper is defined only for unsigned char values and EOF, hence the cast. A list of int lists
  // is named in two passes: ArrayOfInt, then ArrayOfArrayOfInt.
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return "ArrayOf" + name;
}

// The returned node is a handle into doc, so doc must outlive it. The declaration is appended
// first because XML allows it only at the start.
pugi::xml_node NewDocument(pugi::xml_document& doc, const char* root_name) {
  pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "utf-8";
  pugi::xml_node root = doc.append_child(root_name);
  root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
  root.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
  return root;
}

std::string DocumentText(const pugi::xml_document& doc) {
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
  return out.str();
}

// load_buffer copies the text, so only doc has to outlive the returned root. Empty text counts as
// a parse failure.
pugi::xml_node ParseDocument(pugi::xml_document& doc, std::string_view text, const char* root_name,
                             std::string_view source) {
  // A lone white-space text is kept, so a text member of spaces reads back as it was written.
  const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(),
                                                        pugi::parse_default | pugi::parse_ws_pcdata_single,
                                                        pugi::encoding_utf8);
  const std::string where(source);
  if (!parsed)
    Fail(where, std::string("not a well-formed XML document (") + parsed.description() + " at offset " +
                    std::to_string(parsed.offset) + ")");
  const pugi::xml_node root = doc.document_element();
  if (std::string_view(root.name()) != root_name)
    Fail(where, "the document holds <" + std::string(root.name()) + ">, not <" + root_name + ">");
  return root;
}

}  // namespace xml_detail
