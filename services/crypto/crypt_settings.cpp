/*
 * Turns the JSON text of the settings asset into a CryptSettings. FromSettingsText starts from a
 * default object and lets one reader per member overwrite what the text supplies. The first reader
 * that refuses its value logs the reason through Fault, and the whole object is dropped, so
 * callers get complete settings or none.
 */
#include "services/crypto/crypt_settings.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace {

using nlohmann::json;

// Returns false so that a reader can log and fail in one statement.
bool Fault(std::string_view path, const std::string& what) {
  eng::LogError("Settings asset " + std::string(path) + ": " + what);
  return false;
}

// Key texts are never echoed into the log.
bool ReadText(const json& root, const char* name, std::string& out, std::string_view path) {
  const auto it = root.find(name);
  if (it == root.end()) return true;
  // An explicit null is refused too; leaving the member out is the way to keep the default.
  if (!it->is_string()) return Fault(path, std::string(name) + " is not a text");
  out = it->get<std::string>();
  return true;
}

bool ReadMasks(const json& root, const char* name, std::array<std::uint8_t, 2>& out, std::string_view path) {
  const auto it = root.find(name);
  if (it == root.end()) return true;
  if (!it->is_array() || it->size() != 2) return Fault(path, std::string(name) + " is not a list of two bytes");
  for (std::size_t i = 0; i < 2; ++i) {
    const json& v = (*it)[i];
    // The type is tested before the value is taken: -1 and 90.0 fail the first test, 256 the
    // second.
    if (!v.is_number_unsigned() || v.get<std::uint64_t>() > 255)
      return Fault(path, std::string(name) + "[" + std::to_string(i) + "] is not a byte (0 to 255)");
    out[i] = static_cast<std::uint8_t>(v.get<std::uint64_t>());
  }
  return true;
}

bool ReadSize(const json& root, const char* name, std::uint64_t& out, std::string_view path) {
  const auto it = root.find(name);
  if (it == root.end()) return true;
  if (!it->is_number_unsigned() || it->get<std::uint64_t>() == 0)
    return Fault(path, std::string(name) + " is not a positive whole number of bytes");
  out = it->get<std::uint64_t>();
  return true;
}

}  // namespace

std::optional<CryptSettings> CryptSettings::FromSettingsText(std::string_view text, std::string_view path) {
  // The last argument turns parse exceptions off; bad text comes back as a discarded value.
  const json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    Fault(path, "the text is not a JSON object");
    return std::nullopt;
  }
  // A new setting needs its name here as well as a reader below, or it is reported as unknown.
  static constexpr std::string_view kMembers[] = {"CipherKey", "CipherIv", "DesMasks", "AesMasks", "LzmaMaxLength",
                                                  "LzmaMemoryLimit"};
  for (const auto& [name, value] : root.items())
    if (std::find(std::begin(kMembers), std::end(kMembers), name) == std::end(kMembers))
      eng::LogWarning("Settings asset " + std::string(path) + ": unknown member " + name + " is ignored");
  CryptSettings s;
  const bool ok = ReadText(root, "CipherKey", s.CipherKey, path) && ReadText(root, "CipherIv", s.CipherIv, path) &&
                  ReadMasks(root, "DesMasks", s.DesMasks, path) && ReadMasks(root, "AesMasks", s.AesMasks, path) &&
                  ReadSize(root, "LzmaMaxLength", s.LzmaMaxLength, path) &&
                  ReadSize(root, "LzmaMemoryLimit", s.LzmaMemoryLimit, path);
  if (!ok) return std::nullopt;
  return s;
}
