// Checking a content folder: a sound one has no faults; each kind of fault in a faulty
// one is found once and names its file and JSON pointer. Loading a faulty file logs the
// same faults.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <utility>

#include "content_types.h"
#include "engine/res/check_content.h"
#include "engine/testing/temp_folder.h"
#include "tests/source_tree.h"

namespace eng {
namespace {

// Runs CheckContent over a sound and a faulty fixture folder, with the runtime whose component
// types the content names. The faults it returns are compared with the table kFaults by file and
// pointer, then by a part of the message. The same table serves the loading test, which asks
// Resources for four of the faulty files and looks for their rows in the log. A new faulty fixture
// therefore needs a row in the table, or the comparison of the two sets fails.
const std::string kGood = std::string(tiara::source_tree::kFixturesDir) + "/content";
const std::string kBad = std::string(tiara::source_tree::kFixturesDir) + "/content_bad";

// Ends each fault with a newline, the last too. The text is failure output, but is also searched
// below for lines with that newline, which pins the end of the message.
std::string Listing(const std::vector<ContentFault>& faults) {
  std::string out;
  for (const auto& f : faults) out += f.ToString() + "\n";
  return out;
}

using CheckContentTest = ContentTest;

TEST_F(CheckContentTest, SoundContentHasNoFaultsAndLeavesTheCacheAlone) {
  std::vector<ContentFault> faults = CheckContent(kGood, rt());
  EXPECT_TRUE(faults.empty()) << Listing(faults);
  EXPECT_EQ(res().LoadedCount(), 0u);
  EXPECT_EQ(rt().Roots().size(), 0u);
}

// The folder is the sound one of the test above. These faults come from the runtime, since type
// names in the files are looked up among the types registered with it.
TEST_F(CheckContentTest, UnregisteredComponentTypesAreFaults) {
  Restart();  // a runtime that knows no test types
  std::vector<ContentFault> faults = CheckContent(kGood, rt());
  auto listed = Listing(faults);
  EXPECT_NE(listed.find("Props/Panel.template.json#/components/0/type: no component type is named \"Witness\"\n"),
            std::string::npos)
      << listed;
  EXPECT_NE(listed.find("UI/Button.template.json#/components/1/type: no component type is named \"Mover\"\n"),
            std::string::npos)
      << listed;
}

struct Expected {
  const char* file;
  // Array elements count from 0, so /triangles/5 is the sixth entry. An empty pointer means the
  // file as a whole, and ToString then leaves out the # as well.
  const char* pointer;
  const char* message;  // a part of the message
};

// A pair of file and pointer may stand here once: a second row with the same pair would vanish in
// the set and be matched against the same fault.
const Expected kFaults[] = {
    {"Parts/BadObject.template.json", "/colour", "an object has no member \"colour\""},
    {"Parts/BadObject.template.json", "/layer", "expected a layer number 0..31 or a layer name"},
    {"Parts/BadObject.template.json", "/position", "expected an array of 3 numbers"},
    {"Parts/Clip.audio.json", "/length", "0 or more seconds"},
    {"Parts/Config.settings.json", "/values", "expected an object of settings"},
    {"Parts/Dangling.template.json", "/children/0/components/0/target", "names no object of this file: \"A/Missing\""},
    {"Parts/Fake.png", "", "not a PNG file"},
    {"Parts/Look.material.json", "/properties/_MainTex", "no texture resource at \"Parts/NoTexture\""},
    {"Parts/Look.material.json", "/properties/_Odd", "expected a number, 4 numbers or a texture path"},
    {"Parts/Look.material.json", "/renderQueue", "expected a render queue 0..5000"},
    {"Parts/Loop.template.json", "", "includes itself"},
    {"Parts/Loop.template.json", "/children/0/template", "no usable template at \"Parts/Loop\""},
    {"Parts/Malformed.template.json", "", "not valid JSON: parse error at line 3"},
    {"Parts/MissingAsset.template.json", "/components/0/atlas", "no atlas resource at \"UI/NoAtlas\""},
    {"Parts/Shape.mesh.json", "/triangles/5", "no vertex has the index 3"},
    {"Parts/Shape.mesh.json", "/uv", "expected one uv per vertex (3)"},
    {"Parts/Sheet.atlas.json", "/sprites/1", "a sprite lacks \"width\""},
    {"Parts/Sheet.atlas.json", "/sprites/1/height", "0 or more"},
    {"Parts/Type.font.json", "", "a font lacks \"face\""},
    {"Parts/Type.font.json", "/size", "1 pixel or more"},
    {"Parts/UnknownField.template.json", "/components/0/sped", "the component type Mover has no field \"sped\""},
    {"Parts/UnknownType.template.json", "/components/0/type", "no component type is named \"Nope\""},
    {"Parts/WrongType.template.json", "/components/0/count", "expected a whole number"},
    {"Parts/WrongType.template.json", "/components/0/speed", "expected a number"},
    {"Parts/stray.dat", "", "no kind of content"},
    {"scenes/Broken.scene.json", "/objects/0/template", "no usable template at \"Parts/Absent\""},
    {"scenes/Broken.scene.json", "/objects/1/overrides/0/path", "has no object at \"Nobody\""},
    {"scenes/Broken.scene.json", "/objects/1/overrides/1/type", "the object \"Kid\" of the copy has no Mover"},
    {"scenes/Broken.scene.json", "/objects/2/overrides", "only a copy of a template has overrides"},
    {"scenes/Broken.scene.json", "/objects/3/components/1/target", "names no object of this file: \"Good/Nobody\""},
    {"scenes/sub/Nested.scene.json", "", "scene files belong directly in scenes/"},
};

TEST_F(CheckContentTest, EachFaultIsFoundOnceWithItsFileAndPointer) {
  std::vector<ContentFault> faults = CheckContent(kBad, rt());
  std::set<std::pair<std::string, std::string>> found, expected;
  // emplace gives false in second when the pair is already there, so a repeated fault fails here;
  // the sets compared at the end could not show it.
  for (const auto& f : faults) EXPECT_TRUE(found.emplace(f.file, f.pointer).second) << "twice: " << f.ToString();
  for (const Expected& e : kFaults) {
    expected.emplace(e.file, e.pointer);
    auto it = std::find_if(faults.begin(), faults.end(),
                           [&](const ContentFault& f) { return f.file == e.file && f.pointer == e.pointer; });
    ASSERT_NE(it, faults.end()) << e.file << "#" << e.pointer << "\n" << Listing(faults);
    EXPECT_NE(it->message.find(e.message), std::string::npos) << it->ToString();
  }
  // The loop proves that each row was found; this comparison also catches a fault that no row
  // lists.
  EXPECT_EQ(found, expected) << Listing(faults);
}

TEST_F(CheckContentTest, AMissingFolderIsAFault) {
  std::vector<ContentFault> faults = CheckContent(kBad + "/nothing-here", rt());
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0].message, "no content folder here");
}

TEST_F(CheckContentTest, LoadingAFaultyFileLogsItsFaultsAndGivesNone) {
  res().SetRoot(kBad);
  for (const char* path : {"Parts/WrongType", "Parts/Dangling", "Parts/Malformed", "Parts/Loop"}) {
    log().Clear();
    EXPECT_EQ(res().Load(path, "template"), nullptr) << path;
    std::string file = std::string(path) + ".template.json";
    for (const Expected& e : kFaults) {
      if (file != e.file) continue;
      // Builds the text a log record must contain, such as
      // "Parts/WrongType.template.json#/components/0/speed: expected a number". For these four
      // files the table's part must therefore be the beginning of the message, while the folder
      // check accepts it anywhere.
      EXPECT_TRUE(log().Contains(LogLevel::Error, ContentFault{e.file, e.pointer, e.message}.ToString()))
          << file << "#" << e.pointer;
    }
  }
  EXPECT_EQ(rt().Roots().size(), 0u);
}

TEST_F(CheckContentTest, DeeplyNestedFilesAreFaultsAndLongSyntaxErrorsAreQuotedInPart) {
  testing::TempFolder content;
  std::filesystem::create_directories(content / "Parts");
  // The brackets match, so the file is well-formed JSON and is refused for its depth alone: 100000
  // arrays against a limit of 1024.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  std::ofstream(content / "Parts" / "Deep.settings.json") << R"({"values": {"a": )" << deep << "}}";
  // The string is never closed, a syntax error after 100000 characters, and the bound of 400 below
  // keeps the message from carrying them all. The temporary stream closes at the end of the
  // statement, so the file is complete before it is checked.
  std::ofstream(content / "Parts" / "Long.settings.json") << R"({"values": {"a": ")" << std::string(100000, 'x');
  const std::vector<ContentFault> faults = CheckContent(content.Path(), rt());
  // Deep comes before Long in the result, and the checks by index below rely on that order.
  ASSERT_EQ(faults.size(), 2u) << Listing(faults);
  EXPECT_EQ(faults[0].ToString(), "Parts/Deep.settings.json: arrays and objects nest deeper than 1024 levels");
  EXPECT_EQ(faults[1].file, "Parts/Long.settings.json");
  EXPECT_NE(faults[1].message.find("not valid JSON"), std::string::npos) << faults[1].message;
  EXPECT_LT(faults[1].message.size(), 400u);
}

}  // namespace
}  // namespace eng
