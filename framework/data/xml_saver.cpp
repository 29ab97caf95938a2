#include "framework/data/xml_saver.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/platform/crypto.h"
#include "engine/platform/files.h"
#include "framework/app/framework_runtime.h"
#include "framework/data/setting_asset.h"

namespace {

constexpr std::size_t kKeyBytes = 32;

std::string KeyOfSettings() {
  const VENKO::SettingAsset* asset = VENKO::SettingReader::ScriptableObject();
  return asset ? asset->XmlSaverKey : VENKO::SettingAsset::kDefaultXmlSaverKey;
}

// AES-256-ECB with PKCS#7 padding over `in`; throws on any cipher fault (a wrong key or
// padding on the way back).
std::string RunCipher(std::string_view in, const std::string& key, bool encrypt) {
  std::optional<std::string> out = eng::RunBlockCipher(eng::BlockCipher::Aes256Ecb, key, {}, in, encrypt);
  if (!out)
    throw XmlSaverError(encrypt ? "XmlSaver: the text cannot be enciphered"
                                : "XmlSaver: the text does not decipher (wrong key or padding)");
  return std::move(*out);
}

std::string DecodeBase64(std::string_view text) {
  std::optional<std::string> bytes = eng::DecodeBase64(text);
  if (!bytes) throw XmlSaverError("XmlSaver: the text is not Base64");
  return std::move(*bytes);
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

std::string XmlSaver::Encrypt(std::string_view toE) const { return eng::EncodeBase64(RunCipher(toE, key_, true)); }

std::string XmlSaver::Decrypt(std::string_view toD) const { return RunCipher(DecodeBase64(toD), key_, false); }

void XmlSaver::CreateXML(const std::string& fileName, std::string_view thisData) const {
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
  const bool blank = std::all_of(fileName.begin(), fileName.end(),
                                 [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
  if (blank) return false;
  eng::Files* files = FrameworkFiles("XmlSaver.hasFile");
  return files && files->Exists(std::string(fileName));
}

std::string XmlSaver::UTF8ByteArrayToString(const std::vector<std::uint8_t>& characters) {
  return std::string(characters.begin(), characters.end());
}

std::vector<std::uint8_t> XmlSaver::StringToUTF8ByteArray(std::string_view pXmlString) {
  return std::vector<std::uint8_t>(pXmlString.begin(), pXmlString.end());
}
