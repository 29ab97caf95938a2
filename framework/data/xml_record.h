#pragma once
// Plain records as XML documents, in the form the stored records keep:
//
//   <?xml version="1.0" encoding="utf-8"?>
//   <SavedType xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"
//              xmlns:xsd="http://www.w3.org/2001/XMLSchema">
//     <orderList>
//       <int>3</int>
//     </orderList>
//   </SavedType>
//
// A record names its type and lists its members once, in declaration order (the same list
// its other forms use, record_members.h):
//
//   struct InnerType {
//     float time = 0;
//     std::string location;
//     static const char* XmlTypeName() { return "InnerType"; }
//     static auto RecordMembers() {
//       return std::make_tuple(RecordMember("time", &InnerType::time), RecordMember("location", &InnerType::location));
//     }
//   };
//
// Each member is a child element named after it; a list holds one element per item, named
// after the item's type ("int", "float", "double", "boolean", "string", or the record's
// name); numbers use the invariant text form (floats the shortest that reads back), flags
// "true"/"false"; an optional text that is none is left out. Reading maps elements back by
// name, skips elements the record does not know and leaves members without an element at
// their initial values. A document that does not fit throws XmlRecordError naming the source
// and the element.

#include <pugixml.hpp>

#include <concepts>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "framework/data/record_members.h"

class XmlRecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class R>
concept XmlRecord = requires {
  { R::XmlTypeName() } -> std::convertible_to<std::string_view>;
  R::RecordMembers();
};

// How one kind of value is written into, and read from, its element. `where` names the
// element for error texts.
template <class T>
struct XmlCodec;

namespace xml_detail {

[[noreturn]] void Fail(const std::string& where, const std::string& what);
std::string Trimmed(const pugi::xml_node& element);
void SetText(pugi::xml_node element, const std::string& text);

std::string WriteInt(long long value);
long long ReadInt(const pugi::xml_node& element, const std::string& where, long long min, long long max);
std::string WriteFloat(float value);
float ReadFloat(const pugi::xml_node& element, const std::string& where);
std::string WriteDouble(double value);
double ReadDouble(const pugi::xml_node& element, const std::string& where);
bool ReadBool(const pugi::xml_node& element, const std::string& where);

// "int" -> "ArrayOfInt".
std::string ListName(const std::string& item);

// The document with the declaration and the root element (namespace declarations included).
pugi::xml_node NewDocument(pugi::xml_document& doc, const char* root_name);
std::string DocumentText(const pugi::xml_document& doc);
// The root element named `root_name`; throws XmlRecordError naming `source` otherwise.
pugi::xml_node ParseDocument(pugi::xml_document& doc, std::string_view text, const char* root_name,
                             std::string_view source);

}  // namespace xml_detail

template <>
struct XmlCodec<int> {
  static std::string ItemName() { return "int"; }
  static bool Present(int) { return true; }
  static void Write(pugi::xml_node e, int v) { xml_detail::SetText(e, xml_detail::WriteInt(v)); }
  static void Read(const pugi::xml_node& e, int& out, const std::string& where) {
    out = static_cast<int>(xml_detail::ReadInt(e, where, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  }
};

template <>
struct XmlCodec<float> {
  static std::string ItemName() { return "float"; }
  static bool Present(float) { return true; }
  static void Write(pugi::xml_node e, float v) { xml_detail::SetText(e, xml_detail::WriteFloat(v)); }
  static void Read(const pugi::xml_node& e, float& out, const std::string& where) {
    out = xml_detail::ReadFloat(e, where);
  }
};

template <>
struct XmlCodec<double> {
  static std::string ItemName() { return "double"; }
  static bool Present(double) { return true; }
  static void Write(pugi::xml_node e, double v) { xml_detail::SetText(e, xml_detail::WriteDouble(v)); }
  static void Read(const pugi::xml_node& e, double& out, const std::string& where) {
    out = xml_detail::ReadDouble(e, where);
  }
};

template <>
struct XmlCodec<bool> {
  static std::string ItemName() { return "boolean"; }
  static bool Present(bool) { return true; }
  static void Write(pugi::xml_node e, bool v) { xml_detail::SetText(e, v ? "true" : "false"); }
  static void Read(const pugi::xml_node& e, bool& out, const std::string& where) {
    out = xml_detail::ReadBool(e, where);
  }
};

template <>
struct XmlCodec<std::string> {
  static std::string ItemName() { return "string"; }
  static bool Present(const std::string&) { return true; }
  static void Write(pugi::xml_node e, const std::string& v) { xml_detail::SetText(e, v); }
  static void Read(const pugi::xml_node& e, std::string& out, const std::string&) { out = e.child_value(); }
};

// A text that may be none: none is left out of the document.
template <>
struct XmlCodec<std::optional<std::string>> {
  static std::string ItemName() { return "string"; }
  static bool Present(const std::optional<std::string>& v) { return v.has_value(); }
  static void Write(pugi::xml_node e, const std::optional<std::string>& v) { xml_detail::SetText(e, *v); }
  static void Read(const pugi::xml_node& e, std::optional<std::string>& out, const std::string&) {
    out = e.child_value();
  }
};

template <class T>
struct XmlCodec<std::vector<T>> {
  static std::string ItemName() { return xml_detail::ListName(XmlCodec<T>::ItemName()); }
  static bool Present(const std::vector<T>&) { return true; }
  static void Write(pugi::xml_node e, const std::vector<T>& list) {
    const std::string item = XmlCodec<T>::ItemName();
    for (const T& v : list)
      if (XmlCodec<T>::Present(v)) XmlCodec<T>::Write(e.append_child(item.c_str()), v);
  }
  // The list becomes exactly the items the element holds.
  static void Read(const pugi::xml_node& e, std::vector<T>& out, const std::string& where) {
    const std::string item = XmlCodec<T>::ItemName();
    out.clear();
    for (pugi::xml_node child : e.children(item.c_str())) {
      T v{};
      XmlCodec<T>::Read(child, v, where + "/" + item + "[" + std::to_string(out.size()) + "]");
      out.push_back(std::move(v));
    }
  }
};

template <XmlRecord R>
struct XmlCodec<R> {
  static std::string ItemName() { return R::XmlTypeName(); }
  static bool Present(const R&) { return true; }
  static void Write(pugi::xml_node e, const R& record) {
    std::apply([&](const auto&... m) { (WriteMember(e, m.name, record.*(m.member)), ...); }, R::RecordMembers());
  }
  static void Read(const pugi::xml_node& e, R& out, const std::string& where) {
    std::apply([&](const auto&... m) { (ReadMember(e, m.name, out.*(m.member), where), ...); }, R::RecordMembers());
  }

 private:
  template <class F>
  static void WriteMember(pugi::xml_node e, const char* name, const F& value) {
    if (XmlCodec<F>::Present(value)) XmlCodec<F>::Write(e.append_child(name), value);
  }
  template <class F>
  static void ReadMember(const pugi::xml_node& e, const char* name, F& value, const std::string& where) {
    if (pugi::xml_node child = e.child(name)) XmlCodec<F>::Read(child, value, where + "/" + name);
  }
};

// The record's XML document as text.
template <XmlRecord R>
std::string XmlRecordText(const R& record) {
  pugi::xml_document doc;
  XmlCodec<R>::Write(xml_detail::NewDocument(doc, R::XmlTypeName()), record);
  return xml_detail::DocumentText(doc);
}

// The record read from a document; `source` (a file, "memory") names it in errors.
template <XmlRecord R>
R XmlRecordFromText(std::string_view text, std::string_view source) {
  pugi::xml_document doc;
  const pugi::xml_node root = xml_detail::ParseDocument(doc, text, R::XmlTypeName(), source);
  R record{};
  XmlCodec<R>::Read(root, record, std::string(source) + ": " + R::XmlTypeName());
  return record;
}
