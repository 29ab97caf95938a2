// The sorting helper: renderers below the object (inactive ones too) get the layer and the
// order; with autoSet off nothing changes until the layer name is set.

#include "widgets/canvas/sort_layer_helper_script.h"

#include <gtest/gtest.h>

#include "engine/testing/engine_test.h"

namespace {

using VENKO::MODULE::SortLayerHelperScript;

// Builds a root with one mesh renderer on it and a second on a grandchild below an inactive
// object, then checks which of them a sorting helper on the root reaches. One test fills the
// helper's fields before the root is activated and expects both renderers to be set by the
// activation alone. The other leaves autoSet off and calls the setters in turn, which shows that
// collecting renderers and writing the order to them are separate steps.
class SortLayerTest : public eng::testing::EngineTest {
 protected:
  SortLayerTest() {
    root = rt().CreateObject("fx");
    a = root->AddComponent<eng::MeshRenderer>();
    eng::Object* hidden = rt().CreateObject("hidden", root);
    hidden->SetActive(false);
    b = rt().CreateObject("deep", hidden)->AddComponent<eng::MeshRenderer>();
  }
  eng::Object* root;
  eng::MeshRenderer* a;
  eng::MeshRenderer* b;
};

TEST_F(SortLayerTest, AutoSetAppliesAtCreationToEveryRendererBelow) {
  // The root is off while the helper is added and filled, so its fields already hold their values
  // when activation makes it apply them.
  root->SetActive(false);
  auto* helper = root->AddComponent<SortLayerHelperScript>();
  helper->autoSet = true;
  helper->layerName = "UI";
  helper->layerValue = 7;
  root->SetActive(true);
  ASSERT_EQ(helper->renderers.size(), 2u);
  for (eng::Renderer* r : {static_cast<eng::Renderer*>(a), static_cast<eng::Renderer*>(b)}) {
    EXPECT_EQ(r->sorting_layer_name, "UI");
    EXPECT_EQ(r->sorting_order, 7);
  }
}

TEST_F(SortLayerTest, WithoutAutoSetOnlyTheNameCollectsAndTheOrderReachesWhatWasCollected) {
  auto* helper = root->AddComponent<SortLayerHelperScript>();
  helper->SetLayerValue(3);
  Frames(2);
  EXPECT_EQ(a->sorting_order, 0) << "nothing collected yet";
  EXPECT_EQ(a->sorting_layer_name, "Default");

  helper->SetLayerName("Effects");
  EXPECT_EQ(a->sorting_layer_name, "Effects");
  EXPECT_EQ(b->sorting_order, 3);

  // Made after the first collection, so it stays at order 0 until a name is set again; even the
  // unchanged name "Effects" collects anew and brings it the stored 9.
  auto* late = rt().CreateObject("late", root)->AddComponent<eng::MeshRenderer>();
  helper->SetLayerValue(9);
  EXPECT_EQ(a->sorting_order, 9);
  EXPECT_EQ(late->sorting_order, 0) << "the order does not collect again";
  helper->SetLayerName("Effects");
  EXPECT_EQ(late->sorting_order, 9);
}

}  // namespace
