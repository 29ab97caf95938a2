// File helpers: numbered names, folders, whole-text reads, property lists, the file lister.
#include <gtest/gtest.h>

#include <plist/plist.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/platform/files.h"
#include "engine/platform/http_client.h"
#include "engine/platform/http_fake_transport.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/temp_folder.h"
#include "framework/utils/yx_utils.h"

namespace {

namespace fs = std::filesystem;
using eng::testing::TempFolder;

// Checks the file helpers of YxUtils against real files in a temporary folder, and the
// property-list parser on texts and raw bytes. The fixture installs a file service whose data
// folder is that temporary folder and whose packaged assets lie in a subfolder of it. A test puts
// files in place with Write, calls the static helpers, and shortens listed paths with Relative
// before comparing them. Failed reads give an empty result and an error in the log, so the tests
// look at both.
class FileUtilsTest : public eng::testing::EngineTest {
 protected:
  FileUtilsTest() {
    eng::Folders roots;
    roots.data = data.Path();
    roots.temporary = data / "tmp";
    roots.packaged_assets = (data / "Packaged").string();
    // The services own the file service; files only borrows it and must not be deleted.
    files = &rt().GetServices().Install(std::make_unique<eng::Files>(roots));
    files->CreateFolder(data / "Packaged");
  }
  // Takes a path below the data folder and returns the full path as text, ready to pass to a
  // helper. Packaged assets are written the same way, with a leading "Packaged/".
  std::string Write(const fs::path& relative, std::string_view text) {
    // Plain writes: the atomic, durable ones of the file service are not what is under test.
    const fs::path path = data / relative;
    // An output stream does not create folders, so the parents have to exist first. Folders that
    // are already there are no error.
    fs::create_directories(path.parent_path());
    // Binary mode keeps the bytes exactly as given. The unnamed stream closes at the end of the
    // statement, so the text is on disk before a helper reads it.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  // Works on the text of the paths alone, so the files need not exist. Forward slashes in the
  // result let one expected list serve every platform.
  std::vector<std::string> Relative(const std::vector<std::string>& paths) {
    std::vector<std::string> out;
    for (const std::string& p : paths) out.push_back(fs::path(p).lexically_relative(data.Path()).generic_string());
    return out;
  }

  TempFolder data;
  eng::Files* files = nullptr;
};

// Names get at least three digits unless told otherwise: 7 becomes 007, while 1234 keeps all its
// digits. In a list the count is the last number and not the amount: starting at 2 with a count of
// 3 gives f02 and f03, and starting at 5 gives nothing.
TEST(FileNames, NumbersArePaddedToTheMinimumDigitsAndListsRunUpToCount) {
  EXPECT_EQ(YxUtils::CreateFileName("img", 7, ".png"), "img007.png");
  EXPECT_EQ(YxUtils::CreateFileName("img", 1234), "img1234");
  EXPECT_EQ(YxUtils::CreateFileName("s", 5, "", 1), "s5");
  EXPECT_EQ(YxUtils::CreateFileList("f", 3), (std::vector<std::string>{"f001", "f002", "f003"}));
  EXPECT_EQ(YxUtils::CreateFileList("f", 3, ".x", 2, 2), (std::vector<std::string>{"f02.x", "f03.x"}));
  EXPECT_TRUE(YxUtils::CreateFileList("f", 3, "", 5).empty());
}

// The writable path ends in a slash and the caches path does not, which matters to callers that
// append names. Asking for the caches path is also what creates the folder.
TEST_F(FileUtilsTest, WritableFolderIsTheDataFolderAndIsCreated) {
  EXPECT_EQ(YxUtils::GetWritableFolderPath(), data.Path().string() + "/");
  EXPECT_EQ(YxUtils::GetCachesFolderPath("Photos"), data.Path().string() + "/Photos");
  EXPECT_TRUE(fs::is_directory(data / "Photos"));
}

TEST_F(FileUtilsTest, ReadFileAllTextReadsLocalFilesAndLogsMissingOnes) {
  // The text starts with the three-byte UTF-8 byte order mark and holds a two-byte é. Read as
  // UTF-8 the mark is dropped. Read as ASCII every byte above 127 becomes one question mark, three
  // for the mark and two for the é.
  const std::string path = Write("a.txt", "\xEF\xBB\xBFh\xC3\xA9llo");
  EXPECT_EQ(YxUtils::ReadFileAllText(path), "h\xC3\xA9llo");
  EXPECT_EQ(YxUtils::ReadFileAllText(path, YxTextEncoding::ASCII), "???h??llo");
  const std::string missing = (data / "none.txt").string();
  EXPECT_EQ(YxUtils::ReadFileAllText(missing), "");
  // The empty text alone would look like an empty file; the logged error tells the two apart.
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "File not exist at: " + missing));
  Write("Packaged/conf/b.txt", "packaged");
  EXPECT_EQ(YxUtils::ReadStreamingAssetsFileAllText("conf/b.txt"), "packaged");
}

TEST_F(FileUtilsTest, ReadFileAllTextReadsAddressesWithinTenSecondsAndLogsWhatFails) {
  auto transport = std::make_unique<eng::FakeHttpTransport>();
  // Taken before the move below, which leaves transport null. The clock reads it, so it is valid
  // only while the client owns the transport. Each pump counts as one second, so the limit is
  // reached without real waiting.
  eng::FakeHttpTransport* fake = transport.get();
  rt().GetServices().Install(
      std::make_unique<eng::HttpClient>(std::move(transport), [fake] { return fake->PumpCount() * 1.0; }));
  // The reply comes after three pumps, that is 3 s by the fake clock and well within the 10 s
  // limit. The next address never answers and must run into it.
  fake->SetReply(eng::HttpMethod::Get, "jar:file:///app.apk!/assets/a.txt", {.body = "served", .delay_pumps = 3});
  fake->SetReply(eng::HttpMethod::Get, "jar:file:///app.apk!/assets/late.txt", {.delay_pumps = eng::FakeHttpReply::kNever});
  EXPECT_EQ(YxUtils::ReadFileAllText("jar:file:///app.apk!/assets/a.txt"), "served");
  EXPECT_EQ(YxUtils::ReadFileAllText("jar:file:///app.apk!/assets/late.txt"), "");
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "no reply within the blocking limit of 10 s"));
}

// Turns well-formed XML into the binary form with libplist, so both forms are known to hold the
// same values.
std::string BinaryPlistOf(const char* xml) {
  plist_t root = nullptr;
  plist_from_xml(xml, static_cast<std::uint32_t>(std::strlen(xml)), &root);
  char* bin = nullptr;
  std::uint32_t length = 0;
  plist_to_bin(root, &bin, &length);
  // The length is passed because binary property lists contain zero bytes, at which a plain C
  // string would end. The copy must be made before the buffer is freed.
  std::string bytes(bin, length);
  std::free(bin);
  plist_free(root);
  return bytes;
}

// Holds one value of each kind the readers are asked for. The real is 1.5, which a float stores
// exactly, so it can be compared without a tolerance.
constexpr const char* kSettingsPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>name</key><string>Tiara é</string>
  <key>game</key><dict>
    <key>level</key><integer>-3</integer>
    <key>speed</key><real>1.5</real>
    <key>on</key><true/>
    <key>when</key><date>2024-05-01T12:00:00Z</date>
    <key>blob</key><data>AAEC</data>
  </dict>
  <key>list</key><array><string>a</string><integer>2</integer></array>
</dict></plist>)";

TEST_F(FileUtilsTest, PropertyListsReadAsNestedDictionariesInXmlAndBinaryForm) {
  Write("Packaged/settings.plist", kSettingsPlist);
  Write("Packaged/settings.bplist", BinaryPlistOf(kSettingsPlist));
  for (const char* name : {"settings.plist", "settings.bplist"}) {
    SCOPED_TRACE(name);
    const std::optional<PlistValue> root = YxUtils::ReadStreamingAssetsPlist(name);
    // Stops the test here if parsing failed, since root is dereferenced from now on.
    ASSERT_TRUE(root);
    EXPECT_EQ(YxUtils::ReadDictStringByKeys(*root, {"name"}), "Tiara é");
    EXPECT_EQ(YxUtils::ReadDictIntByKeys(*root, {"game", "level"}), -3);
    EXPECT_EQ(YxUtils::ReadDictFloatByKeys(*root, {"game", "speed"}), 1.5f);
    EXPECT_EQ(*YxUtils::ReadDictObjectByKeys(*root, {"game", "on"}), true);
    EXPECT_EQ(YxUtils::ReadDictStringByKeys(*root, {"game", "when"}), "2024-05-01T12:00:00Z");
    // Compared as the bytes alone: the binary's own == also weighs its subtype.
    const std::vector<std::uint8_t>& blob = YxUtils::ReadDictObjectByKeys(*root, {"game", "blob"})->get_binary();
    EXPECT_EQ(blob, (std::vector<std::uint8_t>{0, 1, 2}));
    // An empty key path gives the root itself, the same object and not a copy. A missing key or a
    // step into something other than a dictionary gives null.
    EXPECT_EQ(YxUtils::ReadDictObjectByKeys(*root, {}), &*root);
    EXPECT_EQ(YxUtils::ReadDictObjectByKeys(*root, {"game", "nothing"}), nullptr);
    EXPECT_EQ(YxUtils::ReadDictObjectByKeys(*root, {"name", "deeper"}), nullptr) << "a text is no dictionary";
    // Readers do not convert between kinds: a number is not read as text, and the real 1.5 is not
    // cut to 1 but gives 0 and an error, checked after the loop.
    EXPECT_EQ(YxUtils::ReadDictStringByKeys(*root, {"game", "level"}), std::nullopt);
    EXPECT_EQ(YxUtils::ReadDictIntByKeys(*root, {"game", "speed"}), 0);
    EXPECT_EQ(YxUtils::ReadDictFloatByKeys(*root, {"missing"}), 0.0f);
  }
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "no whole number at \"game/speed\""));
}

TEST_F(FileUtilsTest, PropertyListOfTheOtherRootOrNoneIsRefusedWithAnError) {
  Write("Packaged/list.plist", R"(<plist version="1.0"><array><integer>1</integer></array></plist>)");
  Write("Packaged/junk.plist", "not a property list");
  // An array root is fine for the array reader; the same file is refused by the dictionary reader
  // on the next line.
  EXPECT_TRUE(YxUtils::ReadStreamingAssetsPlistArray("list.plist"));
  EXPECT_FALSE(YxUtils::ReadStreamingAssetsPlist("list.plist"));
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "has no dictionary at its root"));
  EXPECT_FALSE(YxUtils::ReadStreamingAssetsPlist("junk.plist"));
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "junk.plist cannot be read"));
  EXPECT_FALSE(YxUtils::ReadStreamingAssetsPlist("absent.plist"));

  std::string deep;
  // Both loops run kMaxPlistDepth + 2 times, which puts the nesting past the limit whether or not
  // the outermost array is counted.
  for (int i = 0; i <= kMaxPlistDepth + 1; ++i) deep += "<array>";
  for (int i = 0; i <= kMaxPlistDepth + 1; ++i) deep += "</array>";
  std::string error;
  EXPECT_FALSE(ParsePlist("<plist version=\"1.0\">" + deep + "</plist>", &error));
  EXPECT_NE(error.find("nests deeper"), std::string::npos) << error;
}

// The byte count is given explicitly because the bytes include NULs, which would otherwise cut the
// string short.
TEST(PropertyLists, ABinaryKeyHoldingANulIsReadUpToTheNulInsteadOfAborting) {
  // Found by the fuzzer: libplist's own key accessor asserts on this input.
  const std::string bytes("\x62\x70\x6c\x69\x73\x74\x30\x30\xd3\x01\x02\x03\x04\x09\x0e\x51\x61\x51\x63\x51\x73\xd2\x05\x06\x07\x08\x51\x62\x53\x6e\x65\x67\x10\x03\x13\xff\xff\xff\x0a\x00\x00\x00\x04\x5b\xf5\xf4\x0c\x0d\x23\x3f\xf8\x00\x00\x00\x00\x00\x20\x33\x41\xc5\xf0\xde\xc0\x00\x00\x00\x42\x00\x01\x09\x53\x74\x78\x74\x08\x0f\x13\x1f\x00\x15\xf0\x1c\x20\x22\x2b\x30\x39\x42\x45\x46\x00\x00\x00\x00\x00\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00\x0f\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x4a", 122);
  const std::optional<PlistValue> root = ParsePlist(bytes);
  ASSERT_TRUE(root);
  EXPECT_TRUE(root->is_object());
}

TEST_F(FileUtilsTest, FileListerWalksFilesBeforeSubFoldersAndHandlesMetaAndExclusions) {
  // b.txt is written before a.txt, so the expected order cannot come from the order of creation.
  for (const char* f : {"root/b.txt", "root/a.txt", "root/a.txt.meta", "root/sub.meta", "root/sub/c.txt",
                        "root/skip/d.txt", "root/sub/deeper/e.txt"})
    Write(f, "x");
  const std::string root = (data / "root").string();
  // Within a folder the files come first in name order, then each subfolder in name order, so skip
  // comes before sub. Without metas both .meta files are left out.
  EXPECT_EQ(Relative(YxUtils::QueryAllFilePaths(root, false)),
            (std::vector<std::string>{"root/a.txt", "root/b.txt", "root/skip/d.txt", "root/sub/c.txt",
                                      "root/sub/deeper/e.txt"}));
  // An excluded name drops the whole folder at whatever depth it lies: skip under root, deeper
  // under sub.
  EXPECT_EQ(Relative(YxUtils::QueryAllFilePaths(root, true, {"skip", "deeper"})),
            (std::vector<std::string>{"root/a.txt", "root/a.txt.meta", "root/b.txt", "root/sub/c.txt"}))
      << "with metas: only the folder marker sub.meta is left out";
  // The result is a reference to one shared list that each query refills. A caller that needs a
  // result after the next query must copy it.
  const std::vector<std::string>& shared = YxUtils::QueryAllFilePaths((data / "nothing").string(), false);
  EXPECT_TRUE(shared.empty());
  EXPECT_EQ(&shared, &YxUtils::s_filePaths);

  // The link points back to an ancestor, so following it would list the same files again and
  // again. The count stays at the five found before.
  fs::create_directory_symlink(data / "root", data / "root" / "sub" / "loop");
  EXPECT_EQ(YxUtils::QueryAllFilePaths(root, false).size(), 5u) << "a link back up is not followed";
  // Only the last part of the path is compared with the exclusions, so a folder below skip passes
  // when tested on its own.
  EXPECT_FALSE(YxUtils::IsDirTestPassed("a/b/skip", {"skip"}));
  EXPECT_TRUE(YxUtils::IsDirTestPassed("a/skip/b", {"skip"}));
}

}  // namespace
