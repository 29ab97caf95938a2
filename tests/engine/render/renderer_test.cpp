/*
 * Checks who owns the materials in a renderer's slots. Shared access hands out the material
 * itself, so a change shows on every user, while own access first replaces a shared material by a
 * copy. Materials handed over as the renderer's own are used without copying, yet they outlive the
 * renderer; only copies it made die with it. The last test covers how content turns a path into a
 * material.
 */
#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include "engine/render/builtin_shaders.h"
#include "engine/testing/engine_test.h"

namespace eng {
namespace {

class Renderers : public testing::EngineTest {
 protected:
  Material* Shared(const char* name) { return Material::Create(rt(), kDrawTextureShader, name); }
  MeshRenderer* Make(const char* name) { return rt().CreateObject(name)->AddComponent<MeshRenderer>(); }
};

TEST_F(Renderers, ASharedMaterialShowsEveryChangeOnEveryUser) {
  Material* skin = Shared("skin");
  MeshRenderer* a = Make("a");
  MeshRenderer* b = Make("b");
  a->SetSharedMaterial(skin);
  b->SetSharedMaterial(skin);
  a->SharedMaterial()->SetMainColor(Color(1, 0, 0, 1));
  EXPECT_EQ(b->SharedMaterial()->GetMainColor(), Color(1, 0, 0, 1));
}

TEST_F(Renderers, OwnMaterialsAreCopiedOnceOnFirstAccess) {
  Material* skin = Shared("skin");
  Material* eyes = Shared("eyes");
  MeshRenderer* a = Make("a");
  MeshRenderer* b = Make("b");
  a->SetSharedMaterials({skin, eyes});
  b->SetSharedMaterials({skin});
  // This read changes the renderer: both slots now hold instances, and `skin` and `eyes` are no
  // longer in it.
  const std::vector<Ref<Material>> own = a->Materials();
  ASSERT_EQ(own.size(), 2u);
  EXPECT_NE(own[0].Get(), skin);
  EXPECT_EQ(own[0]->GetName(), "skin (Instance)");
  EXPECT_EQ(own[1]->GetName(), "eyes (Instance)");
  // The instances replace the slots: later reads, and the shared list, give the same ones.
  EXPECT_EQ(a->Materials()[0].Get(), own[0].Get());
  EXPECT_EQ(a->SharedMaterial(), own[0].Get());
  EXPECT_EQ(a->GetMaterial(), own[0].Get());
  own[0]->SetMainColor(Color(0, 1, 0, 1));
  // The colour set on the instance must not reach the original, which the other renderer still
  // shows.
  EXPECT_EQ(skin->GetMainColor(), Color(1, 1, 1, 1));
  EXPECT_EQ(b->SharedMaterial(), skin);

  // Replacing a slot with a shared material makes the next access copy that one.
  a->SetSharedMaterial(skin);
  // Being the renderer's own belongs to the material, not the slot, so the shared one put in slot
  // 0 is copied anew and the earlier instance is not brought back.
  Material* fresh = a->GetMaterial();
  EXPECT_NE(fresh, skin);
  EXPECT_NE(fresh, own[0].Get());
  // A material handed over through SetMaterial counts as the renderer's own as it is.
  Material* given = Shared("given");
  b->SetMaterial(given);
  EXPECT_EQ(b->GetMaterial(), given);
  b->SetMaterials({given, eyes});
  EXPECT_EQ(b->Materials()[0].Get(), given);
  EXPECT_EQ(b->Materials()[1].Get(), eyes);
  // Both were handed over as its own just before, and setting them again as shared does not undo
  // that.
  b->SetSharedMaterials({given, eyes});
  EXPECT_EQ(b->Materials()[1].Get(), eyes);  // still counted as its own
}

TEST_F(Renderers, TheCopiesTheyMadeGoWithThemAndNothingElse) {
  Material* skin = Shared("skin");
  MeshRenderer* a = Make("a");
  Material* given = Shared("given");
  a->SetSharedMaterials({skin, given});
  a->SetMaterials({skin, given});
  // Slot 0 gets a material that was never handed over, so the next line makes a real copy to
  // watch.
  a->SetSharedMaterial(Shared("other"));
  Ref<Material> made(a->GetMaterial());
  rt().Destroy(&a->GetObject());
  // Destroy takes effect during the frame, not at the call.
  Frames(1);
  EXPECT_FALSE(made);
  EXPECT_TRUE(Ref<Material>(skin));
  EXPECT_TRUE(Ref<Material>(given));
}

TEST_F(Renderers, ContentNamesMaterialsThroughTheInstalledLookup) {
  Material* skin = Shared("skin");
  Ref<Material> out;
  // Material paths are resolved during the read itself, so deferring objects can do nothing here.
  struct NoObjects : FieldContext {
    void DeferObject(const std::string&, std::function<void(Object*)>) override {}
  } ctx;
  std::string error;
  EXPECT_FALSE(FieldCodec<Ref<Material>>::Read(out, "Materials/skin", ctx, error));
  EXPECT_NE(error.find("no material lookup"), std::string::npos);
  SetMaterialPathLookup(rt(), [skin](std::string_view path) {
    return path == "Materials/skin" ? skin : nullptr;
  });
  EXPECT_TRUE(FieldCodec<Ref<Material>>::Read(out, "Materials/skin", ctx, error));
  EXPECT_EQ(out.Get(), skin);
  EXPECT_FALSE(FieldCodec<Ref<Material>>::Read(out, "Materials/none", ctx, error));
  EXPECT_NE(error.find("no material \"Materials/none\""), std::string::npos);
  // A null is a valid value meaning no material: the read succeeds and clears the reference.
  EXPECT_TRUE(FieldCodec<Ref<Material>>::Read(out, nullptr, ctx, error));
  EXPECT_FALSE(out);
}

}  // namespace
}  // namespace eng
