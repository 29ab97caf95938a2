/*
 * Looks up words by key in the language the channel reports, and also picks font paths and a
 * promoted game. The first use of the shared state loads the word table; Get and Font then check
 * the language each time and reload the table when it has changed. isChinese and mWordDic skip
 * that check, so they show the state as last loaded. The promoted games form a separate list,
 * filled on demand.
 */
#include "framework/text/i18n.h"

#include <algorithm>
#include <cctype>

#include "framework/native/native_services.h"
#include "framework/native/yx_channel_utils.h"
#include "framework/text/resource_texts.h"

namespace {

constexpr std::string_view kWordsResource = "words";

// The transparent std::less<> lets Get search with a string_view without building a std::string.
struct I18NState {
  bool initialised = false;
  std::map<std::string, WordPair, std::less<>> mWordDic;
  SystemLanguage mCurrentLang = SystemLanguage::English;
  I18N::PromoteGamesMap _promoteGamesDic;
};

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// bytes of non-ASCII text can be.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// Adds to the table without emptying it, so CheckedState clears it first; otherwise each word
// already held would be logged as a repeat.
void LoadWords(I18NState& state) {
  const FrameworkResourceTexts& resources = FrameworkState<FrameworkResourceTexts>();
  const std::optional<std::string> text = resources.text_asset ? resources.text_asset(kWordsResource) : std::nullopt;
  if (!text) {
    eng::LogError("I18N: the text resource \"words\" is missing; no word has a text");
    return;
  }
  std::string_view rest = *text;
  int line_number = 0;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    // On a last line without a newline, end is npos and substr takes all that remains, so that
    // line is read too.
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    ++line_number;
    if (line.ends_with('\r')) line.remove_suffix(1);
    // The first "=" splits the line, so a text may hold more of them. Lines without one, blank
    // lines included, are passed over silently.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || line.starts_with('#')) continue;
    const std::string_view key = line.substr(0, equals);
    std::string value(line.substr(equals + 1));
    // Turns a written backslash and "n" into a real line break. Each pass removes one backslash,
    // so the loop ends.
    for (std::size_t at; (at = value.find("\\n")) != std::string::npos;) value.replace(at, 2, "\n");
    const std::string where = "I18N: \"words\" line " + std::to_string(line_number) + " (" + std::string(key) + ")";
    const std::size_t bar = value.find("|||");
    if (bar == std::string::npos) {
      eng::LogError(where + " has no \"|||\" between its English and Chinese texts; skipped");
      continue;
    }
    // A third part is cut off: in "Hi|||Ho|||x" bar is 2 and next is 7, so the Chinese text has 7
    // - 2 - 3 = 2 characters, "Ho". Without a second separator the npos length takes the rest.
    const std::size_t next = value.find("|||", bar + 3);
    WordPair pair{std::string(key), value.substr(0, bar),
                  value.substr(bar + 3, next == std::string::npos ? next : next - bar - 3)};
    if (!state.mWordDic.emplace(pair.key, pair).second)
      eng::LogError(where + " repeats a key; the first one is kept");
  }
}

I18NState& State() {
  I18NState& state = FrameworkState<I18NState>();
  if (!state.initialised) {
    // Set before loading, so a missing resource is not tried again at every lookup.
    state.initialised = true;
    state.mCurrentLang = VENKO::YxChannelUtils::GetLanguageByChannel();
    LoadWords(state);
  }
  return state;
}

// The language check before each lookup: a change of the channel language reloads the table.
I18NState& CheckedState() {
  I18NState& state = State();
  const SystemLanguage lang = VENKO::YxChannelUtils::GetLanguageByChannel();
  if (lang != state.mCurrentLang) {
    state.mCurrentLang = lang;
    state.mWordDic.clear();
    LoadWords(state);
  }
  return state;
}

}  // namespace

std::string I18N::Get(std::string_view key) {
  const I18NState& state = CheckedState();
  const auto it = state.mWordDic.find(key);
  if (it == state.mWordDic.end()) {
    eng::LogError("No text for :" + std::string(key));
    return {};
  }
  // Any language other than Chinese gets the English text.
  return state.mCurrentLang == SystemLanguage::Chinese ? it->second.zh : it->second.en;
}

bool I18N::isChinese() { return State().mCurrentLang == SystemLanguage::Chinese; }

std::string I18N::Font(bool isBold) {
  const bool chinese = CheckedState().mCurrentLang == SystemLanguage::Chinese;
  if (chinese) return isBold ? "Font/SourceHanSansSC-Bold" : "Font/simhei";
  return isBold ? "Font/Berlin X-Bold" : "Font/Berlin Bold";
}

void I18N::AddDataToDic() { LoadWords(State()); }

const I18N::PromoteGamesMap& I18N::mPromoteGamesDic() {
  I18NState& state = State();
  // Emptiness is the sign that the list is unfilled, so without settings the next call tries
  // again.
  if (state._promoteGamesDic.empty()) {
    if (const VENKO::SettingAsset* settings = VENKO::SettingReader::ScriptableObject()) {
      for (const VENKO::keyValuePair& entry : settings->PromoteGames) {
        std::string key = Lower(entry.key);
        // A key repeated in another letter case replaces the earlier entry but keeps its place:
        // "A", "b", "a" leave two entries, with the third game's data first.
        const auto it = std::find_if(state._promoteGamesDic.begin(), state._promoteGamesDic.end(),
                                     [&](const auto& item) { return item.first == key; });
        if (it != state._promoteGamesDic.end())
          it->second = entry;
        else
          state._promoteGamesDic.emplace_back(std::move(key), entry);
      }
    }
  }
  return state._promoteGamesDic;
}

std::optional<VENKO::keyValuePair> I18N::GetRandomPromoteGame() {
  const std::optional<std::string> channel_name = YxUtilsNativeServices::GetChannelName();
  if (!eng::Check(channel_name.has_value(), "I18N.GetRandomPromoteGame: the native layer names no channel",
                  eng::LogLevel::Warning))
    return std::nullopt;
  const std::string channel = Lower(*channel_name);
  std::vector<const VENKO::keyValuePair*> matches;
  // The channel need only occur somewhere within the key, so one key can serve several channels:
  // "ab" and "cd" both match "ab_cd".
  for (const auto& [key, entry] : mPromoteGamesDic())
    if (key.find(channel) != std::string::npos) matches.push_back(&entry);
  if (matches.empty()) return std::nullopt;
  const int pick = FrameworkRuntime().GetRandom().Range(0, static_cast<int>(matches.size()));
  // The pointers lead into the shared list; the caller receives a copy of the chosen entry.
  return *matches[static_cast<std::size_t>(pick)];
}

const std::map<std::string, WordPair, std::less<>>& I18N::mWordDic() { return State().mWordDic; }
