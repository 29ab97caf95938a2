#pragma once
// The shape every catalogue class shares: one class-wide table, built on first use, read-only
// afterwards, looked up by key parts joined with ":" and listed by whole leading key components.
//
// A record class derives from Catalogue<Record> and provides
//   static constexpr std::string_view kTableName;          its class name, for messages
//   static void FillTable(CatalogueTable<Record>& table);  adds every row, in table order

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "catalogue/catalogue_table.h"

// A key part is a text, or an integer used as its decimal digits.
template <class P>
concept CatalogueKeyPart = std::convertible_to<const P&, std::string_view> ||
    (std::integral<P> && !std::same_as<P, bool> && !std::same_as<P, char> &&
     !std::same_as<P, char8_t> && !std::same_as<P, char16_t> && !std::same_as<P, char32_t> &&
     !std::same_as<P, wchar_t>);

namespace catalogue_keys {

template <class P>
std::string_view PartText(const P& part, std::string_view table) {
  if constexpr (std::is_pointer_v<P>) {
    if (part == nullptr) throw CatalogueError(std::string(table) + ": absent key part");
  }
  return std::string_view(part);
}

template <class P>
void AppendPart(std::string& out, const P& part, std::string_view table) {
  if constexpr (std::convertible_to<const P&, std::string_view>) {
    out += PartText(part, table);
  } else {
    out += std::to_string(part);
  }
}

// The parts joined with ":", nothing before the first or after the last.
template <class... Parts>
std::string Join(std::string_view table, const Parts&... parts) {
  std::string joined;
  bool first = true;
  const auto append = [&](const auto& part) {
    if (!first) joined += ':';
    first = false;
    AppendPart(joined, part, table);
  };
  (append(parts), ...);
  return joined;
}

// True when `key` followed by ":" begins with `prefix` followed by ":", i.e. the prefix covers
// whole leading components of the key.
inline bool HasLeadingComponents(std::string_view key, std::string_view prefix) {
  return key.starts_with(prefix) && (key.size() == prefix.size() || key[prefix.size()] == ':');
}

}  // namespace catalogue_keys

template <class T>
class Catalogue {
 public:
  // The live table, built on the first call.
  static const CatalogueTable<T>& Dic() {
    if (msIsInit) return msData;
    Build();
    return msData;
  }

  // The record whose key is the parts joined with ":", or nullptr.
  template <CatalogueKeyPart First, CatalogueKeyPart... Rest>
  static const T* Tem(const First& first, const Rest&... rest) {
    const CatalogueTable<T>& table = Dic();
    if constexpr (sizeof...(Rest) == 0 && std::convertible_to<const First&, std::string_view>) {
      return table.Find(catalogue_keys::PartText(first, T::kTableName));
    } else {
      return table.Find(catalogue_keys::Join(T::kTableName, first, rest...));
    }
  }

  // A new list of the records whose keys begin with the parts as whole components, in table
  // order; no parts list every record.
  template <CatalogueKeyPart... Parts>
  static std::vector<const T*> Lis(const Parts&... parts) {
    const CatalogueTable<T>& table = Dic();
    std::vector<const T*> found;
    if constexpr (sizeof...(Parts) == 0) {
      found.reserve(table.size());
      for (const T& record : table) found.push_back(&record);
    } else {
      const std::string prefix = catalogue_keys::Join(T::kTableName, parts...);
      for (const T& record : table) {
        if (catalogue_keys::HasLeadingComponents(record.key, prefix)) found.push_back(&record);
      }
    }
    return found;
  }

 private:
  // The table counts as built only once its last row is in: a build that fails part-way is
  // emptied again and the next call tries anew, so no reader ever sees a partial table.
  static void Build() {
    if (msIsBuilding) {
      throw CatalogueError(std::string(T::kTableName) + ": table used while it is being built");
    }
    msIsBuilding = true;
    try {
      T::FillTable(msData);
    } catch (...) {
      msData.Clear();
      msIsBuilding = false;
      throw;
    }
    msIsBuilding = false;
    msIsInit = true;
  }

  inline static CatalogueTable<T> msData{T::kTableName};
  inline static bool msIsInit = false;
  inline static bool msIsBuilding = false;
};
