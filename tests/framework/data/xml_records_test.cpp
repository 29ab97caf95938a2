// XML records: their stored form, reading back, and the record files of the persistent data
// folder.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/testing/engine_test.h"
#include "framework/utils/game_utils.h"
#include "tests/framework/storage/data_folder_fixture.h"

namespace {

// The tests turn small record types into XML text and back, first in memory and then through files
// in the data folder. Each record type gives its element name through XmlTypeName and its members,
// with the names of their elements, through RecordMembers. InnerType is nested in both SavedType
// and Everything, so lists of records and single nested records are covered. DanceRecord builds as
// a value what kDanceRecord holds as text, and tests compare one with the other. The file tests go
// through GameUtils; the last one runs on a harness without a file service.
struct InnerType {
  float time = 0;
  std::string location;
  bool danced = false;
  static const char* XmlTypeName() { return "InnerType"; }
  static auto RecordMembers() {
    return std::make_tuple(RecordMember("time", &InnerType::time), RecordMember("location", &InnerType::location),
                           RecordMember("danced", &InnerType::danced));
  }
};

struct SavedType {
  std::vector<InnerType> typeList;
  std::vector<int> orderList;
  static const char* XmlTypeName() { return "SavedType"; }
  static auto RecordMembers() {
    return std::make_tuple(RecordMember("typeList", &SavedType::typeList), RecordMember("orderList", &SavedType::orderList));
  }
};

// Members of every kind, with initial values that a read must keep for missing elements.
struct Everything {
  // The initial value 7 differs from the zero of a fresh int, so a read that reset missing members
  // instead of keeping them would show.
  int count = 7;
  double ratio = 0.25;
  std::optional<std::string> note;
  std::string title = "untitled";
  std::vector<std::string> tags;
  std::vector<float> weights;
  InnerType inner;
  static const char* XmlTypeName() { return "Everything"; }
  static auto RecordMembers() {
    return std::make_tuple(RecordMember("count", &Everything::count), RecordMember("ratio", &Everything::ratio),
                           RecordMember("note", &Everything::note), RecordMember("title", &Everything::title),
                           RecordMember("tags", &Everything::tags), RecordMember("weights", &Everything::weights),
                           RecordMember("inner", &Everything::inner));
  }
};

// A member whose writer fails half-way through a save.
struct Exploding {
  // The default value is needed: a const BrokenRecord declared without an initializer compiles
  // only if its members, this one included, have defaults.
  int n = 0;
};

// The good member comes first in the list, ahead of the one whose writer throws, so a save fails
// after it has begun on the record.
struct BrokenRecord {
  int before = 1;
  Exploding boom;
  static const char* XmlTypeName() { return "BrokenRecord"; }
  static auto RecordMembers() {
    return std::make_tuple(RecordMember("before", &BrokenRecord::before), RecordMember("boom", &BrokenRecord::boom));
  }
};

}  // namespace

// The specialization belongs in the global namespace, so the unnamed one is closed and reopened
// around it. It must stand after Exploding and before the first save of a BrokenRecord, which
// would otherwise use the general codec.
template <>
struct XmlCodec<Exploding> {
  static std::string ItemName() { return "Exploding"; }
  static bool Present(const Exploding&) { return true; }
  static void Write(pugi::xml_node, const Exploding&) { throw XmlRecordError("the writer failed"); }
  static void Read(const pugi::xml_node&, Exploding&, const std::string&) {}
};

namespace {

// Tests compare this text as a whole, so indentation, attribute order and the final line break all
// count. List items are named after their type, InnerType or int, and an empty text becomes a
// self-closing element.
constexpr const char* kDanceRecord =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<SavedType xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
    "  <typeList>\n"
    "    <InnerType>\n"
    "      <time>12.34</time>\n"
    "      <location>show001</location>\n"
    "      <danced>false</danced>\n"
    "    </InnerType>\n"
    "    <InnerType>\n"
    "      <time>0.02</time>\n"
    "      <location />\n"
    "      <danced>true</danced>\n"
    "    </InnerType>\n"
    "  </typeList>\n"
    "  <orderList>\n"
    "    <int>2</int>\n"
    "    <int>0</int>\n"
    "    <int>1</int>\n"
    "  </orderList>\n"
    "</SavedType>\n";

SavedType DanceRecord() {
  SavedType r;
  // The floats must come out as 12.34 and 0.02, not as the longer digits of their binary values,
  // for the text to match kDanceRecord.
  r.typeList = {{12.34f, "show001", false}, {0.02f, "", true}};
  r.orderList = {2, 0, 1};
  return r;
}

TEST(XmlRecords, ADanceRecordIsWrittenInTheStoredForm) {
  EXPECT_EQ(XmlRecordText(DanceRecord()), kDanceRecord);
  // Empty lists still write their own element, unlike an optional text without a value, which
  // leaves none.
  SavedType empty;
  EXPECT_NE(XmlRecordText(empty).find("  <typeList />\n  <orderList />\n"), std::string::npos);
}

TEST(XmlRecords, RecordsReadBackEqual) {
  const SavedType r = XmlRecordFromText<SavedType>(kDanceRecord, "test");
  ASSERT_EQ(r.typeList.size(), 2u);
  // Floats are compared exactly: the short decimal text has to parse back to the identical value,
  // not just to a close one.
  EXPECT_EQ(r.typeList[0].time, 12.34f);
  EXPECT_EQ(r.typeList[0].location, "show001");
  EXPECT_EQ(r.typeList[1].time, 0.02f);
  EXPECT_TRUE(r.typeList[1].danced);
  EXPECT_EQ(r.orderList, (std::vector<int>{2, 0, 1}));

  Everything e;
  // The smallest int is built by subtraction because 2147483648 does not fit an int, so negating
  // that literal would not be an int expression.
  e.count = -2147483647 - 1;
  // This lies far below the range of a float, so a double that passed through float on its way
  // would come back as 0.
  e.ratio = 1e-300;
  // Spaces at both ends must survive, and the ampersand has to be escaped in the XML and restored
  // on reading.
  e.note = "  <a & \"b\">  ";
  e.title = "舞会";
  // The lone space is the delicate item: pugixml drops text made only of white space unless told
  // to keep it, and the item would then read back empty.
  e.tags = {"", " ", "x"};
  e.weights = {1e-7f, 3e38f, INFINITY, -INFINITY, NAN, 0.1f};
  e.inner = {1.5f, "show010", true};
  const std::string text = XmlRecordText(e);
  EXPECT_NE(text.find("<weights>\n    <float>1e-07</float>"), std::string::npos) << text;
  // These are the XML Schema spellings of the special values, which differ from the "inf" and
  // "nan" that C++ formatting gives.
  EXPECT_NE(text.find("<float>INF</float>\n    <float>-INF</float>\n    <float>NaN</float>"), std::string::npos);
  EXPECT_NE(text.find("<tags>\n    <string />\n    <string> </string>"), std::string::npos) << text;
  const Everything back = XmlRecordFromText<Everything>(text, "test");
  EXPECT_EQ(back.count, e.count);
  EXPECT_EQ(back.ratio, e.ratio);
  EXPECT_EQ(back.note, e.note);
  EXPECT_EQ(back.title, e.title);
  EXPECT_EQ(back.tags, e.tags);
  // The weights are checked one by one because NaN is unequal to itself, so comparing the whole
  // vectors would fail even after a perfect round trip.
  ASSERT_EQ(back.weights.size(), 6u);
  EXPECT_EQ(back.weights[0], 1e-7f);
  EXPECT_EQ(back.weights[1], 3e38f);
  EXPECT_TRUE(std::isinf(back.weights[2]) && back.weights[2] > 0);
  EXPECT_TRUE(std::isinf(back.weights[3]) && back.weights[3] < 0);
  EXPECT_TRUE(std::isnan(back.weights[4]));
  EXPECT_EQ(back.weights[5], 0.1f);
  EXPECT_EQ(back.inner.location, "show010");
  EXPECT_TRUE(back.inner.danced);
}

TEST(XmlRecords, ANoneTextIsLeftOutAndMissingElementsKeepTheirInitialValues) {
  Everything e;
  EXPECT_EQ(XmlRecordText(e).find("<note"), std::string::npos);
  // The document leaves out count, ratio, note and weights, holds an unknown element with a child,
  // and puts inner before tags although the type declares them the other way round. It also writes
  // true as 1.
  const Everything back = XmlRecordFromText<Everything>(
      "<Everything><title>t</title><extra><deep>1</deep></extra><inner><danced>1</danced></inner>"
      "<tags><string>a</string><int>5</int><string>b</string></tags></Everything>",
      "test");
  EXPECT_EQ(back.count, 7);
  EXPECT_EQ(back.ratio, 0.25);
  EXPECT_FALSE(back.note.has_value());
  EXPECT_EQ(back.title, "t");
  EXPECT_EQ(back.tags, (std::vector<std::string>{"a", "b"})) << "items of another type are skipped";
  EXPECT_TRUE(back.inner.danced);
  EXPECT_EQ(back.inner.location, "");
}

TEST(XmlRecords, DocumentsThatDoNotFitNameTheSourceAndTheElement) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Messages name the element by its path, with list positions counted from zero: int[1] is the
  // second item, the one holding "x2". A number with too many digits gets its own message, apart
  // from text that is no number.
  const Case cases[] = {
      {"<SavedType><orderList><int>1</int>", "dance.xml: not a well-formed XML document"},
      {"<InnerType />", "dance.xml: the document holds <InnerType>, not <SavedType>"},
      {"", "dance.xml: not a well-formed XML document"},
      {"<SavedType><orderList><int>1</int><int>x2</int></orderList></SavedType>",
       "dance.xml: SavedType/orderList/int[1]: \"x2\" is not a whole number"},
      {"<SavedType><orderList><int>99999999999</int></orderList></SavedType>", "\"99999999999\" is out of range"},
      {"<SavedType><typeList><InnerType><time>fast</time></InnerType></typeList></SavedType>",
       "dance.xml: SavedType/typeList/InnerType[0]/time: \"fast\" is not a number"},
      {"<SavedType><typeList><InnerType><danced>yes</danced></InnerType></typeList></SavedType>",
       "\"yes\" is not true or false"},
  };
  for (const Case& c : cases) {
    try {
      XmlRecordFromText<SavedType>(c.text, "dance.xml");
      // Reached only when the read did not throw. It records a failure without leaving the loop,
      // so the remaining cases still run.
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const XmlRecordError& e) {
      // The expected text may be any part of the message, which lets some cases leave out the
      // source and path.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

class RecordFiles : public framework_test::DataFolderTest {
 protected:
  std::string Read(const std::string& name) { return files->ReadText(data / name).value_or("(no file)"); }
};

TEST_F(RecordFiles, RecordsGoToThePersistentFolderAndComeBack) {
  const SavedType record = DanceRecord();
  // The caller gives a bare name; the folder and the .xml ending are added by the save, as the
  // path below shows.
  GameUtils::SaveToXml("SavedVideo0", &record);
  const std::string path = data.Path().string() + "/SavedVideo0.xml";
  EXPECT_TRUE(log().Contains(eng::LogLevel::Info, path));
  EXPECT_EQ(Read("SavedVideo0.xml"), kDanceRecord);
  const std::optional<SavedType> back = GameUtils::LoadFromXml<SavedType>("SavedVideo0");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->orderList, record.orderList);
  EXPECT_EQ(GameUtils::Serializer(record), kDanceRecord);

  // A file with a byte-order mark, as other writers leave it, reads the same.
  files->WriteText(data / "SavedVideo1.xml", std::string("\xEF\xBB\xBF") + kDanceRecord);
  EXPECT_EQ(GameUtils::LoadFromXml<SavedType>("SavedVideo1")->typeList[0].location, "show001");
}

TEST_F(RecordFiles, NoRecordWritesNothingAndNoFileReadsAsNoneWithoutALog) {
  const SavedType record = DanceRecord();
  GameUtils::SaveToXml("SavedVideo2", &record);
  // The type is spelled out because it cannot be deduced from nullptr. A null record still logs
  // the path but leaves the file alone.
  GameUtils::SaveToXml<SavedType>("SavedVideo2", nullptr);
  EXPECT_EQ(Read("SavedVideo2.xml"), kDanceRecord) << "the earlier file stays";
  EXPECT_EQ(log().Count(eng::LogLevel::Info), 2u) << "the path is logged both times";
  // Drops the two save records so that the empty log below speaks for the load alone.
  log().Clear();
  EXPECT_FALSE(GameUtils::LoadFromXml<SavedType>("SavedVideo3").has_value());
  EXPECT_TRUE(log().Records().empty());
}

TEST_F(RecordFiles, AFailedSaveKeepsTheEarlierRecordAndReachesTheCaller) {
  files->WriteText(data / "Broken.xml", "the earlier record");
  const BrokenRecord broken;
  EXPECT_THROW(GameUtils::SaveToXml("Broken", &broken), XmlRecordError);
  EXPECT_EQ(Read("Broken.xml"), "the earlier record");
  // This count has to come before the next WriteText, which adds a second file to the folder.
  EXPECT_EQ(files->ListFiles(data.Path()).size(), 1u) << "no half-written or temporary file is left";

  files->WriteText(data / "SavedVideo3.xml", "<SavedType><orderList><int>one</int></orderList></SavedType>");
  // A file that exists but does not parse throws, while an absent file gives an empty optional, so
  // callers can tell the two apart.
  EXPECT_THROW(GameUtils::LoadFromXml<SavedType>("SavedVideo3"), XmlRecordError);
}

TEST(XmlRecordFilesWithoutFileService, SavesAndLoadsFailLoudly) {
  // The bare harness takes the place of the DataFolderTest fixture, so there is no file service to
  // find. Even the load throws here, where a merely absent file would read as none.
  eng::testing::EngineHarness h;
  const SavedType record;
  EXPECT_THROW(GameUtils::SaveToXml("SavedVideo0", &record), persistent_files::FileError);
  EXPECT_THROW(GameUtils::LoadFromXml<SavedType>("SavedVideo0"), persistent_files::FileError);
  EXPECT_TRUE(h.log().Contains(eng::LogLevel::Error, "GameUtils.SaveToXml: the run has no file service"));
}

}  // namespace
