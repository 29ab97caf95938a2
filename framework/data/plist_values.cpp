#include "framework/data/plist_values.h"

#include <plist/plist.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/nesting.h"

namespace {

struct PlistFree {
  void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<std::remove_pointer_t<plist_t>, PlistFree>;

std::string DateText(std::int32_t seconds_since_2001) {
  using namespace std::chrono;
  constexpr std::int64_t kUnixSecondsAt2001 = 978307200;
  const sys_seconds at{seconds(kUnixSecondsAt2001 + seconds_since_2001)};
  const auto day = floor<days>(at);
  const year_month_day ymd(day);
  const hh_mm_ss<seconds> time(at - day);
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return buffer;
}

std::string DepthFault() { return "the property list nests deeper than " + std::to_string(kMaxPlistDepth) + " levels"; }

bool Convert(plist_t node, int depth, PlistValue& out, std::string& error) {
  if (depth > kMaxPlistDepth) {
    error = DepthFault();
    return false;
  }
  switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
      std::uint8_t value = 0;
      plist_get_bool_val(node, &value);
      out = value != 0;
      return true;
    }
    case PLIST_UINT: {
      std::uint64_t value = 0;
      plist_get_uint_val(node, &value);
      // Negative integers arrive in two's complement.
      out = static_cast<std::int64_t>(value);
      return true;
    }
    case PLIST_REAL: {
      double value = 0;
      plist_get_real_val(node, &value);
      out = value;
      return true;
    }
    case PLIST_STRING: {
      std::uint64_t length = 0;
      const char* text = plist_get_string_ptr(node, &length);
      out = text ? std::string(text, static_cast<std::size_t>(length)) : std::string();
      return true;
    }
    case PLIST_DATA: {
      std::uint64_t length = 0;
      const char* data = plist_get_data_ptr(node, &length);
      std::vector<std::uint8_t> bytes;
      if (data) bytes.assign(data, data + length);
      out = PlistValue::binary(std::move(bytes));
      return true;
    }
    case PLIST_DATE: {
      std::int32_t seconds = 0, microseconds = 0;
      plist_get_date_val(node, &seconds, &microseconds);
      out = DateText(seconds);
      return true;
    }
    case PLIST_UID: {
      std::uint64_t value = 0;
      plist_get_uid_val(node, &value);
      out = value;
      return true;
    }
    case PLIST_ARRAY: {
      out = PlistValue::array();
      const std::uint32_t count = plist_array_get_size(node);
      for (std::uint32_t i = 0; i < count; ++i) {
        PlistValue item;
        if (!Convert(plist_array_get_item(node, i), depth + 1, item, error)) return false;
        out.push_back(std::move(item));
      }
      return true;
    }
    case PLIST_DICT: {
      out = PlistValue::object();
      plist_dict_iter it = nullptr;
      plist_dict_new_iter(node, &it);
      bool ok = true;
      while (it && ok) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(node, it, &key, &value);
        if (!value) {
          std::free(key);
          break;
        }
        PlistValue item;
        ok = Convert(value, depth + 1, item, error);
        if (ok) out[key ? std::string(key) : std::string()] = std::move(item);
        std::free(key);
      }
      std::free(it);
      return ok;
    }
    default:
      error = "the property list holds a value of an unknown kind";
      return false;
  }
}

// Whether a binary list nests at most `max_depth` containers deep and holds at most
// `max_values` values once read, measured on its object table as libplist reads it: an array,
// set or dictionary holds the objects its references name, and libplist reads an object again
// for every reference to it, so a few hundred bytes of shared references could stand for
// billions of values. A reference loop is never within, nor a container whose size cannot be
// read; another object that cannot be read counts as a single value (libplist refuses it).
bool BinaryWithin(std::string_view bytes, int max_depth, std::uint64_t max_values) {
  constexpr std::size_t kTrailer = 32;
  if (bytes.size() < 8 + kTrailer) return true;
  auto number = [&](std::size_t at, std::size_t width, std::uint64_t& out) {
    if (width == 0 || width > 8 || at > bytes.size() || bytes.size() - at < width) return false;
    out = 0;
    for (std::size_t i = 0; i < width; ++i) out = out << 8 | static_cast<unsigned char>(bytes[at + i]);
    return true;
  };
  const std::size_t trailer = bytes.size() - kTrailer;
  const std::size_t offset_width = static_cast<unsigned char>(bytes[trailer + 6]);
  const std::size_t ref_width = static_cast<unsigned char>(bytes[trailer + 7]);
  std::uint64_t count = 0, top = 0, table = 0;
  if (!number(trailer + 8, 8, count) || !number(trailer + 16, 8, top) || !number(trailer + 24, 8, table) ||
      offset_width == 0 || offset_width > 8 || ref_width == 0 || ref_width > 8 || top >= count ||
      table > trailer || count > (trailer - table) / offset_width)
    return true;
  struct Container {
    std::size_t refs = 0;    // where its references start
    std::uint64_t size = 0;  // how many
  };
  enum class Object { kLeaf, kContainer, kBad };
  auto read = [&](std::uint64_t object, Container& out) {
    std::uint64_t at = 0;
    if (!number(static_cast<std::size_t>(table + object * offset_width), offset_width, at) || at >= trailer)
      return Object::kLeaf;
    const auto marker = static_cast<unsigned char>(bytes[at]);
    const unsigned kind = marker >> 4;
    if (kind != 0xA && kind != 0xC && kind != 0xD) return Object::kLeaf;
    std::uint64_t size = marker & 0xF;
    std::size_t refs = static_cast<std::size_t>(at) + 1;
    if (size == 0xF) {  // the size follows as an integer object of 1, 2, 4 or 8 bytes
      const unsigned size_marker = refs < trailer ? static_cast<unsigned char>(bytes[refs]) : 0;
      if ((size_marker >> 4) != 0x1 || (size_marker & 0xF) > 3) return Object::kBad;
      const std::size_t width = std::size_t{1} << (size_marker & 0xF);
      if (!number(refs + 1, width, size)) return Object::kBad;
      refs += 1 + width;
    }
    const std::uint64_t per_item = kind == 0xD ? 2 * ref_width : ref_width;  // keys, then values
    if (refs > trailer || size > (trailer - refs) / per_item) return Object::kBad;
    out = {refs, kind == 0xD ? 2 * size : size};
    return Object::kContainer;
  };
  enum : std::uint8_t { kNew, kOpen, kDone };
  struct Shape {
    int depth = 0;             // containers on the longest path down, this one included
    std::uint64_t values = 1;  // this one and all below, each reference read anew
  };
  std::vector<std::uint8_t> state(static_cast<std::size_t>(count), kNew);
  std::vector<Shape> shape(static_cast<std::size_t>(count));  // of a done object
  struct Frame {
    std::uint64_t object;
    Container items;
    std::uint64_t next = 0;
  };
  std::vector<Frame> path;
  // False for a container that cannot be read.
  auto enter = [&](std::uint64_t object) {
    Container items;
    const Object kind = read(object, items);
    if (kind == Object::kContainer) {
      state[object] = kOpen;
      shape[object].depth = 1;
      path.push_back({object, items});
    } else {
      state[object] = kDone;
    }
    return kind != Object::kBad;
  };
  // Adds a done child's shape to its parent's; false once past a limit.
  auto add = [&](Shape& parent, const Shape& child) {
    parent.depth = std::max(parent.depth, child.depth + 1);
    parent.values += std::min(child.values, max_values + 1);
    return parent.depth <= max_depth && parent.values <= max_values;
  };
  if (!enter(top)) return false;
  while (!path.empty()) {
    if (static_cast<int>(path.size()) > max_depth) return false;
    Frame& frame = path.back();
    if (frame.next == frame.items.size) {
      state[frame.object] = kDone;
      const Shape done = shape[frame.object];
      path.pop_back();
      if (!path.empty() && !add(shape[path.back().object], done)) return false;
      continue;
    }
    std::uint64_t child = 0;
    number(frame.items.refs + static_cast<std::size_t>(frame.next++) * ref_width, ref_width, child);
    if (child >= count) continue;
    if (state[child] == kOpen) return false;
    if (state[child] == kDone) {
      if (!add(shape[frame.object], shape[child])) return false;
    } else if (!enter(child)) {
      return false;
    }
  }
  return shape[top].depth <= max_depth && shape[top].values <= max_values;
}

// libplist 2.2 aborts (an assertion) when it hands out a dictionary key that holds a NUL,
// which only its binary reader lets in. A binary list is therefore read through its XML
// form, whose writer ends such a key at the NUL and whose reader refuses NULs outright.
PlistPtr ReadTree(std::string_view bytes) {
  const auto length = static_cast<std::uint32_t>(bytes.size());
  plist_t raw = nullptr;
  if (!plist_is_binary(bytes.data(), length)) {
    plist_from_xml(bytes.data(), length, &raw);
    return PlistPtr(raw);
  }
  plist_from_bin(bytes.data(), length, &raw);
  const PlistPtr binary(raw);
  if (!binary) return nullptr;
  char* xml = nullptr;
  std::uint32_t xml_length = 0;
  plist_to_xml(binary.get(), &xml, &xml_length);
  if (!xml) return nullptr;
  raw = nullptr;
  plist_from_xml(xml, xml_length, &raw);
  plist_to_xml_free(xml);
  return PlistPtr(raw);
}

// Measured on the bytes: libplist reads a binary list and frees every tree by recursion, so a
// deep one must never reach it, nor a binary one that reads as more values than any list of
// ours holds. The exact depth limit is Convert's; these allow for the XML form's <plist>
// element and leaf elements.
bool TooLarge(std::string_view bytes) {
  if (plist_is_binary(bytes.data(), static_cast<std::uint32_t>(bytes.size())))
    return !BinaryWithin(bytes, kMaxPlistDepth + 1, kMaxPlistValues);
  return eng::XmlNesting(bytes) > kMaxPlistDepth + 3;
}

}  // namespace

std::optional<PlistValue> ParsePlist(std::string_view bytes, std::string* error) {
  std::string why;
  std::optional<PlistValue> result;
  if (bytes.empty() || bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
    why = bytes.empty() ? "the property list is empty" : "the property list is too large";
  } else if (TooLarge(bytes)) {
    why = DepthFault() + " or holds more than " + std::to_string(kMaxPlistValues) + " values";
  } else {
    PlistPtr root = ReadTree(bytes);
    PlistValue value;
    if (!root)
      why = "the text is not a property list";
    else if (Convert(root.get(), 0, value, why))
      result = std::move(value);
  }
  if (!result && error) *error = why;
  return result;
}
