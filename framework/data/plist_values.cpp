#include "framework/data/plist_values.h"

#include <plist/plist.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>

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

bool Convert(plist_t node, int depth, PlistValue& out, std::string& error) {
  if (depth > kMaxPlistDepth) {
    error = "the property list nests deeper than " + std::to_string(kMaxPlistDepth) + " levels";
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

}  // namespace

std::optional<PlistValue> ParsePlist(std::string_view bytes, std::string* error) {
  std::string why;
  std::optional<PlistValue> result;
  if (bytes.empty() || bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
    why = bytes.empty() ? "the property list is empty" : "the property list is too large";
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
