// The princess's files in the data folder when they are hostile or cannot be written: make-up
// pictures larger than their canvas, an oversized dress-state file, long names quoted in part,
// and a make-up picture whose write failed.

#include <gtest/gtest.h>

#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "characters/princess/princess_role.h"
#include "characters/roles/role_plist.h"
#include "engine/render/image_codec.h"
#include "framework/utils/game_utils_files.h"
#include "framework/storage/game_progress_data.h"
#include "tests/characters/models/models_fixture.h"

namespace {

using models_test::ModelsTest;
using Slot = PrincessRole::E_DressUpType;
namespace fs = std::filesystem;

void Put32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// A PNG that claims to be width x height: a correct header and an image chunk of a few bytes.
std::string PngHeaderOnly(std::uint32_t width, std::uint32_t height) {
  std::string png = "\x89PNG\r\n\x1a\n";
  auto chunk = [&](const char* type, const std::string& data) {
    Put32(png, static_cast<std::uint32_t>(data.size()));
    const std::string body = type + data;
    png += body;
    Put32(png, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
  };
  std::string header;
  Put32(header, width);
  Put32(header, height);
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA
  chunk("IHDR", header);
  chunk("IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8));
  chunk("IEND", "");
  return png;
}

class PrincessFiles : public ModelsTest {
 protected:
  PrincessRole* PaintedLips() {
    PrincessRole* role = PrincessRole::Create(nullptr);
    role->PutonDress(Slot::Lipstick, "Lipstick_03");
    const eng::Vec3 mouth = Child(role, "lipstick")->GetTransform().Position();
    const eng::Ray ray(mouth - eng::Vec3(0, 0, 10), eng::Vec3(0, 0, 1));
    EXPECT_TRUE(Canvas(role, "lipstick")->DrawPoint(ray, toolkit_test::kRed, eng::Vec2(1.1f)));
    role->SavePaint("Lipstick");
    return role;
  }
  eng::Texture* LipsBase(PrincessRole* role) { return Canvas(role, "lipstick")->CanvasMaterial()->MainTexture(); }
  void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
};

TEST_F(PrincessFiles, AMakeUpPictureLargerThanItsCanvasIsRefusedBeforeItIsDecoded) {
  PaintedLips()->SaveMakeUp();
  const eng::Texture2D* saved = GameUtilsFiles::GetTextureFrom("lipstick");
  ASSERT_NE(saved, nullptr);
  const int w = saved->Width(), h = saved->Height();
  const std::optional<std::vector<std::uint8_t>> larger = eng::EncodePng(eng::Image(w * 2, h, eng::PixelFormat::RGBA8));
  ASSERT_TRUE(larger);
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"twice as wide", std::string(larger->begin(), larger->end())},
      {"8192 x 8192", PngHeaderOnly(8192, 8192)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(DataPath("lipstick.png"), c.bytes);
    log().Clear();
    PrincessRole* next = PrincessRole::Create(nullptr);
    EXPECT_EQ(LipsBase(next)->GetName(), "face_lipstick");  // the layer's own base
    EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "exceeds the limit of " + std::to_string(w)));
    // A dress-state folder's copy of the picture is held to the same size.
    const std::string folder = DataPath("SavedDress1");
    ASSERT_TRUE(next->SaveRolePList(folder));
    ASSERT_TRUE(next->LoadRolePList(folder));
    EXPECT_EQ(LipsBase(next)->GetName(), "face_lipstick");
  }
  // One of the canvas's own size is read.
  const auto own = eng::EncodePng(eng::Image(w, h, eng::PixelFormat::RGBA8));
  WriteFile(DataPath("lipstick.png"), std::string(own->begin(), own->end()));
  EXPECT_EQ(LipsBase(PrincessRole::Create(nullptr))->GetName(), "lipstick");
}

TEST_F(PrincessFiles, AnOversizedDressStateFileIsRefusedAndLongNamesAreQuotedInPart) {
  PrincessRole* role = PrincessRole::Create(nullptr);
  const std::string folder = DataPath("SavedDress2");
  ASSERT_TRUE(role->SaveRolePList(folder));
  const std::string path = folder + "/" + RoleModel::kPlistName;
  std::ifstream in(path);
  std::string plist((std::istreambuf_iterator<char>(in)), {});
  ASSERT_NE(plist.find("<key>Hair</key>"), std::string::npos);

  // A name that is no slot, 100 kB long: skipped, quoted in part.
  std::string named = plist;
  named.replace(named.find("<key>Hair</key>"), 15, "<key>" + std::string(100000, 'H') + "</key>");
  WriteFile(path, named);
  log().Clear();
  EXPECT_TRUE(role->LoadRolePList(folder));
  ASSERT_TRUE(log().Contains(eng::LogLevel::Warning, "is no slot; skipped"));
  for (const eng::LogRecord& record : log().Records()) EXPECT_LT(record.text.size(), 600u) << record.text.substr(0, 80);

  // The same file padded past the cap with a long text is no dress state.
  std::string padded = plist;
  padded.replace(padded.find("<key>Hair</key>"), 15,
                 "<key>Padding</key><string>" + std::string(kMaxRolePlistBytes, 'p') + "</string><key>Hair</key>");
  WriteFile(path, padded);
  log().Clear();
  EXPECT_FALSE(role->LoadRolePList(folder));
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "more than a dress state's"));
}

TEST_F(PrincessFiles, AMakeUpPictureWhoseWriteFailedIsShownNextAndWrittenAtTheNextSave) {
  const std::string lips = DataPath("lipstick.png");
  fs::create_directories(lips);  // the picture cannot be written while a folder has its name
  PaintedLips()->SaveMakeUp();
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, lips));
  fs::remove(lips);

  // The next visit shows the painted picture though no file holds it, and its save writes it.
  PrincessRole* next = PrincessRole::Create(nullptr);
  const eng::Texture* shown = LipsBase(next);
  EXPECT_EQ(shown->GetName(), "lipstick");
  EXPECT_FALSE(files->Exists(lips));
  next->SaveMakeUp();
  ASSERT_TRUE(files->Exists(lips));
  eng::Texture2D* written = GameUtilsFiles::GetTextureFrom("lipstick");
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(written->GetImage(), shown->GetImage());

  // A look cleared while its picture waits is not brought back by a later save.
  fs::remove(lips);
  fs::create_directories(lips);
  PaintedLips()->SaveMakeUp();
  fs::remove(lips);
  next->ClearDressSave("1001");
  PrincessRole::Create(nullptr)->SaveMakeUp();
  EXPECT_FALSE(files->Exists(lips));
}

}  // namespace
