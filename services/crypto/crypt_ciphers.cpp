// The text ciphers of CryptUtils.

#include <memory>
#include <stdexcept>

#include "engine/core/runtime.h"
#include "engine/platform/crypto.h"
#include "services/crypto/crypt_settings.h"
#include "services/crypto/crypt_support.h"
#include "services/crypto/crypt_utils.h"
#include "services/json/json_text.h"

namespace {

// What one call needs, filled by Setup: Run takes the cipher, key and vector, and Mask takes the
// two mask bytes.
struct CipherSetup {
  eng::BlockCipher cipher = eng::BlockCipher::DesEde3Cbc;
  std::array<std::uint8_t, 2> masks{};
  std::string key;
  std::string iv;
};

// Resolves key and vector separately, so a caller may give one and leave the other to the
// settings. The type picks the cipher family and the key length its variant; anything that does
// not fit throws under the caller's name before text is processed.
CipherSetup Setup(std::string_view pw, std::string_view iv, CryptUtils::EncryptType type, const char* caller) {
  // Without a current run there are no settings: key and vector must then be given, and the masks
  // come from a default CryptSettings.
  const CryptSettings* settings = eng::Runtime::Current() ? CryptSettingsReader::ScriptableObject() : nullptr;
  const CryptSettings defaults;
  CipherSetup setup;
  if (pw.empty()) {
    if (!settings || settings->CipherKey.empty())
      throw std::invalid_argument(std::string(caller) + ": no key given and the setting CipherKey is not configured");
    pw = settings->CipherKey;
  }
  if (iv.empty()) {
    if (!settings || settings->CipherIv.empty())
      throw std::invalid_argument(std::string(caller) + ": no vector given and the setting CipherIv is not configured");
    iv = settings->CipherIv;
  }
  setup.key = AsciiBytes(pw);
  setup.iv = AsciiBytes(iv);
  if (type == CryptUtils::EncryptType::C) {
    setup.masks = settings ? settings->DesMasks : defaults.DesMasks;
    // 16 characters select two-key Triple-DES and 24 the three-key form. The vector has 8, the DES
    // block size.
    if (setup.key.size() == 16)
      setup.cipher = eng::BlockCipher::DesEdeCbc;
    else if (setup.key.size() == 24)
      setup.cipher = eng::BlockCipher::DesEde3Cbc;
    else
      throw std::invalid_argument(std::string(caller) + ": a Triple-DES key has 16 or 24 characters");
    if (setup.iv.size() != 8)
      throw std::invalid_argument(std::string(caller) + ": a Triple-DES vector has 8 characters");
  } else {
    // Every type other than C lands here, so callers must have ruled out the rest with IsCipher.
    setup.masks = settings ? settings->AesMasks : defaults.AesMasks;
    if (setup.key.size() == 16)
      setup.cipher = eng::BlockCipher::Aes128Cbc;
    else if (setup.key.size() == 24)
      setup.cipher = eng::BlockCipher::Aes192Cbc;
    else if (setup.key.size() == 32)
      setup.cipher = eng::BlockCipher::Aes256Cbc;
    else
      throw std::invalid_argument(std::string(caller) + ": an AES key has 16, 24 or 32 characters");
    if (setup.iv.size() != 16) throw std::invalid_argument(std::string(caller) + ": an AES vector has 16 characters");
  }
  return setup;
}

// XORs even positions with the first mask and odd ones with the second. With masks 1 and 2, the
// bytes 41 42 43 (hex) become 40 40 42, and a second pass restores them, so both directions use
// the same function.
void Mask(std::string& bytes, const std::array<std::uint8_t, 2>& masks) {
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(bytes[i] ^ masks[i % 2]);
}

std::string Run(const CipherSetup& setup, std::string_view in, bool encrypt, const char* caller) {
  std::optional<std::string> out = eng::RunBlockCipher(setup.cipher, setup.key, setup.iv, in, encrypt);
  if (!out)
    throw std::invalid_argument(std::string(caller) + (encrypt ? ": the text cannot be enciphered"
                                                               : ": the text does not decipher (wrong key, vector or padding)"));
  return std::move(*out);
}

// ParseType can yield numbers that are no enumerator, so the type is tested rather than assumed.
bool IsCipher(CryptUtils::EncryptType type) {
  return type == CryptUtils::EncryptType::C || type == CryptUtils::EncryptType::T;
}

CryptUtils::EncryptType ParseType(std::string_view name) {
  if (name == "C") return CryptUtils::EncryptType::C;
  if (name == "T") return CryptUtils::EncryptType::T;
  if (name == "N") return CryptUtils::EncryptType::N;
  // A number is accepted with white space around it and cast unchecked: " 7 " gives the value 7,
  // for which Encrypt and Decrypt return an empty text unless it is a known type. The names above
  // must match exactly, so " C" throws.
  if (const auto n = ParseDecimalInt32(TrimWhiteSpace(name))) return static_cast<CryptUtils::EncryptType>(*n);
  throw std::invalid_argument("Requested value '" + std::string(name) + "' was not found.");
}

}  // namespace

std::string CryptUtils::Encrypt(std::string_view content, std::string_view pw, std::string_view iv, EncryptType type) {
  // Answered before Setup, so plain text needs neither a key nor settings.
  if (type == EncryptType::N) return std::string(content);
  if (!IsCipher(type)) return {};
  const CipherSetup setup = Setup(pw, iv, type, "CryptUtils.Encrypt");
  std::string bytes(content);
  // Masked before enciphering and then encoded as Base64; Decrypt undoes the three steps in
  // reverse order, so a change here must be mirrored there.
  Mask(bytes, setup.masks);
  return eng::EncodeBase64(Run(setup, bytes, true, "CryptUtils.Encrypt"));
}

std::string CryptUtils::Encrypt(std::string_view content, std::string_view pw, std::string_view iv,
                                std::string_view encryptType) {
  return Encrypt(content, pw, iv, ParseType(encryptType));
}

std::string CryptUtils::Decrypt(std::string_view content, std::string_view pw, std::string_view iv, EncryptType type) {
  if (type == EncryptType::N) return std::string(content);
  if (!IsCipher(type)) return {};
  // The setup comes first, so a missing or ill-sized key is reported even when the text is not
  // Base64 either.
  const CipherSetup setup = Setup(pw, iv, type, "CryptUtils.Decrypt");
  const std::optional<std::string> cipher = eng::DecodeBase64(content);
  if (!cipher) throw std::invalid_argument("CryptUtils.Decrypt: the text is not Base64");
  std::string bytes = Run(setup, *cipher, false, "CryptUtils.Decrypt");
  // The mask lies under the cipher, so it comes off only after deciphering. Different masks raise
  // no error here; they just give different text.
  Mask(bytes, setup.masks);
  return bytes;
}

std::string CryptUtils::Decrypt(std::string_view content, std::string_view pw, std::string_view iv,
                                std::string_view decryptType) {
  return Decrypt(content, pw, iv, ParseType(decryptType));
}
