// Worker jobs: polled every frame, completed on the main thread with whether they succeeded.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/testing/engine_test.h"
#include "engine/testing/temp_folder.h"
#include "framework/text/resource_texts.h"
#include "services/crypto/crypt_jobs.h"

namespace {

namespace fs = std::filesystem;

class CryptJobsTest : public eng::testing::EngineTest {
 protected:
  CryptJobsTest() {
    // Answers every settings name with the same text. The limit of 1048576 bytes is 1 MiB, well
    // above what these tests compress.
    rt().Service<FrameworkResourceTexts>().settings_asset = [](std::string_view) -> std::optional<std::string> {
      return R"({"LzmaMaxLength": 1048576})";
    };
  }
  std::string Path(const char* name) const { return (folder / name).string(); }
  // Frames until the completions came; workers are real threads, so this spins on real time
  // (bounded, for a worker that never ends).
  bool FramesUntil(const std::function<bool()>& done) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is tested before the first frame, so work that is already done costs none.
    while (!done() && std::chrono::steady_clock::now() < give_up) {
      Frames(1);
      std::this_thread::yield();
    }
    return done();
  }
  eng::testing::TempFolder folder;
};

TEST_F(CryptJobsTest, LzmaJobsCompleteOnTheMainThreadAndTheirObjectGoes) {
  {
    // The inner block closes the stream before the job starts, so the worker reads the whole file:
    // 20000 lines, 208890 bytes.
    std::ofstream out(folder / "plain", std::ios::binary);
    for (int i = 0; i < 20000; ++i) out << "line " << i << "\n";
  }
  std::vector<CryptUtils::JobResult> results;
  const auto main_thread = std::this_thread::get_id();
  // The second job starts inside the completion of the first, when the packed file is finished.
  // The lambdas capture results by reference, which holds because the test waits for both.
  CryptUtils::CompressFileLZMAAsyn(Path("plain"), Path("packed"), "pack", [&](const CryptUtils::JobResult& r) {
    EXPECT_EQ(std::this_thread::get_id(), main_thread);
    results.push_back(r);
    CryptUtils::DecompressFileLZMAAsyn(Path("packed"), Path("back"), "unpack",
                                       [&](const CryptUtils::JobResult& r2) { results.push_back(r2); });
  });
  EXPECT_NE(rt().Find("__LZMAThread__"), nullptr);
  ASSERT_TRUE(FramesUntil([&] { return results.size() == 2; }));
  EXPECT_EQ(results[0].value, "pack");
  EXPECT_TRUE(results[0].succeeded) << results[0].error;
  EXPECT_EQ(results[1].value, "unpack");
  EXPECT_TRUE(results[1].succeeded) << results[1].error;
  // The object is looked up one frame after the last completion, so it need not vanish in the very
  // frame that completes the job.
  Frames(1);
  EXPECT_EQ(rt().Find("__LZMAThread__"), nullptr);
  std::ifstream a(folder / "plain", std::ios::binary), b(folder / "back", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}), std::string(std::istreambuf_iterator<char>(b), {}));
}

TEST_F(CryptJobsTest, AFailedDecompressionIsNeverReportedAsDone) {
  {
    std::ofstream out(folder / "broken", std::ios::binary);
    // The explicit length of 20 is needed because of the zero bytes: a 13-byte header and 7 bytes
    // of text. The header promises 65535 bytes, which is under the limit, so the refusal must come
    // from the data and not from the length.
    out << std::string("\x5D\x00\x00\x40\x00\xFF\xFF\x00\x00\x00\x00\x00\x00garbage", 20);
  }
  std::vector<CryptUtils::JobResult> results;
  auto record = [&](const CryptUtils::JobResult& r) { results.push_back(r); };
  CryptUtils::DecompressFileLZMAAsyn(Path("missing"), Path("out1"), "gone", record);
  CryptUtils::DecompressFileLZMAAsyn(Path("broken"), Path("out2"), "bad", record);
  ASSERT_TRUE(FramesUntil([&] { return results.size() == 2; }));
  // The two workers may end in either order, so the results are checked alike and not by position.
  for (const auto& r : results) {
    EXPECT_FALSE(r.succeeded) << r.value;
    EXPECT_FALSE(r.error.empty());
  }
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "LZMA decompression \"gone\""));
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "LZMA decompression \"bad\""));
  EXPECT_FALSE(fs::exists(folder / "out1"));
  EXPECT_FALSE(fs::exists(folder / "out2"));
}

TEST_F(CryptJobsTest, EachMd5JobGetsItsOwnDigest) {
  std::vector<std::string> digests(8);
  int done = 0;
  // The inputs run from 1000 times 'a' to 8000 times 'h'. As all of them differ, a digest handed
  // to the wrong job would show in the comparison below.
  for (int i = 0; i < 8; ++i)
    CryptUtils::Md5Asyn(std::string(1000 * (i + 1), static_cast<char>('a' + i)), [&, i](const CryptUtils::JobResult& r) {
      EXPECT_TRUE(r.succeeded);
      // i is captured by value, as the loop is over when the completion runs. Writing by index
      // makes the order of completion irrelevant.
      digests[static_cast<std::size_t>(i)] = r.value;
      ++done;
    });
  ASSERT_TRUE(FramesUntil([&] { return done == 8; }));
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(digests[static_cast<std::size_t>(i)], CryptUtils::Md5(std::string(1000 * (i + 1), static_cast<char>('a' + i))));
  // A missing file is reported by an exception from the call itself, not through a completion, so
  // the empty callback is enough.
  EXPECT_THROW(CryptUtils::Md5FromFileAsyn(Path("missing"), {}), std::runtime_error);
}

TEST_F(CryptJobsTest, APollerGoneBeforeItsWorkerEndsCompletesNothing) {
  bool completed = false;
  CryptUtils::Md5Asyn(std::string(1 << 20, 'x'), [&](const CryptUtils::JobResult&) { completed = true; });
  // No frame runs between the start and this line. Since completions are delivered by polling in
  // frames, the callback cannot have run yet, even if the worker has already finished.
  rt().DestroyImmediate(rt().Find("__MD5Thread__"));
  Frames(3);
  EXPECT_FALSE(completed);
}

}  // namespace
