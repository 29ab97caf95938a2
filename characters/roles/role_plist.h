#pragma once
// The dress-state file "role.plist": an XML property list (1.0, UTF-8, tab-indented, the
// standard document type) whose root dictionary holds, in this order, "RoleKey" and then
// slots in slot order: a worn dress slot as a string (its current key), a make-up slot with
// images as an array of the canvas names whose images sit beside the file. A slot left out
// is at its default.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "framework/data/plist_values.h"

using RolePlistValue = std::variant<std::string, std::vector<std::string>>;
using RolePlistEntries = std::vector<std::pair<std::string, RolePlistValue>>;

// The file's text for the entries, in their order.
std::string RolePlistText(const RolePlistEntries& entries);

// The root dictionary of the file at `path`; none, with an error naming the file and why,
// when it is missing, unreadable, larger than kMaxRolePlistBytes, not a property list or its
// root is not a dictionary. The reader resolves no document type or entity outside the text.
std::optional<PlistValue> ReadRolePlist(const std::string& path);

// A dress state takes a few kilobytes; a larger file is no dress state of ours.
inline constexpr std::uintmax_t kMaxRolePlistBytes = 4u << 20;
