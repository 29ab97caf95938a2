#pragma once
// XmlSaver: records as XML text, and text files enciphered with AES-256 (ECB, PKCS#7
// padding) over the UTF-8 bytes and written as padded standard Base64. ECB is kept so that
// files written earlier still open; the key is the settings asset's "XmlSaverKey" (32 bytes).
//
// Faults are not caught here: text that is not Base64, a wrong key or padding, a missing
// file, a failed write or a document that does not fit the record throw (XmlSaverError,
// XmlRecordError) to the caller.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/data/xml_record.h"

class XmlSaverError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class XmlSaver {
 public:
  // The key of the settings asset (its built-in default when the asset is missing, which
  // the settings reader reports).
  XmlSaver();
  // A key of exactly 32 bytes; any other length throws XmlSaverError.
  explicit XmlSaver(std::string key);

  std::string Encrypt(std::string_view toE) const;
  std::string Decrypt(std::string_view toD) const;

  template <XmlRecord R>
  std::string SerializeObject(const R& pObject) const {
    return XmlRecordText(pObject);
  }
  template <XmlRecord R>
  R DeserializeObject(std::string_view pXmlizedString) const {
    return XmlRecordFromText<R>(pXmlizedString, "XmlSaver text");
  }

  // Writes Encrypt(thisData) as the whole file at the full path (atomically: a failed write
  // leaves the earlier file as it was).
  void CreateXML(const std::string& fileName, std::string_view thisData) const;
  // Decrypt of the whole file's text.
  std::string LoadXML(const std::string& fileName) const;
  // Whether the file exists; false for an empty or blank path.
  static bool hasFile(std::string_view fileName);

  static std::string UTF8ByteArrayToString(const std::vector<std::uint8_t>& characters);
  static std::vector<std::uint8_t> StringToUTF8ByteArray(std::string_view pXmlString);

 private:
  std::string key_;
};
