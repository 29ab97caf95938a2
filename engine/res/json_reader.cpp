#include "engine/res/json_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <stdexcept>

#include "engine/core/log_excerpt.h"
#include "engine/core/nesting.h"

namespace eng {

// Escapes character by character, so the '~' of an inserted escape is not escaped again: key
// "a/b~c" appends "/a~1b~0c".
JsonPointer JsonPointer::operator/(std::string_view key) const {
  JsonPointer out;
  out.text_.reserve(text_.size() + key.size() + 1);
  out.text_ = text_;
  out.text_ += '/';
  for (char c : key) {
    if (c == '~')
      out.text_ += "~0";
    else if (c == '/')
      out.text_ += "~1";
    else
      out.text_ += c;
  }
  return out;
}

JsonPointer JsonPointer::operator/(std::size_t index) const {
  JsonPointer out;
  out.text_ = text_ + '/' + std::to_string(index);
  return out;
}

namespace {

// What JsonMemory counts for a text (strings longer than the short-string buffer own a block),
// for an object's member besides its value (a tree node with its key), and for an array's
// block besides what its elements hold.
std::size_t TextMemory(const std::string& s) { return sizeof(std::string) + (s.size() > 15 ? s.capacity() + 1 : 0); }
std::size_t MemberMemory(const std::string& key) { return 32 + TextMemory(key) + sizeof(nlohmann::json); }
std::size_t ArrayBlockMemory(const nlohmann::json::array_t& array) {
  return sizeof(nlohmann::json::array_t) + array.capacity() * sizeof(nlohmann::json);
}

// Builds a document from the parser's events as the library's own parse does, refusing one
// that nests deeper than kMaxJsonNesting as it goes: the documents are copied and printed by
// recursion, and a depth counted here spares a pass over the bytes before the parse. It also
// counts what JsonMemory would count for the document, from the values as they are placed,
// sparing a walk of the whole document afterwards.
class DocumentBuilder {
 public:
  using json = nlohmann::json;
  explicit DocumentBuilder(json& root) : root_(root) {}

  bool null() { return Add(nullptr); }
  bool boolean(bool v) { return Add(v); }
  bool number_integer(json::number_integer_t v) { return Add(v); }
  bool number_unsigned(json::number_unsigned_t v) { return Add(v); }
  bool number_float(json::number_float_t v, const json::string_t&) { return Add(v); }
  bool string(json::string_t& v) { return Add(v); }
  bool binary(json::binary_t& v) { return Add(json::binary(std::move(v))); }
  bool start_object(std::size_t) { return Open(json::value_t::object); }
  bool key(json::string_t& k) {
    auto [it, added] = open_.back()->get_ref<json::object_t&>().try_emplace(k);
    if (added)
      memory_ += MemberMemory(it->first);
    else
      memory_ -= JsonMemory(it->second);  // a repeated key: the last value holds
    member_ = &it->second;
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(json::value_t::array); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t, const std::string&, const json::exception& e) {
    // A syntax error is the file's fault here; a number out of range leaves the parse as the
    // library's parse would have thrown it.
    if (dynamic_cast<const json::parse_error*>(&e))
      error_ = e.what();
    else if (auto* range = dynamic_cast<const json::out_of_range*>(&e))
      thrown_ = std::make_exception_ptr(*range);
    else
      thrown_ = std::make_exception_ptr(std::runtime_error(e.what()));
    return false;
  }

  bool TooDeep() const { return too_deep_; }
  // JsonMemory of the document built so far (its open arrays' blocks not yet counted).
  std::size_t Memory() const { return memory_; }
  const std::string& Error() const { return error_; }
  const std::exception_ptr& Thrown() const { return thrown_; }

 private:
  template <class V>
  bool Add(V&& v) {
    memory_ += JsonMemory(*Place(std::forward<V>(v)));  // a scalar: no walk
    return true;
  }
  template <class V>
  json* Place(V&& v) {
    if (open_.empty()) return &(root_ = json(std::forward<V>(v)));
    json& parent = *open_.back();
    if (parent.is_array()) return &parent.get_ref<json::array_t&>().emplace_back(std::forward<V>(v));
    *member_ = json(std::forward<V>(v));
    return member_;
  }
  bool Open(json::value_t type) {
    if (open_.size() >= static_cast<std::size_t>(kMaxJsonNesting)) {
      too_deep_ = true;
      return false;
    }
    open_.push_back(Place(type));
    if (type == json::value_t::object) memory_ += sizeof(json::object_t);
    return true;
  }
  bool Close() {
    // An array's block is final once it is closed.
    if (const json* done = open_.back(); done->is_array())
      memory_ += ArrayBlockMemory(done->get_ref<const json::array_t&>());
    open_.pop_back();
    return true;
  }

  json& root_;
  std::vector<json*> open_;  // the arrays and objects being filled, outermost first
  json* member_ = nullptr;   // the member of the innermost object whose key came last
  std::string error_;
  std::exception_ptr thrown_;
  bool too_deep_ = false;
  std::size_t memory_ = 0;
};

// What the pass below does with a byte outside texts.
enum class Byte : unsigned char { kCopy, kLayout, kQuote };

constexpr std::array<Byte, 256> kBytes = [] {
  std::array<Byte, 256> bytes{};
  for (unsigned char c : {' ', '\n', '\r', '\t'}) bytes[c] = Byte::kLayout;
  bytes[static_cast<unsigned char>('"')] = Byte::kQuote;
  return bytes;
}();

// Whether a byte can end or begin a number or a word (true, false, null, or text that is not
// JSON): two of them apart are two tokens, together one.
bool JoinsTokens(char c) {
  switch (c) {
    case '{': case '}': case '[': case ']': case ',': case ':': case '"': return false;
    default: return true;
  }
}

// The bytes without the whitespace between tokens, which the parser reads a byte at a time at
// a cost far above this pass: a space stays where two tokens would otherwise join, and where
// the text begins (so that a byte order mark after it is not taken for one). Texts are copied
// as they stand. A text that parses so parses as it stands, to the same document.
std::string WithoutLayout(std::string_view bytes) {
  std::string out(bytes.size(), '\0');  // never longer: a space stands for one or more bytes
  char* const begin = out.data();
  char* w = begin;
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  bool gap = false;
  while (p != end) {
    const char c = *p++;
    const Byte kind = kBytes[static_cast<unsigned char>(c)];
    if (kind == Byte::kLayout) {
      // A line's indentation is a run: passed in a loop of its own.
      while (p != end && kBytes[static_cast<unsigned char>(*p)] == Byte::kLayout) ++p;
      gap = true;
      continue;
    }
    if (gap && (w == begin || (JoinsTokens(w[-1]) && JoinsTokens(c)))) *w++ = ' ';
    gap = false;
    *w++ = c;
    if (kind != Byte::kQuote) continue;
    for (;;) {  // through the closing quote: the first one after an even run of backslashes
      const auto* quote = static_cast<const char*>(std::memchr(p, '"', static_cast<std::size_t>(end - p)));
      const char* stop = quote ? quote + 1 : end;
      std::memcpy(w, p, static_cast<std::size_t>(stop - p));
      w += stop - p;
      const char* from = p;
      p = stop;
      if (!quote) break;
      const char* run = quote;
      while (run != from && run[-1] == '\\') --run;
      if ((quote - run) % 2 == 0) break;
    }
  }
  out.resize(static_cast<std::size_t>(w - begin));
  return out;
}

}  // namespace

std::optional<nlohmann::json> ParseJson(std::string_view bytes, const FileFaults& out, std::size_t* memory) {
  {
    const std::string compact = WithoutLayout(bytes);
    nlohmann::json document;
    DocumentBuilder builder(document);
    if (nlohmann::json::sax_parse(compact.begin(), compact.end(), &builder)) {
      if (memory) *memory = builder.Memory();
      return document;
    }
  }
  // A file refused is parsed as it stands, for faults that name its own lines and columns.
  nlohmann::json document;
  DocumentBuilder builder(document);
  if (nlohmann::json::sax_parse(bytes.begin(), bytes.end(), &builder)) {
    if (memory) *memory = builder.Memory();
    return document;
  }
  // A document too deep is that fault, wherever its syntax fails.
  if (builder.TooDeep() || JsonNesting(bytes) > kMaxJsonNesting) {
    out.Add(JsonPointer(), "arrays and objects nest deeper than " + std::to_string(kMaxJsonNesting) + " levels");
    return std::nullopt;
  }
  if (builder.Thrown()) std::rethrow_exception(builder.Thrown());
  // Drop the library's "[json.exception.parse_error.101] " tag; keep line and column.
  std::string text = builder.Error();
  if (auto close = text.find("] "); text.rfind("[json.exception", 0) == 0 && close != std::string::npos)
    text.erase(0, close + 2);
  out.Add(JsonPointer(), "not valid JSON: " + LogExcerpt(text));
  return std::nullopt;
}

std::size_t JsonMemory(const nlohmann::json& value) {
  // Heap beyond the value itself: the container it points to and what that holds.
  switch (value.type()) {
    case nlohmann::json::value_t::object: {
      std::size_t n = sizeof(nlohmann::json::object_t);
      for (const auto& [key, member] : value.get_ref<const nlohmann::json::object_t&>())
        n += MemberMemory(key) + JsonMemory(member);
      return n;
    }
    case nlohmann::json::value_t::array: {
      const auto& array = value.get_ref<const nlohmann::json::array_t&>();
      std::size_t n = ArrayBlockMemory(array);
      for (const nlohmann::json& element : array) n += JsonMemory(element);
      return n;
    }
    case nlohmann::json::value_t::string: return TextMemory(value.get_ref<const std::string&>());
    case nlohmann::json::value_t::binary: return sizeof(nlohmann::json::binary_t) + value.get_binary().capacity();
    default: return 0;
  }
}

JsonObjectReader::JsonObjectReader(const nlohmann::json& value, JsonPointer at, const FileFaults& out,
                                   const char* what)
    : at_(std::move(at)), out_(out), what_(what) {
  // A value that is not an object gives this one fault and no members, so later Find calls return
  // nullptr.
  if (!value.is_object()) {
    out_.Add(at_, std::string("expected ") + what + " (a JSON object)");
    return;
  }
  object_ = &value;
  // The first kInline members need no allocation; the rest fit this reserve exactly.
  if (value.size() > kInline) more_.reserve(value.size() - kInline);
  for (auto it = value.begin(); it != value.end(); ++it) {
    Member m{it.key(), &it.value(), false};
    if (count_ < kInline)
      inline_[count_++] = m;
    else
      more_.push_back(m);
  }
}

JsonObjectReader::Member* JsonObjectReader::FindMember(std::string_view key) {
  // The first characters tell most keys of the same size apart without a call to compare.
  auto same = [key](std::string_view k) { return k.size() == key.size() && (k.empty() || k[0] == key[0]) && k == key; };
  for (std::size_t i = 0; i < count_; ++i)
    if (same(inline_[i].key)) return &inline_[i];
  for (Member& m : more_)
    if (same(m.key)) return &m;
  return nullptr;
}

// A member holding JSON null is still found: the result is nullptr only when the key is absent.
const nlohmann::json* JsonObjectReader::Find(std::string_view key) {
  Member* m = FindMember(key);
  if (!m) return nullptr;
  m->asked = true;
  return m->value;
}

const nlohmann::json* JsonObjectReader::Require(std::string_view key) {
  const nlohmann::json* j = Find(key);
  // The fault sits at the object, as a missing member has no place of its own. The object_ test
  // avoids a second fault for a value the constructor already rejected.
  if (!j && object_) out_.Add(at_, std::string(what_) + " lacks \"" + std::string(key) + "\"");
  return j;
}

std::size_t JsonObjectReader::UnreadCount() const {
  std::size_t n = 0;
  ForEachUnread([&](std::string_view, const nlohmann::json&) { ++n; });
  return n;
}

void JsonObjectReader::RejectUnknown() {
  ForEachUnread([&](std::string_view key, const nlohmann::json&) {
    out_.Add(At(key), std::string(what_) + " has no member \"" + std::string(key) + "\"");
  });
}

}  // namespace eng
