/*
 * Checks reading a whole address in one blocking call that returns success, bytes and an error
 * text together. The fixture's tests write real files and read them through the curl transport by
 * file address. The last test puts a fake transport and a fake clock under the client instead, so
 * addresses curl could not fetch and a ten second wait run instantly.
 */
#include "engine/platform/http_url_read.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/platform/http_fake_transport.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// A folder of its own per test, removed afterwards.
class UrlReadFileTest : public ::testing::Test {
 protected:
  UrlReadFileTest() {
    // The test's name separates tests within one run and the process id separates runs. Clearing
    // the folder first removes what a crashed run with the same id may have left.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() / ("tiara_url_read_" + std::to_string(::getpid()) + "_" + info->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "packaged assets");
  }
  ~UrlReadFileTest() override { fs::remove_all(folder_); }

  std::string Write(const std::string& name, const std::string& bytes) {
    fs::path path = folder_ / "packaged assets" / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  fs::path folder_;
  HttpClient client_;  // the curl transport; file:// never leaves the machine
};

TEST_F(UrlReadFileTest, ReadsAPackagedFileThroughItsFileAddress) {
  // The length is given because the text holds a zero byte, at which a plain literal would end
  // after "plist". With 5 + 3 + 4 = 12 bytes, zero and non-text values must come back unchanged.
  const std::string bytes("plist\0\x01\xff end", 12);
  const std::string path = Write("Default Landscape.png", bytes);  // blanks in folder and name
  UrlReadResult read = ReadUrlBlocking(client_, "file://" + path, 5);
  EXPECT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.bytes, bytes);
  EXPECT_EQ(read.error, "");

  // Reading packaged files needs no network.
  client_.SetReachability(NetworkReachability::None);
  EXPECT_TRUE(ReadUrlBlocking(client_, "file://" + path, 5).ok);
}

TEST_F(UrlReadFileTest, AMissingFileOrAPlainPathFailsNamingIt) {
  const std::string missing = "file://" + (folder_ / "packaged assets" / "missing.txt").string();
  UrlReadResult read = ReadUrlBlocking(client_, missing, 5);
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(read.bytes, "");
  EXPECT_NE(read.error.find("could not read '" + missing + "': "), std::string::npos) << read.error;

  const std::string plain = Write("a.txt", "x");
  read = ReadUrlBlocking(client_, plain, 5);
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(read.error, "'" + plain + "' is not an address (no \"://\")");
}

TEST(UrlRead, AnyAddressIsServedByTheTransportUntilTheLimit) {
  auto transport = std::make_unique<FakeHttpTransport>();
  // The client takes over the transport, so this plain pointer is valid only while the client
  // lives.
  FakeHttpTransport* fake = transport.get();
  // The clock reads one second per pump, so time passes only as the client pumps and the count of
  // pumps is exact.
  HttpClient client(std::move(transport), [fake] { return fake->PumpCount() * 1.0; });
  fake->SetReply(HttpMethod::Get, "jar:file:///app.apk!/assets/words.txt", {.body = "hello", .delay_pumps = 2});
  fake->SetReply(HttpMethod::Get, "jar:file:///app.apk!/assets/stuck.txt", {.delay_pumps = FakeHttpReply::kNever});

  UrlReadResult read = ReadUrlBlocking(client, "jar:file:///app.apk!/assets/words.txt", 10);
  EXPECT_TRUE(read.ok);
  EXPECT_EQ(read.bytes, "hello");

  const long before = fake->PumpCount();
  read = ReadUrlBlocking(client, "jar:file:///app.apk!/assets/stuck.txt", 10);
  EXPECT_FALSE(read.ok);
  // After 10 pumps exactly 10 s have passed, which is not yet more than the limit; the eleventh
  // goes over it.
  EXPECT_EQ(fake->PumpCount() - before, 11);  // given up once more than 10 s have passed
  EXPECT_EQ(read.error,
            "could not read 'jar:file:///app.apk!/assets/stuck.txt': no reply within the blocking limit of 10 s");
  // Giving up must also take the request out of the transport, or it would stay active with nobody
  // waiting for it.
  EXPECT_EQ(fake->ActiveCount(), 0u);
}

}  // namespace
}  // namespace eng
