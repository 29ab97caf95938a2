#pragma once
// Paths of the bundle files: below the data folder, and in addresses.

#include <optional>
#include <string>
#include <string_view>

// The data folder combined with a manifest path, resolved and checked to lie below the bundle
// root; none (logged) when it does not or there is no file service.
std::optional<std::string> PersistentPathOf(std::string_view key);
// Writes the bytes atomically, making the file's folder when missing; false (logged) on failure.
bool WriteBundleFile(const std::string& path, std::string_view bytes);
// Each byte outside A-Z a-z 0-9 - . _ ~ / as %XX.
std::string PercentEncodePath(std::string_view path);
