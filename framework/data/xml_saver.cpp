/*
 * Enciphers text to Base64 and back, and stores such text through the run's file service. Encrypt
 * runs the cipher and then encodes; Decrypt undoes the two steps in reverse order, and CreateXML
 * and LoadXML put a file write or read around them. The key is fixed when the saver is constructed
 * and its length is checked there, which the cipher step relies on. Faults found here are thrown
 * as XmlSaverError, while hasFile answers false instead.
 */
#include "framework/data/xml_saver.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/platform/files.h"
#include "framework/app/framework_runtime.h"
#include "framework/data/setting_asset.h"

namespace {

constexpr std::size_t kKeyBytes = 32;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// ScriptableObject gives nullptr both when the asset is missing and when its text does not fit;
// either way the default applies.
std::string KeyOfSettings() {
  const VENKO::SettingAsset* asset = VENKO::SettingReader::ScriptableObject();
  return asset ? asset->XmlSaverKey : VENKO::SettingAsset::kDefaultXmlSaverKey;
}

// AES-256-ECB with PKCS#7 padding over `in`; throws on any cipher fault (a wrong key or
// padding on the way back).
std::string RunCipher(std::string_view in, const std::string& key, bool encrypt) {
  CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  const auto* key_bytes = reinterpret_cast<const unsigned char*>(key.data());
  // The cipher reads 32 bytes from the key pointer without knowing the string's length, so a
  // shorter key would be read past its end.
  if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, key_bytes, nullptr, encrypt ? 1 : 0) != 1)
    throw XmlSaverError("XmlSaver: the cipher cannot be set up");
  // Padding adds 1 to 16 bytes, so the output can outgrow the input: 5 bytes become 16, and 16
  // become 32, with the last block coming from the final call.
  std::string out(in.size() + EVP_MAX_BLOCK_LENGTH, '\0');
  int written = 0;
  int tail = 0;
  auto* out_bytes = reinterpret_cast<unsigned char*>(out.data());
  if (EVP_CipherUpdate(ctx.get(), out_bytes, &written, reinterpret_cast<const unsigned char*>(in.data()),
                       static_cast<int>(in.size())) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), out_bytes + written, &tail) != 1)
    throw XmlSaverError(encrypt ? "XmlSaver: the text cannot be enciphered"
                                : "XmlSaver: the text does not decipher (wrong key or padding)");
  out.resize(static_cast<std::size_t>(written + tail));
  return out;
}

std::string EncodeBase64(const std::string& bytes) {
  // Four characters for each started group of three bytes, plus one for the NUL that
  // EVP_EncodeBlock writes: 16 bytes need 24 + 1. The returned count leaves the NUL out.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

// Standard Base64 with its padding; white space between the characters is allowed.
std::string DecodeBase64(std::string_view text) {
  std::string compact;
  compact.reserve(text.size());
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') compact.push_back(c);
  const auto valid = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/'; };
  // For "TQ==" the last other character is at index 1, so padding is 4 - 2 = 2 and the 3 decoded
  // bytes are later cut to 1. With nothing but "=", npos + 1 wraps to 0 and the whole text counts
  // as padding, so "====" gives 4 and is refused.
  const std::size_t padding = compact.size() - std::min(compact.size(), compact.find_last_not_of('=') + 1);
  const bool shaped = compact.size() % 4 == 0 && padding <= 2 &&
                      std::all_of(compact.begin(), compact.end() - static_cast<std::ptrdiff_t>(padding), valid);
  // An empty text passes this test; Decrypt then fails in the cipher, since padded output is at
  // least one block long.
  if (!shaped) throw XmlSaverError("XmlSaver: the text is not Base64");
  std::string out(compact.size() / 4 * 3, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(compact.data()), static_cast<int>(compact.size()));
  if (n < 0) throw XmlSaverError("XmlSaver: the text is not Base64");
  // EVP_DecodeBlock counts the padding as zero bytes.
  out.resize(static_cast<std::size_t>(n) - padding);
  return out;
}

eng::Files& RunFilesOrThrow(const char* caller) {
  eng::Files* files = FrameworkFiles(caller);
  if (!files) throw XmlSaverError(std::string(caller) + ": the run has no file service");
  return *files;
}

}  // namespace

XmlSaver::XmlSaver() : XmlSaver(KeyOfSettings()) {}

XmlSaver::XmlSaver(std::string key) : key_(std::move(key)) {
  if (key_.size() != kKeyBytes) throw XmlSaverError("XmlSaver: the key is not 32 bytes long");
}

std::string XmlSaver::Encrypt(std::string_view toE) const { return EncodeBase64(RunCipher(toE, key_, true)); }

std::string XmlSaver::Decrypt(std::string_view toD) const { return RunCipher(DecodeBase64(toD), key_, false); }

void XmlSaver::CreateXML(const std::string& fileName, std::string_view thisData) const {
  // Enciphered before the file service is asked for, so a cipher fault leaves the stored file
  // alone.
  const std::string text = Encrypt(thisData);
  if (!RunFilesOrThrow("XmlSaver.CreateXML").WriteText(fileName, text))
    throw XmlSaverError("XmlSaver.CreateXML: " + fileName + " cannot be written");
}

std::string XmlSaver::LoadXML(const std::string& fileName) const {
  eng::Files& files = RunFilesOrThrow("XmlSaver.LoadXML");
  if (!files.Exists(fileName)) throw XmlSaverError("XmlSaver.LoadXML: " + fileName + " does not exist");
  const std::optional<std::string> text = files.ReadText(fileName);
  if (!text) throw XmlSaverError("XmlSaver.LoadXML: " + fileName + " cannot be read");
  return Decrypt(*text);
}

bool XmlSaver::hasFile(std::string_view fileName) {
  // all_of over nothing is true, so an empty path counts as blank too.
  const bool blank = std::all_of(fileName.begin(), fileName.end(),
                                 [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
  if (blank) return false;
  eng::Files* files = FrameworkFiles("XmlSaver.hasFile");
  return files && files->Exists(std::string(fileName));
}

// Bytes are copied one for one, with no check that they form valid UTF-8.
std::string XmlSaver::UTF8ByteArrayToString(const std::vector<std::uint8_t>& characters) {
  return std::string(characters.begin(), characters.end());
}

std::vector<std::uint8_t> XmlSaver::StringToUTF8ByteArray(std::string_view pXmlString) {
  return std::vector<std::uint8_t>(pXmlString.begin(), pXmlString.end());
}
