// XmlSaver: AES-256-ECB text files in Base64 with the key of the settings asset. The
// expected cipher texts were made with the openssl command line tool and the built-in key.
#include <gtest/gtest.h>

#include "framework/data/setting_asset.h"
#include "framework/data/xml_saver.h"
#include "framework/text/resource_texts.h"
#include "tests/framework/storage/data_folder_fixture.h"

namespace {

// The tests encrypt and decrypt texts with XmlSaver, then store a Note as an encrypted file and
// read it back. The fixture feeds the settings text to the runtime through a hook, and an XmlSaver
// made without a key takes its key from there or falls back to the built-in one. A test that wants
// another key must therefore change the settings before it makes its XmlSaver.
struct Note {
  std::string text;
  static const char* XmlTypeName() { return "Note"; }
  static auto RecordMembers() { return std::make_tuple(RecordMember("text", &Note::text)); }
};

class XmlSaverTest : public framework_test::DataFolderTest {
 protected:
  XmlSaverTest() {
    // The hook captures the fixture and reads the member when called, so a later assignment to
    // settings is what the next reader sees.
    rt().Service<FrameworkResourceTexts>().settings_asset = [this](std::string_view) { return settings; };
  }
  std::optional<std::string> settings = R"({"Language": "English"})";
};

TEST_F(XmlSaverTest, TheBuiltInKeyStillOpensEarlierFiles) {
  const XmlSaver saver;
  struct Case {
    const char* plain;
    const char* stored;
  };
  // Padding fills the text up to whole 16-byte blocks. "hello" takes one block, which is 24 Base64
  // characters, and the empty text still takes a full block of padding. The third text is 26 bytes
  // in UTF-8, so it takes two blocks, or 44 characters.
  const Case cases[] = {
      {"hello", "mM4nn538Aqtr12ySzT0ajw=="},
      {"", "+O10mu3U4axaXm5Dq1Lx1Q=="},
      {"<SavedType>舞</SavedType>", "4FfYgPN7oKZxfakuACwbrj5ZkmBibyPYxzf1Q39DkbA="},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(saver.Encrypt(c.plain), c.stored) << c.plain;
    EXPECT_EQ(saver.Decrypt(c.stored), c.plain);
  }
  EXPECT_EQ(saver.Decrypt("mM4nn538\r\nAqtr12ySzT0ajw=="), "hello") << "line breaks inside are allowed";
  // 1000 bytes are 62 full blocks and 8 bytes over, so this covers many blocks with a padded last
  // one.
  const std::string long_text(1000, 'x');
  EXPECT_EQ(saver.Decrypt(saver.Encrypt(long_text)), long_text);
}

TEST_F(XmlSaverTest, TheKeyComesFromTheSettingsAsset) {
  settings = R"({"XmlSaverKey": "11111111112222222222333333333344"})";
  const XmlSaver saver;
  EXPECT_NE(saver.Encrypt("hello"), "mM4nn538Aqtr12ySzT0ajw==");
  EXPECT_EQ(saver.Decrypt(saver.Encrypt("hello")), "hello");
  // A key given to the constructor wins over the one in the settings, which still hold the other
  // key here.
  EXPECT_EQ(XmlSaver(VENKO::SettingAsset::kDefaultXmlSaverKey).Encrypt("hello"), "mM4nn538Aqtr12ySzT0ajw==");
}

TEST_F(XmlSaverTest, KeysOfAnotherLengthAreRefused) {
  EXPECT_THROW(XmlSaver("short"), XmlSaverError);
  const auto asset = VENKO::SettingAsset::FromSettingsText(R"({"XmlSaverKey": "123"})", "SettingAsset");
  // A key of the wrong length refuses the whole asset; it does not fall back to the built-in key.
  EXPECT_FALSE(asset.has_value());
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "XmlSaverKey is not a text of 32 bytes"));
  EXPECT_FALSE(log().Contains("123\"")) << "the key is not echoed";
}

TEST_F(XmlSaverTest, TextsThatAreNotOurCipherTextFail) {
  const XmlSaver saver;
  // The failures come at different stages. "aGVsbG8=" is proper Base64 but decodes to 5 bytes,
  // which is no whole block; the empty text has no block at all; the last one is the stored
  // "hello" with one character changed.
  for (const char* bad : {"not base64!", "abc", "ab=c", "====", "", "aGVsbG8=", "mM4nn538Aqtr12ySzT0ajv=="})
    EXPECT_THROW(saver.Decrypt(bad), XmlSaverError) << bad;
  const XmlSaver other("99999999999999999999999999999999");
  EXPECT_THROW(other.Decrypt("4FfYgPN7oKZxfakuACwbrj5ZkmBibyPYxzf1Q39DkbA="), XmlSaverError) << "wrong key";
}

TEST_F(XmlSaverTest, FilesHoldTheCipherTextAndReadBack) {
  const XmlSaver saver;
  const std::string path = (data / "role.dat").string();
  EXPECT_FALSE(XmlSaver::hasFile(path));
  const Note note{"dress: 舞会"};
  saver.CreateXML(path, saver.SerializeObject(note));
  EXPECT_TRUE(XmlSaver::hasFile(path));
  // The same text and key give the same cipher text each time in ECB mode, so a second Encrypt can
  // serve as the expected content.
  EXPECT_EQ(files->ReadText(path), saver.Encrypt(saver.SerializeObject(note)));
  EXPECT_EQ(saver.DeserializeObject<Note>(saver.LoadXML(path)).text, "dress: 舞会");
  for (const char* blank : {"", "   ", "\t"}) EXPECT_FALSE(XmlSaver::hasFile(blank));
  EXPECT_THROW(saver.LoadXML((data / "missing.dat").string()), XmlSaverError);
  // CreateXML does not make missing folders; it throws instead.
  EXPECT_THROW(saver.CreateXML((data / "no folder" / "x.dat").string(), "text"), XmlSaverError);
  EXPECT_EQ(XmlSaver::UTF8ByteArrayToString(XmlSaver::StringToUTF8ByteArray("舞")), "舞");
}

}  // namespace
