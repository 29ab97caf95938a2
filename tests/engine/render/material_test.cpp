/*
 * Exercises materials through the fixture's runtime: made from a shader name, given properties,
 * textures and a render queue, copied, and loaded from JSON. A material holds its own values over
 * a shader, so a read takes the material's value where one is set and otherwise falls back to what
 * the shader supplies. Failures come back as null, with the reason in the runtime's log for Create
 * and in the caller's error string for FromJson.
 */
#include "engine/render/material.h"

#include <gtest/gtest.h>

#include "engine/render/builtin_shaders.h"
#include "engine/render/texture.h"
#include "engine/testing/engine_test.h"

namespace eng {
namespace {

class Materials : public testing::EngineTest {};

TEST_F(Materials, ComeFromShadersByNameAndAnswerForTheirProperties) {
  EXPECT_EQ(FindShader(rt(), "No/Such"), nullptr);
  // An unknown shader name gives null instead of a material with no shader, and the log entry
  // checked next quotes the name that failed.
  EXPECT_EQ(Material::Create(rt(), "No/Such", "m"), nullptr);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "no shader named \"No/Such\""));
  Material* m = Material::Create(rt(), kCanvasCleanEffectSaveShader, "canvas");
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->HasProperty("_DrawTex"));
  EXPECT_TRUE(m->HasProperty("_BeginDraw"));
  EXPECT_FALSE(m->HasProperty("_ToTex"));
  // Unset values read as the shader's defaults (or zero for undeclared names).
  EXPECT_EQ(m->GetFloat("_BeginDraw"), 0.0f);
  EXPECT_EQ(m->GetFloat("_Nothing"), 0.0f);
  EXPECT_EQ(Material::Create(rt(), kDrawTextureShader)->GetMainColor(), Color(1, 1, 1, 1));
  // From here the material's own value hides the shader's default: _BeginDraw read 0 above and
  // reads 1 below.
  m->SetFloat("_BeginDraw", 1);
  m->SetVector("_Extra", Vec4(1, 2, 3, 4));
  EXPECT_EQ(m->GetFloat("_BeginDraw"), 1.0f);
  EXPECT_EQ(m->GetVector("_Extra"), Vec4(1, 2, 3, 4));
}

TEST_F(Materials, RenderQueuesFollowTheShaderUntilSet) {
  Material* brush = Material::Create(rt(), kDrawTextureShader);
  Material* plain = Material::Create(rt(), kUnlitShader);
  EXPECT_EQ(brush->RenderQueue(), kRenderQueueTransparent);
  EXPECT_EQ(plain->RenderQueue(), kRenderQueueGeometry);
  plain->SetRenderQueue(3100);
  // The queue is set before the shader is swapped, which shows that an explicit 3100 belongs to
  // the material and outlives a change of shader.
  plain->SetShader(FindShader(rt(), kCoverDestShader));
  EXPECT_EQ(plain->RenderQueue(), 3100);
  // Minus one removes the explicit queue, so the answer comes from the shader now in use, the one
  // swapped in above.
  plain->SetRenderQueue(-1);
  EXPECT_EQ(plain->RenderQueue(), kRenderQueueGeometry);
  // A null shader is ignored and the earlier one stays, so GetShader() still has a shader to
  // return.
  brush->SetShader(nullptr);
  EXPECT_EQ(brush->GetShader().Name(), kDrawTextureShader);
}

TEST_F(Materials, TexturesAreHeldByHandleWithOffsetsAndScales) {
  Material* m = Material::Create(rt(), kDrawTextureShader);
  Texture2D* brush = Texture2D::Create(rt(), 2, 2);
  m->SetMainTexture(brush);
  m->SetMainTextureOffset({0.5f, 0.25f});
  EXPECT_EQ(m->MainTexture(), brush);
  EXPECT_EQ(m->MainTextureOffset(), Vec2(0.5f, 0.25f));
  EXPECT_EQ(m->MainTextureScale(), Vec2(1.0f));
  // BoundProperties turns the held handle into an image pointer for drawing. Comparing addresses
  // shows that it is the texture's own image and not a copy.
  EXPECT_EQ(m->BoundProperties().GetTexture("_MainTex"), &brush->GetImage());
  // The material isn't told about the destruction. Its handle simply stops resolving, so both the
  // getter and the bound properties give null from here on.
  rt().DestroyImmediate(brush);
  EXPECT_EQ(m->MainTexture(), nullptr);
  // A destroyed texture binds as none, never as freed pixels.
  EXPECT_EQ(m->BoundProperties().GetTexture("_MainTex"), nullptr);
  // The entry itself remains with a null texture, which keeps "set, but now none" distinct from
  // "never set".
  EXPECT_TRUE(m->BoundProperties().Has("_MainTex"));
}

TEST_F(Materials, CopiesAreIndependent) {
  Material* m = Material::Create(rt(), kDrawTextureShader, "brush");
  m->SetMainColor(Color(1, 0, 0, 1));
  m->SetRenderQueue(3500);
  Material* copy = Material::Copy(rt(), *m);
  EXPECT_EQ(copy->GetName(), "brush");
  EXPECT_EQ(copy->GetMainColor(), Color(1, 0, 0, 1));
  // The explicit queue is copied along with the properties; without it the copy would report its
  // shader's queue.
  EXPECT_EQ(copy->RenderQueue(), 3500);
  copy->SetMainColor(Color(0, 0, 1, 1));
  EXPECT_EQ(m->GetMainColor(), Color(1, 0, 0, 1));
  // Copying back after the copy has turned blue proves that values move only on request: the
  // original was still red one line earlier.
  m->CopyPropertiesFrom(*copy);
  EXPECT_EQ(m->GetMainColor(), Color(0, 0, 1, 1));
}

TEST_F(Materials, FromJsonReadsOrRefusesWithTheKeyAtFault) {
  Texture2D* bg = Texture2D::Create(rt(), 1, 1, PixelFormat::RGBA8, false, "bg");
  // Stands in for an asset loader and knows a single path. Its null for other paths is what
  // triggers the "no texture" case in the table below.
  const Material::TextureLookup textures = [bg](std::string_view path) -> Texture* {
    return path == "Textures/bg" ? bg : nullptr;
  };
  std::string error;
  // A number, a texture path and an explicit null are all accepted here, each suiting the kind of
  // property it sets. The path passed after the JSON becomes the material's name.
  Material* m = Material::FromJson(rt(), nlohmann::json::parse(R"({
      "shader": "Custom/CanvasCleanEffectSave",
      "properties": {"_BeginDraw": 1, "_MainTex": "Textures/bg", "_DrawTex": null}})"),
                                   "Materials/canvas", textures, error);
  ASSERT_NE(m, nullptr) << error;
  EXPECT_EQ(m->GetFloat("_BeginDraw"), 1.0f);
  EXPECT_EQ(m->MainTexture(), bg);
  EXPECT_EQ(m->GetName(), "Materials/canvas");
  Material* tinted = Material::FromJson(
      rt(), nlohmann::json::parse(R"({"shader": "VnShader/Color", "properties": {"_Color": [1, 0.5, 0, 1]}})"),
      "t", textures, error);
  ASSERT_NE(tinted, nullptr) << error;
  EXPECT_EQ(tinted->GetMainColor(), Color(1, 0.5f, 0, 1));
  EXPECT_EQ(tinted->RenderQueue(), kRenderQueueTransparent) << "the shader's";
  Material* decal = Material::FromJson(
      rt(), nlohmann::json::parse(R"({"shader": "VnShader/Color", "renderQueue": 3001})"), "d", textures, error);
  ASSERT_NE(decal, nullptr) << error;
  EXPECT_EQ(decal->RenderQueue(), 3001);

  struct Case {
    const char* json;
    // Part of the expected message, not all of it, so one case can spell out the range 0..5000
    // while its neighbours check just the beginning.
    const char* fault;
  } bad[] = {
      {R"([1])", "expected an object"},
      {R"({"properties": {}})", "/shader: expected a shader name"},
      {R"({"shader": "Nope"})", "no shader named \"Nope\""},
      {R"({"shader": "VnShader/Color", "extra": 1})", "/extra: unknown member"},
      {R"({"shader": "VnShader/Color", "properties": {"_Colour": [1, 1, 1, 1]}})",
       "/properties/_Colour: shader \"VnShader/Color\" has no property"},
      {R"({"shader": "VnShader/Color", "properties": {"_Color": [1, 1, 1]}})",
       "/properties/_Color: expected a colour"},
      {R"({"shader": "VnShader/Color", "properties": {"_MainTex": 3}})",
       "/properties/_MainTex: expected a texture"},
      {R"({"shader": "VnShader/Color", "properties": {"_MainTex": "Textures/none"}})",
       "no texture \"Textures/none\""},
      {R"({"shader": "Custom/CanvasCleanEffectSave", "properties": {"_BeginDraw": "1"}})",
       "/properties/_BeginDraw: expected a float"},
      {R"({"shader": "VnShader/Color", "renderQueue": 3000.5})", "/renderQueue: expected a whole number 0..5000"},
      {R"({"shader": "VnShader/Color", "renderQueue": -1})", "/renderQueue: expected a whole number"},
      {R"({"shader": "VnShader/Color", "renderQueue": 5001})", "/renderQueue: expected a whole number"},
      {R"({"shader": "VnShader/Color", "renderQueue": "3001"})", "/renderQueue: expected a whole number"},
  };
  for (const Case& c : bad) {
    // Cleared for each case so that text left by the one before can't satisfy the searches below.
    error.clear();
    // The parser accepts every string in the table, so each refusal comes from FromJson's own
    // checks on the members and their types.
    EXPECT_EQ(Material::FromJson(rt(), nlohmann::json::parse(c.json), "Materials/bad", textures, error),
              nullptr)
        << c.json;
    EXPECT_NE(error.find("material \"Materials/bad\""), std::string::npos) << error;
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace eng
