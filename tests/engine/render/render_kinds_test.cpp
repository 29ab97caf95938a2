// The render module's resource kinds: textures, materials naming their textures, meshes,
// what faulty files give, and how releasing unused assets treats what materials show.

#include "engine/render/render_kinds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/render/encoded_picture.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/res/check_content.h"
#include "engine/res/content_cache.h"
#include "engine/res/resources.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/temp_folder.h"

namespace eng {
namespace {


// A PNG as its chunks, to damage one and frame it again.
struct Chunk {
  std::string type;
  std::string data;
};

std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::string BigEndian(std::uint32_t v) {
  return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::vector<Chunk> ChunksOf(const std::string& png) {
  std::vector<Chunk> chunks;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const auto* p = reinterpret_cast<const unsigned char*>(png.data() + at);
    const std::size_t length = std::size_t(p[0]) << 24 | std::size_t(p[1]) << 16 | std::size_t(p[2]) << 8 | p[3];
    chunks.push_back({png.substr(at + 4, 4), png.substr(at + 8, length)});
    at += 12 + length;
  }
  return chunks;
}

// The chunks framed with their lengths and right CRCs.
std::string Framed(const std::vector<Chunk>& chunks) {
  std::string png = "\x89PNG\r\n\x1a\n";
  for (const Chunk& c : chunks)
    png += BigEndian(std::uint32_t(c.data.size())) + c.type + c.data + BigEndian(Crc32(c.type + c.data));
  return png;
}

class RenderKinds : public testing::EngineTest {
 protected:
  RenderKinds() {
    res().SetRoot(content.Path());
    RegisterRenderKinds(res());
    Texture2D* red = Texture2D::Create(rt(), 4, 2, PixelFormat::RGBA8, false, "red");
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) red->SetPixel(x, y, y == 0 ? Color(1, 0, 0, 1) : Color(0, 1, 0, 1));
    auto png = red->EncodeToPng();
    red_png = std::string(png->begin(), png->end());
    Write("Pics/red.png", red_png);
    rt().DestroyImmediate(red);
    Write("Pics/bad.png", "\x89PNG\r\n\x1a\n but nothing after the signature");
    Write("Mats/red.material.json", R"({"shader": "Sprites/Default", "properties": {"_MainTex": "Pics/red", "_Color": [1, 1, 1, 0.5]}})");
  }
  Resources& res() { return Resources::Of(rt()); }
  void Write(const std::string& file, const std::string& bytes) {
    std::filesystem::create_directories((content / file).parent_path());
    std::ofstream(content / file, std::ios::binary) << bytes;
  }

  // The texture at `path` as a first load of its file makes it.
  Texture2D* LoadFresh(const char* path) {
    res().UnloadUnused();
    rt().Service<ContentCache>().Clear();
    return res().Load<Texture2D>(path);
  }

  testing::TempFolder content;
  std::string red_png;
};

TEST_F(RenderKinds, ATextureLoadsOnceByPathWithItsPixels) {
  auto* texture = res().Load<Texture2D>("Pics/red");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->Width(), 4);
  EXPECT_EQ(texture->Height(), 2);
  EXPECT_EQ(texture->GetPixel(3, 0), Color(1, 0, 0, 1));
  EXPECT_EQ(texture->GetPixel(3, 1), Color(0, 1, 0, 1));
  EXPECT_EQ(texture->Path(), "Pics/red");
  EXPECT_EQ(texture->GetName(), "red");
  // The same pointer, not just equal pixels: a second load of a path that is still loaded gives
  // the object already there.
  EXPECT_EQ(res().Load<Texture2D>("Pics/red"), texture);
}

TEST_F(RenderKinds, AMaterialShowsTheTexturesItNamesAndKeepsThemWhileItIsHeld) {
  auto* material = res().Load<Material>("Mats/red");
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->GetShader().Name(), "Sprites/Default");
  EXPECT_EQ(material->GetMainColor(), Color(1, 1, 1, 0.5f));
  auto* texture = res().Load<Texture2D>("Pics/red");
  EXPECT_EQ(material->MainTexture(), texture);
  EXPECT_EQ(material->RenderQueue(), kRenderQueueTransparent) << "the shader's";

  // While this reference lives, neither the material nor the texture it shows counts as unused.
  // The plain pointers above hold nothing, so after the reset and the next release both are
  // dangling and must not be read.
  AssetRef<Material> held(material);
  EXPECT_EQ(res().UnloadUnused(), 0);
  EXPECT_EQ(material->MainTexture(), texture);
  held.Reset();
  EXPECT_EQ(res().UnloadUnused(), 2);  // the material, then the texture nothing shows any more
  EXPECT_EQ(res().LoadedCount(), 0u);

  // The first material file gives no queue and takes its shader's; a queue written in the file
  // wins over it.
  Write("Mats/decal.material.json", R"({"shader": "Sprites/Default", "renderQueue": 3001})");
  auto* decal = res().Load<Material>("Mats/decal");
  ASSERT_NE(decal, nullptr);
  EXPECT_EQ(decal->RenderQueue(), 3001);
}

// A released texture loads again as its file is, not as it was changed at run time, and
// without decoding the file again unless it changed.
TEST_F(RenderKinds, AReleasedTextureLoadsAgainAsItsFileIs) {
  // Releasing first makes each call a real load instead of handing back the object already loaded.
  // It works because nothing in the test holds the texture: `first` is a Ref, which does not keep
  // an asset loaded and turns empty when it is released.
  auto load = [&] {
    res().UnloadUnused();
    return res().Load<Texture2D>("Pics/red");
  };
  // Read before the first load, so that exactly one more make after two loads proves the second
  // one reused the decoded content.
  const std::size_t made = rt().Service<ContentCache>().GetStats().makes;
  Ref<Texture2D> first = load();
  ASSERT_TRUE(first);
  // Changes the loaded texture only. If the change reached the cached content, the reload below
  // would read blue here instead of the file's red.
  first->SetPixel(0, 0, Color(0, 0, 1, 1));
  Texture2D* again = load();
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(first) << "released";
  EXPECT_EQ(again->GetPixel(0, 0), Color(1, 0, 0, 1));
  EXPECT_EQ(rt().Service<ContentCache>().GetStats().makes, made + 1) << "decoded once";

  // The replacement differs in size as well as colour, so a width of 2 instead of 4 is enough to
  // tell that the changed file was decoded.
  Texture2D* blue = Texture2D::Create(rt(), 2, 3, PixelFormat::RGBA8, false, "blue");
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 2; ++x) blue->SetPixel(x, y, Color(0, 0, 1, 1));
  auto png = blue->EncodeToPng();
  rt().DestroyImmediate(blue);
  Write("Pics/red.png", std::string(png->begin(), png->end()));
  Texture2D* changed = load();
  ASSERT_NE(changed, nullptr);
  EXPECT_EQ(changed->Width(), 2);
  EXPECT_EQ(changed->GetPixel(1, 2), Color(0, 0, 1, 1));
}

// A material's file is read once while it is unchanged, yet each load makes its own material:
// one changed at run time is not what the next load gives, a changed file is read again, and
// a texture it names that has gone since is a fault again.
TEST_F(RenderKinds, AReleasedMaterialLoadsAgainAsItsFileAndTexturesAre) {
  auto load = [&] {
    res().UnloadUnused();
    log().Clear();
    return res().Load<Material>("Mats/red");
  };
  const std::size_t made = rt().Service<ContentCache>().GetStats().makes;
  Ref<Material> first = load();
  ASSERT_TRUE(first);
  first->SetMainColor(Color(0, 0, 1, 1));
  first->SetMainTexture(nullptr);
  Material* again = load();
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(first) << "released";
  EXPECT_EQ(again->GetMainColor(), Color(1, 1, 1, 0.5f));
  EXPECT_EQ(again->MainTexture(), res().Load<Texture2D>("Pics/red"));
  EXPECT_EQ(rt().Service<ContentCache>().GetStats().makes, made + 2) << "the material's file and its picture, once each";

  Write("Mats/red.material.json", R"({"shader": "UI/Icon Blend", "properties": {"_Progress": 0.25, "_ToTex": null}})");
  Material* changed = load();
  ASSERT_NE(changed, nullptr);
  EXPECT_EQ(changed->GetShader().Name(), "UI/Icon Blend");
  EXPECT_EQ(changed->GetFloat("_Progress"), 0.25f);
  EXPECT_EQ(changed->MainTexture(), nullptr);

  Write("Mats/red.material.json", R"({"shader": "Sprites/Default", "properties": {"_MainTex": "Pics/red"}})");
  ASSERT_NE(load(), nullptr);
  std::filesystem::remove(content / "Pics/red.png");
  EXPECT_EQ(load(), nullptr);
  EXPECT_TRUE(log().Contains(LogLevel::Error,
                             "Mats/red.material.json#/properties/_MainTex: no texture resource at \"Pics/red\""));
}

// What only the shader can tell is faulted in the words a material described in code gets,
// whether the file is read for the first time or was read before.
TEST_F(RenderKinds, AMaterialTheShaderRefusesIsFaultedAsTheSameDescriptionInCode) {
  const char* cases[] = {
      R"({"shader": "No/Such"})",
      R"({"shader": "UI/Icon Blend", "properties": {"_Glow": 1}})",
      R"({"shader": "UI/Icon Blend", "properties": {"_Color": 1}})",
      R"({"shader": "UI/Icon Blend", "properties": {"_Progress": [1, 1, 1, 1]}})",
      R"({"shader": "UI/Icon Blend", "properties": {"_Progress": "Pics/red"}})",
      R"({"shader": "UI/Icon Blend", "properties": {"_ToTex": 2}})",
      R"({"shader": "UI/Icon Blend", "properties": {"_ToTex": ""}})",
      R"({"shader": "UI/Icon Blend", "properties": {"_Color": [1, 1, 1, 1], "_MainTex": "Pics/bad", "_Progress": 1}})",
      R"({"shader": "UI/Icon Blend", "properties": {"_Color": [0, 1, 0, 1], "_Progress": "Pics/red", "_ToTex": "Pics/red"}})",
  };
  auto textures = [&](std::string_view path) -> Texture* { return res().Load<Texture2D>(path); };
  for (const char* json : cases) {
    Write("Mats/refused.material.json", json);
    std::string error;
    ASSERT_EQ(Material::MakeFromJson(rt(), nlohmann::json::parse(json), "Mats/refused", textures, error), nullptr) << json;
    for (int load = 0; load < 2; ++load) {
      res().UnloadUnused();
      log().Clear();
      EXPECT_EQ(res().Load<Material>("Mats/refused"), nullptr) << json;
      EXPECT_TRUE(log().Contains(LogLevel::Error, "Mats/refused.material.json: " + error)) << json << " gave: "
          << (log().Records().empty() ? "" : log().Records().back().text);
    }
  }
}

TEST_F(RenderKinds, MeshesArePrimitivesOrTheirOwnGeometry) {
  Write("Meshes/box.mesh.json", R"({"primitive": "box"})");
  Write("Meshes/tri.mesh.json", R"({"vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0]], "triangles": [0, 1, 2]})");
  auto* box = res().Load<Mesh>("Meshes/box");
  ASSERT_NE(box, nullptr);
  // The file's box is compared with one made directly, so this test does not depend on how many
  // vertices a box has.
  Mesh* reference = Mesh::CreatePrimitive(rt(), PrimitiveType::Box);
  EXPECT_EQ(box->VertexCount(), reference->VertexCount());
  EXPECT_EQ(box->TriangleCount(), reference->TriangleCount());
  auto* tri = res().Load<Mesh>("Meshes/tri");
  ASSERT_NE(tri, nullptr);
  EXPECT_EQ(tri->TriangleCount(), 1);
  ASSERT_EQ(tri->Normals().size(), 3u);
  // The edges from the first vertex are (0, 1, 0) and (1, 0, 0), and their cross product is (0, 0,
  // -1).
  EXPECT_EQ(tri->Normals()[0], Vec3(0, 0, -1));  // computed: clockwise seen from -z faces -z
  EXPECT_EQ(tri->GetBounds().Max(), Vec3(1, 1, 0));
}

TEST_F(RenderKinds, AMeshFileMayGiveItsTrianglesAsSubmeshes) {
  Write("Meshes/two.mesh.json", R"({"vertices": [[0,0,0],[0,1,0],[1,0,0],[1,1,0]],
                                    "submeshes": [[0, 1, 2], [2, 1, 3, 0, 1, 3]]})");
  auto* two = res().Load<Mesh>("Meshes/two");
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->SubmeshCount(), 2);
  // Submeshes are stored end to end in one index list: the first takes entries 0 to 2 and the
  // second entries 3 to 8.
  EXPECT_EQ(two->Triangles(), (std::vector<int>{0, 1, 2, 2, 1, 3, 0, 1, 3}));
  const std::span<const int> second = SubmeshTriangles(two->Data(), 1);
  EXPECT_EQ(std::vector<int>(second.begin(), second.end()), (std::vector<int>{2, 1, 3, 0, 1, 3}));
  const std::span<const int> beyond = SubmeshTriangles(two->Data(), 5);
  EXPECT_EQ(beyond.size(), 6u) << "a material beyond the last submesh draws the last one";
  // Setting the whole triangle list drops the division into submeshes. Submesh 1 then lies beyond
  // the only one left, so the request falls back to it and gives its 3 indices.
  ASSERT_TRUE(two->SetTriangles({0, 1, 2}));
  EXPECT_EQ(two->SubmeshCount(), 1);
  EXPECT_EQ(SubmeshTriangles(two->Data(), 1).size(), 3u);
}

TEST_F(RenderKinds, AMeshFileSetsColoursAndHowTheMeshMayBeUsed) {
  Write("Meshes/crate.mesh.json", R"({"primitive": "box", "readable": false})");
  Write("Meshes/painted.mesh.json", R"({"vertices": [[0,0,0],[0,1,0],[1,0,0]], "triangles": [0,1,2],
                                        "uv": [[0,0],[0,1],[1,0]], "colors": [[1,0,0],[0,1,0,0.5],[0,0,1]],
                                        "dynamic": true})");
  auto* crate = res().Load<Mesh>("Meshes/crate");
  ASSERT_NE(crate, nullptr);
  // Six faces with four corners each, as corners are not shared between faces. The counts can
  // still be asked of a mesh that is not readable.
  EXPECT_EQ(crate->VertexCount(), 24);
  EXPECT_FALSE(crate->IsReadable());
  auto* painted = res().Load<Mesh>("Meshes/painted");
  ASSERT_NE(painted, nullptr);
  EXPECT_TRUE(painted->IsReadable());
  EXPECT_TRUE(painted->IsDynamic());
  EXPECT_EQ(painted->Colors()[0], Color(1, 0, 0, 1)) << "alpha 1 when not given";
  EXPECT_EQ(painted->Colors()[1], Color(0, 1, 0, 0.5f));
  EXPECT_EQ(painted->Uv()[2], Vec2(1, 0));
}

TEST_F(RenderKinds, AFaultyMeshFileNamesThePlaceAtFault) {
  // Each message is the text expected straight after the file name: a pointer to the faulty place,
  // mostly followed by the reason. In the index case, for instance, one vertex allows only index
  // 0, so the third entry, "#/triangles/2", is at fault. Cases that end after the pointer check
  // the place alone.
  const std::pair<const char*, const char*> cases[] = {
      {R"([1, 2])", ": expected a mesh"},
      {R"({"primitive": "cone"})", "#/primitive: expected quad, box, sphere or cylinder"},
      {R"({"primitive": "quad", "vertices": []})", "#/vertices: a primitive mesh has no explicit geometry"},
      {R"({"vertices": [[0,0,0]], "triangles": [0, 0, 1]})", "#/triangles/2: no vertex has the index 1"},
      {R"({"vertices": [[0,0]], "triangles": []})", "#/vertices"},
      {R"({"vertices": [[0,0,0]], "triangles": [], "uv": [[0,0],[1,1]]})", "#/uv: expected one uv per vertex (1)"},
      {R"({"vertices": [[0,0,0]], "triangles": [], "colors": [[1,1]]})", "#/colors"},
      {R"({"vertices": [[0,0,0]], "triangles": [], "readable": 1})", "#/readable"},
      {R"({"verts": []})", "#/verts"},
      {R"({"vertices": [[0,0,0]], "submeshes": [[0, 0, 0], [0, 0]]})", "#/submeshes/1: the index count is not a multiple of 3"},
      {R"({"vertices": [[0,0,0]], "submeshes": [[0, 0, 0], [0, 0, 3]]})", "#/submeshes/1/2: no vertex has the index 3"},
      {R"({"vertices": [[0,0,0]], "submeshes": [[0, 0, 0]], "triangles": []})", "#/triangles: a mesh gives its triangles or its submeshes, not both"},
      {R"({"vertices": [[0,0,0]], "submeshes": []})", "#/submeshes: expected at least one submesh"},
      {R"({"primitive": "quad", "submeshes": [[0, 1, 2]]})", "#/submeshes: a primitive mesh has no explicit geometry"},
  };
  int n = 0;
  for (const auto& [text, message] : cases) {
    // Every case gets a file name of its own, so no load can be answered by an earlier one.
    const std::string path = "Meshes/bad" + std::to_string(n++);
    Write(path + ".mesh.json", text);
    // Without this, a message left by an earlier case could satisfy the check.
    log().Clear();
    EXPECT_EQ(res().Load(path, "mesh"), nullptr) << text;
    EXPECT_TRUE(log().Contains(LogLevel::Error, path + ".mesh.json" + message)) << text << " gave: "
                                                                                 << (log().Records().empty() ? "" : log().Records().back().text);
  }
}

// A picture is decoded at the first access to its pixels, not at its load: a scene loads many
// it never draws. Its size and format are known from the start, every way of reading or
// writing its pixels sees the file's, and the decode is shared by every load of the file.
TEST_F(RenderKinds, ATexturesPixelsAreDecodedAtTheirFirstUse) {
  const struct {
    const char* what;
    std::function<bool(Texture2D&)> use;  // true when it saw the file's pixels
  } uses[] = {
      {"GetPixel", [](Texture2D& t) { return t.GetPixel(3, 1) == Color(0, 1, 0, 1); }},
      {"GetPixels32", [](Texture2D& t) { return t.GetPixels32().at(0) == Color32(255, 0, 0, 255); }},
      {"GetImage", [](Texture2D& t) { return t.GetImage().GetPixel(0, 1) == Color(0, 1, 0, 1); }},
      {"EncodeToPng", [](Texture2D& t) {
         auto png = t.EncodeToPng();
         return png && DecodeImage(*png)->GetPixel(0, 0) == Color(1, 0, 0, 1);
       }},
      {"SetPixel", [](Texture2D& t) {
         t.SetPixel(0, 0, Color(0, 0, 1, 1));
         return t.GetPixel(1, 0) == Color(1, 0, 0, 1) && t.GetPixel(0, 0) == Color(0, 0, 1, 1);
       }},
      {"SetPixels32 of a block", [](Texture2D& t) {
         const Color32 blue(0, 0, 255, 255);
         return t.SetPixels32(0, 0, 1, 1, std::span(&blue, 1)) && t.GetPixel(3, 1) == Color(0, 1, 0, 1);
       }},
  };
  for (const auto& use : uses) {
    Texture2D* texture = LoadFresh("Pics/red");
    ASSERT_NE(texture, nullptr) << use.what;
    EXPECT_TRUE(texture->IsPacked()) << use.what;
    EXPECT_EQ(texture->Width(), 4) << use.what;
    EXPECT_EQ(texture->Height(), 2) << use.what;
    EXPECT_EQ(texture->Format(), PixelFormat::RGBA8) << use.what;
    EXPECT_TRUE(use.use(*texture)) << use.what;
    EXPECT_FALSE(texture->IsPacked()) << use.what;

    // Another load of the file shares the decode and none of the writes.
    res().UnloadUnused();
    Texture2D* again = res().Load<Texture2D>("Pics/red");
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->IsPacked()) << use.what << ": decoded once for the file";
    EXPECT_EQ(again->GetPixel(0, 0), Color(1, 0, 0, 1)) << use.what;
  }
}

// A texture whose pixels wait is changed whole as one decoded at once: a failed decode into it
// leaves the file's pixels, a new size drops them.
TEST_F(RenderKinds, ATextureWhosePixelsWaitIsReplacedAsADecodedOne) {
  const std::uint8_t junk[] = {1, 2, 3};
  const struct {
    const char* what;
    std::function<bool(Texture2D&)> change;  // true when it says it changed the texture
    bool changes;
    int width, height;
    Color at_origin;
  } cases[] = {
      {"a failed decode", [&](Texture2D& t) { return t.LoadImage(junk); }, false, 4, 2, Color(1, 0, 0, 1)},
      {"a new size", [](Texture2D& t) { return t.Reinitialize(3, 5); }, true, 3, 5, Color(0, 0, 0, 0)},
      {"a decode", [&](Texture2D& t) {
         Texture2D* blue = Texture2D::Create(rt(), 2, 2, PixelFormat::RGBA8, false, "blue");
         blue->SetPixel(0, 0, Color(0, 0, 1, 1));
         auto png = blue->EncodeToPng();
         rt().DestroyImmediate(blue);
         return t.LoadImage(*png);
       }, true, 2, 2, Color(0, 0, 1, 1)},
  };
  for (const auto& c : cases) {
    Texture2D* texture = LoadFresh("Pics/red");
    ASSERT_NE(texture, nullptr) << c.what;
    ASSERT_TRUE(texture->IsPacked()) << c.what;
    EXPECT_EQ(c.change(*texture), c.changes) << c.what;
    EXPECT_EQ(texture->IsPacked(), !c.changes) << c.what << ": a failed change decodes nothing";
    EXPECT_EQ(texture->Width(), c.width) << c.what;
    EXPECT_EQ(texture->Height(), c.height) << c.what;
    EXPECT_EQ(texture->GetPixel(0, 0), c.at_origin) << c.what;
  }
}

// A file that could fail after its load is decoded at its load, and fails there in the words a
// whole decode of it gives: damaged or cut bytes, a chunk that changes how its pixels read.
// Only pixel data whose every byte is as written but that does not inflate to the rows waits;
// it fails at its first use, naming the file, and a check of the content finds it.
TEST_F(RenderKinds, APictureThatMayFailIsDecodedAtItsLoad) {
  const std::vector<Chunk> chunks = ChunksOf(red_png);
  ASSERT_GE(chunks.size(), 3u);
  ASSERT_EQ(chunks[1].type, "IDAT");
  auto with = [&](auto change) {
    std::vector<Chunk> c = chunks;
    change(c);
    return Framed(c);
  };
  std::string bad_crc = red_png;
  bad_crc[8 + 12 + 13 + 8 + 2] ^= 0x40;  // a byte of the pixel data, its CRC left as it was
  const struct {
    const char* what;
    std::string bytes;
    bool loads;
  } cases[] = {
      {"a damaged chunk", bad_crc, false},
      {"a cut file", red_png.substr(0, red_png.size() - 20), false},
      {"no end chunk", with([](std::vector<Chunk>& c) { c.pop_back(); }), true},
      {"no pixel data", with([](std::vector<Chunk>& c) { c.erase(c.begin() + 1); }), false},
      {"a gamma chunk", with([](std::vector<Chunk>& c) { c.insert(c.begin() + 1, {"gAMA", BigEndian(45455)}); }), true},
  };
  for (const auto& c : cases) {
    Write("Pics/odd.png", c.bytes);
    std::string expected;
    const bool decodes =
        DecodeImage(std::span(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size()), "x", {}, &expected)
            .has_value();
    log().Clear();
    Texture2D* texture = LoadFresh("Pics/odd");
    ASSERT_EQ(decodes, c.loads) << c.what;
    EXPECT_EQ(texture != nullptr, c.loads) << c.what;
    if (texture) {
      EXPECT_FALSE(texture->IsPacked()) << c.what;
      EXPECT_EQ(texture->GetPixel(3, 1), Color(0, 1, 0, 1)) << c.what;
    } else {
      EXPECT_TRUE(log().Contains(LogLevel::Error, "Pics/odd.png: texture \"Pics/odd\": " + expected)) << c.what;
    }
  }

  // Pixel data framed right that does not inflate.
  Write("Pics/odd.png", with([](std::vector<Chunk>& c) { c[1].data = "not a deflate stream"; }));
  log().Clear();
  Texture2D* texture = LoadFresh("Pics/odd");
  ASSERT_NE(texture, nullptr);
  EXPECT_TRUE(texture->IsPacked());
  EXPECT_EQ(texture->Width(), 4);
  EXPECT_FALSE(log().Contains(LogLevel::Error, "Pics/odd"));
  EXPECT_EQ(texture->GetPixel(3, 1), Color(0, 0, 0, 0)) << "nothing made up";
  EXPECT_EQ(texture->GetImage().Width(), 4);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "\"texture \"Pics/odd\"\": PNG: ")) << "naming the file";

  std::filesystem::remove(content / "Pics/bad.png");
  std::vector<ContentFault> faults = CheckContent(content.Path(), rt());
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0].file, "Pics/odd.png");
  EXPECT_NE(faults[0].ToString().find("texture \"Pics/odd\": PNG: "), std::string::npos) << faults[0].ToString();
}

// A file over the decode's byte limit is decoded at its load, where the limit refuses it.
TEST_F(RenderKinds, APictureOverTheByteLimitDoesNotWait) {
  const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(red_png.data()), red_png.size());
  DecodeLimits limits;
  limits.max_bytes = red_png.size();
  EXPECT_NE(EncodedPicture::Deferred(bytes, "x", limits), nullptr);
  limits.max_bytes = red_png.size() - 1;
  EXPECT_EQ(EncodedPicture::Deferred(bytes, "x", limits), nullptr);
}

TEST_F(RenderKinds, AFaultyFileGivesNothingAndAnErrorNamingIt) {
  Write("Mats/noshader.material.json", R"({"shader": "No/Such", "properties": {}})");
  Write("Mats/badprop.material.json", R"({"shader": "Sprites/Default", "properties": {"_Glow": 1}})");
  // The material itself is well formed but names a picture that cannot be decoded. The whole
  // material then fails to load, and the error names the picture, not the material.
  Write("Mats/badtex.material.json", R"({"shader": "Sprites/Default", "properties": {"_MainTex": "Pics/bad"}})");
  // Two indices do not make a triangle, and the error points at the list as a whole.
  Write("Meshes/odd.mesh.json", R"({"vertices": [[0, 0, 0]], "triangles": [0, 0]})");
  const struct {
    const char* path;
    const char* kind;
    const char* error;
  } cases[] = {
      {"Pics/bad", "texture", "Pics/bad.png: "},
      {"Mats/noshader", "material", "Mats/noshader.material.json: material \"Mats/noshader\": /shader: no shader"},
      {"Mats/badprop", "material", "Mats/badprop.material.json: material \"Mats/badprop\": /properties/_Glow"},
      {"Mats/badtex", "material", "Pics/bad.png: "},
      {"Meshes/odd", "mesh", "Meshes/odd.mesh.json#/triangles"},
  };
  // Taken after the fixture's setup and before the first faulty load, so any object that a failed
  // load leaves alive raises the count. This catches leftovers that were never entered as loaded
  // assets, which the loaded count alone would miss.
  const std::size_t live = rt().Store().LiveCount();
  for (const auto& c : cases) {
    log().Clear();
    EXPECT_EQ(res().Load(c.path, c.kind), nullptr) << c.path;
    EXPECT_TRUE(log().Contains(LogLevel::Error, c.error)) << c.path;
  }
  EXPECT_EQ(res().LoadedCount(), 0u);
  EXPECT_EQ(rt().Store().LiveCount(), live);  // nothing half-made stays behind
}

}  // namespace
}  // namespace eng
