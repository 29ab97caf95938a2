// Localised words and the settings asset.
#include <gtest/gtest.h>

#include <map>

#include "catalogue/strings_template.h"
#include "engine/res/resources.h"
#include "framework/data/setting_asset.h"
#include "framework/text/i18n.h"
#include "tests/framework/framework_test_util.h"
#include "tests/source_tree.h"

namespace {

using framework_test::FrameworkTest;

// Checks the localised words, the fonts, the choice of promoted games and the settings asset
// behind them. The fixture replaces the two loaders of the resource service with functions that
// serve its own words and settings members and count each read. The answers set on layer decide
// the language and the channel name. Words are loaded at first use and again when the language
// changes, while settings are kept once they have been read, so a test must set its input before
// the first call that needs it.
class I18NTest : public FrameworkTest {
 protected:
  I18NTest() {
    auto& texts = rt().Service<FrameworkResourceTexts>();
    // The member is read at each call, so a test can change or remove the text after construction.
    // Requests for other paths are counted too, although they find nothing.
    texts.text_asset = [this](std::string_view path) -> std::optional<std::string> {
      ++reads[std::string(path)];
      return path == "words" ? words : std::nullopt;
    };
    texts.settings_asset = [this](std::string_view path) -> std::optional<std::string> {
      ++reads[std::string(path)];
      return path == "SettingAsset" ? settings : std::nullopt;
    };
    layer->SetAnswer(1402, "english");
    layer->SetAnswer(126, "KESU");
  }

  // A line is a key, the first equals sign, then the English and the Chinese text with three bars
  // between them. Line ends are mixed on purpose, and the last line has none. The doubled
  // backslash puts the two characters \n into the resource, which the reader turns into a line
  // break.
  std::optional<std::string> words =
      "# comment=with|||bars\r\n"
      "TAP_TO_PLAY=Tap to play|||点击开始\r\n"
      "MULTI=Line one\\nline two|||第一行\\n第二行\n"
      "EQ=a=b|||甲=乙\n"
      "THREE=en|||zh|||dropped\n"
      "\n"
      "no equals sign here\n"
      "BROKEN=only English\n"
      "TAP_TO_PLAY=again|||再来\n"
      "EMPTY=|||";
  // Empty by default, which stands for a missing settings asset.
  std::optional<std::string> settings;
  std::map<std::string, int> reads;
};

TEST_F(I18NTest, WordsAreReadLineByLineAndLookedUpInTheChannelsLanguage) {
  struct Case {
    const char* key;
    const char* en;
    const char* zh;
  };
  const Case cases[] = {
      {"TAP_TO_PLAY", "Tap to play", "点击开始"},  // the first of two lines with the key wins
      {"MULTI", "Line one\nline two", "第一行\n第二行"},
      {"EQ", "a=b", "甲=乙"},
      {"THREE", "en", "zh"},
      {"EMPTY", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(I18N::Get(c.key), c.en) << c.key;
  EXPECT_FALSE(I18N::isChinese());
  // The change of answer alone must bring the new language; no reload is asked for.
  layer->SetAnswer(1402, "chinese");
  for (const Case& c : cases) EXPECT_EQ(I18N::Get(c.key), c.zh) << c.key;
  EXPECT_TRUE(I18N::isChinese());
  EXPECT_EQ(I18N::mWordDic().size(), 5u) << "reloaded once per key, comment and broken lines left out";
  EXPECT_EQ(reads["words"], 2) << "once at first use, once for the change of language";

  // The comment line also has an equals sign and bars, so it would be taken for a word if the
  // leading # were not honoured.
  EXPECT_EQ(I18N::Get("# comment"), "");
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "No text for :# comment"));
  // Line numbers start at 1 and include comments, blank lines and lines without a key, so they
  // match what an editor shows.
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "line 8 (BROKEN) has no \"|||\""));
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "line 9 (TAP_TO_PLAY) repeats a key"));
}

TEST_F(I18NTest, FontsFollowTheLanguage) {
  rt().Service<DeviceFactsStandIn>().language = SystemLanguage::Chinese;
  EXPECT_EQ(I18N::Font(true), "Font/Berlin X-Bold") << "the channel answer english wins over the device";
  EXPECT_EQ(I18N::Font(false), "Font/Berlin Bold");
  // With an empty channel answer the device language decides, and simplified Chinese counts as
  // Chinese.
  layer->SetAnswer(1402, "");
  rt().Service<DeviceFactsStandIn>().language = SystemLanguage::ChineseSimplified;
  EXPECT_EQ(I18N::Font(true), "Font/SourceHanSansSC-Bold");
  EXPECT_EQ(I18N::Font(false), "Font/simhei");
  EXPECT_TRUE(I18N::isChinese());
}

TEST_F(I18NTest, MissingWordsResourceIsLoggedAndEveryWordIsEmpty) {
  // Has to come before the first lookup, which is what loads the words.
  words.reset();
  EXPECT_EQ(I18N::Get("TAP_TO_PLAY"), "");
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "the text resource \"words\" is missing"));
}

TEST_F(I18NTest, PromotedGamesForTheChannelAreChosenAtRandomAmongMatchingKeys) {
  settings = R"({"PromoteGames": [
      {"key": "Dress_KESU_other", "value": "https://a"},
      {"key": "Cake_google", "value": "https://b"},
      {"key": "dress_kesu_OTHER", "value": "https://c"},
      {"key": "Pets_Kesu", "value": "https://d"}]})";
  const I18N::PromoteGamesMap& map = I18N::mPromoteGamesDic();
  // Four entries give three keys, because the first and third differ only in case. The replaced
  // entry keeps its first position and takes the later value.
  ASSERT_EQ(map.size(), 3u);
  EXPECT_EQ(map[0].first, "dress_kesu_other");
  EXPECT_EQ(map[0].second.value, "https://c") << "a later entry with the same lower-cased key replaces it in place";
  std::map<std::string, int> picked;
  // The channel KESU is matched without regard to case, so two of the three keys qualify. With 200
  // draws each is expected about 100 times; the bound of 50 lies about seven standard deviations
  // below that, so a fair choice practically never fails.
  for (int i = 0; i < 200; ++i) ++picked[I18N::GetRandomPromoteGame()->value];
  EXPECT_EQ(picked.size(), 2u);
  EXPECT_GT(picked["https://c"], 50);
  EXPECT_GT(picked["https://d"], 50);
}

TEST_F(I18NTest, NoPromotedGameWhenNoKeyNamesTheChannel) {
  settings = R"({"PromoteGames": [{"key": "Dress_KESU", "value": "https://a"}, {"key": "Cake", "value": "https://b"}]})";
  // Neither key contains google, so there is nothing to choose from and the result is empty.
  layer->SetAnswer(126, "google");
  EXPECT_EQ(I18N::GetRandomPromoteGame(), std::nullopt);
}

TEST_F(I18NTest, SettingsAssetMissingFirstIsFoundLaterAndThenKept) {
  settings.reset();
  EXPECT_EQ(VENKO::SettingReader::ScriptableObject(), nullptr);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "Resources 资源目录中无法找到 配置文件 -> SettingAsset"));
  // This second read also looks for the asset and finds nothing; a miss is not remembered.
  EXPECT_TRUE(I18N::mPromoteGamesDic().empty());
  settings = R"({"Language": "Chinese", "IsParentControlEnable": true})";
  const VENKO::SettingAsset* asset = VENKO::SettingReader::ScriptableObject();
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(asset->Language, SystemLanguage::Chinese);
  EXPECT_TRUE(asset->IsParentControlEnable);
  EXPECT_TRUE(asset->showVenkoGameCode) << "members left out keep the values of a new asset";
  EXPECT_TRUE(asset->PromoteGames.empty());
  settings = R"({"Language": "English"})";
  // The same object comes back and the new text is not read, so a change of settings has no effect
  // once an asset was loaded.
  EXPECT_EQ(VENKO::SettingReader::ScriptableObject(), asset);
  // Two reads missed and the third found the asset; the last call was served from memory.
  EXPECT_EQ(reads["SettingAsset"], 3) << "while it was missing, every read looked again";
}

TEST_F(I18NTest, MalformedSettingsAreRefusedNamingTheMember) {
  const std::pair<const char*, const char*> cases[] = {
      {"[1]", "is not a JSON object"},
      {R"({"Language": "Klingon"})", "Language \"Klingon\" is not a language name"},
      {R"({"PromoteGames": [{"key": 1, "value": "x"}]})", "PromoteGames[0] is not an entry"},
      {R"({"IsParentControlEnable": "yes"})", "IsParentControlEnable is not true or false"},
  };
  // A refused text is not kept as the asset, so every case is read afresh, and so is the valid
  // text after the loop.
  for (const auto& [text, message] : cases) {
    settings = text;
    EXPECT_EQ(VENKO::SettingReader::ScriptableObject(), nullptr) << text;
    EXPECT_TRUE(log().Contains(eng::LogLevel::Error, message)) << text;
  }
  // An unknown member only causes a warning and the rest of the asset is still used.
  settings = R"({"Language": "English", "Extra": 1})";
  EXPECT_NE(VENKO::SettingReader::ScriptableObject(), nullptr);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Warning, "unknown member Extra is ignored"));
}

TEST_F(I18NTest, TheTextTableTakesItsLanguageFromTheSettings) {
  // The catalogue builds its tables once per process; this is the one test here that builds it.
  settings = R"({"Language": "Chinese"})";
  const StringsTemplate* tip = StringsTemplate::Tem("HeartTip");
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->text, "心心已经够了哦，快去约会吧！");
}

TEST_F(FrameworkTest, TheEditionsContentHasEveryWordAndValidSettings) {
  // This test uses the plain fixture, so the words and settings come from the real content folder
  // through the engine's own loader, installed on the next line.
  eng::Resources::Of(rt()).SetRoot(tiara::source_tree::kContentDir);
  rt().GetServices().Install(std::make_unique<FrameworkResourceTexts>(EngineResourceTexts(rt())));
  const VENKO::SettingAsset* asset = VENKO::SettingReader::ScriptableObject();
  ASSERT_NE(asset, nullptr);
  EXPECT_TRUE(asset->IsParentControlEnable);
  // The complete list of word keys: these four and the ten digits, 14 in all. The size check below
  // is exact, so a word added to the content must be added here too.
  std::vector<std::string> keys = {"TAP_TO_PLAY", "SKIP", "PARENT_VERIFY", "NUM_CONTINUE"};
  for (int digit = 0; digit <= 9; ++digit) keys.push_back("NUM_" + std::to_string(digit));
  for (const char* language : {"english", "chinese"}) {
    // Each change of language reloads the words, so both columns of the resource are checked for
    // empty texts.
    layer->SetAnswer(1402, language);
    for (const std::string& key : keys) EXPECT_FALSE(I18N::Get(key).empty()) << language << " " << key;
  }
  EXPECT_EQ(I18N::mWordDic().size(), keys.size());
  // Covers what the lookups cannot see, such as a repeated key, a line without bars or an unknown
  // settings member, as each of these is logged.
  EXPECT_EQ(log().Count(eng::LogLevel::Error) + log().Count(eng::LogLevel::Warning), 0u);
}

}  // namespace
