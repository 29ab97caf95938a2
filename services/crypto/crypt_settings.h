#pragma once
// The settings of CryptUtils, from the settings asset "CryptSettings": the cipher defaults
// (key, vector, byte masks) and the limits on LZMA input. No key or vector is built in: a
// cipher call without one of its own and without the setting fails.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/data/setting_asset.h"

struct CryptSettings {
  // The defaults of Encrypt and Decrypt when the caller gives none; empty = not configured.
  std::string CipherKey;
  std::string CipherIv;
  // XOR masks of the bytes at even and at odd positions, per cipher.
  std::array<std::uint8_t, 2> DesMasks{0x5A, 0xA5};
  std::array<std::uint8_t, 2> AesMasks{0x3C, 0xC3};
  // An LZMA file that states a longer uncompressed length is refused.
  std::uint64_t LzmaMaxLength = 256ull << 20;
  // The decoder may not need more memory than this (its dictionary, mostly).
  std::uint64_t LzmaMemoryLimit = 128ull << 20;

  // {"CipherKey": "...", "CipherIv": "...", "DesMasks": [90, 165], "AesMasks": [60, 195],
  //  "LzmaMaxLength": bytes, "LzmaMemoryLimit": bytes}; members left out keep the values of a
  // new object. None, with an error naming `path` and the member, when the text does not fit.
  static std::optional<CryptSettings> FromSettingsText(std::string_view text, std::string_view path);
};

class CryptSettingsReader : public VENKO::IScriptableObjectReader<CryptSettingsReader, CryptSettings> {
 public:
  std::string ScriptableObjectAssetNameInResources() const override { return "CryptSettings"; }
};
