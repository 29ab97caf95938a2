#include "engine/res/content_cache.h"

#include <sys/stat.h>

#include <algorithm>

namespace eng {
namespace {

// What an entry holds besides its value: its key, list node and map slot.
constexpr std::size_t kEntryOverhead = 128;

std::int64_t Nanoseconds(const timespec& t) { return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

}  // namespace

ContentCache::ContentCache(std::size_t budget, std::chrono::nanoseconds racy_window)
    : budget_(budget), racy_window_(racy_window) {}

std::optional<ContentCache::Stamp> ContentCache::StampOf(const std::string& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return Stamp{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), std::uint64_t(st.st_size),
               Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim)};
}

bool ContentCache::Racy(const Stamp& stamp, std::chrono::system_clock::time_point read_at) const {
  const std::int64_t last_change = std::max(stamp.modified_ns, stamp.changed_ns);
  const auto read_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(read_at.time_since_epoch()).count();
  return last_change + racy_window_.count() >= read_ns;
}

std::shared_ptr<const void> ContentCache::GetErased(const std::string& file, std::type_index type,
                                                    const std::string* bytes, const Reader& read,
                                                    const std::function<Erased(const std::string&)>& make) {
  // Bytes in memory and a file of the same path are kept apart.
  std::string key = type.name();
  key += bytes ? "\nin memory\n" : "\n";
  key += file;
  // Taken before the file is looked at, so a change during the read counts as racy.
  const auto read_at = std::chrono::system_clock::now();
  std::optional<Stamp> stamp = bytes ? std::nullopt : stamp_of_(file);
  std::optional<std::string> read_bytes;
  auto read_once = [&]() -> const std::optional<std::string>& {
    if (!read_bytes) {
      read_bytes = read();
      if (read_bytes) ++stats_.reads;
    }
    return read_bytes;
  };

  if (auto found = by_key_.find(key); found != by_key_.end()) {
    Entry& e = *found->second;
    bool same = false;
    if (bytes) {
      same = e.bytes && *e.bytes == *bytes;
    } else if (stamp && e.stamp == stamp) {
      if (!e.bytes) {
        same = true;
      } else if (const auto& now = read_once()) {
        same = *now == *e.bytes;
        // Read again once the stamp can no longer hide a rewrite: from now on it alone tells.
        if (same && !Racy(*stamp, read_at)) {
          cost_ -= e.bytes->size();
          e.bytes.reset();
          e.cost -= now->size();
        }
      }
    }
    if (same) {
      entries_.splice(entries_.begin(), entries_, found->second);
      ++stats_.hits;
      return e.value;
    }
    Erase(found->second);
  }

  const std::string* input = bytes;
  if (!input) {
    if (!read_once()) return nullptr;
    input = &*read_bytes;
  }
  Erased made = make(*input);
  if (!made.value) return nullptr;
  ++stats_.makes;
  if (!bytes && !stamp) return made.value;  // a file that cannot be stamped is not kept

  Entry e{std::move(key), stamp, std::nullopt, made.value, made.cost + kEntryOverhead};
  if (!stamp || Racy(*stamp, read_at)) {
    e.cost += input->size();
    e.bytes = bytes ? *bytes : std::move(*read_bytes);
  }
  if (e.cost > budget_ / 4) return made.value;
  cost_ += e.cost;
  entries_.push_front(std::move(e));
  by_key_[entries_.front().key] = entries_.begin();
  Trim();
  return made.value;
}

void ContentCache::Erase(Entries::iterator it) {
  cost_ -= it->cost;
  by_key_.erase(it->key);
  entries_.erase(it);
}

void ContentCache::Trim() {
  while (cost_ > budget_ && !entries_.empty()) {
    Erase(std::prev(entries_.end()));
    ++stats_.evicted;
  }
}

void ContentCache::SetBudget(std::size_t budget) {
  budget_ = budget;
  Trim();
}

void ContentCache::Clear() {
  entries_.clear();
  by_key_.clear();
  cost_ = 0;
}

}  // namespace eng
