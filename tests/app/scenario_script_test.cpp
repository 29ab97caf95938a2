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
  ASSERT_TRUE(script) << error.Text();
  ASSERT_EQ(script->commands.size(), 5u);
  EXPECT_EQ(script->commands[0].line, 2);
  EXPECT_EQ(script->commands[1].args[0], "UI Root/NextSceneBtn");
  EXPECT_EQ(script->commands[2].args[0], "0#$#1#$#16");  // '#' inside quotes is text
  EXPECT_EQ(script->commands[3].args, (std::vector<std::string>{"pref", "Sound Key", "=", "1"}));
  EXPECT_EQ(script->commands[4].line, 7);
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
      {"expect native x\n", 1, "expect native needs a numeric code"},
      {"expect pref K 1\n", 1, "expect pref takes KEY = VALUE or KEY absent"},
      {"set-pref K 1 2\n", 1, "set-pref is written KEY = VALUE"},
      {"frames 2\n\n\nexpect label X\n", 4, "expect label takes 2 argument(s)"},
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
    ScriptError error;
    EXPECT_FALSE(ParseScript(c.text, error)) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_EQ(error.message, c.message) << c.text;
  }
}

}  // namespace
}  // namespace tiara
