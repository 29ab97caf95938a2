/*
 * Computes digests and checksums and converts LZMA files. The text and file overloads first obtain
 * plain bytes and then call the byte version, so a rule such as the checksum of empty input lives
 * in one place. The LZMA conversions open their input before they call WriteFileAtomically, so a
 * missing input leaves the output untouched.
 */
#include "services/crypto/crypt_utils.h"

#include <algorithm>

#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/platform/crypto.h"
#include "services/crypto/crypt_support.h"

namespace {

std::string TextBytes(std::string_view text, CryptUtils::Encoding encoding) {
  return encoding == CryptUtils::Encoding::UTF8 ? std::string(text) : AsciiBytes(text);
}

}  // namespace

std::string CryptUtils::Md5(std::string_view bytes) { return eng::Md5UpperHex(bytes); }

std::string CryptUtils::Md5(std::string_view text, Encoding encoding) { return Md5(TextBytes(text, encoding)); }

std::string CryptUtils::Md5FromFile(const std::string& filePath) { return Md5(ReadWholeFile(filePath)); }

std::int32_t CryptUtils::CRC32(std::string_view bytes) {
  if (bytes.empty()) return 0;
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes at most 4 GiB per call.
  for (std::size_t at = 0; at < bytes.size();) {
    // The checksum so far is fed into the next call, so splitting does not change the result: 2.5
    // GiB goes in as 1, 1 and 0.5 GiB.
    const std::size_t n = std::min<std::size_t>(bytes.size() - at, 1u << 30);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + at), static_cast<uInt>(n));
    at += n;
  }
  // uLong can be 64 bits wide, so it is cut to 32 before the sign is reinterpreted: "123456789"
  // gives 0xCBF43926, returned as -873187034.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(crc));
}

std::int32_t CryptUtils::CRC32(std::string_view text, Encoding encoding) { return CRC32(TextBytes(text, encoding)); }

std::int32_t CryptUtils::CRC32FromFile(const std::string& filePath) { return CRC32(ReadWholeFile(filePath)); }

std::string CryptUtils::CRC32Base64(std::string_view bytes) {
  const auto crc = static_cast<std::uint32_t>(CRC32(bytes));
  char le[4];
  // Shifting fixes the byte order on any machine: 0xCBF43926 becomes 26 39 F4 CB, in Base64
  // "Jjn0yw==".
  for (int i = 0; i < 4; ++i) le[i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
  return eng::EncodeBase64(std::string_view(le, 4));
}

std::string CryptUtils::CRC32Base64(std::string_view text, Encoding encoding) {
  return CRC32Base64(TextBytes(text, encoding));
}

std::string CryptUtils::CRC32Base64FromFile(const std::string& filePath) {
  return CRC32Base64(ReadWholeFile(filePath));
}

void CryptUtils::CompressFileLZMA(const std::string& inFile, const std::string& outFile) {
  std::ifstream in = OpenForReading(inFile);
  // The header carries the length ahead of the data, so the size is needed up front. If the file
  // shrinks meanwhile, encoding throws; bytes appended later are left out.
  const std::uint64_t length = std::filesystem::file_size(inFile);
  WriteFileAtomically(outFile, [&](std::ostream& out) { LzmaAloneEncode(in, length, out); });
}

void CryptUtils::DecompressFileLZMA(const std::string& inFile, const std::string& outFile) {
  DecompressFileWithLimits(inFile, outFile, CurrentLzmaLimits());
}

void CryptUtils::DecompressFileLZMA(const std::string& inFile, const std::string& outFile, std::uint64_t max_length) {
  LzmaLimits limits = CurrentLzmaLimits();
  limits.max_length = std::min(limits.max_length, max_length);
  DecompressFileWithLimits(inFile, outFile, limits);
}

void DecompressFileWithLimits(const std::string& inFile, const std::string& outFile, const LzmaLimits& limits) {
  std::ifstream in = OpenForReading(inFile);
  WriteFileAtomically(outFile, [&](std::ostream& out) { LzmaAloneDecode(in, out, limits); });
}

bool CryptUtils::IsLZMACompressFile(const std::string& filePath) {
  std::ifstream in = OpenForReading(filePath);
  unsigned char first[4];
  in.read(reinterpret_cast<char*>(first), 4);
  if (in.gcount() != 4) return false;
  // The top byte is widened first because a large one shifted by 24 does not fit an int. Bytes 5D
  // 00 00 40 give 0x4000005D; a file with another dictionary size can give false and still be
  // decodable.
  const std::uint32_t magic = first[0] | (first[1] << 8) | (first[2] << 16) | (static_cast<std::uint32_t>(first[3]) << 24);
  return magic == kLzmaMagic;
}
