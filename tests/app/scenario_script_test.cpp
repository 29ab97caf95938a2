/*
 * Checks how scenario text becomes commands. ParseScript turns a whole text into a list of
 * commands or fills a ScriptError, and SplitWords cuts a single line into words. The tests go from
 * a valid script with its line numbers, through the escapes inside quotes, to a table of faulty
 * scripts. Error messages are compared in full, so a new wording or limit in the parser has to be
 * carried over here.
 */
#include "app/scenario_script.h"

#include <gtest/gtest.h>

namespace tiara {
namespace {

TEST(ScenarioScript, ParsesWordsQuotesAndComments) {
  ScriptError error;
  auto script = ParseScript(
      "# a first launch\n"
      "wait 3.5\n"
      "\n"
      "tap \"UI Root/NextSceneBtn\"   # the next button\n"
      "native-send \"0#$#1#$#16\"\n"
      "expect pref \"Sound Key\" = 1\n"
      "drag-at 10 20 to 30 40 0.25\n",
      error);
  // Stops the test here on a parse error, because the lines below dereference the result.
  ASSERT_TRUE(script) << error.Text();
  ASSERT_EQ(script->commands.size(), 5u);
  EXPECT_EQ(script->commands[0].line, 2);
  EXPECT_EQ(script->commands[1].args[0], "UI Root/NextSceneBtn");
  EXPECT_EQ(script->commands[2].args[0], "0#$#1#$#16");  // '#' inside quotes is text
  // The command's own name is not among its arguments, the quotes are gone, and the number is
  // still text at this stage.
  EXPECT_EQ(script->commands[3].args, (std::vector<std::string>{"pref", "Sound Key", "=", "1"}));
  EXPECT_EQ(script->commands[4].line, 7);
}

TEST(ScenarioScript, QuotedWordsTakeEscapes) {
  // The left column is a raw string, so it holds the backslashes exactly as a script would; the
  // right column uses C++ escapes for the expected result.
  const struct {
    const char* line;
    const char* word;
  } cases[] = {
      {R"(x "a \"b\"")", "a \"b\""},
      {R"(x "two\nlines")", "two\nlines"},
      {R"(x "back\\slash")", "back\\slash"},
      {R"(x "back\\n")", "back\\n"},  // an escaped backslash before an n is no line break
      {R"(x "C:\temp")", "C:\\temp"},  // other backslashes stand for themselves
  };
  for (const auto& c : cases) {
    std::vector<std::string> words;
    ASSERT_TRUE(SplitWords(c.line, words)) << c.line;
    // Two words, because the leading x stands where a command name would.
    ASSERT_EQ(words.size(), 2u) << c.line;
    EXPECT_EQ(words[1], c.word) << c.line;
  }
}

TEST(ScenarioScript, BadScriptsNameTheLineAndTheFault) {
  struct Case {
    const char* text;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"wait 1\njump 3\n", 2, "unknown command 'jump'"},
      {"wait soon\n", 1, "wait: 'soon' is not a number"},
      {"tap\n", 1, "tap takes 1 argument(s), not 0"},
      {"tap \"UI Root\n", 1, "a double quote is not closed"},
      {"drag a b c\n", 1, "drag is written with 'to' between its ends"},
      {"key home\n", 1, "key takes back or menu"},
      {"expect weather sunny\n", 1, "unknown expectation 'weather'"},
      {"expect native x\n", 1, "expect native: 'x' is not a number"},
      {"expect pref K 1\n", 1, "expect pref takes KEY = VALUE or KEY absent, then saved to read the saved value"},
      {"expect pref K = 1 soon\n", 1, "expect pref ends with saved or nothing, not soon"},
      {"expect pref K absent soon\n", 1, "expect pref ends with saved or nothing, not soon"},
      {"expect\n", 1, "expect takes 1 to 8 argument(s), not 0"},
      {"expect position P 1 2\n", 1, "expect position takes 4 to 5 argument(s), not 3"},
      {"expect rotation P 1 2 nan\n", 1, "expect rotation: 'nan' is not a finite number"},
      {"expect scale P 1 1 1 -0.1\n", 1, "expect scale: '-0.1' is not a tolerance (0 or more)"},
      {"expect alpha P 1.5\n", 1, "expect alpha: '1.5' is not a number from 0 to 1"},
      {"expect children P 2.5\n", 1, "expect children: '2.5' is not a whole number from 0 to 1000000000"},
      {"expect log-count x -1\n", 1, "expect log-count: '-1' is not a whole number from 0 to 1000000000"},
      {"expect anim P Speed fast\n", 1, "expect anim: 'fast' is not a number"},
      {"expect state P 0\n", 1, "expect state takes 3 argument(s), not 2"},
      {"expect time-scale -1\n", 1, "expect time-scale: '-1' is not a time scale (0 or more)"},
      {"move-at 10\n", 1, "move-at takes 2 to 3 argument(s), not 1"},
      {"sweep P -1\n", 1, "sweep: '-1' is not a time from 0 to 3600 seconds"},
      {"until-log\n", 1, "until-log takes 1 to 2 argument(s), not 0"},
      {"until-sound k 1e9\n", 1, "until-sound: '1e9' is not a time from 0 to 3600 seconds"},
      {"write-file only-a-name\n", 1, "write-file takes 2 argument(s), not 1"},
      {"video-slot 4\n", 1, "video-slot takes a recording slot from 0 to 3, or -1 for none"},
      {"video-slot -2\n", 1, "video-slot takes a recording slot from 0 to 3, or -1 for none"},
      {"video-slot 1.5\n", 1, "video-slot takes a recording slot from 0 to 3, or -1 for none"},
      {"set-pref K 1 2\n", 1, "set-pref is written KEY = VALUE"},
      {"frames 2\n\n\nexpect label X\n", 4, "expect label takes 2 argument(s), not 1"},
      // Numbers the runner would turn into endless runs or undefined conversions.
      {"wait nan\n", 1, "wait: 'nan' is not a finite number"},
      {"wait 1e8\n", 1, "wait: '1e8' is not a time from 0 to 3600 seconds"},
      {"wait -1\n", 1, "wait: '-1' is not a time from 0 to 3600 seconds"},
      {"frames 2.5\n", 1, "frames: '2.5' is not a whole number of frames from 0 to 216000"},
      {"frames inf\n", 1, "frames: 'inf' is not a finite number"},
      {"until-scene Menu 1e300\n", 1, "until-scene: '1e300' is not a time from 0 to 3600 seconds"},
      {"native-answer 3e9 x\n", 1, "native-answer: '3e9' is not a whole number that a native code can be"},
      {"expect native 1.5\n", 1, "expect native: '1.5' is not a whole number that a native code can be"},
      {"time-scale nan\n", 1, "time-scale: 'nan' is not a finite number"},
      {"time-scale -2\n", 1, "time-scale: '-2' is not a time scale (0 or more)"},
      {"tap-at 1e30 0\n", 1, "tap-at: '1e30' is not a point on any screen"},
      {"drag-at 0 0 to 1 1 -inf\n", 1, "drag-at: '-inf' is not a finite number"},
  };
  for (const auto& c : cases) {
    // A fresh error for each row, so a message left by the row before cannot satisfy the checks.
    ScriptError error;
    EXPECT_FALSE(ParseScript(c.text, error)) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_EQ(error.message, c.message) << c.text;
  }
}

}  // namespace
}  // namespace tiara
