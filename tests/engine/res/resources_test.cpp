// Resources by path and kind: identity, missing and wrong kinds, faulty files, releases,
// and the plain kinds' contents.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>

#include "content_types.h"
#include "engine/res/instantiate.h"
#include "engine/res/template_asset.h"
#include "engine/sched/routine.h"

namespace eng {
namespace {

using ResourcesTest = ContentTest;

// Identity is checked three ways: two loads of one path give one pointer, a release ends it, and a
// third load makes a new asset that is again the only one loaded.
TEST_F(ResourcesTest, SamePathAndKindGiveTheSameAssetUntilReleased) {
  auto* a = res().Load<TextAsset>("words");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(res().Load<TextAsset>("words"), a);
  EXPECT_EQ(a->GetName(), "words");
  EXPECT_EQ(a->Path(), "words");
  // A Ref only watches its asset. Release destroys the asset while this Ref still names it, and
  // Alive then turns false instead of the Ref dangling.
  Ref<TextAsset> kept(a);
  int first_id = a->InstanceId();

  res().Release(a);
  EXPECT_FALSE(kept.Alive());
  auto* again = res().Load<TextAsset>("words");
  ASSERT_NE(again, nullptr);
  // Ids are compared because the new asset may be given the freed one's address, so differing
  // pointers could not be relied on.
  EXPECT_NE(again->InstanceId(), first_id);
  EXPECT_EQ(res().LoadedCount(), 1u);
}

// Three failures are told apart by what they log: nothing at the path is a warning, a file there
// of another kind logs nothing, and an unknown kind name is an error even where the path has a
// file.
TEST_F(ResourcesTest, MissingGivesNoneWithAWarningAndAnotherKindGivesNoneQuietly) {
  EXPECT_EQ(res().Load("Audio/nothing", "audio"), nullptr);
  EXPECT_TRUE(log().Contains(LogLevel::Warning, "no audio resource at \"Audio/nothing\""));
  // Cleared so that the emptiness check below sees only the two quiet loads.
  log().Clear();
  EXPECT_EQ(res().Load("words", "template"), nullptr);  // a text is there, not a template
  EXPECT_EQ(res().Load<TemplateAsset>("Audio/titlesound"), nullptr);
  EXPECT_TRUE(log().Records().empty());
  EXPECT_EQ(res().Load("words", "no-such-kind"), nullptr);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "no kind of resource is named no-such-kind"));
}

TEST_F(ResourcesTest, PathsThatLeaveTheRootAreRefused) {
  // The refusal goes by how the path is spelt, not by where it leads: "../content/words" would
  // come back to the root folder and to a file that exists there.
  for (const char* path : {"../content/words", "/words", "UI//Button", "./words", "UI/Button/", "", "UI\\Button"}) {
    log().Clear();
    EXPECT_EQ(res().Load(path, "text"), nullptr) << path;
    EXPECT_TRUE(log().Contains(LogLevel::Error, "not a resource path")) << path;
  }
  EXPECT_TRUE(Resources::IsResourcePath("[Multi-Language Textures]/appIcon"));
  EXPECT_TRUE(Resources::IsResourcePath("Font/Berlin Bold"));
  // The length 10 is given by hand because the last path holds a NUL. Built from the bare literal,
  // the view would stop there and test the path "UI/Bu" instead.
  for (std::string_view path : {std::string_view("UI/./Button"), std::string_view("UI/.."), std::string_view(".."),
                                std::string_view("UI/Bu\0tton", 10)})
    EXPECT_FALSE(Resources::IsResourcePath(path)) << path;
  // Only a segment that is exactly "." or ".." is refused. Dots within a longer segment are part
  // of a name, so "..." and "..c" pass.
  for (const char* path : {"...", "UI/.hidden", "a.b/..c", "UI/Button."}) EXPECT_TRUE(Resources::IsResourcePath(path)) << path;
}

TEST_F(ResourcesTest, PlainKindsReadTheirFiles) {
  auto* words = res().Load<TextAsset>("words");
  ASSERT_NE(words, nullptr);
  // Text leaves out the byte order mark at the head of the file, while Bytes keeps those three
  // bytes.
  EXPECT_EQ(words->Text(), "# words\nTAP_TO_PLAY=Tap to play|||点击\n");
  EXPECT_EQ(words->Bytes().substr(0, 3), "\xEF\xBB\xBF");

  auto* settings = res().Load<SettingsAsset>("SettingAsset");
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->GetText("Language"), "English");
  EXPECT_TRUE(settings->GetBool("IsParentControlEnable"));
  EXPECT_EQ(settings->GetInt("Count"), 3);
  EXPECT_FLOAT_EQ(settings->GetFloat("Volume"), 0.5f);
  // "Language" exists but holds a text, so the caller's fallback comes back rather than a
  // conversion.
  EXPECT_EQ(settings->GetInt("Language", -1), -1);  // of another kind: the fallback
  ASSERT_NE(settings->Find("PromoteGames"), nullptr);
  EXPECT_EQ((*settings->Find("PromoteGames"))[0]["value"], "https://example.com/a");

  auto* clip = res().Load<AudioClipAsset>("Audio/titlesound");
  ASSERT_NE(clip, nullptr);
  EXPECT_FLOAT_EQ(clip->Length(), 2.5f);
  EXPECT_EQ(clip->GetName(), "titlesound");

  auto* atlas = res().Load<AtlasAsset>("UI/Atlas/Main");
  ASSERT_NE(atlas, nullptr);
  ASSERT_EQ(atlas->Sprites().size(), 2u);
  EXPECT_EQ(atlas->Sprites()[1].name, "photo01_a");
  EXPECT_EQ(atlas->Sprites()[1].x, 64);
  EXPECT_EQ(atlas->Find("photo01")->height, 32);
  EXPECT_EQ(atlas->Find("photo02"), nullptr);
  // The texture is named by resource path, without a suffix. It equals the atlas's own path
  // because the two files share a name and differ only by kind.
  EXPECT_EQ(atlas->TexturePath(), "UI/Atlas/Main");

  auto* font = res().Load<FontAsset>("Font/Berlin Bold");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->Face(), "DejaVuSans-Bold");
  EXPECT_EQ(font->Size(), 24);
}

TEST_F(ResourcesTest, KindsWithoutALoaderYetGiveNoneWithAnError) {
  // The image file is there and its suffix belongs to a known kind, so this is an error naming the
  // file, not the warning given for a missing resource.
  EXPECT_EQ(res().Load("UI/Atlas/Main", "texture"), nullptr);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "UI/Atlas/Main.png: nothing loads texture resources"));
}

// A kind registered by another module, replacing the stand-in.
class PictureAsset final : public Asset {
 public:
  explicit PictureAsset(std::size_t size) : size(size) {}
  // The typed Load is given only a path, so the kind comes from the type. This must match the name
  // passed to RegisterKind below.
  static const char* AssetKind() { return "texture"; }
  const char* KindName() const override { return "Texture"; }
  // The number of bytes in the file, not the picture's dimensions.
  std::size_t size;
};

TEST_F(ResourcesTest, ModulesRegisterTheirOwnKinds) {
  res().RegisterKind("texture", ".png", [](const LoadSource& s) -> std::unique_ptr<Asset> {
    // ReadBytes gives an empty optional when the file can't be read, and the loader passes that on
    // as a null asset.
    auto bytes = s.ReadBytes();
    return bytes ? std::make_unique<PictureAsset>(bytes->size()) : nullptr;
  });
  auto* picture = res().Load<PictureAsset>("UI/Atlas/Main");
  ASSERT_NE(picture, nullptr);
  EXPECT_GT(picture->size, 8u);
  EXPECT_NE(res().Load("UI/Atlas/Main", "atlas"), picture);  // same path, another kind
  // Registering "texture" anew was accepted above, but a new name for the same suffix, with no
  // loader, throws.
  EXPECT_THROW(res().RegisterKind("picture", ".png", nullptr), std::invalid_argument);
}

// A file's bytes as they stand on disk, whatever their size or content; a file gone or that
// is no file is a fault of that file.
TEST_F(ResourcesTest, ReadBytesGivesTheFileAsItStandsOrAFault) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "read_bytes";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "folder");
  std::string binary;
  // 131 is odd, so each run of 256 bytes holds every byte value once: 0, 131, 6 (262 - 256), and
  // so on.
  for (int i = 0; i < 70000; ++i) binary += static_cast<char>((i * 131) % 256);  // NULs, past a stream buffer
  // "a\0b\r\n" needs its length of 5, or the string would end at the NUL and hold only "a".
  for (const std::string& bytes : {std::string(), std::string("x"), std::string("a\0b\r\n", 5), binary}) {
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // they are read. Binary mode keeps "\r\n" from being translated.
    std::ofstream(dir / "f.bin", std::ios::binary) << bytes;
    ContentFaults faults;
    // Made directly, without Load, so the faults can be inspected. The fourth argument is the name
    // a fault reports, the fifth the place that is read.
    LoadSource source(res(), rt(), "f", "f.bin", (dir / "f.bin").string(), faults);
    std::optional<std::string> read = source.ReadBytes();
    ASSERT_TRUE(read) << bytes.size();
    EXPECT_EQ(*read, bytes);
    EXPECT_TRUE(faults.Empty());
  }
  // A folder is tried as well as a missing file because on some systems a folder opens as a stream
  // and fails only when read.
  for (const char* name : {"gone.bin", "folder"}) {
    ContentFaults faults;
    LoadSource source(res(), rt(), "g", name, (dir / name).string(), faults);
    EXPECT_FALSE(source.ReadBytes()) << name;
    ASSERT_EQ(faults.Count(), 1u) << name;
    EXPECT_EQ(faults.All()[0].ToString(), std::string(name) + ": cannot be read");
  }
}

// A load under way is refused only to the files it reaches itself through: neither a file
// copied twice side by side nor a load after one that failed, whatever it threw, is taken for
// a loop.
TEST_F(ResourcesTest, OnlyALoadReachingItselfIsALoop) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "loads_under_way";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "Ring");
  auto write = [&](const char* file, const char* text) { std::ofstream(dir / file) << text; };
  // A and B copy each other, a true loop from either end. Top reaches Mid twice and so Leaf four
  // times, but no file is reached from within itself.
  write("Ring/A.template.json", R"({"name": "A", "children": [{"template": "Ring/B"}]})");
  write("Ring/B.template.json", R"({"name": "B", "children": [{"template": "Ring/A"}]})");
  write("Leaf.template.json", R"({"name": "Leaf"})");
  write("Mid.template.json", R"({"name": "Mid", "children": [{"template": "Leaf"}, {"template": "Leaf"}]})");
  write("Top.template.json", R"({"name": "Top", "children": [{"template": "Mid"}, {"template": "Mid"}]})");
  write("Odd.odd.txt", "");
  res().SetRoot(dir);
  int throws = 0;
  // The counter makes the first load throw an int and the second a std::exception, so one file
  // covers both ways of failing.
  res().RegisterKind("odd", ".odd.txt", [&](const LoadSource&) -> std::unique_ptr<Asset> {
    if (++throws == 1) throw 7;  // not a std::exception: it leaves Load
    throw std::runtime_error("second try");
  });

  EXPECT_EQ(res().Load("Ring/A", "template"), nullptr);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "Ring/A.template.json: includes itself"));
  log().Clear();
  EXPECT_NE(res().Load("Top", "template"), nullptr);
  EXPECT_EQ(log().Count(LogLevel::Error), 0u);

  // The int passes through Load, which must still forget that "Odd" was under way. Otherwise the
  // next line would log "includes itself" instead of "second try".
  EXPECT_THROW(res().Load("Odd", "odd"), int);
  EXPECT_EQ(res().Load("Odd", "odd"), nullptr);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "Odd.odd.txt: could not be loaded: second try"));
  EXPECT_FALSE(log().Contains(LogLevel::Error, "includes itself"));
  log().Clear();
  // The fault names the file the load began with, here B. The earlier failed load of A went
  // through B too and must have left no trace on it.
  EXPECT_EQ(res().Load("Ring/B", "template"), nullptr);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "Ring/B.template.json: includes itself"));
  std::filesystem::remove_all(dir);
}

TEST_F(ResourcesTest, UnloadUnusedKeepsHeldAssetsAndFreesTheRest) {
  // An AssetRef counts as a hold and keeps its asset through UnloadUnused. The two plain Refs
  // below only show whether theirs is still there.
  AssetRef<AtlasAsset> held(res().Load<AtlasAsset>("UI/Atlas/Main"));
  Ref<TextAsset> words(res().Load<TextAsset>("words"));
  Ref<TemplateAsset> button(res().Load<TemplateAsset>("UI/Button"));
  ASSERT_TRUE(button && words && held);
  EXPECT_EQ(held->Holds(), 1);

  EXPECT_EQ(res().UnloadUnused(), 2);  // words and the button template
  EXPECT_FALSE(words.Alive());
  EXPECT_FALSE(button.Alive());
  EXPECT_TRUE(held);
  // Dropping the last hold frees nothing by itself; the asset stays loaded until the next
  // UnloadUnused, which counts it.
  held.Reset();
  EXPECT_EQ(res().UnloadUnused(), 1);
  EXPECT_EQ(res().LoadedCount(), 0u);
}

TEST_F(ResourcesTest, AssetRefsInsideAssetsAreFreedInTurn) {
  // The scene file holds the panel and button templates, the panel the button too.
  ASSERT_NE(res().Load("scenes/Gamma", "scene"), nullptr);
  EXPECT_EQ(res().LoadedCount(), 4u);
  // One call frees all four, though the templates are held by assets that go in that same call.
  // Letting go of one must make those it held free to go too.
  EXPECT_EQ(res().UnloadUnused(), 4);
}

TEST_F(ResourcesTest, ComponentFieldsHoldTheResourcesTheyName) {
  Object* copy = Instantiate(rt(), "UI/Button");
  ASSERT_NE(copy, nullptr);
  // A plain Ref, so that the copy's field is the only thing that can keep the atlas alive.
  Ref<AtlasAsset> atlas(res().Load<AtlasAsset>("UI/Atlas/Main"));
  res().UnloadUnused();  // the template goes; the copy's Mover holds the atlas
  EXPECT_TRUE(atlas.Alive());
  // Find gives only what is already loaded. Load would read the template again here.
  EXPECT_EQ(res().Find("UI/Button", "template"), nullptr);
  rt().DestroyImmediate(copy);
  res().UnloadUnused();
  EXPECT_FALSE(atlas.Alive());
}

// Waits for an asynchronous release and records when it ended.
class Unloader : public Component {
  ENG_COMPONENT(Unloader, Component)
 public:
  // Kept as a member so the test can look at the operation while the routine waits.
  std::shared_ptr<AssetOperation> op;
  int resumed_at = -1;
  Routine Run() {
    op = Resources::Of(GetRuntime()).UnloadUnusedAsync();
    // A local of the routine, so it lives on in the coroutine's frame while the routine is
    // suspended.
    auto wait = WaitDone(op);
    co_await wait;
    resumed_at = static_cast<int>(GetRuntime().GetClock().FrameCount());
  }
};

TEST_F(ResourcesTest, AsynchronousReleaseIsAwaitable) {
  Ref<TextAsset> words(res().Load<TextAsset>("words"));
  auto* u = rt().CreateObject("u")->AddComponent<Unloader>();
  Frames(1);
  u->StartRoutine(u->Run());
  // StartRoutine has already run the routine up to its co_await, or op would still be null here.
  // The release itself waits for a later frame, so the text is still alive.
  EXPECT_FALSE(u->op->IsDone());
  EXPECT_TRUE(words.Alive());
  Frames(1);
  EXPECT_TRUE(u->op->IsDone());
  EXPECT_EQ(u->op->Released(), 1);
  EXPECT_FALSE(words.Alive());
  Frames(1);
  // The release is done after the second frame, and the third lets the waiting routine go on,
  // which records frame 3.
  EXPECT_EQ(u->resumed_at, 3);
}

TEST_F(ResourcesTest, AFaultyFileGivesNoneAndNamesTheFileAndPointer) {
  std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "res_faulty";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "Bad.template.json") << R"({"name": "Bad", "components": [{"type": "Mover", "speed": "fast"}]})";
  res().SetRoot(dir);
  EXPECT_EQ(res().Load("Bad", "template"), nullptr);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "Bad.template.json#/components/0/speed: expected a number"));
  // Mended files load on the next try.
  std::ofstream(dir / "Bad.template.json") << R"({"name": "Bad", "components": [{"type": "Mover", "speed": 3}]})";
  EXPECT_NE(res().Load("Bad", "template"), nullptr);
  // Nesting without end is refused, not followed.
  std::string deep = R"({"name": "n")";
  // The root and 300 nested children make 301 objects, past the limit of 256. Each step leaves an
  // object and an array open, which the "}]" loop closes, and the last "}" closes the root.
  for (int i = 0; i < 300; ++i) deep += R"(, "children": [{"name": "n")";
  for (int i = 0; i < 300; ++i) deep += "}]";
  std::ofstream(dir / "Deep.template.json") << deep + "}";
  EXPECT_EQ(res().Load("Deep", "template"), nullptr);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "objects nest more than 256 deep"));
  std::filesystem::remove_all(dir);
}

// A template released and loaded again shares the document parsed the first time, unless its
// file changed in between (then the new bytes are read); a file that is not JSON is parsed, and
// refused, every time.
TEST_F(ResourcesTest, ReloadsReuseTheParsedDocumentOfAnUnchangedFile) {
  std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "res_reparse";
  std::filesystem::create_directories(dir);
  auto write = [&](const std::string& text) { std::ofstream(dir / "T.template.json") << text; };
  // Releasing the template makes the next call a real load instead of a lookup. The returned
  // pointer shares ownership of the document, so it outlives the template.
  auto load = [&] {
    auto* t = res().Load<TemplateAsset>("T");
    std::shared_ptr<const nlohmann::json> document = t ? t->Tree().document : nullptr;
    if (t) res().Release(t);
    return document;
  };
  res().SetRoot(dir);
  write(R"({"name": "First"})");
  const auto first = load();
  ASSERT_NE(first, nullptr);
  // The same pointer means the same document, not merely an equal one. As first still owns it, a
  // newly parsed document could not have taken its address.
  EXPECT_EQ(load(), first);
  write(R"({"name": "Other"})");  // same length: only the bytes tell
  const auto changed = load();
  ASSERT_NE(changed, nullptr);
  EXPECT_NE(changed, first);
  EXPECT_EQ((*changed)["name"], "Other");
  write(R"({"name": )");
  EXPECT_EQ(load(), nullptr);
  EXPECT_EQ(load(), nullptr);
  // The log was empty of errors until the broken text, so two means one for each refused load.
  EXPECT_EQ(log().Count(LogLevel::Error), 2u) << "refused each time, with its fault";
  write(R"({"name": "Other"})");
  EXPECT_NE(load(), nullptr);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace eng
