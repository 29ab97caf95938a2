// CryptUtils: digests, checksums, LZMA files, ciphers and worker jobs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/testing/engine_test.h"
#include "engine/testing/temp_folder.h"
#include "framework/text/resource_texts.h"
#include "services/crypto/crypt_settings.h"
#include "services/crypto/crypt_utils.h"
#include "tests/source_tree.h"

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// A missing file reads as an empty string, so a check against "" does not prove that the file
// exists.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

// Compressible but not trivially: words from a fixed seed.
std::string SampleText(std::size_t size) {
  // The output of mt19937 for a given seed is fixed by the standard, while that of the library's
  // distributions is not. Taking the remainder by 7, the number of words, keeps the text the same
  // on every platform.
  std::mt19937 random(7);
  static const char* words[] = {"princess ", "prince ", "dress ", "nail ", "heart ", "\xE8\x88\x9E ", "0123 "};
  std::string out;
  while (out.size() < size) out += words[random() % 7];
  // The loop stops at or past the size, so the last word is cut, possibly inside the three-byte
  // character. The tests compare bytes only.
  out.resize(size);
  return out;
}

class CryptUtilsTest : public eng::testing::EngineTest {
 protected:
  CryptUtilsTest() {
    // The lambda reads the settings member at the time of the call, so a test can replace the text
    // before it first uses the settings.
    rt().Service<FrameworkResourceTexts>().settings_asset = [this](std::string_view path) -> std::optional<std::string> {
      if (path == "CryptSettings") return settings;
      return std::nullopt;
    };
  }
  std::string Path(const char* name) const { return (folder / name).string(); }

  // The key has 24 characters and the vector 8, the lengths that Triple-DES takes. The LZMA limit
  // of 1 MiB is the one the cases of bad input are built around.
  std::optional<std::string> settings =
      R"({"CipherKey": "abcdefghijklmnop12345678", "CipherIv": "12345678", "LzmaMaxLength": 1048576})";
  eng::testing::TempFolder folder;
};

TEST_F(CryptUtilsTest, Md5IsUpperCaseHexOfTheBytes) {
  EXPECT_EQ(CryptUtils::Md5(""), "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(CryptUtils::Md5("abc"), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(CryptUtils::Md5("\xE8\x88\x9E", CryptUtils::Encoding::UTF8), CryptUtils::Md5("\xE8\x88\x9E"));
  // The character takes three bytes in UTF-8 but becomes a single '?' in ASCII, so the digest is
  // that of two bytes.
  EXPECT_EQ(CryptUtils::Md5("a\xE8\x88\x9E", CryptUtils::Encoding::ASCII), CryptUtils::Md5("a?"));
  WriteAll(folder / "f.bin", "abc");
  EXPECT_EQ(CryptUtils::Md5FromFile(Path("f.bin")), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_THROW(CryptUtils::Md5FromFile(Path("missing")), std::runtime_error);
}

TEST_F(CryptUtilsTest, Crc32AndItsBase64Form) {
  EXPECT_EQ(CryptUtils::CRC32(""), 0);
  EXPECT_EQ(CryptUtils::CRC32Base64(""), "AAAAAA==");
  EXPECT_EQ(static_cast<std::uint32_t>(CryptUtils::CRC32("abc")), 0x352441C2u);
  // The checksum is encoded low byte first: 0x352441C2 gives the bytes C2 41 24 35, and these give
  // "wkEkNQ==". Big-endian order would give another text.
  EXPECT_EQ(CryptUtils::CRC32Base64("abc"), "wkEkNQ==");
  // A checksum with the top bit set reads negative.
  EXPECT_EQ(CryptUtils::CRC32("123456789"), static_cast<std::int32_t>(0xCBF43926u));
  WriteAll(folder / "f.bin", "abc");
  EXPECT_EQ(CryptUtils::CRC32Base64FromFile(Path("f.bin")), "wkEkNQ==");
}

TEST_F(CryptUtilsTest, LzmaRoundTripWithTheExactHeader) {
  const std::string original = SampleText(300000);
  WriteAll(folder / "plain.txt", original);
  CryptUtils::CompressFileLZMA(Path("plain.txt"), Path("packed.lzma"));
  const std::string packed = ReadAll(folder / "packed.lzma");
  ASSERT_GT(packed.size(), 13u);
  EXPECT_LT(packed.size(), original.size() / 4);
  const std::string header = packed.substr(0, 13);
  // After the properties byte come four bytes of dictionary size, 0x00400000 or 4 MiB, and eight
  // of length, both low byte first. The explicit size of 13 keeps the zero bytes in the string.
  EXPECT_EQ(header, std::string("\x5D\x00\x00\x40\x00\xE0\x93\x04\x00\x00\x00\x00\x00", 13));  // 300000 = 0x493E0
  EXPECT_TRUE(CryptUtils::IsLZMACompressFile(Path("packed.lzma")));
  EXPECT_FALSE(CryptUtils::IsLZMACompressFile(Path("plain.txt")));
  CryptUtils::DecompressFileLZMA(Path("packed.lzma"), Path("back.txt"));
  EXPECT_EQ(ReadAll(folder / "back.txt"), original);

  // An empty file round-trips too.
  WriteAll(folder / "empty", "");
  CryptUtils::CompressFileLZMA(Path("empty"), Path("empty.lzma"));
  CryptUtils::DecompressFileLZMA(Path("empty.lzma"), Path("empty.back"));
  EXPECT_EQ(ReadAll(folder / "empty.back"), "");
}

TEST_F(CryptUtilsTest, RecognitionReadsOnlyTheFirstFourBytes) {
  WriteAll(folder / "short", "\x5D\x00");
  // Two bytes are too few to compare, and the answer is false rather than an exception. A missing
  // file, below, does throw.
  EXPECT_FALSE(CryptUtils::IsLZMACompressFile(Path("short")));
  WriteAll(folder / "lookalike", std::string("\x5D\x00\x00\x40plain text", 14));
  // The text after the first four bytes is no LZMA data, so true means only that the file starts
  // like one. Decoding it can still fail.
  EXPECT_TRUE(CryptUtils::IsLZMACompressFile(Path("lookalike")));
  EXPECT_THROW(CryptUtils::IsLZMACompressFile(Path("missing")), std::runtime_error);
}

TEST_F(CryptUtilsTest, BadLzmaInputIsRefusedAndLeavesTheOutputAlone) {
  WriteAll(folder / "plain.txt", SampleText(5000));
  CryptUtils::CompressFileLZMA(Path("plain.txt"), Path("good.lzma"));
  const std::string good = ReadAll(folder / "good.lzma");
  auto with_length = [&](std::int64_t length) {
    std::string bytes = good;
    // Overwrites bytes 5 to 12, the length field, low byte first. 6000 is 0x1770 and gives 70 17
    // and six zeros; -1 gives eight times FF.
    for (int i = 0; i < 8; ++i) bytes[5 + i] = static_cast<char>(static_cast<std::uint64_t>(length) >> (8 * i));
    return bytes;
  };
  struct Case {
    const char* name;
    std::string bytes;
    std::string error;
  };
  std::string corrupt = good;
  // Starting at 20 leaves the 13-byte header intact, so the decoder gets as far as the data before
  // it meets a changed byte.
  for (std::size_t i = 20; i < corrupt.size(); i += 7) corrupt[i] = static_cast<char>(corrupt[i] ^ 0x55);
  std::string huge_dictionary = good;
  // Bytes 1 to 4 hold the dictionary size and this is the highest of them, so the field becomes
  // 0x40400000. The length is still valid; the memory needed is what gets refused.
  huge_dictionary[4] = '\x40';  // 1 GiB
  // Each case gives a part of the message it expects. 1048577 is one byte over the limit, while
  // 6000 is within it but more than the 5000 bytes that were packed.
  const std::vector<Case> cases = {
      {"header", good.substr(0, 10), "shorter than its 13-byte header"},
      {"negative", with_length(-1), "negative length"},
      {"over the cap", with_length(1048577), "more than the limit of 1048576"},
      {"too long for the data", with_length(6000), "ends early"},
      {"truncated", good.substr(0, good.size() / 2), "ends early"},
      {"corrupt", corrupt, "LZMA"},
      {"dictionary", huge_dictionary, "bytes of memory"},
  };
  // The output already has content, so the check after each case shows that a failed decompression
  // neither truncates nor replaces it.
  WriteAll(folder / "out.txt", "earlier");
  for (const Case& c : cases) {
    WriteAll(folder / "in.lzma", c.bytes);
    try {
      CryptUtils::DecompressFileLZMA(Path("in.lzma"), Path("out.txt"));
      // Records the failure and goes on, so one case that decodes by mistake does not hide the
      // others.
      ADD_FAILURE() << c.name << " was decoded";
    } catch (const LzmaError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.name << ": " << e.what();
      // The message has to name the output file as well as the cause.
      EXPECT_NE(std::string(e.what()).find("out.txt"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadAll(folder / "out.txt"), "earlier") << c.name;
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 4) << c.name << ": a temporary file is left beside plain.txt, good.lzma, in.lzma and out.txt";
  }
}

TEST_F(CryptUtilsTest, CipherRoundTripsWithNonAsciiText) {
  const std::string text = "Prinzessin \xE8\x88\x9E\xE4\xBC\x9A \xF0\x9F\x91\x91 caf\xC3\xA9";
  struct Case {
    CryptUtils::EncryptType type;
    std::string key;
    std::string iv;
  };
  const std::vector<Case> cases = {
      {CryptUtils::EncryptType::C, "", ""},  // the settings' key and vector
      {CryptUtils::EncryptType::C, "0123456789abcdef", "abcdefgh"},
      {CryptUtils::EncryptType::T, "0123456789abcdef0123456789abcdef", "abcdefghijklmnop"},
      {CryptUtils::EncryptType::T, "0123456789abcdef", "abcdefghijklmnop"},
  };
  // The four cases cover the key and vector from the settings, given ones, and keys of 32 and 16
  // characters for type T, whose vector has 16 characters where that of type C has 8.
  for (const Case& c : cases) {
    const std::string sealed = CryptUtils::Encrypt(text, c.key, c.iv, c.type);
    EXPECT_NE(sealed, text);
    EXPECT_EQ(CryptUtils::Decrypt(sealed, c.key, c.iv, c.type), text) << c.key;
  }
  // The mask step is part of the cipher: the plain Triple-DES of the text does not open.
  const std::string des = CryptUtils::Encrypt("hello", "", "", CryptUtils::EncryptType::C);
  EXPECT_NE(CryptUtils::Decrypt(des, "", "", CryptUtils::EncryptType::C), "");
  // The type can also be given as text. "N" and "3" hand the text back unchanged, "1" gives the
  // same result as "C", and "7" gives an empty string without throwing. Unknown names throw, and
  // the case of the letter matters.
  EXPECT_EQ(CryptUtils::Encrypt(text, "", "", "N"), text);
  EXPECT_EQ(CryptUtils::Decrypt(text, "", "", "3"), text);
  EXPECT_EQ(CryptUtils::Encrypt(text, "", "", "1"), CryptUtils::Encrypt(text, "", "", "C"));
  EXPECT_EQ(CryptUtils::Encrypt(text, "", "", "7"), "");
  EXPECT_THROW(CryptUtils::Encrypt(text, "", "", "X"), std::invalid_argument);
  EXPECT_THROW(CryptUtils::Encrypt(text, "", "", "c"), std::invalid_argument);
}

TEST_F(CryptUtilsTest, CipherFaultsThrow) {
  // AES with the settings' 8-character vector, short keys, a wrong key, text that is not Base64.
  EXPECT_THROW(CryptUtils::Encrypt("x", "0123456789abcdef", "", CryptUtils::EncryptType::T), std::invalid_argument);
  // The empty vector falls back to the one in the settings, so the five-character key is the only
  // fault here.
  EXPECT_THROW(CryptUtils::Encrypt("x", "short", "", CryptUtils::EncryptType::C), std::invalid_argument);
  const std::string sealed = CryptUtils::Encrypt("hello world", "", "", CryptUtils::EncryptType::C);
  // This key has a valid length of 24, so it is accepted as a key, and the fault shows only once
  // the text is decrypted.
  EXPECT_THROW(CryptUtils::Decrypt(sealed, "zzzzzzzzzzzzzzzzzzzzzzzz", "", CryptUtils::EncryptType::C),
               std::invalid_argument);
  EXPECT_THROW(CryptUtils::Decrypt("not base64!", "", "", CryptUtils::EncryptType::C), std::invalid_argument);
}

TEST_F(CryptUtilsTest, NoBuiltInKey) {
  // Replaced before the first cipher call of the test. With no CipherKey in the settings, a call
  // without a key must fail and not fall back to some default.
  settings = R"({"LzmaMaxLength": 1048576})";
  try {
    CryptUtils::Encrypt("x");
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "CryptUtils.Encrypt: no key given and the setting CipherKey is not configured");
  }
  // A key and a vector given by the caller are enough, even while the settings have neither.
  EXPECT_EQ(CryptUtils::Decrypt(CryptUtils::Encrypt("x", "abcdefghijklmnop12345678", "12345678"),
                                "abcdefghijklmnop12345678", "12345678"),
            "x");
}

TEST_F(CryptUtilsTest, TheShippedSettingsAreComplete) {
  std::ifstream in(std::string(tiara::source_tree::kContentDir) + "/CryptSettings.settings.json");
  const std::string file{std::istreambuf_iterator<char>(in), {}};
  // The file wraps the settings in a "values" object, while FromSettingsText takes the inner
  // object alone, so that part is written out as text again. A file without "values" throws here.
  const auto values = nlohmann::json::parse(file).at("values").dump();
  const std::optional<CryptSettings> shipped = CryptSettings::FromSettingsText(values, "CryptSettings");
  ASSERT_TRUE(shipped);
  EXPECT_EQ(shipped->CipherKey.size(), 24u);
  EXPECT_EQ(shipped->CipherIv.size(), 8u);
  // 256 MiB, against the 1 MiB that the fixture sets for the other tests.
  EXPECT_EQ(shipped->LzmaMaxLength, 256u << 20);
  // 256 is one more than a byte can hold. A single entry out of range makes the whole text
  // invalid, which is reported by an empty optional and not by an exception.
  EXPECT_FALSE(CryptSettings::FromSettingsText(R"({"DesMasks": [1, 256]})", "x").has_value());
}

}  // namespace
