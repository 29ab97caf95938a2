#pragma once
// CryptUtils: MD5 digests, CRC-32 checksums, LZMA files, and text ciphers (Triple-DES or AES
// in CBC mode with PKCS#7 padding, after a byte-mask step), at once or as worker jobs.
//
// Faults throw at the call: a missing or unreadable file (std::runtime_error naming it), a
// corrupt or over-limit LZMA file (LzmaError), bad Base64, a key or vector of the wrong length
// or a wrong cipher text (std::invalid_argument). A worker job never throws: its completion
// tells whether it succeeded, and a failure is logged as an error naming the job and file.

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/timers/ed_callbacks.h"
#include "services/crypto/lzma_alone.h"

class CryptUtils {
 public:
  enum class EncryptType { C = 1, T = 2, N = 3 };
  enum class Encoding { UTF8, ASCII };  // ASCII: every other character becomes "?"

  // What a worker job's completion receives: the job's name (LZMA) or the digest (MD5), and
  // whether the work succeeded; `error` says why not.
  struct JobResult {
    std::string value;
    bool succeeded = false;
    std::string error;
  };
  using JobFinished = ED_1Param<const JobResult&>;

  // 32 upper-case hexadecimal digits.
  static std::string Md5(std::string_view bytes);
  static std::string Md5(std::string_view text, Encoding encoding);
  static std::string Md5FromFile(const std::string& filePath);
  static void Md5Asyn(std::string bytes, JobFinished onfinished);
  static void Md5FromFileAsyn(const std::string& filePath, JobFinished onfinished);

  // The standard CRC-32, as a signed value; 0 for no bytes.
  static std::int32_t CRC32(std::string_view bytes);
  static std::int32_t CRC32(std::string_view text, Encoding encoding);
  static std::int32_t CRC32FromFile(const std::string& filePath);
  // The checksum's four bytes, least significant first, in Base64.
  static std::string CRC32Base64(std::string_view bytes);
  static std::string CRC32Base64(std::string_view text, Encoding encoding);
  static std::string CRC32Base64FromFile(const std::string& filePath);

  // The output is written whole or not at all (a temporary file, then a rename).
  static void CompressFileLZMA(const std::string& inFile, const std::string& outFile);
  // Under the limits of the settings (LzmaMaxLength, LzmaMemoryLimit).
  static void DecompressFileLZMA(const std::string& inFile, const std::string& outFile);
  // The same, refusing a stated length above max_length as well (a caller that knows the
  // size to expect, such as a bundle's manifest).
  static void DecompressFileLZMA(const std::string& inFile, const std::string& outFile, std::uint64_t max_length);
  // Whether the first four bytes are those of an LZMA file with the default properties. A
  // missing file throws.
  static bool IsLZMACompressFile(const std::string& filePath);
  static void CompressFileLZMAAsyn(const std::string& inFile, const std::string& outFile, const std::string& key,
                                   JobFinished onFinished);
  static void DecompressFileLZMAAsyn(const std::string& inFile, const std::string& outFile, const std::string& key,
                                     JobFinished onFinished);
  static void DecompressFileLZMAAsyn(const std::string& inFile, const std::string& outFile, const std::string& key,
                                     std::uint64_t max_length, JobFinished onFinished);

  // An empty pw or iv takes the setting (CipherKey, CipherIv); when that is not configured
  // either, the call throws std::invalid_argument. N gives the content unchanged.
  static std::string Encrypt(std::string_view content, std::string_view pw = {}, std::string_view iv = {},
                             EncryptType type = EncryptType::C);
  // encryptType: "C", "T", "N" or the number of one in decimal; any other name throws
  // std::invalid_argument, any other number gives the empty text.
  static std::string Encrypt(std::string_view content, std::string_view pw, std::string_view iv,
                             std::string_view encryptType);
  static std::string Decrypt(std::string_view content, std::string_view pw = {}, std::string_view iv = {},
                             EncryptType type = EncryptType::C);
  static std::string Decrypt(std::string_view content, std::string_view pw, std::string_view iv,
                             std::string_view decryptType);

  class LZMAThread;
  class MD5Thread;
};
