/*
 * Gathers a play run's trace events into running totals and prints them as a short text report.
 * Event takes the events in the order they happen, because it finds relaunches and earned hearts
 * by comparing each value with the one before. Lines turns the totals into text and reads the data
 * folder at that moment, so it belongs after the run; Write prints what Lines returns. Preference
 * keys are parsed by the same helper when stored and when shown.
 */
#include "app/play_summary.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace tiara {
namespace {

constexpr std::size_t kWidth = 92;

// "[Role1001_DressBrow]" -> {"1001", "Brow"}; "[Role1001_HandsRing0]" -> {"1001", "Ring0"}.
bool SplitLookKey(const std::string& key, std::string& role, std::string& slot) {
  // "[Role" is five characters, so the role starts at 5. In "[Role1001_DressBrow]" the bar is at
  // 9: the role is the 4 characters "1001", and the rest is 20 - 9 - 2 = 9 characters,
  // "DressBrow", without the closing bracket.
  if (!key.starts_with("[Role") || !key.ends_with("]")) return false;
  const std::size_t bar = key.find('_');
  if (bar == std::string::npos) return false;
  role = key.substr(5, bar - 5);
  std::string rest = key.substr(bar + 1, key.size() - bar - 2);
  for (const char* prefix : {"Dress", "Hands"})
    if (rest.starts_with(prefix)) rest = rest.substr(std::string_view(prefix).size());
  slot = rest;
  return !slot.empty();
}

std::string RoleName(const std::string& role) {
  if (role == "1001") return "princess";
  if (role == "1002") return "prince";
  return "role " + role;
}

std::string LastPart(const std::string& value) {
  const std::size_t slash = value.rfind('/');
  return slash == std::string::npos ? value : value.substr(slash + 1);
}

// How a worn item reads: "Brow_04" for the brow slot, "ring_01 on nail 0" for a hand's.
std::string WornItem(const std::string& key, const std::string& slot, const std::string& value) {
  const std::string item = LastPart(value);
  // Tested on the key because the slot has already lost its "Hands" prefix. "Ring0" gives nail
  // "0"; a hand slot without a digit falls through to the general form.
  if (key.find("_Hands") != std::string::npos) {
    const std::size_t digits = slot.find_first_of("0123456789");
    if (digits != std::string::npos) return item + " on nail " + slot.substr(digits);
  }
  std::string lower_slot, lower_item;
  for (char ch : slot) lower_slot += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  for (char ch : item) lower_item += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  // Compared without case: "brow_04" in slot "Brow" reads as it stands, while "star_2" there
  // becomes "Brow star_2".
  return lower_item.starts_with(lower_slot) ? item : slot + " " + item;
}

// Words joined by ", " into lines under a label, none wider than the screen.
void Wrap(std::vector<std::string>& lines, const std::string& label, const std::vector<std::string>& words) {
  const std::string indent(12, ' ');
  // Labels are padded to 12 columns, the width of the indent, so wrapped lines align; a longer
  // label gets one space.
  std::string line = label + std::string(label.size() < 12 ? 12 - label.size() : 1, ' ');
  bool first = true;
  for (const std::string& w : words) {
    // The 2 is for the ", " before the word. A word that is first on its line is placed whatever
    // its length.
    if (!first && line.size() + w.size() + 2 > kWidth) {
      lines.push_back(line + ",");
      line = indent;
      first = true;
    }
    line += (first ? "" : ", ") + w;
    first = false;
  }
  if (words.empty()) line += "(none)";
  lines.push_back(line);
}

}  // namespace

void PlaySummary::Event(const nlohmann::json& e) {
  const std::string kind = e.value("kind", "");
  const double t = e.value("t", 0.0);
  // Times 10 then 0 add 10 to the earlier launches; reaching 5 afterwards makes 15 seconds played.
  if (t + 1e-6 < launch_seconds_) played_before_ += launch_seconds_;  // a relaunch starts its clock again
  launch_seconds_ = t;
  if (kind == "scene" && e.value("event", "") == "loaded") {
    const std::string name = e.value("name", "");
    if (name.empty() || name.starts_with("Loading")) return;
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.first == name; });
    if (it == scenes_.end())
      scenes_.emplace_back(name, 1);
    else
      ++it->second;
  } else if (kind == "pref" && e.value("saved", false)) {
    const std::string key = e.value("key", "");
    const auto& value = e["value"];
    std::string role, slot;
    if (SplitLookKey(key, role, slot) && value.is_string()) {
      // An empty value is stored too, so an item taken off replaces the old one; Lines then leaves
      // it out.
      looks_[key] = value.get<std::string>();
    } else if (key == "RewardHeart" && value.is_number_integer()) {
      const int now = value.get<int>();
      // Only rises count as earned: values 5, 2, 4 after 0 earn 5 + 2 = 7 and leave 4.
      if (now > reward_) earned_ += now - reward_;
      reward_ = now;
    } else if (key == "CollectHeart" && value.is_number_integer()) {
      held_ = value.get<int>();
    }
  } else if (kind == "expect") {
    ++checks_;
    if (!e.value("ok", true)) ++failed_;
  }
}

std::vector<std::string> PlaySummary::Lines(const std::filesystem::path& data, double wall_seconds) const {
  std::vector<std::string> lines;
  lines.push_back(std::string(kWidth, '-'));
  std::vector<std::string> words;
  for (const auto& [name, visits] : scenes_) words.push_back(visits > 1 ? name + " x" + std::to_string(visits) : name);
  Wrap(lines, "scenes", words);

  std::map<std::string, std::vector<std::string>> worn;  // by role
  for (const auto& [key, value] : looks_) {
    std::string role, slot;
    if (value.empty() || !SplitLookKey(key, role, slot)) continue;
    worn[role].push_back(WornItem(key, slot, value));
  }
  if (worn.empty()) Wrap(lines, "worn", {});
  for (const auto& [role, items] : worn) Wrap(lines, RoleName(role), items);

  lines.push_back("hearts      " + std::to_string(earned_) + " earned, " + std::to_string(held_) + " held" +
                  (reward_ > 0 ? ", " + std::to_string(reward_) + " still to fly home" : ""));

  words.clear();
  // With the error code, a folder that is missing yields no names, and the line reads "(none)".
  std::error_code ec;
  if (std::filesystem::is_directory(data, ec)) {
    for (const auto& entry : std::filesystem::directory_iterator(data, ec)) {
      std::string name = entry.path().filename().string();
      if (entry.is_directory(ec)) {
        // Counts everything below the folder at any depth, subfolders included.
        const auto count = std::distance(std::filesystem::recursive_directory_iterator(entry.path(), ec),
                                         std::filesystem::recursive_directory_iterator());
        name += "/ (" + std::to_string(count) + ")";
      }
      words.push_back(name);
    }
  }
  // Directory iteration has no fixed order; sorting makes the report repeatable.
  std::sort(words.begin(), words.end());
  Wrap(lines, "files", words);

  lines.push_back("checks      " + std::to_string(checks_ - failed_) + " held" +
                  (failed_ ? ", " + std::to_string(failed_) + " failed" : ""));
  char time[128];
  const double played = PlayedSeconds();
  // 120 s played in 4 s prints as 30x; a wall time of zero prints 0x instead of dividing.
  std::snprintf(time, sizeof time, "time        %.1f s played in %.2f s (%.0fx real time)", played, wall_seconds,
                wall_seconds > 0 ? played / wall_seconds : 0.0);
  lines.push_back(time);
  return lines;
}

void PlaySummary::Write(std::FILE* out, const std::filesystem::path& data, double wall_seconds) const {
  for (const std::string& line : Lines(data, wall_seconds)) std::fprintf(out, "%s\n", line.c_str());
  std::fflush(out);
}

}  // namespace tiara
