#pragma once
// What content files gave when they were last read (decoded pictures, parsed documents),
// kept per runtime by file, so that a file released with one scene and loaded again by the
// next is neither read, inflated nor parsed again. The values are immutable and shared;
// every load still makes its own asset from them, so an asset changed at run time never
// leaks into the next load.
//
// A file counts as unchanged while its stamp (device, inode, size, modification and change
// times) is. File clocks tick coarsely, so a stamp taken within `racy_window` of the file's
// last change cannot tell a later rewrite apart: such an entry keeps the bytes it was made
// from and compares them at every use instead. Bytes given in memory (a bundle's files) are
// always compared.
//
// Bounded by an estimate of the memory its values and kept bytes hold, the least recently
// used going first; a value larger than a quarter of the bound is not kept, so one large
// picture cannot flush the rest.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace eng {

class ContentCache {
 public:
  // The game's whole content decodes and parses to about 25 MB: it all fits, so files that
  // scenes share are never evicted in play, while larger sets (downloaded bundles) stay bounded.
  static constexpr std::size_t kDefaultBudget = std::size_t(32) << 20;
  // Wider than the tick of any file system's modification time the game runs on.
  static constexpr std::chrono::nanoseconds kDefaultRacyWindow = std::chrono::seconds(2);

  explicit ContentCache(std::size_t budget = kDefaultBudget, std::chrono::nanoseconds racy_window = kDefaultRacyWindow);

  struct Stamp {
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modified_ns = 0, changed_ns = 0;  // since the epoch of the system clock
    bool operator==(const Stamp&) const = default;
  };
  // Where stamps come from: the file's status by default (none when it is no regular file).
  // Tests give stamps that no write changes, as coarse file clocks do.
  using StampSource = std::function<std::optional<Stamp>(const std::string& file)>;
  void SetStampSource(StampSource source) { stamp_of_ = std::move(source); }

  // What a maker gives: the value (none when the bytes are refused: nothing is kept, so the
  // next use fails again with its faults) and an estimate of the memory it holds.
  template <class T>
  struct Made {
    std::shared_ptr<const T> value;
    std::size_t cost = 0;
  };
  template <class T>
  using Maker = std::function<Made<T>(const std::string& bytes)>;
  // Reads the bytes of a file (none when it cannot be read; the reader reports why).
  using Reader = std::function<std::optional<std::string>()>;

  // The value for the file at `file` (its path as the system takes it): the kept one while the file is unchanged, otherwise
  // what `make` gives for the bytes `read` returns. With `bytes`, the file's bytes are those
  // (nothing is read from disk). None when the file cannot be read or `make` refuses it.
  // Values are kept by file and type, so one file may be kept as a T for each type.
  template <class T>
  std::shared_ptr<const T> Get(const std::string& file, const std::string* bytes, const Reader& read,
                               const Maker<T>& make) {
    auto made = [&make](const std::string& b) {
      Made<T> m = make(b);
      return Erased{std::move(m.value), m.cost};
    };
    return std::static_pointer_cast<const T>(GetErased(file, std::type_index(typeid(T)), bytes, read, made));
  }

  struct Stats {
    std::size_t hits = 0;    // values served without a make
    std::size_t makes = 0;   // values made (and kept when they fit)
    std::size_t reads = 0;   // files read from disk
    std::size_t evicted = 0;
  };
  const Stats& GetStats() const { return stats_; }
  std::size_t Cost() const { return cost_; }
  std::size_t Size() const { return entries_.size(); }
  std::size_t Budget() const { return budget_; }
  // A smaller bound evicts at once.
  void SetBudget(std::size_t budget);
  void Clear();

 private:
  struct Erased {
    std::shared_ptr<const void> value;
    std::size_t cost = 0;
  };
  struct Entry {
    std::string key;
    std::optional<Stamp> stamp;  // none: bytes given in memory
    std::optional<std::string> bytes;  // kept when the stamp cannot be trusted alone
    std::shared_ptr<const void> value;
    std::size_t cost = 0;
  };
  using Entries = std::list<Entry>;  // most recently used first

  std::shared_ptr<const void> GetErased(const std::string& file, std::type_index type,
                                        const std::string* bytes, const Reader& read,
                                        const std::function<Erased(const std::string&)>& make);
  static std::optional<Stamp> StampOf(const std::string& file);
  // Whether a rewrite of the file could still leave `stamp` as it is.
  bool Racy(const Stamp& stamp, std::chrono::system_clock::time_point read_at) const;
  void Erase(Entries::iterator it);
  void Trim();

  std::size_t budget_;
  std::chrono::nanoseconds racy_window_;
  StampSource stamp_of_ = StampOf;
  Entries entries_;
  std::unordered_map<std::string, Entries::iterator> by_key_;
  std::size_t cost_ = 0;
  Stats stats_;
};

}  // namespace eng
