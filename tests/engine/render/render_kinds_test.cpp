// The render module's resource kinds: textures, materials naming their textures, meshes,
// what faulty files give, and how releasing unused assets treats what materials show.

#include "engine/render/render_kinds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/res/content_cache.h"
#include "engine/res/resources.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/temp_folder.h"

namespace eng {
namespace {

class RenderKinds : public testing::EngineTest {
 protected:
  RenderKinds() {
    res().SetRoot(content.Path());
    RegisterRenderKinds(res());
    Texture2D* red = Texture2D::Create(rt(), 4, 2, PixelFormat::RGBA8, false, "red");
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) red->SetPixel(x, y, y == 0 ? Color(1, 0, 0, 1) : Color(0, 1, 0, 1));
    auto png = red->EncodeToPng();
    Write("Pics/red.png", std::string(png->begin(), png->end()));
    rt().DestroyImmediate(red);
    Write("Pics/bad.png", "\x89PNG\r\n\x1a\n but nothing after the signature");
    Write("Mats/red.material.json", R"({"shader": "Sprites/Default", "properties": {"_MainTex": "Pics/red", "_Color": [1, 1, 1, 0.5]}})");
  }
  Resources& res() { return Resources::Of(rt()); }
  void Write(const std::string& file, const std::string& bytes) {
    std::filesystem::create_directories((content / file).parent_path());
    std::ofstream(content / file, std::ios::binary) << bytes;
  }

  testing::TempFolder content;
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

  AssetRef<Material> held(material);
  EXPECT_EQ(res().UnloadUnused(), 0);
  EXPECT_EQ(material->MainTexture(), texture);
  held.Reset();
  EXPECT_EQ(res().UnloadUnused(), 2);  // the material, then the texture nothing shows any more
  EXPECT_EQ(res().LoadedCount(), 0u);

  Write("Mats/decal.material.json", R"({"shader": "Sprites/Default", "renderQueue": 3001})");
  auto* decal = res().Load<Material>("Mats/decal");
  ASSERT_NE(decal, nullptr);
  EXPECT_EQ(decal->RenderQueue(), 3001);
}

// A released texture loads again as its file is, not as it was changed at run time, and
// without decoding the file again unless it changed.
TEST_F(RenderKinds, AReleasedTextureLoadsAgainAsItsFileIs) {
  auto load = [&] {
    res().UnloadUnused();
    return res().Load<Texture2D>("Pics/red");
  };
  const std::size_t made = rt().Service<ContentCache>().GetStats().makes;
  Ref<Texture2D> first = load();
  ASSERT_TRUE(first);
  first->SetPixel(0, 0, Color(0, 0, 1, 1));
  Texture2D* again = load();
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(first) << "released";
  EXPECT_EQ(again->GetPixel(0, 0), Color(1, 0, 0, 1));
  EXPECT_EQ(rt().Service<ContentCache>().GetStats().makes, made + 1) << "decoded once";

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
  Mesh* reference = Mesh::CreatePrimitive(rt(), PrimitiveType::Box);
  EXPECT_EQ(box->VertexCount(), reference->VertexCount());
  EXPECT_EQ(box->TriangleCount(), reference->TriangleCount());
  auto* tri = res().Load<Mesh>("Meshes/tri");
  ASSERT_NE(tri, nullptr);
  EXPECT_EQ(tri->TriangleCount(), 1);
  ASSERT_EQ(tri->Normals().size(), 3u);
  EXPECT_EQ(tri->Normals()[0], Vec3(0, 0, -1));  // computed: clockwise seen from -z faces -z
  EXPECT_EQ(tri->GetBounds().Max(), Vec3(1, 1, 0));
}

TEST_F(RenderKinds, AMeshFileMayGiveItsTrianglesAsSubmeshes) {
  Write("Meshes/two.mesh.json", R"({"vertices": [[0,0,0],[0,1,0],[1,0,0],[1,1,0]],
                                    "submeshes": [[0, 1, 2], [2, 1, 3, 0, 1, 3]]})");
  auto* two = res().Load<Mesh>("Meshes/two");
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->SubmeshCount(), 2);
  EXPECT_EQ(two->Triangles(), (std::vector<int>{0, 1, 2, 2, 1, 3, 0, 1, 3}));
  const std::span<const int> second = SubmeshTriangles(two->Data(), 1);
  EXPECT_EQ(std::vector<int>(second.begin(), second.end()), (std::vector<int>{2, 1, 3, 0, 1, 3}));
  const std::span<const int> beyond = SubmeshTriangles(two->Data(), 5);
  EXPECT_EQ(beyond.size(), 6u) << "a material beyond the last submesh draws the last one";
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
    const std::string path = "Meshes/bad" + std::to_string(n++);
    Write(path + ".mesh.json", text);
    log().Clear();
    EXPECT_EQ(res().Load(path, "mesh"), nullptr) << text;
    EXPECT_TRUE(log().Contains(LogLevel::Error, path + ".mesh.json" + message)) << text << " gave: "
                                                                                 << (log().Records().empty() ? "" : log().Records().back().text);
  }
}

TEST_F(RenderKinds, AFaultyFileGivesNothingAndAnErrorNamingIt) {
  Write("Mats/noshader.material.json", R"({"shader": "No/Such", "properties": {}})");
  Write("Mats/badprop.material.json", R"({"shader": "Sprites/Default", "properties": {"_Glow": 1}})");
  Write("Mats/badtex.material.json", R"({"shader": "Sprites/Default", "properties": {"_MainTex": "Pics/bad"}})");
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
