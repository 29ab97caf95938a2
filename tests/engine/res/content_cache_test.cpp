// The content cache: a kept value is served only while its file is unchanged (by stamp, or by
// bytes where the stamp cannot tell), refused bytes are never kept, and the memory bound
// evicts the least recently used.

#include "engine/res/content_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/testing/temp_folder.h"

namespace eng {
namespace {

using namespace std::chrono_literals;

// Values are the text of the file they were made from, so a stale one shows.
class ContentCacheTest : public ::testing::Test {
 public:  // the table's changes reach the file through the fixture
  void Write(const std::string& text) { std::ofstream(file, std::ios::binary | std::ios::trunc) << text; }
  std::shared_ptr<const std::string> Get(ContentCache& cache, const std::string* bytes = nullptr) {
    return cache.Get<std::string>(
        file, bytes,
        [this]() -> std::optional<std::string> {
          std::ifstream in(file, std::ios::binary);
          if (!in) return std::nullopt;
          return std::string(std::istreambuf_iterator<char>(in), {});
        },
        [](const std::string& b) -> ContentCache::Made<std::string> {
          if (b.starts_with("bad")) return {};
          return {std::make_shared<const std::string>(b), b.size()};
        });
  }

  testing::TempFolder dir;
  std::filesystem::path file = dir.Path() / "a.json";
};

// Each case: the file is written, read into the cache, changed, and read again.
TEST_F(ContentCacheTest, AChangedFileIsMadeAgainAndAnUnchangedOneIsServed) {
  using Change = std::function<void(ContentCacheTest&)>;
  const auto old_time = std::filesystem::file_time_type::clock::now() - 1h;
  struct Case {
    const char* what;
    std::chrono::nanoseconds racy_window;
    Change change;
    const char* expected;  // nullptr: nothing is served
    bool made_again;
  } cases[] = {
      {"untouched, just written", ContentCache::kDefaultRacyWindow, [](auto&) {}, "first", false},
      // The stamp may well read as before: only the kept bytes can tell.
      {"rewritten at once, same size and time", ContentCache::kDefaultRacyWindow,
       [&](auto& t) {
         t.Write("fixed");
         std::filesystem::last_write_time(t.file, old_time + 1s);
       },
       "fixed", true},
      {"untouched, stamp trusted", 0ns, [](auto&) {}, "first", false},
      {"rewritten, longer", 0ns, [](auto& t) { t.Write("second"); }, "second", true},
      {"rewritten, same size, time set back", 0ns,
       [&](auto& t) {
         t.Write("fixed");
         std::filesystem::last_write_time(t.file, old_time);
       },
       "fixed", true},
      {"replaced by another file", 0ns,
       [&](auto& t) {
         std::ofstream(t.dir.Path() / "b.json") << "other";
         std::filesystem::last_write_time(t.dir.Path() / "b.json", old_time + 1s);
         std::filesystem::rename(t.dir.Path() / "b.json", t.file);
       },
       "other", true},
      {"removed", 0ns, [](auto& t) { std::filesystem::remove(t.file); }, nullptr, false},
      {"now refused", 0ns, [](auto& t) { t.Write("bad bytes"); }, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ContentCache cache(ContentCache::kDefaultBudget, c.racy_window);
    Write("first");
    std::filesystem::last_write_time(file, old_time + 1s);  // a stamp unlike the rewrites'
    const auto first = Get(cache);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(*first, "first");
    c.change(*this);
    const auto again = Get(cache);
    if (!c.expected) {
      EXPECT_EQ(again, nullptr);
      EXPECT_EQ(Get(cache), nullptr) << "nothing stale is kept";
      continue;
    }
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(*again, c.expected);
    EXPECT_EQ(cache.GetStats().makes, c.made_again ? 2u : 1u);
    EXPECT_EQ(again == first, !c.made_again);
    EXPECT_EQ(Get(cache), again) << "the new value is kept in turn";
  }
}

TEST_F(ContentCacheTest, ATrustedStampServesWithoutReadingAndAnUntrustedOneComparesTheBytes) {
  Write("first");
  ContentCache trusted(ContentCache::kDefaultBudget, 0ns);
  ContentCache racy;  // the file was written just now
  for (ContentCache* cache : {&trusted, &racy})
    for (int i = 0; i < 3; ++i) Get(*cache);
  EXPECT_EQ(trusted.GetStats().reads, 1u);
  EXPECT_EQ(racy.GetStats().reads, 3u);
  EXPECT_EQ(racy.GetStats().makes, 1u);
  EXPECT_EQ(racy.GetStats().hits, 2u);
}

// A file system whose clock ticks coarsely may leave the stamp as it was through a rewrite:
// while the stamp is that recent, the kept bytes tell; once it is older, the stamp alone does.
TEST_F(ContentCacheTest, WhereTheStampCannotTellTheBytesDo) {
  const auto ns = [](std::chrono::system_clock::time_point t) {
    return std::int64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count());
  };
  const auto frozen = [](std::int64_t at) {
    return [at](const std::filesystem::path&) { return std::optional(ContentCache::Stamp{1, 2, 5, at, at}); };
  };
  Write("first");
  ContentCache cache;
  cache.SetStampSource(frozen(ns(std::chrono::system_clock::now())));
  const auto first = Get(cache);
  EXPECT_EQ(Get(cache), first);
  Write("fixed");
  ASSERT_NE(Get(cache), nullptr);
  EXPECT_EQ(*Get(cache), "fixed");
  EXPECT_EQ(cache.GetStats().makes, 2u);

  ContentCache old;
  old.SetStampSource(frozen(ns(std::chrono::system_clock::now() - 1h)));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(*Get(old), "fixed");
  EXPECT_EQ(old.GetStats().reads, 1u) << "an old stamp is trusted without reading";
}

TEST_F(ContentCacheTest, RefusedBytesAreMadeAgainEachTime) {
  Write("bad bytes");
  ContentCache cache;
  EXPECT_EQ(Get(cache), nullptr);
  EXPECT_EQ(Get(cache), nullptr);
  EXPECT_EQ(cache.Size(), 0u);
  EXPECT_EQ(cache.GetStats().reads, 2u);
}

// A bundle's files come as bytes: those are compared, and never stand in for a file on disk.
TEST_F(ContentCacheTest, BytesInMemoryAreComparedAndKeptApartFromTheFile) {
  Write("on disk");
  ContentCache cache(ContentCache::kDefaultBudget, 0ns);
  const std::string one = "in memory", two = "in memorY";
  const auto a = Get(cache, &one);
  EXPECT_EQ(Get(cache, &one), a);
  EXPECT_EQ(*Get(cache, &two), two);
  EXPECT_EQ(*Get(cache), "on disk");
  EXPECT_EQ(*Get(cache, &two), two);
  EXPECT_EQ(cache.GetStats().reads, 1u);
}

TEST_F(ContentCacheTest, TheBoundEvictsTheLeastRecentlyUsedAndRefusesOversizedValues) {
  auto get = [&](ContentCache& cache, char name) {
    const std::string bytes(100, name);
    return cache.Get<std::string>(
        dir.Path() / std::string(1, name), &bytes, [] { return std::nullopt; },
        [](const std::string& x) -> ContentCache::Made<std::string> {
          return {std::make_shared<const std::string>(x), x.size()};
        });
  };
  ContentCache sizing;
  get(sizing, 'x');
  const std::size_t entry = sizing.Cost();  // a value of 100 bytes, its bytes and upkeep
  ASSERT_GT(entry, 200u);

  ContentCache cache(entry * 5);
  for (char c : std::string("abcde")) get(cache, c);
  EXPECT_EQ(cache.Size(), 5u);
  get(cache, 'a');  // now b is the least recently used
  get(cache, 'f');
  EXPECT_EQ(cache.Size(), 5u);
  EXPECT_EQ(cache.GetStats().evicted, 1u);
  const std::size_t makes = cache.GetStats().makes;
  for (char c : std::string("acdef")) get(cache, c);
  EXPECT_EQ(cache.GetStats().makes, makes) << "all but b stayed";
  get(cache, 'b');
  EXPECT_EQ(cache.GetStats().makes, makes + 1) << "b went";
  EXPECT_LE(cache.Cost(), cache.Budget());

  cache.SetBudget(entry - 1);
  EXPECT_EQ(cache.Size(), 0u) << "a smaller bound evicts at once";
  EXPECT_EQ(cache.Cost(), 0u);
  cache.SetBudget(entry * 3);
  EXPECT_NE(get(cache, 'a'), nullptr) << "a value over a quarter of the bound is given, not kept";
  EXPECT_EQ(cache.Size(), 0u);
}

TEST_F(ContentCacheTest, OneFileIsKeptApartForEachType) {
  Write("7");
  ContentCache cache;
  const auto text = Get(cache);
  const auto number = cache.Get<int>(
      file, nullptr, [] { return std::optional<std::string>("7"); },
      [](const std::string& b) -> ContentCache::Made<int> { return {std::make_shared<const int>(std::stoi(b)), 4}; });
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(*number, 7);
  EXPECT_EQ(Get(cache), text);
}

}  // namespace
}  // namespace eng
